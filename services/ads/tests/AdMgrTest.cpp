// AdMgr and its adapter over a network double whose answers and events come from threads of
// the test, as a real network's come from its own.
#include <atomic>
#include <thread>

#include "AdsFixture.h"
#include "ads/AdMgr.h"
#include "ads/AdNetworkMgr.h"
#include "engine/platform/SettingsStore.h"

namespace {

using engine::SettingsStore;

// An ad that does nothing on its own: the test copies out the callbacks it was given and fires
// them from another thread. Show only counts the call and marks the ad used, so the ad stays on
// screen until a test sends onClosed or onFailedToOpen.
class FakeAd : public ads::RewardedAd {
public:
    void SetEvents(Events e) override {
        std::lock_guard lock(mutex);
        events = std::move(e);
    }
    // Show clears canShow, so one ad serves a single show and a request made while it is on screen
    // finds nothing ready.
    bool CanShowAd() const override { return canShow && !destroyed; }
    void Show(std::function<void(const ads::RewardItem&)>) override {
        ++shows;
        canShow = false;
    }
    ads::ResponseInfo GetResponseInfo() const override { return {"response-7", "FakeAdapter"}; }
    void Destroy() override { destroyed = true; }

    // Returns a copy taken under the lock, so another thread can fire the callbacks without
    // holding the mutex, even after the ad has been given different ones.
    Events Copy() {
        std::lock_guard lock(mutex);
        return events;
    }

    std::mutex mutex;
    Events events;
    std::atomic<bool> canShow{true}, destroyed{false};
    int shows = 0;
};

// Keeps the callbacks of the start and of the latest load without answering them, so a test
// chooses when and on which thread an answer comes. A later LoadRewarded overwrites loadDone,
// while loads gains one entry per request and lets tests count them.
class FakeNetwork : public ads::AdNetwork {
public:
    void Initialize(const std::string&, std::function<void(bool)> done) override { initDone = std::move(done); }
    void LoadRewarded(const std::string& unitId, LoadDone done) override {
        loads.push_back(unitId);
        loadDone = std::move(done);
    }
    std::function<void(bool)> initDone;
    LoadDone loadDone;
    std::vector<std::string> loads;
};

// Runs `work` on a thread of its own and waits for it.
void FromThread(const std::function<void()>& work) {
    std::thread t(work);
    // The join keeps by-reference captures of the caller's locals valid for the whole run. It also
    // means the work is over before a test checks that nothing has reached the game yet.
    t.join();
}

class AdMgrTest : public AdsFixture {
protected:
    // Brings the manager to its started state with one ad loaded. With answerLoad false the first
    // load stays pending for the test to answer.
    void StartAds(bool answerLoad = true) {
        auto owned = std::make_unique<FakeNetwork>();
        // The raw pointer is taken first, because owned is empty once the maker has handed the
        // network over.
        net = owned.get();
        // The maker refers to a local, so it may be called only while this function runs, and a
        // second call would return null. Init has to call it before returning, which the check of
        // initDone below confirms.
        AdNetworkMgr::SetNetworkMaker([&owned]() -> std::unique_ptr<ads::AdNetwork> { return std::move(owned); });
        AdMgr::SetDefaultFailCb([this] { ++tips; });
        AdMgr::Init();
        ASSERT_TRUE(net->initDone);
        FromThread([this] { net->initDone(true); });
        // The other thread's answer is only queued; this frame runs it on the main thread.
        Frames(1);
        ASSERT_TRUE(AdNetworkMgr::IsInitialized());
        if (answerLoad) AnswerLoad();
    }
    // The pending load fills with a new ad, answered from another thread.
    void AnswerLoad() {
        ASSERT_TRUE(net->loadDone);
        ad = std::make_shared<FakeAd>();
        // Taken out before the call, so a load requested while the answer is being handled can
        // store its own callback in loadDone.
        auto done = std::move(net->loadDone);
        FromThread([&] { done(ad, std::nullopt); });
        Frames(1);
        ASSERT_TRUE(AdMgr::IsRewardReady());
    }
    void Request(const std::string& name = "免费金币") {
        AdMgr::ShowReward([this] { ++successes, successThread = std::this_thread::get_id(); }, [this] { ++fails; },
                          AdMgr::TdaMap{{"ad_name", name}});
    }

    FakeNetwork* net = nullptr;
    std::shared_ptr<FakeAd> ad;
    int successes = 0, fails = 0, tips = 0;
    std::thread::id successThread;
};

TEST_F(AdMgrTest, EventsFromTheNetworkThreadRunWholeOnTheMainThreadInOrder) {
    StartAds();
    Request();
    ASSERT_EQ(ad->shows, 1);
    const auto events = ad->Copy();
    FromThread([&] {
        events.onOpened();
        // The amount is in millionths of a dollar: 120000 is 0.12 USD, which passes the 0.1
        // milestone and no other.
        events.onPaid({120000, "USD", ads::PrecisionType::Estimated});
        events.onClosed();
    });
    // Nothing of it has touched the game yet: it waits for the main thread.
    EXPECT_EQ(successes, 0);
    EXPECT_FLOAT_EQ(AdMgr::GetCounters().adRevenue, 0.f);
    EXPECT_EQ(AdMgr::GetCounters().adRvHiddenNum, 0);
    // One frame has to run all three queued events, in the order they were sent.
    Frames(1);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(successThread, std::this_thread::get_id());
    const AdMgr::Counters c = AdMgr::GetCounters();
    EXPECT_EQ(c.adShowNum, 1);
    EXPECT_EQ(c.adRvShowNum, 1);
    EXPECT_EQ(c.adHiddenNum, 1);
    EXPECT_EQ(c.adRvHiddenNum, 1);
    EXPECT_FLOAT_EQ(c.adRevenue, 0.12f);
    EXPECT_EQ(SettingsStore::GetInt("adRvShowNum"), 1);
    EXPECT_EQ(SettingsStore::GetInt("adRvHiddenNum"), 1);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("adRevenue"), 0.12f);
    // The whole list is compared, so an extra or misplaced event fails the test too. The first
    // entry comes from the load in StartAds, the rest from the request and the ad's events.
    EXPECT_EQ(Events(*tda), (std::vector<std::string>{"load_adreward_success", "ad_request", "ad_view", "revenue"}));
    const Json* revenue = Last(*tda, "revenue");
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ((*revenue)["properties"]["ad_name"], "免费金币");
    EXPECT_EQ((*revenue)["properties"]["type"], "激励");
    EXPECT_DOUBLE_EQ((*revenue)["properties"]["money"].get<double>(), 0.12);
    EXPECT_EQ(Count(*app, "AD_IMP"), 1);
    EXPECT_EQ(Count(*app, "ad_start_rewarded_1"), 1);
    EXPECT_EQ(Count(*app, "ad_finish_rewarded_1"), 1);
    EXPECT_EQ(Count(*app, "ad_revenue_01"), 1);
    // The close asked for the next ad.
    EXPECT_EQ(net->loads.size(), 2u);
    EXPECT_TRUE(ad->destroyed);
}

TEST_F(AdMgrTest, PaidEventsRacingTheMainThreadAddUpAndCrossEachMilestoneOnce) {
    StartAds();
    Request();
    const auto events = ad->Copy();
    // 160 reports of 0.01 USD from the network's thread while the main thread runs frames.
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (int i = 0; i < 160; ++i) {
            events.onPaid({10000, "USD", ads::PrecisionType::Precise});
            if (i % 16 == 0) std::this_thread::yield();
        }
        done = true;
    });
    while (!done) Frames(1);
    sender.join();
    // Reports queued after the loop's last frame, but before the sender finished, are still
    // waiting; this frame runs them before the totals are read.
    Frames(1);
    // 160 times 0.01 is 1.60; repeated float additions drift slightly, hence the tolerance.
    EXPECT_NEAR(AdMgr::GetCounters().adRevenue, 1.60f, 1e-4);
    EXPECT_EQ(Count(*tda, "revenue"), 160);
    // A total of 1.60 has passed each tenth up to 1.0, and 1.5, but not 2.0.
    for (const char* name : {"ad_revenue_01", "ad_revenue_02", "ad_revenue_03", "ad_revenue_04", "ad_revenue_05",
                             "ad_revenue_06", "ad_revenue_07", "ad_revenue_08", "ad_revenue_09", "ad_revenue_10",
                             "ad_revenue_15"})
        EXPECT_EQ(Count(*app, name), 1) << name;
    EXPECT_EQ(Count(*app, "ad_revenue_20"), 0);
}

TEST_F(AdMgrTest, ASuccessRunsAtMostOnceWhateverTheNetworkSends) {
    enum Ev { Closed, FailedToOpen };
    struct Case {
        const char* what;
        std::vector<Ev> sent;
        int successes, fails, tips;
    };
    // The first event that ends the ad decides the result, and later ones for the same ad change
    // nothing: after a failed open, a close must not pay out, and after a close, a failed open
    // must not run the fail callbacks.
    const Case cases[] = {
        {"one close", {Closed}, 1, 0, 0},
        {"a second close", {Closed, Closed}, 1, 0, 0},
        {"a close after a failed open", {FailedToOpen, Closed}, 0, 1, 1},
        {"a failed open after the close", {Closed, FailedToOpen}, 1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        successes = fails = tips = 0;
        // The cases share one fixture. The first starts the adapter; later ones answer the load
        // that followed the end of the previous ad.
        if (!AdMgr::IsRewardReady()) {
            if (!net) StartAds();
            else AnswerLoad();
        }
        Seconds(6);  // past the guard of the previous request
        Request();
        const auto events = ad->Copy();
        FromThread([&] {
            for (Ev e : k.sent) {
                if (e == Closed) events.onClosed();
                else events.onFailedToOpen({3, "could not open"});
            }
        });
        Frames(1);
        EXPECT_EQ(successes, k.successes);
        EXPECT_EQ(fails, k.fails);
        EXPECT_EQ(tips, k.tips);
    }
}

TEST_F(AdMgrTest, ASecondRequestWithinFiveSecondsFailsAtOnceAndLogsNothing) {
    StartAds();
    Request();
    const size_t tracked = tda->size();
    Seconds(4.9);
    // 4.9 s is still inside the guard: the caller's fail callback and the tip run, but no event is
    // tracked and the ad is not shown again.
    Request("卡牌8倍领取");
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(tips, 1);
    EXPECT_EQ(tda->size(), tracked);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_TRUE(log.Contains("ShowReward 防抖：5秒内仅允许调用一次，本次忽略"));
    // The guard counts real time from the accepted request only.
    Seconds(0.2);
    // This is 5.1 s after the accepted request but only 0.2 s after the ignored one, so an ignored
    // call must not restart the guard.
    Request("卡牌8倍领取");
    EXPECT_EQ(fails, 2);  // no ad is loaded while the first is on screen
    // The proof that the request got past the guard: fails would also rise for an ignored request,
    // but that one sends no ad_request.
    EXPECT_EQ(Last(*tda, "ad_request")->at("properties").at("ad_name"), "卡牌8倍领取");
}

// Does its own start instead of using StartAds, because it needs the order of the two callbacks
// and the state before the network answers.
TEST_F(AdMgrTest, FailuresRunTheCallerThenTheTip) {
    std::vector<std::string> order;
    AdMgr::SetDefaultFailCb([&] { order.push_back("tip"); });
    // Before the network has reported its start.
    auto owned = std::make_unique<FakeNetwork>();
    net = owned.get();
    AdNetworkMgr::SetNetworkMaker([&owned]() -> std::unique_ptr<ads::AdNetwork> { return std::move(owned); });
    AdMgr::Init();
    AdMgr::ShowReward([&] { order.push_back("success"); }, [&] { order.push_back("fail"); }, AdMgr::TdaMap{{"ad_name", "x"}});
    EXPECT_EQ(order, (std::vector<std::string>{"fail", "tip"}));
    // Before the start is reported, the request itself is tracked but no ad_fail follows it.
    EXPECT_EQ(Events(*tda), (std::vector<std::string>{"ad_request"}));
    // Started, but nothing loaded yet.
    FromThread([this] { net->initDone(true); });
    Frames(1);
    order.clear();
    // With the frame above this makes 301 frames, about 5.02 s, so the second request is past the
    // guard and gets as far as the check for a loaded ad.
    Seconds(5);
    AdMgr::ShowReward([&] { order.push_back("success"); }, [&] { order.push_back("fail"); }, AdMgr::TdaMap{{"ad_name", "x"}});
    EXPECT_EQ(order, (std::vector<std::string>{"fail", "tip"}));
    const Json* fail = Last(*tda, "ad_fail");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ((*fail)["properties"]["reason"], "没准备好");
    EXPECT_EQ((*fail)["properties"]["ad_name"], "x");
}

TEST_F(AdMgrTest, AFailedLoadIsRetriedEveryThirtySecondsUntilItFills) {
    StartAds(false);
    ASSERT_EQ(net->loads.size(), 1u);
    // Attempt n begins with n loads asked for and ends with n + 1, so after three failures a
    // fourth load is pending for AnswerLoad.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        auto done = std::move(net->loadDone);
        FromThread([&] { done(nullptr, ads::AdError{3, "No fill."}); });
        Frames(1);
        EXPECT_TRUE(AdNetworkMgr::RetryPending());
        // The count must be unchanged at 29.5 s and one higher at 30.5 s, which pins the retry
        // between the two.
        Seconds(29.5);
        EXPECT_EQ(net->loads.size(), static_cast<size_t>(attempt));
        Seconds(1);
        EXPECT_EQ(net->loads.size(), static_cast<size_t>(attempt + 1));
    }
    AnswerLoad();
    EXPECT_FALSE(AdNetworkMgr::RetryPending());
    EXPECT_EQ(Count(*tda, "load_adreward_success"), 1);
}

TEST_F(AdMgrTest, WithoutTheMainThreadQueueTheNetworksAnswersAreDropped) {
    auto owned = std::make_unique<FakeNetwork>();
    FakeNetwork* n = owned.get();
    AdNetworkMgr::SetNetworkMaker([&owned]() -> std::unique_ptr<ads::AdNetwork> { return std::move(owned); });
    AdNetworkMgr::Init();  // not through AdMgr::Init: the queue was never captured
    FromThread([n] { n->initDone(true); });
    // Frames are run so that an answer waiting in a queue would get its chance; the adapter must
    // still be uninitialized afterwards.
    Frames(2);
    EXPECT_FALSE(AdNetworkMgr::IsInitialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Main thread context is not initialized."));
}

TEST_F(AdMgrTest, RevenueMilestonesByTheTotalsBeforeAndAfter) {
    struct Case {
        // A milestone is sent when before lies below it and total reaches it: 0.95 to 1.62 gives
        // 1.0 and 1.5, while 1.0 to 1.49 gives nothing, as 1.0 was already reached.
        double before, total;
        std::vector<std::string> sent;
    };
    // Milestones come every tenth up to 1.0, then every half up to 3.0, and stop there. As a
    // double, 0.7f is about 0.69999999, so a plain comparison would miss 0.7 coming from 0.6f and
    // then send it on the way to 0.8f.
    const Case cases[] = {
        {0.95, 1.62, {"ad_revenue_10", "ad_revenue_15"}},
        {0.0, 0.1, {"ad_revenue_01"}},
        {0.0, 0.09, {}},
        {0.25, 0.41, {"ad_revenue_03", "ad_revenue_04"}},
        {0.2f, 0.3f, {"ad_revenue_03"}},         // float totals just under a tenth still count
        {0.6f, 0.7f, {"ad_revenue_07"}},
        {0.7f, 0.8f, {"ad_revenue_08"}},
        {1.0, 1.49, {}},
        {1.49, 2.51, {"ad_revenue_15", "ad_revenue_20", "ad_revenue_25"}},
        {2.9, 3.5, {"ad_revenue_30"}},
        {3.0, 40.0, {}},
        {0.0, 5.0, {"ad_revenue_01", "ad_revenue_02", "ad_revenue_03", "ad_revenue_04", "ad_revenue_05",
                    "ad_revenue_06", "ad_revenue_07", "ad_revenue_08", "ad_revenue_09", "ad_revenue_10",
                    "ad_revenue_15", "ad_revenue_20", "ad_revenue_25", "ad_revenue_30"}},
        {0.5, 0.5, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(AdMgr::RevenueMilestones(k.before, k.total), k.sent) << k.before << " -> " << k.total;
}

TEST_F(AdMgrTest, PaidReportsFromAStoredTotalAndTheCeiling) {
    // Stored before StartAds so that the start picks it up as the total so far. Adding 0.67 gives
    // 1.62, which passes 1.0 and 1.5 in a single report.
    SettingsStore::SetFloat("adRevenue", 0.95f);
    StartAds();
    AdMgr::AdPaidParams params{"FakeAdapter", "unit", "rewarded", "ESTIMATED", "simulated"};
    AdMgr::OnAdPaid("激励", 0.67, params, nullptr);
    EXPECT_EQ(Count(*app, "ad_revenue_10"), 1);
    EXPECT_EQ(Count(*app, "ad_revenue_15"), 1);
    EXPECT_EQ(Count(*marketing, "ad_revenue_10"), 1);
    EXPECT_EQ(Count(*attribution, "ad_revenue_15"), 1);
    EXPECT_NEAR(SettingsStore::GetFloat("adRevenue"), 1.62f, 1e-5);
    EXPECT_NEAR(TDAMgr::UserProperties()["ad_revenue"].get<double>(), 1.62, 1e-5);
    // Sizes of the four services' records, taken to show that a report of 100.5 is dropped whole:
    // it neither adds to the total nor sends an event.
    const size_t before[] = {tda->size(), app->size(), marketing->size(), attribution->size()};
    AdMgr::OnAdPaid("激励", 100.5, params, nullptr);
    EXPECT_NEAR(SettingsStore::GetFloat("adRevenue"), 1.62f, 1e-5);
    EXPECT_EQ(tda->size(), before[0]);
    EXPECT_EQ(app->size(), before[1]);
    EXPECT_EQ(marketing->size(), before[2]);
    EXPECT_EQ(attribution->size(), before[3]);
    // A report of exactly 100 still counts.
    AdMgr::OnAdPaid("激励", 100.0, params, nullptr);
    EXPECT_NEAR(SettingsStore::GetFloat("adRevenue"), 101.62f, 1e-3);
}

TEST_F(AdMgrTest, CountersComeBackFromTheStoreAndInterstitialsSucceedAtOnce) {
    // Counts of earlier runs, set before the start so that the show below is the fifth. That one
    // sends ad_imp_5, but not the numbered start event that a first show sends.
    SettingsStore::SetInt("adRvShowNum", 4);
    SettingsStore::SetInt("adShowNum", 4);
    SettingsStore::SetInt("adRvHiddenNum", 3);
    StartAds();
    Request();
    EXPECT_EQ(AdMgr::GetCounters().adRvShowNum, 5);
    EXPECT_EQ(Count(*app, "ad_imp_5"), 1);
    EXPECT_EQ(Count(*app, "ad_start_rewarded_5"), 0);
    EXPECT_EQ(TDAMgr::UserProperties()["total_reward_ad_num"], 5);
    int inter = 0;
    // The callback runs inside the call, with no frame or network answer needed, and the
    // interstitial count stays 0.
    AdMgr::ShowInter([&] { ++inter; });
    EXPECT_EQ(inter, 1);
    EXPECT_EQ(AdMgr::GetCounters().adIntShowNum, 0);
    EXPECT_FALSE(AdMgr::GetATT());
}

}  // namespace
