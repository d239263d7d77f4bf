/*
 * Keeps a text record about this install, device and session, and turns game events into calls to
 * the four analytics adapters. Init fills the record from the settings store, the clock and the
 * device, and updates the open and active-day counters on the way. LevelStart and LevelEnd refresh
 * the level and balance in it before reporting to three of the services. The event catalogue goes
 * to TDAMgr, with the coin and gem balance added to some events. Work that touches the record or
 * the balance source during play is passed to the main thread, which Init has to mark first.
 */
#include "analytics/LogMgr.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "AnalyticsSettings.h"
#include "PlaytimeReporter.h"
#include "analytics/AppAnalyticsMgr.h"
#include "analytics/AttributionMgr.h"
#include "analytics/SEMgr.h"
#include "analytics/ServiceChannel.h"
#include "analytics/TDAMgr.h"
#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/Time.h"
#include "frame/BaseUtil.h"

using analytics::Json;
using engine::SettingsStore;

namespace {

struct LogState {
    LogMgr::LogContent content;
    LogMgr::BalanceSource balance;
    std::unique_ptr<engine::platform::NetworkTimeQuery> networkTime;
    std::unique_ptr<analytics::PlaytimeReporter> playtime;
    // When empty, the address comes from the build settings; an override wins even if it is an
    // empty string.
    std::optional<std::string> networkTimeUrl;
    long networkTimeoutMs = LogMgr::kNetworkTimeTimeoutMs;
};

LogState& State() {
    return engine::Context::Current().Get<LogState>();
}

// Coins first, gems second; both are 0 until a balance source is set.
std::pair<int, int> Balance() {
    const LogState& state = State();
    return state.balance ? state.balance() : std::pair<int, int>{0, 0};
}

// Works on its own copy and overwrites coin_num and gem_num if the caller already put them in.
Json WithBalance(Json properties) {
    const auto [coins, gems] = Balance();
    properties["coin_num"] = coins;
    properties["gem_num"] = gems;
    return properties;
}

Json AdProperties(const std::string& adName) {
    return {{"type", LogTypes::kAdRewarded}, {"ad_name", adName}};
}

// Everything of LogMgr runs on the main thread; an ad SDK thread's call waits for it.
template <class F>
void Main(F work) {
    // The work may run a frame later, so closures given to it capture copies, not references to
    // the caller's arguments.
    analytics::OnMainThread(std::function<void()>(std::move(work)));
}

std::string DateText(const std::tm& local) {
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Formats the offset as sign, hours and minutes: 19800 seconds gives "+05:30" and -12600 gives
// "-03:30". The sign is taken off first, since otherwise the hours and the minutes would each
// print their own minus.
std::string UtcOffsetText(engine::Clock::TimePoint now) {
    long offset = engine::platform::UtcOffsetSeconds(now);
    const char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    char text[32];
    std::snprintf(text, sizeof text, "%c%02ld:%02ld", sign, offset / 3600, (offset % 3600) / 60);
    return text;
}

std::int64_t ToMillis(engine::Clock::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// The enum's numeric value is the index, so the names must stay in the enum's order: value 10
// gives "English". Values outside the table, negative ones included after the cast, give
// "Unknown".
std::string LanguageName(engine::platform::SystemLanguage language) {
    static const char* const kNames[] = {
        "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian",     "Catalan",    "Chinese",
        "Czech",     "Danish",     "Dutch",      "English",    "Estonian",      "Faroese",    "Finnish",
        "French",    "German",     "Greek",      "Hebrew",     "Hungarian",     "Icelandic",  "Indonesian",
        "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian",    "Norwegian",  "Polish",
        "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",     "Slovenian",  "Spanish",
        "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese",    "ChineseSimplified",
        "ChineseTraditional", "Unknown"};
    const auto index = static_cast<size_t>(language);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

void FillDevice(LogMgr::LogContent& c) {
    c["deviceModel"] = engine::platform::DeviceModel();
    // Every platform other than iOS is reported as "android", the desktop included.
    c["osType"] = frame::BaseUtil::CurPlatform() == frame::BaseUtil::Platform::IOS ? "ios" : "android";
    c["osVersion"] = engine::platform::OsVersion();
    // Stays "0x0" when there is no app object or it has no display.
    std::string resolution = "0x0";
    if (auto* app = engine::Context::Current().Find<engine::App>(); app && app->HasDisplay())
        resolution = std::to_string(app->GetDisplay().Width()) + "x" + std::to_string(app->GetDisplay().Height());
    c["screenResolution"] = resolution;
    c["appVersion"] = analytics::AppVersion();
    c["networkType"] = engine::platform::NetworkType();
    c["language"] = LanguageName(engine::Context::Current().Get<engine::platform::DeviceLanguage>().Get());
    c["packageName"] = analytics::PackageName();
    c["timeZone"] = UtcOffsetText(engine::Context::Current().GetClock().Now());
    c["attStatus"] = "False";
}

// Reached from the query's callback, or directly when no address is set. The value is in whole
// seconds, whereas firstOpenTime is in milliseconds.
void StoreServerTime(std::optional<std::int64_t> unixSeconds) {
    // No answer (or no address): the device's own UTC time stands in.
    const std::int64_t seconds = unixSeconds.value_or(engine::Context::Current().GetClock().NowUnixSeconds());
    // Once this key is stored, later starts read it in Init and send no query.
    SettingsStore::SetString("firstOpenTimeServer", std::to_string(seconds));
    State().content["firstOpenTimeServer"] = std::to_string(seconds);
    State().networkTime.reset();
}

void StartNetworkTime() {
    const std::string url = State().networkTimeUrl.value_or(analytics::Setting("networkTimeUrl"));
    if (url.empty()) {
        StoreServerTime(std::nullopt);
        return;
    }
    // The query object is kept in the state while the answer is pending. Until then the record has
    // no firstOpenTimeServer, and Get returns an empty string for it.
    State().networkTime = std::make_unique<engine::platform::NetworkTimeQuery>(
        url, State().networkTimeoutMs, [](std::optional<std::int64_t> seconds) {
            if (!seconds) engine::Log::Info("LogMgr: no network time, the device time is used");
            // The query object cannot be destroyed from its own thread: the reset happens here.
            StoreServerTime(seconds);
        });
}

}  // namespace

// ---- Start-up ----------------------------------------------------------------------------

void LogMgr::Init() {
    analytics::MarkMainThread();
    LogContent& c = State().content;
    engine::Clock& clock = engine::Context::Current().GetClock();
    // Uses the local calendar date, so a new day begins at the device's midnight, not after 24
    // hours.
    const std::string today = DateText(clock.LocalNow());
    const bool newDay = SettingsStore::GetString("lastOpenDate") != today;

    c["environment"] = analytics::EnvironmentName();
    SettingsStore::SetInt("openCountInLife", SettingsStore::GetInt("openCountInLife") + 1);
    // Counts up only on the same date: a third start today gives 3, and the first start tomorrow
    // gives 1 again.
    SettingsStore::SetInt("openCountInDay", SettingsStore::HasKey("openCountInDay") && !newDay
                                                ? SettingsStore::GetInt("openCountInDay") + 1
                                                : 1);
    // Written once and kept, because the absolute day count below is measured from it.
    if (!SettingsStore::HasKey("firstOpenTime"))
        SettingsStore::SetString("firstOpenTime", std::to_string(ToMillis(clock.Now())));
    if (SettingsStore::HasKey("firstOpenTimeServer"))
        c["firstOpenTimeServer"] = SettingsStore::GetString("firstOpenTimeServer");
    else
        StartNetworkTime();
    c["firstOpenTime"] = SettingsStore::GetString("firstOpenTime");

    // Counts the later dates on which the game was started, not the days that passed. Starts on
    // days 1, 2 and 5 give 0, 1 and 2, while the absolute count at the same hour gives 0, 1 and 4.
    if (!SettingsStore::HasKey("activeDaysRelatively"))
        SettingsStore::SetInt("activeDaysRelatively", 0);
    else if (newDay)
        SettingsStore::SetInt("activeDaysRelatively", SettingsStore::GetInt("activeDaysRelatively") + 1);
    std::int64_t absolute = 0;
    if (SettingsStore::HasKey("activeDaysAbsolute")) {
        // The leading "0" lets an empty text parse as 0, where stoll would throw; it does not
        // change a decimal number.
        const std::int64_t first = std::stoll("0" + SettingsStore::GetString("firstOpenTime"));
        // A clock set back before the first start gives 0, never a negative count.
        const std::int64_t elapsed = ToMillis(clock.Now()) - first;
        // Whole 24-hour periods, rounded down: a first start at 20:00 and another at 09:00 the
        // next morning give 0 here but 1 in activeDaysRelatively.
        absolute = elapsed > 0 ? elapsed / (24LL * 3600 * 1000) : 0;
    }
    SettingsStore::SetInt("activeDaysAbsolute", absolute);
    c["openCountInLife"] = std::to_string(SettingsStore::GetInt("openCountInLife"));
    c["openCountInDay"] = std::to_string(SettingsStore::GetInt("openCountInDay"));
    c["activeDaysRelatively"] = std::to_string(SettingsStore::GetInt("activeDaysRelatively"));
    c["activeDaysAbsolute"] = std::to_string(absolute);

    FillDevice(c);
    // Must come after newDay is worked out; stored earlier, it would make each start look like one
    // on the same day.
    SettingsStore::SetString("lastOpenDate", today);
    // Restores the level that LevelStart saved in an earlier run, so the record has one before the
    // first level of this run begins.
    c["level"] = SettingsStore::GetString("halvo_log_level", "0");
    if (SettingsStore::HasKey("halvo_log_levelDifficulty"))
        c["levelDifficulty"] = SettingsStore::GetString("halvo_log_levelDifficulty");
    // A new id at each Init, kept only in the record and not in the settings store.
    c["sessionId"] = analytics::NewGuid();
    State().playtime = std::make_unique<analytics::PlaytimeReporter>();
}

void LogMgr::LevelStart(const std::string& level, const std::string& levelDifficulty) {
    Main([level, levelDifficulty] {
        LogContent& c = State().content;
        c["level"] = level;
        SettingsStore::SetString("halvo_log_level", level);
        // An empty difficulty leaves the previous one in both the record and the store.
        if (!levelDifficulty.empty()) {
            c["levelDifficulty"] = levelDifficulty;
            SettingsStore::SetString("halvo_log_levelDifficulty", levelDifficulty);
        }
        // The record's balance is the coin count alone; gems are left out.
        c["balance"] = std::to_string(Balance().first);
        SEMgr::Track("level_start", {{"level_name", level}});
        AttributionMgr::SendEvent("level_start", {{"level_name", level}});
        AppAnalyticsMgr::LogEvent("level_start", {{"level_name", level}});
    });
}

void LogMgr::LevelEnd(int score, const std::string& levelStatus) {
    (void)score;  // not reported by any service
    Main([levelStatus] {
        LogContent& c = State().content;
        c["balance"] = std::to_string(Balance().first);
        // The level is the one recorded by the last LevelStart or restored by Init, as the caller
        // does not pass it.
        const std::string level = c["level"];
        SEMgr::Track("level_end", {{"level_name", level}, {"success", levelStatus}});
        AppAnalyticsMgr::LogEvent("level_end", {{"level_name", level}, {"success", levelStatus}});
        // The attribution service gets the level name but not the outcome.
        AttributionMgr::SendEvent("level_end", {{"level_name", level}});
    });
}

void LogMgr::SetTestContent(const LogContent& map) {
    Main([map] {
        // Overwrites only the given keys and leaves the others; nothing goes to the settings
        // store.
        for (const auto& [key, value] : map) State().content[key] = value;
    });
}

const LogMgr::LogContent& LogMgr::Content() {
    return State().content;
}

std::string LogMgr::Get(const std::string& key) {
    const LogContent& c = State().content;
    // Uses find, not operator[], so asking for an unknown key does not add it to the record.
    auto it = c.find(key);
    return it == c.end() ? std::string() : it->second;
}

// Takes effect only if called before Init, which is where the query is started.
void LogMgr::SetNetworkTime(const std::string& url, long timeoutMs) {
    State().networkTimeUrl = url;
    State().networkTimeoutMs = timeoutMs;
}

void LogMgr::SetBalanceSource(BalanceSource source) {
    State().balance = std::move(source);
}

// ---- The event-analytics catalogue -------------------------------------------------------

void LogMgr::Register() { TDAMgr::Track("register"); }
void LogMgr::LoadSuccess(bool isFirst) { TDAMgr::Track("load_success", {{"is_first", isFirst}}); }
void LogMgr::PopShow(const std::string& type) { TDAMgr::Track("pop_show", {{"type", type}}); }
void LogMgr::PopClick(const std::string& type) {
    // The balance is read when the closure runs. For a call from another thread that is the next
    // frame, so it may differ from the balance at the time of the call.
    Main([type] { TDAMgr::Track("pop_click", WithBalance({{"type", type}})); });
}
void LogMgr::TrackLevelStart(int trySum) {
    Main([trySum] { TDAMgr::Track("level_start", WithBalance({{"try_sum", trySum}})); });
}
void LogMgr::LevelWrongNum(int num) { TDAMgr::Track("level_wrong_num", {{"num", num}}); }
void LogMgr::LevelWin(int reviveCount) {
    Main([reviveCount] {
        Json p = WithBalance(Json::object());
        p["revive_count"] = reviveCount;
        TDAMgr::Track("level_win", p);
    });
}
void LogMgr::LevelLose(int reviveCount, const std::string& type) {
    Main([reviveCount, type] {
        Json p = WithBalance(Json::object());
        p["revive_count"] = reviveCount;
        p["type"] = type;
        TDAMgr::Track("level_lose", p);
    });
}
void LogMgr::QuestionStart() { TDAMgr::Track("question_start"); }
void LogMgr::QuestionWin() { TDAMgr::Track("question_win"); }
void LogMgr::QuestionLose() {
    Main([] { TDAMgr::Track("question_lose", WithBalance({{"type", LogTypes::kQuestionWrong}})); });
}
void LogMgr::InsightClick() { TDAMgr::Track("insight_click"); }
void LogMgr::InsightGuide() { TDAMgr::Track("insight_guide"); }
void LogMgr::Insight() { TDAMgr::Track("insight"); }
void LogMgr::SeeInsight() { TDAMgr::Track("see_insight"); }
void LogMgr::Insight2() { TDAMgr::Track("insight2"); }
void LogMgr::InsightTime(float seconds) { TDAMgr::Track("insight_time", {{"time", seconds}}); }
void LogMgr::PrayPass(int id) { TDAMgr::Track("pray_pass", {{"id", id}}); }
void LogMgr::PrayFail() { TDAMgr::Track("pray_fail"); }
void LogMgr::AdRequest(const std::string& adName) { TDAMgr::Track("ad_request", AdProperties(adName)); }
void LogMgr::AdView(const std::string& adName) { TDAMgr::Track("ad_view", AdProperties(adName)); }
void LogMgr::AdFail(const std::string& adName, const std::string& reason) {
    Json p = AdProperties(adName);
    p["reason"] = reason;
    TDAMgr::Track("ad_fail", p);
}
void LogMgr::Revenue(const std::string& adName, double money) {
    Json p = AdProperties(adName);
    p["money"] = money;
    TDAMgr::Track("revenue", p);
}
void LogMgr::LoadAdRewardSuccess() { TDAMgr::Track("load_adreward_success"); }

void LogMgr::SetLevelId(int levelId) { TDAMgr::SetSuperProperties({{"level_id", levelId}}); }
void LogMgr::SetQuestionId(int questionId) { TDAMgr::SetSuperProperties({{"question_id", questionId}}); }

void LogMgr::LevelWrongNumUser(int level, int num) {
    // Reports these four levels only, so that few user properties arise: level 7 with 3 wrong
    // answers sets level_7_wrong_num to 3, and level 8 sets nothing.
    if (level != 5 && level != 7 && level != 10 && level != 15) return;
    TDAMgr::UserSet({{"level_" + std::to_string(level) + "_wrong_num", num}});
}

// ---- Events of the other services --------------------------------------------------------

void LogMgr::Milestone(const std::string& name) {
    SEMgr::Track(name);
    AttributionMgr::SendEvent(name);
    AppAnalyticsMgr::LogEvent(name);
}

void LogMgr::AdImp(int n) {
    // Only these counts are milestones: 10 logs "ad_imp_10", and 11 logs nothing.
    if (n != 5 && n != 7 && n != 10 && n != 15 && n != 20) return;
    AppAnalyticsMgr::LogEvent("ad_imp_" + std::to_string(n));
}

// Spreads one paid ad over three services, each with its own field names. AppAnalyticsMgr and
// AttributionMgr move to the main thread themselves, so their calls need no wrapping here.
void LogMgr::AdPaidReport(const AdPaid& paid) {
    const Json impression = {{"ad_platform", paid.platform},  {"ad_source", paid.networkName},
                             {"ad_unit_name", paid.adId},     {"ad_format", paid.adFormat},
                             {"value", paid.money},           {"currency", "USD"}};
    AppAnalyticsMgr::LogEvent("AD_IMP_V1", impression);
    AppAnalyticsMgr::LogEvent("AD_IMP", impression);
    AppAnalyticsMgr::LogEvent("Ad_Impression_Revenue",
                              {{"value", paid.money}, {"currency", "USD"}, {"precisionType", paid.precisionType}});
    // The ad type, currency and rendered flag keep the struct's defaults: rewarded, USD and true.
    SEMgr::AdImpression record;
    record.adNetwork = paid.networkName;
    record.mediationPlatform = paid.platform;
    record.adId = paid.adId;
    // Turns the revenue of one impression into revenue per thousand, scaled by traceRate as a
    // percentage. With money 0.002 and traceRate 50 this is 0.002 * 1000 * 50 / 100 = 1.0.
    record.ecpm = paid.money * 1000.0 * paid.traceRate / 100.0;
    SEMgr::TrackAdImpression(record);
    AttributionMgr::LogAdRevenue(paid.networkName, "USD", paid.money,
                                 {{"ad_unit", paid.adId}, {"ad_type", "Rewarded"}, {"placement", paid.adId}});
    // The shortest text that reads back as the same number, with '.' whatever the locale.
    char revenue[64];
    // to_chars writes no terminator, so the text is built from the returned end pointer. It picks
    // the shorter notation: 0.0025 stays "0.0025", but 0.00001 becomes "1e-05".
    const auto end = std::to_chars(revenue, revenue + sizeof revenue, paid.money).ptr;
    AttributionMgr::SendEvent("custom_ad_revenue", {{"af_currency", "USD"}, {"af_revenue", std::string(revenue, end)}});
}
