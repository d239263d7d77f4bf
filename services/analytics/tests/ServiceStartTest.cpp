// The start of the measurement services: the start counters, network time, the first start's
// user properties and register, the A/B rule, attribution results and the install referrer.
#include <httplib.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "AnalyticsFixture.h"
#include "analytics/InstallReferrerHelper.h"
#include "engine/Log.h"
#include "engine/platform/InstallReferrer.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "frame/GameManager.h"

namespace {

using engine::SettingsStore;
using engine::platform::FixedInstallReferrerClient;
using engine::platform::InstallReferrerClient;

// Adds restarts and waiting for network time to the shared fixture, whose context, data folder and
// recorded calls the tests below use directly.
class ServiceStartTest : public AnalyticsFixture {
  protected:
    // A new start of the program over the same data folder. Its clock is virtual: a real one
    // runs on while the store's durable writes wait for the disk, and a start exactly so many
    // days after the first then counts a day less whenever the machine is slow.
    std::unique_ptr<engine::Context> StartAgain() const {
        // The caller has to hold on to the result: the context lives only as long as this pointer,
        // and the static calls that follow are meant to act on it.
        auto run = std::make_unique<engine::Context>();
        run->Get<engine::platform::DataFolder>().SetPath(dir.string());
        run->GetClock().SetVirtual(true);
        return run;
    }
    // Pumps frames until the network-time answer is in (the query runs on its own thread).
    void AwaitServerTime() {
        // Gives up after 6000 rounds of 5 ms, at least 30 seconds, and returns without failing.
        // Callers read the key with "0" as the fallback, so a missing answer shows up in their own
        // expectations.
        for (int i = 0; i < 6000 && !SettingsStore::HasKey("firstOpenTimeServer"); ++i) {
            NextFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

// The counters expected after a start at this local time. dayCount begins again at 1 when the date
// changes, relativeDays goes up by one at each change of date, and absoluteDays is the number of
// full 24-hour spans since the first start.
struct StartCase {
    const char* now;
    int lifeCount, dayCount, relativeDays, absoluteDays;
};

TEST_F(ServiceStartTest, TheStartCountersFollowTheStartsAndTheirDates) {
    // The rows build on each other through the shared data folder, so their order matters. The
    // third start comes 2 days and 23 hours after the first, which gives 2 absolute days; the
    // fifth comes 8 days and 3 hours after it, which gives 8. The last has an earlier date, yet
    // still counts as one more relative day because the date differs from the previous start's.
    const std::vector<StartCase> starts = {
        {"2026-03-01 09:00:00", 1, 1, 0, 0},
        {"2026-03-01 23:30:00", 2, 2, 0, 0},
        {"2026-03-04 08:00:00", 3, 1, 1, 2},  // three days later: one new start day, not three
        {"2026-03-04 09:00:00", 4, 2, 1, 3},  // exactly three days after the first start
        {"2026-03-09 12:00:00", 5, 1, 2, 8},
        {"2026-02-20 10:00:00", 6, 1, 3, 0},  // clock set back before the first start: 0, not -9
    };
    std::string firstOpenTime;
    for (const StartCase& s : starts) {
        SCOPED_TRACE(s.now);
        const auto run = StartAgain();
        ASSERT_TRUE(run->GetClock().SetNowFromText(s.now));
        // An empty address keeps the network query out of this test.
        LogMgr::SetNetworkTime("");
        LogMgr::Init();
        EXPECT_EQ(SettingsStore::GetInt("openCountInLife"), s.lifeCount);
        EXPECT_EQ(SettingsStore::GetInt("openCountInDay"), s.dayCount);
        EXPECT_EQ(SettingsStore::GetInt("activeDaysRelatively"), s.relativeDays);
        EXPECT_EQ(SettingsStore::GetInt("activeDaysAbsolute"), s.absoluteDays);
        EXPECT_EQ(LogMgr::Get("activeDaysAbsolute"), std::to_string(s.absoluteDays));
        EXPECT_EQ(SettingsStore::GetString("lastOpenDate"), std::string(s.now).substr(0, 10));
        // Taken from the first start only; the later rounds compare against it, which would reveal
        // a start that overwrites the stored value.
        if (firstOpenTime.empty()) firstOpenTime = SettingsStore::GetString("firstOpenTime");
        EXPECT_EQ(SettingsStore::GetString("firstOpenTime"), firstOpenTime);  // written once
        EXPECT_EQ(LogMgr::Get("firstOpenTime"), firstOpenTime);
        EXPECT_EQ(LogMgr::Get("sessionId").size(), 32u);
    }
    // The stored time is in milliseconds since the epoch. Parsing the same local text here keeps
    // the expectation right in whatever time zone the machine has.
    const auto first = engine::Clock::ParseLocal(starts[0].now);
    EXPECT_EQ(firstOpenTime,
              std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(first->time_since_epoch()).count()));
}

TEST_F(ServiceStartTest, TheContextRecordKeepsTheLevelAndTheDevice) {
    // Stored before Init, which copies them into the record under shorter names.
    SettingsStore::SetString("halvo_log_level", "17");
    SettingsStore::SetString("halvo_log_levelDifficulty", "hard");
    LogMgr::SetNetworkTime("");
    LogMgr::Init();
    EXPECT_EQ(LogMgr::Get("level"), "17");
    EXPECT_EQ(LogMgr::Get("levelDifficulty"), "hard");
    EXPECT_EQ(LogMgr::Get("environment"), "Develop");
    EXPECT_EQ(LogMgr::Get("osType"), "android");
    EXPECT_EQ(LogMgr::Get("attStatus"), "False");
    EXPECT_EQ(LogMgr::Get("appVersion"), "1.0.0");
    // The offset depends on the machine, so only its form is checked.
    EXPECT_NE(LogMgr::Get("timeZone").find(':'), std::string::npos);
    // The record takes the language during Init, so a change on the device needs another Init to
    // show.
    ctx.Get<engine::platform::DeviceLanguage>().Set(engine::platform::SystemLanguage::ChineseSimplified);
    LogMgr::Init();
    EXPECT_EQ(LogMgr::Get("language"), "ChineseSimplified");
    const std::string os = LogMgr::Get("osVersion");
    EXPECT_FALSE(os.empty());
    // Finding no character outside digits and dots means the version is purely numeric, without a
    // system name in front.
    EXPECT_EQ(os.find_first_not_of("0123456789."), std::string::npos) << os;
    const std::string session = LogMgr::Get("sessionId");
    LogMgr::Init();
    EXPECT_NE(LogMgr::Get("sessionId"), session);  // a new one per start
}

// One server behaviour with the client's time limit. A stall longer than timeoutMs stands for an
// answer that comes too late: 2 seconds against 300 ms in the last row.
struct TimeCase {
    const char* what;
    std::string date;  // the server's Date header; empty: none
    double stallSeconds;
    long timeoutMs;
    bool expectServer;
};

TEST_F(ServiceStartTest, NetworkTimeComesFromTheDateHeaderOrElseTheDevice) {
    // The device clock is set to 2026 while the server's dates are in 1994, so the stored value
    // tells which of the two was used.
    ASSERT_TRUE(ctx.GetClock().SetNowFromText("2026-05-05 10:00:00"));
    const std::vector<TimeCase> cases = {
        {"a good date", "Tue, 15 Nov 1994 08:12:31 GMT", 0, 15000, true},
        {"the old RFC 850 form", "Tuesday, 15-Nov-94 08:12:31 GMT", 0, 15000, true},
        {"no date", "", 0, 15000, false},
        {"not a date", "soon", 0, 15000, false},
        {"no answer in time", "Tue, 15 Nov 1994 08:12:31 GMT", 2, 300, false},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A stored value would stop the next query and make AwaitServerTime return at once, so
        // each case begins without one.
        SettingsStore::DeleteKey("firstOpenTimeServer");
        httplib::Server server;
        // Counted on a server thread and read only after the server has stopped and its thread is
        // joined.
        int heads = 0;
        // cpp-httplib also routes HEAD requests to GET handlers, so the method is checked to prove
        // that the query asks for headers only.
        server.Get("/", [&](const httplib::Request& req, httplib::Response& res) {
            if (req.method == "HEAD") ++heads;
            if (c.stallSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(c.stallSeconds));
            if (!c.date.empty()) res.set_header("Date", c.date);
            res.set_content("", "text/plain");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { server.listen_after_bind(); });
        LogMgr::SetNetworkTime("http://127.0.0.1:" + std::to_string(port) + "/", c.timeoutMs);
        LogMgr::Init();
        EXPECT_FALSE(SettingsStore::HasKey("firstOpenTimeServer"));  // the query does not hold up the start
        AwaitServerTime();
        server.stop();
        serving.join();
        // The fallback turns a missing key into 0, which fails the comparison below instead of
        // making stoll throw.
        const std::int64_t stored = std::stoll(SettingsStore::GetString("firstOpenTimeServer", "0"));
        if (c.expectServer) {
            // 08:12:31 GMT on 15 November 1994 in Unix seconds. Both date forms name this moment,
            // so both rows must give the same number.
            EXPECT_EQ(stored, 784887151);
            EXPECT_EQ(heads, 1);
        } else {
            EXPECT_EQ(stored, ctx.GetClock().NowUnixSeconds());
        }
        EXPECT_EQ(LogMgr::Get("firstOpenTimeServer"), std::to_string(stored));
    }
    // Stored once: a later start copies it and asks nobody.
    LogMgr::SetNetworkTime("http://127.0.0.1:1/", 500);
    // Differs from both the device time and the server's date, so finding it in the record proves
    // it was copied from the store.
    SettingsStore::SetString("firstOpenTimeServer", "1234");
    LogMgr::Init();
    EXPECT_EQ(LogMgr::Get("firstOpenTimeServer"), "1234");
}

TEST_F(ServiceStartTest, NoNetworkAtTheFirstStartGivesTheDeviceTime) {
    ASSERT_TRUE(ctx.GetClock().SetNowFromText("2026-05-05 10:00:00"));
    // Port 1 on loopback refuses at once; an empty address never asks.
    for (const std::string url : {"http://127.0.0.1:1/", ""}) {
        SCOPED_TRACE(url);
        // Without this the second address would pass on the value stored for the first.
        SettingsStore::DeleteKey("firstOpenTimeServer");
        LogMgr::SetNetworkTime(url, 500);
        LogMgr::Init();
        AwaitServerTime();
        EXPECT_EQ(std::stoll(SettingsStore::GetString("firstOpenTimeServer", "0")), ctx.GetClock().NowUnixSeconds());
    }
}

TEST_F(ServiceStartTest, TheFirstStartRegistersAndUploadsTheStartUpProperties) {
    ASSERT_TRUE(ctx.GetClock().SetNowFromText("2026-05-05 10:00:00"));
    // These totals must be in the store before Init, which reads them for the first upload. 0.5
    // has an exact float form, so the comparison with a double below holds.
    SettingsStore::SetInt("adRvShowNum", 4);
    SettingsStore::SetFloat("adRevenue", 0.5f);
    TDAMgr::Init();
    // The upload of user properties comes after the three events, which is why the last recorded
    // call is examined next.
    EXPECT_EQ(Events(*tda), (std::vector<std::string>{"app_install", "app_start", "register"}));
    ASSERT_EQ(tda->back()["call"], "user_set");
    const Json& user = tda->back()["userProperties"];
    EXPECT_EQ(user["env"], "Develop");
    EXPECT_EQ(user["register_time"], ctx.GetClock().NowUnixSeconds());
    EXPECT_EQ(user["Version"], "1.0.0");
    EXPECT_EQ(user["Version_now"], "1.0.0");
    EXPECT_EQ(user["total_reward_ad_num"], 4);
    EXPECT_EQ(user["ad_revenue"], 0.5);
    EXPECT_EQ(user["att"], 0);
    // The bucket is not known beforehand; its range is checked here and the value kept to compare
    // with the later start.
    const int bucket = user["ABtest"];
    EXPECT_GE(bucket, 1);
    EXPECT_LE(bucket, 100);
    EXPECT_EQ(SettingsStore::GetString("FirstLoginTime"), "2026-05-05 10:00:00");
    // The distinct id reaches marketing as a super property and attribution as the user id.
    EXPECT_EQ(marketing->back()["properties"]["te_distinct_id"], TDAMgr::DistinctId());
    EXPECT_EQ(attribution->back()["customerUserId"], TDAMgr::DistinctId());

    // A later start: no register, the same bucket and first login, nothing uploaded yet.
    frame::BaseUtil::EventCenter().Broadcast(frame::BaseUtil::ApplicationOnDestroy{});  // a clean end
    const auto later = StartAgain();
    ASSERT_TRUE(later->GetClock().SetNowFromText("2026-06-01 08:00:00"));
    auto owned = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
    // The pointer is taken before ownership moves on. Moving the unique_ptr leaves the transport
    // at the same address, so it still points at the recorded calls.
    auto* calls = &owned->calls;
    TDAMgr::SetTransport(std::move(owned));
    TDAMgr::Init();
    EXPECT_EQ(Events(*calls), (std::vector<std::string>{"app_start"}));  // no install, no crash
    EXPECT_EQ(TDAMgr::UserProperties()["ABtest"], bucket);
    EXPECT_EQ(TDAMgr::UserProperties()["register_time"], user["register_time"]);
    // Init only prepared the start-up properties this time. UserSet merges its own into the known
    // set and uploads the whole, so env travels along with level_max.
    TDAMgr::UserSet({{"level_max", 3}});
    EXPECT_EQ(calls->back()["userProperties"]["env"], "Develop");  // with the next upload
}

// Each Init looks at how the previous run ended. A second Init with no ApplicationOnDestroy in
// between yields app_crash; with the broadcast it yields app_end instead. The recorded calls are
// cleared before the broadcast, so the last list holds all that follows it.
TEST_F(ServiceStartTest, AStartAfterACrashIsReported) {
    TDAMgr::Init();
    EXPECT_EQ(Events(*tda), (std::vector<std::string>{"app_install", "app_start", "register"}));
    tda->clear();
    TDAMgr::Init();  // no clean end in between
    EXPECT_EQ(Events(*tda), (std::vector<std::string>{"app_crash", "app_start"}));
    tda->clear();
    frame::BaseUtil::EventCenter().Broadcast(frame::BaseUtil::ApplicationOnDestroy{});
    TDAMgr::Init();
    EXPECT_EQ(Events(*tda), (std::vector<std::string>{"app_end", "app_start"}));
}

// In the editor Init must leave no trace, neither a recorded call nor the first login time, yet
// the bucket can still be read from the store.
TEST_F(ServiceStartTest, InTheEditorWithoutItsFlagTheServiceDoesNotStart) {
    frame::GameManager::Settings editor;
    editor.editor = true;
    frame::GameManager::Create(editor);
    TDAMgr::Init();
    EXPECT_TRUE(tda->empty());
    EXPECT_FALSE(SettingsStore::HasKey("FirstLoginTime"));
    SettingsStore::SetInt("tda_abTest", 42);
    EXPECT_EQ(TDAMgr::GetABTestValue(), 42);  // the stored bucket, whatever the versions
}

// A player who registered with registerVersion, seen by the running version 1.0.0, with
// containVersions as the semicolon-separated list of earlier versions that still take part.
struct AbCase {
    const char* what;
    std::string registerVersion;
    std::string containVersions;
    int expected;  // -1: the player's bucket
};

TEST_F(ServiceStartTest, TheABValueIsZeroForPlayersFromAnUnlistedEarlierVersion) {
    // Entries are compared whole. In the last row 0.9 is a prefix of 0.9.0, and 0.9.0 is a prefix
    // of 0.9.01, but neither entry equals it, so the value is 0.
    const std::vector<AbCase> cases = {
        {"first start on this version", "1.0.0", "", -1},
        {"from an earlier version", "0.9.0", "", 0},
        {"from a listed earlier version", "0.9.0", "0.8.0;0.9.0", -1},
        {"a listed prefix is not the version", "0.9.0", "0.9;0.9.01", 0},
    };
    for (const AbCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from an empty store. The register version and bucket are then written
        // before Init, which keeps them instead of choosing its own.
        SettingsStore::DeleteAll();
        SettingsStore::SetString("registerVersion", c.registerVersion);
        SettingsStore::SetInt("tda_abTest", 73);
        TDAMgr::Init();
        // Changing a copy and setting it back keeps the other settings. The list is set after Init
        // because GetABTestValue applies it when asked.
        TDAMgr::TDAConfig config = TDAMgr::Config();
        config.containVersions = c.containVersions;
        TDAMgr::SetConfig(config);
        EXPECT_EQ(TDAMgr::GetABTestValue(), c.expected < 0 ? 73 : c.expected);
    }
}

TEST_F(ServiceStartTest, SetOnceKeepsTheFirstValueAndAddSums) {
    TDAMgr::UserSetOnce({{"first_pack", "a"}});
    TDAMgr::UserSetOnce({{"first_pack", "b"}, {"first_day", 3}});
    TDAMgr::UserAdd({{"hints", 2}});
    // hints becomes 2 + 3 = 5, and spent, unknown until now, counts from 0 to 0.5. name is not a
    // number, so it is left out of both the stored properties and the upload.
    TDAMgr::UserAdd({{"hints", 3}, {"spent", 0.5}, {"name", "x"}});
    EXPECT_EQ(TDAMgr::UserProperties().dump(), R"({"first_pack":"a","first_day":3,"hints":5,"spent":0.5})");
    // One call per request: index 1 is the second UserSetOnce and index 3 the second UserAdd.
    ASSERT_EQ(tda->size(), 4u);
    EXPECT_EQ((*tda)[1]["properties"].dump(), R"({"first_day":3})");  // only what was new
    EXPECT_EQ((*tda)[3]["call"], "user_add");
    // The upload carries the amounts added, not the totals: hints is 3 here although the local sum
    // is 5.
    EXPECT_EQ((*tda)[3]["properties"].dump(), R"({"hints":3,"spent":0.5})");
}

TEST_F(ServiceStartTest, TheMarketingAttributionResultIsStoredOnlyOnSuccess) {
    EXPECT_FALSE(SEMgr::Network().has_value());
    EXPECT_FALSE(SEMgr::Campaign().has_value());
    SEMgr::InitSdk();
    NextFrame();  // the stand-in's answers: initialised, no attribution here
    EXPECT_FALSE(SEMgr::Campaign().has_value());
    EXPECT_EQ(SEMgr::DistinctId().size(), 32u);
    // A code other than 0 is a failure, so the values that come with it must not be stored.
    SEMgr::OnAttribution(3, {{"adplan_id", "p9"}, {"channel_name", "x"}});
    EXPECT_FALSE(SEMgr::Campaign().has_value());
    SEMgr::OnAttribution(0, {{"adplan_id", "plan-41"}, {"channel_name", "video"}});
    EXPECT_EQ(SEMgr::Campaign(), "plan-41");
    EXPECT_EQ(SEMgr::Network(), "video");
    EXPECT_EQ(LogMgr::Get("campaign"), "plan-41");
    EXPECT_EQ(LogMgr::Get("channelName"), "video");
    // The next start copies what was stored into the record.
    LogMgr::SetTestContent({{"campaign", ""}});
    SEMgr::InitSdk();
    EXPECT_EQ(LogMgr::Get("campaign"), "plan-41");
    for (const Json& call : *marketing) EXPECT_EQ(call.dump().find("DevOnly"), std::string::npos);  // keys stay out
}

TEST_F(ServiceStartTest, AppAnalyticsEventsWaitForTheDependencyCheck) {
    AppAnalyticsMgr::Init();
    // Held back until the dependency answer arrives with the next frame; start is then sent first
    // and the waiting event after it.
    AppAnalyticsMgr::LogEvent("level_start", {{"level_name", "1"}});
    EXPECT_TRUE(app->empty());
    NextFrame();
    ASSERT_EQ(app->size(), 2u);
    EXPECT_EQ((*app)[0]["call"], "start");
    EXPECT_EQ((*app)[1]["event"], "level_start");

    // The failing case needs a context of its own, since the check has already succeeded in the
    // first. Init is not called here; the answer is given by hand.
    const auto other = StartAgain();
    auto owned = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
    auto* calls = &owned->calls;
    AppAnalyticsMgr::SetTransport(std::move(owned));
    engine::LogCapture log;
    AppAnalyticsMgr::LogEvent("ad_imp_5");
    // A failed check drops the event already waiting as well as the one logged afterwards, and the
    // reason given is written to the error log.
    AppAnalyticsMgr::OnDependencies(false, "MissingComponent");
    AppAnalyticsMgr::LogEvent("ad_imp_7");
    EXPECT_TRUE(calls->empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MissingComponent"));
}

TEST_F(ServiceStartTest, TheSocialSdkActivatesOnceInitialised) {
    // Init only asks for initialisation; the answer comes with a frame. The first activation
    // follows that answer and the second comes from the repeated Init, which gives one init and
    // two activations.
    SocialSdkMgr::Init();
    EXPECT_FALSE(SocialSdkMgr::Initialized());
    NextFrame();
    EXPECT_TRUE(SocialSdkMgr::Initialized());
    SocialSdkMgr::Init();  // already initialised: only the activation
    std::vector<std::string> calls;
    for (const Json& c : *social) calls.push_back(c["call"]);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "activate_app", "activate_app"}));
    engine::LogCapture log;
    SocialSdkMgr::OnInitialized(false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SocialSdkMgr"));
}

TEST_F(ServiceStartTest, TheAttributionServiceStartsAtStartUpAndAgainAtGameEntry) {
    AttributionMgr::Init();
    // The second start repeats neither the customer id nor the subscription, so the call list ends
    // with a bare start.
    AttributionMgr::StartAtGameEntry();
    EXPECT_EQ(AttributionMgr::StartCount(), 2);
    std::vector<std::string> calls;
    std::vector<bool> debug;
    for (const Json& c : *attribution) {
        // Every call is collected in order, since the customer id must be set before the service
        // first starts.
        calls.push_back(c["call"]);
        if (c["call"] == "start") {
            debug.push_back(c["debug"]);
            EXPECT_EQ(c["appId"], "org.lamplight.biblequiz");
            EXPECT_TRUE(c["keyed"].get<bool>());
        }
        // The developer keys go to the service, never into what it records or sends.
        EXPECT_EQ(c.dump().find("DevOnly"), std::string::npos) << c.dump();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"set_customer_user_id", "start", "subscribe_request_response", "start"}));
    EXPECT_EQ(debug, (std::vector<bool>{true, false}));  // debug builds, then off at game entry
    // The response to the start request is delivered with a frame, so it is not in the list
    // checked above.
    NextFrame();
    EXPECT_EQ(attribution->back()["call"], "request_response");
    EXPECT_EQ(attribution->back()["statusCode"], 200);
}

TEST_F(ServiceStartTest, MediationNetworkCodesIgnoreCaseAndSpaces) {
    // "  DIRECT " is trimmed and lowercased before the lookup and gives 2. An empty or unknown
    // name gives the default code, not an error.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Custom", 1}, {"  DIRECT ", 2}, {"self", 5}, {"", AttributionMgr::kDefaultMediationCode},
        {"someone-else", AttributionMgr::kDefaultMediationCode},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(AttributionMgr::MediationNetworkCode(name), code) << name;
}

// A raw referrer string and the JSON text expected from it, with the pairs in their original
// order.
struct ReferrerCase {
    const char* referrer;
    const char* expected;
};

TEST_F(ServiceStartTest, TheReferrerFilterKeepsCampaignPairsAndNeverTheGamesOwn) {
    // Makes favourite one of the game's own user properties, so the referrer below may not
    // overwrite it.
    TDAMgr::UserSet({{"favourite", "game"}});
    // A pair is kept when its name or decoded value contains utm in either case, unless the name
    // belongs to the game. So gclid=abc goes for lack of utm, and coin_num=utm_9999 goes despite
    // it. An invalid escape such as %zz stays as written, a pair with an empty name is dropped,
    // and a name without "=" gets an empty value.
    const std::vector<ReferrerCase> cases = {
        {"utm_source=google-play&utm_medium=organic", R"({"utm_source":"google-play","utm_medium":"organic"})"},
        {"UTM_Campaign=Spring%20Sale&gclid=abc", R"({"UTM_Campaign":"Spring Sale"})"},
        {"ref=my%20utm%20link&other=1", R"({"ref":"my utm link"})"},  // the value names it
        {"coin_num=utm_9999&level_5_wrong_num=utm&favourite=utm_x&utm_term=k", R"({"utm_term":"k"})"},
        {"utm_content=100%25&utm_id=%zz", R"({"utm_content":"100%","utm_id":"%zz"})"},
        {"&&=utm&utm_flag", R"({"utm_flag":""})"},
        {"", "{}"},
    };
    for (const ReferrerCase& c : cases) {
        SCOPED_TRACE(c.referrer);
        EXPECT_EQ(InstallReferrerHelper::CampaignProperties(c.referrer).dump(), c.expected);
    }
}

// How the referrer service behaves in one run: its answer code, or a disconnection in place of an
// answer.
struct ReferrerRun {
    const char* what;
    int code;
    bool disconnect;
    const char* uploaded;  // the user properties uploaded; null: no upload
};

TEST_F(ServiceStartTest, TheInstallReferrerIsAskedOnTheFirstRunOnly) {
    const std::vector<ReferrerRun> runs = {
        {"answered", InstallReferrerClient::kOk, false, R"({"utm_source":"store"})"},
        {"not supported", InstallReferrerClient::kFeatureNotSupported, false, nullptr},
        {"unavailable", InstallReferrerClient::kServiceUnavailable, false, nullptr},
        {"disconnected", InstallReferrerClient::kOk, true, nullptr},
    };
    for (const ReferrerRun& r : runs) {
        SCOPED_TRACE(r.what);
        // Also clears the install_referrer mark, so each row counts as a first run again.
        SettingsStore::DeleteAll();
        tda->clear();
        int made = 0;
        // Counts how many clients are made, which is how the test notices a second query.
        engine::platform::SetInstallReferrerMaker([&made, r] {
            ++made;
            return std::make_unique<FixedInstallReferrerClient>(r.code, "utm_source=store&x=1", r.disconnect);
        });
        engine::LogCapture log;
        InstallReferrerHelper::StartIfFirstRun();
        EXPECT_TRUE(log.Contains("InstallReferrerHelper: 开始监听安装来源"));
        // The mark is set when the query starts, not when it succeeds. The three runs without a
        // usable answer are therefore not repeated either, and made stays at 1 in every row.
        EXPECT_EQ(SettingsStore::GetInt("install_referrer"), 1);  // before any answer
        EXPECT_TRUE(tda->empty());
        NextFrame();
        if (r.uploaded) {
            ASSERT_EQ(tda->size(), 1u);
            // x=1 was part of the referrer too, but the campaign filter removed it before the
            // upload.
            EXPECT_EQ((*tda)[0]["userProperties"].dump(), r.uploaded);
        } else {
            EXPECT_TRUE(tda->empty());
        }
        InstallReferrerHelper::StartIfFirstRun();  // a later run
        NextFrame();
        EXPECT_EQ(made, 1);
    }
}

TEST(HttpDateTest, TheThreeFormsOfAnHttpDate) {
    struct Case {
        const char* text;
        // Empty when the text is not a date, which keeps a failure apart from second 0.
        std::optional<std::int64_t> seconds;
    };
    // The three valid texts name the same moment: the two-digit year 94 is read as 1994, and the
    // last form has no zone, pads the day with a space and is taken as GMT.
    const std::vector<Case> cases = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"", std::nullopt},
        {"yesterday-ish", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::platform::ParseHttpDate(c.text), c.seconds);
    }
}

}  // namespace
