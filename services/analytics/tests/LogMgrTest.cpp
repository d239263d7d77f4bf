/*
 * Checks what LogMgr sends to each measurement service by calling it and comparing the recorded
 * JSON. Two tests walk tables of cases, one for the event-analytics service and one for the
 * marketing, attribution and app services, and both also check that the events do not leak to the
 * other side. The rest cover the kept super and user properties and calls made from a second
 * thread. Coin and gem numbers in the expected text come from the balance the fixture supplies.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "AnalyticsFixture.h"
#include "engine/platform/SettingsStore.h"

namespace {

using engine::SettingsStore;

class LogMgrTest : public AnalyticsFixture {};

// One call and the single track record it must produce. The properties are compared as dumped
// text, so key order and number formatting count as well as the values.
struct TrackCase {
    const char* event;
    std::function<void()> call;
    const char* properties;  // as the service receives them
};

// Every event of the event-analytics catalogue: its name and its typed properties.
TEST_F(LogMgrTest, EveryCatalogueEventHasItsNameAndProperties) {
    const std::vector<TrackCase> cases = {
        {"register", [] { LogMgr::Register(); }, "{}"},
        {"load_success", [] { LogMgr::LoadSuccess(true); }, R"({"is_first":true})"},
        {"pop_show", [] { LogMgr::PopShow(LogTypes::kPopMain); }, R"({"type":"封面"})"},
        {"pop_show", [] { LogMgr::PopShow(LogTypes::kPopGiftOpen); }, R"({"type":"礼盒打开"})"},
        {"pop_click", [] { LogMgr::PopClick(LogTypes::kClickCollectBox); },
         R"({"type":"collect_box","coin_num":120,"gem_num":7})"},
        {"level_start", [] { LogMgr::TrackLevelStart(3); }, R"({"try_sum":3,"coin_num":120,"gem_num":7})"},
        {"level_wrong_num", [] { LogMgr::LevelWrongNum(11); }, R"({"num":11})"},
        {"level_win", [] { LogMgr::LevelWin(1); }, R"({"coin_num":120,"gem_num":7,"revive_count":1})"},
        {"level_lose", [] { LogMgr::LevelLose(2, "timeout"); },
         R"({"coin_num":120,"gem_num":7,"revive_count":2,"type":"timeout"})"},
        {"question_start", [] { LogMgr::QuestionStart(); }, "{}"},
        {"question_win", [] { LogMgr::QuestionWin(); }, "{}"},
        {"question_lose", [] { LogMgr::QuestionLose(); }, R"({"type":"答错","coin_num":120,"gem_num":7})"},
        {"insight_click", [] { LogMgr::InsightClick(); }, "{}"},
        {"insight_guide", [] { LogMgr::InsightGuide(); }, "{}"},
        {"insight", [] { LogMgr::Insight(); }, "{}"},
        {"see_insight", [] { LogMgr::SeeInsight(); }, "{}"},
        {"insight2", [] { LogMgr::Insight2(); }, "{}"},
        {"insight_time", [] { LogMgr::InsightTime(2.5f); }, R"({"time":2.5})"},
        {"pray_pass", [] { LogMgr::PrayPass(14); }, R"({"id":14})"},
        {"pray_fail", [] { LogMgr::PrayFail(); }, "{}"},
        {"ad_request", [] { LogMgr::AdRequest("revive"); }, R"({"type":"激励","ad_name":"revive"})"},
        {"ad_view", [] { LogMgr::AdView("revive"); }, R"({"type":"激励","ad_name":"revive"})"},
        {"ad_fail", [] { LogMgr::AdFail("revive", LogTypes::kAdFailNotReady); },
         R"({"type":"激励","ad_name":"revive","reason":"没准备好"})"},
        {"revenue", [] { LogMgr::Revenue("double", 0.0125); },
         R"({"type":"激励","ad_name":"double","money":0.0125})"},
        {"load_adreward_success", [] { LogMgr::LoadAdRewardSuccess(); }, "{}"},
    };
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.event);
        // Emptied for each case, so the size check below proves that this call alone produced
        // exactly one record.
        tda->clear();
        c.call();
        // An assert rather than an expect, because the lines below index the first record and must
        // not run on an empty list. A failure ends the whole test, leaving the later cases unrun.
        ASSERT_EQ(tda->size(), 1u);
        EXPECT_EQ((*tda)[0]["call"], "track");
        EXPECT_EQ((*tda)[0]["event"], c.event);
        EXPECT_EQ((*tda)[0]["properties"].dump(), c.properties);
        // Game events go to the event-analytics service only.
        EXPECT_TRUE(marketing->empty() && attribution->empty() && app->empty());
    }
}

TEST_F(LogMgrTest, SuperAndUserPropertiesOfTheGame) {
    LogMgr::SetLevelId(4);
    LogMgr::SetQuestionId(31);
    LogMgr::QuestionStart();
    // The ids were set before the event, and the event must carry both, in the order they were
    // set.
    EXPECT_EQ(tda->back()["superProperties"].dump(), R"({"level_id":4,"question_id":31})");

    // level_<n>_wrong_num exists for n = 5, 7, 10, 15 only.
    for (int level : {4, 5, 6, 7, 10, 15, 20}) LogMgr::LevelWrongNumUser(level, level * 2);
    // Each value is twice its level, so level 5 gives 10 and level 15 gives 30. Comparing the
    // whole map also proves that 4, 6 and 20 left no key behind.
    EXPECT_EQ(TDAMgr::UserProperties().dump(),
              R"({"level_5_wrong_num":10,"level_7_wrong_num":14,"level_10_wrong_num":20,"level_15_wrong_num":30})");
}

// An empty list is an expectation too: that service must receive nothing from the call.
struct ServiceCase {
    const char* what;
    std::function<void()> call;
    // Expected calls per service, each as "event parameters-or-values".
    std::vector<std::string> marketing, attribution, app;
};

// Reduces each record to one comparable line. An ordinary event becomes its name and its data,
// such as "ad_imp_7 {}", which leaves out the time and the call name.
std::vector<std::string> Summaries(const std::vector<nlohmann::ordered_json>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) {
        // These two kinds are compared as whole records, with only the time removed because it is
        // stamped at delivery. SEMgr's ad impression, for one, has no event name to summarise by.
        if (c["call"] == "ad_impression" || c["call"] == "ad_revenue") {
            auto copy = c;
            copy.erase("time");
            out.push_back(copy.dump());
            continue;
        }
        // The services name their data field differently; SEMgr, for example, uses "properties",
        // which is the fallback here.
        const char* field = c.contains("values") ? "values" : c.contains("parameters") ? "parameters" : "properties";
        out.push_back(c["event"].get<std::string>() + " " + c[field].dump());
    }
    return out;
}

TEST_F(LogMgrTest, LevelMilestoneAndAdEventsReachTheOtherServices) {
    AppAnalyticsMgr::OnDependencies(true, "Available");
    // The order matters: LevelEnd is not given a level name, and its expected "12" comes from the
    // LevelStart case before it.
    const std::vector<ServiceCase> cases = {
        {"level start", [] { LogMgr::LevelStart("12"); },
         {R"(level_start {"level_name":"12"})"}, {R"(level_start {"level_name":"12"})"},
         {R"(level_start {"level_name":"12"})"}},
        {"level end", [] { LogMgr::LevelEnd(0, "fail"); },
         {R"(level_end {"level_name":"12","success":"fail"})"}, {R"(level_end {"level_name":"12"})"},
         {R"(level_end {"level_name":"12","success":"fail"})"}},
        {"milestone", [] { LogMgr::Milestone("ad_revenue_05"); },
         {"ad_revenue_05 {}"}, {"ad_revenue_05 {}"}, {"ad_revenue_05 {}"}},
        {"ad_imp_7", [] { LogMgr::AdImp(7); }, {}, {}, {"ad_imp_7 {}"}},
        {"ad_imp_6 is no event", [] { LogMgr::AdImp(6); }, {}, {}, {}},
        {"paid ad",
         [] {
             LogMgr::AdPaid paid;
             paid.networkName = "Local";
             paid.adId = "unit-1";
             paid.precisionType = "estimated";
             paid.platform = "local";
             // One amount in three forms: the marketing record expects it per thousand
             // impressions, 0.1 * 1000 = 100.0, the attribution event expects the text "0.1", and
             // the app events expect the plain number.
             paid.money = 0.1;
             LogMgr::AdPaidReport(paid);
         },
         {R"({"call":"ad_impression","adNetwork":"Local","mediationPlatform":"local","adId":"unit-1","adType":1,"currency":"USD","ecpm":100.0,"rendered":true})"},
         {R"({"call":"ad_revenue","monetizationNetwork":"Local","mediationNetwork":0,"currency":"USD","revenue":0.1,"additional":{"ad_type":"Rewarded","ad_unit":"unit-1","placement":"unit-1"}})",
          R"(custom_ad_revenue {"af_currency":"USD","af_revenue":"0.1"})"},
         {R"(AD_IMP_V1 {"ad_platform":"local","ad_source":"Local","ad_unit_name":"unit-1","ad_format":"rewarded","value":0.1,"currency":"USD"})",
          R"(AD_IMP {"ad_platform":"local","ad_source":"Local","ad_unit_name":"unit-1","ad_format":"rewarded","value":0.1,"currency":"USD"})",
          R"(Ad_Impression_Revenue {"value":0.1,"currency":"USD","precisionType":"estimated"})"}},
    };
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        marketing->clear();
        attribution->clear();
        app->clear();
        c.call();
        EXPECT_EQ(Summaries(*marketing), c.marketing);
        EXPECT_EQ(Summaries(*attribution), c.attribution);
        EXPECT_EQ(Summaries(*app), c.app);
        // None of these calls may reach the event-analytics service, the reverse of the check in
        // the catalogue test.
        EXPECT_TRUE(tda->empty());
    }
    // Checked after the loop: the level set by the first case must still be there at the end, both
    // in the settings store and through LogMgr::Get.
    EXPECT_EQ(SettingsStore::GetString("halvo_log_level"), "12");
    EXPECT_EQ(LogMgr::Get("level"), "12");
    // The balance is the coin half of the fixture's pair, as text.
    EXPECT_EQ(LogMgr::Get("balance"), "120");
}

TEST_F(LogMgrTest, EventsFromAnotherThreadWaitForTheMainThread) {
    // Names this thread as the main one. With no thread marked, the calls below would run directly
    // on the ad thread and the test would prove nothing.
    analytics::MarkMainThread();
    std::thread adThread([] {
        LogMgr::AdView("box");
        TDAMgr::UserSet({{"ad_showNum", 3}});
        LogMgr::Milestone("ad_imp_2");
    });
    // Joined before the checks, so all three calls have been made and the lists are not read while
    // another thread is running.
    adThread.join();
    // Nothing touched the kept maps or the services on the ad thread.
    EXPECT_TRUE(tda->empty());
    EXPECT_TRUE(TDAMgr::UserProperties().empty());
    EXPECT_TRUE(marketing->empty());
    // Drains the queue on this thread, which is the marked one, so the waiting work runs here.
    NextFrame();
    // UserSet also delivered a record, but a user_set call has no event name, so ad_view is the
    // only one expected.
    EXPECT_EQ(Events(*tda), (std::vector<std::string>{"ad_view"}));
    EXPECT_EQ(TDAMgr::UserProperties()["ad_showNum"], 3);
    EXPECT_EQ(Events(*marketing), (std::vector<std::string>{"ad_imp_2"}));
}

}  // namespace
