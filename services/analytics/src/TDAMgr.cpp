/*
 * Records game events and player properties for the event-analytics service and keeps the super
 * and user properties in memory per context. Init loads the settings, reports the start, stores
 * first-run values and shares the distinct id with the marketing and attribution services. The
 * tracking and property calls run through OnMainThread and check Active() there, so the kept maps
 * change on the main thread once it is marked. First-run facts and the running marker live in the
 * settings store, which is how one start learns about the previous one.
 */
#include "analytics/TDAMgr.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>

#include "AnalyticsSettings.h"
#include "analytics/AttributionMgr.h"
#include "analytics/SEMgr.h"
#include "analytics/ServiceChannel.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BaseUtil.h"

using engine::SettingsStore;

namespace {

struct TDAState {
    TDAMgr::Properties superProperties = TDAMgr::Properties::object();
    TDAMgr::Properties userProperties = TDAMgr::Properties::object();
    TDAMgr::TDAConfig config;
    analytics::ServiceChannel channel{TDAMgr::kFileName};
    bool listening = false;
};

TDAState& State() {
    return engine::Context::Current().Get<TDAState>();
}

// Overwrites keys present in both and keeps the rest: {a:1, b:2} merged with {b:3} gives {a:1,
// b:3}. Anything but an object is ignored.
void Merge(TDAMgr::Properties& kept, const TDAMgr::Properties& map) {
    if (!map.is_object()) return;
    for (const auto& [key, value] : map.items()) kept[key] = value;
}

void Deliver(const TDAMgr::Properties& call) {
    State().channel.Deliver(call);
}

// The service's own running marker: set while the game runs, cleared at a clean end, so a start
// that finds it set follows a crash.
constexpr const char* kRunningKey = "tda_running";
constexpr const char* kDistinctIdKey = "tda_distinct_id";

void OnApplicationEnd(const frame::BaseUtil::ApplicationOnDestroy&) {
    // Init does not set the marker when the service is inactive, so there is nothing to clear here
    // either.
    if (!TDAMgr::Active()) return;
    TDAMgr::Track("app_end");
    SettingsStore::DeleteKey(kRunningKey);
}

std::int64_t LocalTextToUnixSeconds(const std::string& text) {
    auto moment = engine::Clock::ParseLocal(text);
    // Text that does not parse gives 0, so register_time is still sent, as 0.
    if (!moment) return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(moment->time_since_epoch()).count();
}

std::string FormatLocal(const std::tm& local) {
    char text[32];
    // Init stores this text as FirstLoginTime and LocalTextToUnixSeconds parses it back, so the
    // format must stay one that Clock::ParseLocal accepts. A four-digit year gives 19 characters,
    // well within the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

bool TDAMgr::Active() {
    return !frame::BaseUtil::IsEditor() || State().config.tdaInEditor;
}

void TDAMgr::Init() {
    analytics::MarkMainThread();
    TDAState& state = State();
    // The settings are read before the check below because Active() depends on tdaInEditor when
    // running in the editor.
    state.config.appId = analytics::Setting("tdaAppId");
    state.config.serverUrl = analytics::Setting("analyticsUrl");
    state.config.tdaInEditor = analytics::SettingBool("tdaInEditor");
    state.config.containVersions = analytics::Setting("tdaContainVersions");
    if (!Active()) return;

    // Read once, before FirstLoginTime is written further down. After that write the store looks
    // like a returning player's, yet app_install, the date itself and the register event all still
    // need the answer.
    const bool firstStart = SettingsStore::GetString("FirstLoginTime").empty();
    // The app id and the endpoint go to the service only: they are settings, not data.
    Deliver({{"call", "start"},
             {"debugLog", frame::BaseUtil::IsDebug()},
             {"autoTrack", {"app_start", "app_end", "app_crash", "app_install"}}});
    if (firstStart) Track("app_install");
    // Must be checked before the marker is set on the next line, or every start would look like
    // one after a crash.
    if (SettingsStore::GetInt(kRunningKey) == 1) Track("app_crash");
    SettingsStore::SetInt(kRunningKey, 1);
    Track("app_start");
    // Keeps a repeated Init from adding a second listener, which would track app_end twice.
    if (!state.listening) {
        state.listening = true;
        frame::BaseUtil::EventCenter().AddListener<frame::BaseUtil::ApplicationOnDestroy>(&OnApplicationEnd);
    }

    if (firstStart)
        SettingsStore::SetString("FirstLoginTime", FormatLocal(engine::Context::Current().GetClock().LocalNow()));
    // Written only when missing, so it stays at the first version recorded while Version_now
    // follows the running one. GetABTestValue compares the two.
    if (!SettingsStore::HasKey("registerVersion")) SettingsStore::SetString("registerVersion", analytics::AppVersion());
    if (!SettingsStore::HasKey("tda_abTest")) {
        // Both ends are included, so the bucket runs from 1 to 100. It is drawn once and stored,
        // which keeps the player in the same group on later starts.
        std::uniform_int_distribution<int> bucket(1, 100);
        SettingsStore::SetInt("tda_abTest", bucket(frame::BaseUtil::Random()));
    }
    Properties startUp = {
        {"env", analytics::EnvironmentName()},
        {"register_time", LocalTextToUnixSeconds(SettingsStore::GetString("FirstLoginTime"))},
        {"Version", SettingsStore::GetString("registerVersion")},
        {"Version_now", analytics::AppVersion()},
        {"ad_revenue", SettingsStore::GetFloat("adRevenue")},
        {"total_reward_ad_num", SettingsStore::GetInt("adRvShowNum")},
        {"reward_num", SettingsStore::GetInt("adRvHiddenNum")},
        {"total_inter_ad_num", SettingsStore::GetInt("adIntShowNum")},
        {"int_num", SettingsStore::GetInt("adIntHiddenNum")},
        {"ad_showNum", SettingsStore::GetInt("adShowNum")},
        {"ad_hiddenNum", SettingsStore::GetInt("adHiddenNum")},
        {"att", 0},
        {"ABtest", SettingsStore::GetInt("tda_abTest")},
    };
    // Kept now; they reach the service with the next upload.
    Merge(state.userProperties, startUp);

    const std::string distinctId = DistinctId();
    SEMgr::SetSuperProperties({{"te_distinct_id", distinctId}});
    Deliver({{"call", "enable_data_sharing"}, {"partner", "attribution"}});
    AttributionMgr::SetCustomerUserId(distinctId);

    if (firstStart) {
        Track("register");
        // The empty map adds nothing, but UserSet delivers the whole kept map, so this sends the
        // start-up properties merged above.
        UserSet(Properties::object());
    }
}

void TDAMgr::Track(const std::string& eventName, const Properties& properties) {
    // Active() and the super properties are read when the work runs, not when Track is called. An
    // event from another thread therefore carries the super properties of the moment the queue is
    // drained.
    analytics::OnMainThread([eventName, properties] {
        if (!Active()) return;
        Deliver({{"call", "track"},
                 {"event", eventName},
                 {"properties", properties.is_object() ? properties : Properties::object()},
                 {"superProperties", State().superProperties}});
    });
}

void TDAMgr::SetSuperProperties(const Properties& map) {
    analytics::OnMainThread([map] {
        if (!Active()) return;
        Merge(State().superProperties, map);
        // Sends the full merged map, not just the keys passed in.
        Deliver({{"call", "set_super_properties"}, {"superProperties", State().superProperties}});
    });
}

void TDAMgr::UserSet(const Properties& map) {
    analytics::OnMainThread([map] {
        if (!Active()) return;
        Merge(State().userProperties, map);
        Deliver({{"call", "user_set"}, {"userProperties", State().userProperties}});
    });
}

void TDAMgr::UserSetOnce(const Properties& map) {
    analytics::OnMainThread([map] {
        if (!Active() || !map.is_object()) return;
        Properties fresh = Properties::object();
        Properties& kept = State().userProperties;
        // The first value wins: with x already kept, {x:5, y:2} stores and sends only y. If no key
        // is new, nothing is delivered.
        for (const auto& [key, value] : map.items())
            if (!kept.contains(key)) fresh[key] = kept[key] = value;
        if (fresh.empty()) return;
        Deliver({{"call", "user_set_once"}, {"properties", fresh}, {"userProperties", kept}});
    });
}

void TDAMgr::UserAdd(const Properties& map) {
    analytics::OnMainThread([map] {
        if (!Active() || !map.is_object()) return;
        Properties added = Properties::object();
        Properties& kept = State().userProperties;
        for (const auto& [key, value] : map.items()) {
            if (!value.is_number()) {
                engine::Log::Warning("TDAMgr.UserAdd: not a number: " + key);
                continue;
            }
            const auto it = kept.find(key);
            // A kept value that is not a number counts as missing, so the sum starts from 0 and
            // replaces it.
            const bool known = it != kept.end() && it->is_number();
            // Integers stay integers unless either side is a float: kept 3 plus 2 gives 5, and
            // kept 3 plus 0.5 gives 3.5.
            if (value.is_number_float() || (known && it->is_number_float()))
                kept[key] = (known ? it->get<double>() : 0.0) + value.get<double>();
            else
                kept[key] = (known ? it->get<std::int64_t>() : 0) + value.get<std::int64_t>();
            // Holds the increments, while the kept map holds the totals; the record carries both.
            // Entries that are not numbers are skipped without dropping the others.
            added[key] = value;
        }
        if (added.empty()) return;
        Deliver({{"call", "user_add"}, {"properties", added}, {"userProperties", kept}});
    });
}

bool TDAMgr::IsGameProperty(const std::string& name) {
    static const std::vector<std::string> names{
        "env",         "register_time", "Version",    "Version_now",  "ABtest",  "att",
        "ad_revenue",  "total_reward_ad_num", "total_inter_ad_num", "ad_showNum", "reward_num",
        "int_num",     "ad_hiddenNum",  "level_max",  "pray_id",      "userlevel", "coin_num", "gem_num"};
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    // level_<n>_wrong_num
    const std::string head = "level_", tail = "_wrong_num";
    // The length check comes first and demands at least one character between head and tail. Those
    // take 6 and 10 characters, so "level__wrong_num" with 16 is refused, while
    // "level_12_wrong_num" with 18 leaves "12". Without it, the tail could overlap the head, and
    // all_of below would accept an empty string.
    if (name.size() <= head.size() + tail.size() || name.rfind(head, 0) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    // Taken as unsigned char because isdigit is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    return std::all_of(digits.begin(), digits.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; });
}

int TDAMgr::GetABTestValue() {
    if (!Active()) return SettingsStore::GetInt("tda_abTest");
    const std::string first = SettingsStore::GetString("registerVersion", analytics::AppVersion());
    // A player who started on another version gets 0 unless that version is listed. With
    // containVersions "1.0;1.2", a first version of 1.2 passes and 1.1 does not; entries are
    // compared whole, spaces included.
    if (first != analytics::AppVersion()) {
        bool listed = false;
        std::stringstream versions(State().config.containVersions);
        for (std::string entry; std::getline(versions, entry, ';');)
            if (!entry.empty() && entry == first) listed = true;
        if (!listed) return 0;
    }
    const auto& kept = State().userProperties;
    auto it = kept.find("ABtest");
    // The kept property goes first, so a value changed through UserSet wins over the stored
    // bucket, which serves when the property is missing or not an integer.
    return it != kept.end() && it->is_number_integer() ? it->get<int>() : SettingsStore::GetInt("tda_abTest");
}

std::string TDAMgr::DistinctId() {
    // Created at the first request and stored at once, so later calls and later starts return the
    // same id.
    std::string id = SettingsStore::GetString(kDistinctIdKey);
    if (id.empty()) {
        id = analytics::NewGuid();
        SettingsStore::SetString(kDistinctIdKey, id);
    }
    return id;
}

// Returns the live map of the current context, so the contents change with later calls; copy it to
// keep a snapshot.
const TDAMgr::Properties& TDAMgr::SuperProperties() {
    return State().superProperties;
}
const TDAMgr::Properties& TDAMgr::UserProperties() {
    return State().userProperties;
}
const TDAMgr::TDAConfig& TDAMgr::Config() {
    return State().config;
}
void TDAMgr::SetConfig(TDAConfig config) {
    // Takes effect at once, including tdaInEditor for Active(). A later Init overwrites the app
    // id, server URL, editor switch and version list from the settings.
    State().config = std::move(config);
}
void TDAMgr::SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport) {
    State().channel.SetTransport(std::move(transport));
}
