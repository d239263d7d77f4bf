// Rewarded ads on the real game, headless on the virtual clock, over the simulated desktop
// network: the ad card is tapped closed as a player would.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameHarness.h"
#include "adscreen/AdFreeMoneyPanel.h"
#include "ads/AdMgr.h"
#include "ads/AdNetworkMgr.h"
#include "ads/SimulatedAdNetwork.h"
#include "analytics/AppAnalyticsMgr.h"
#include "analytics/TDAMgr.h"
#include "common/AppUtil.h"
#include "common/CurrencyBarSubC.h"
#include "engine/platform/AnalyticsTransport.h"
#include "engine/platform/SettingsStore.h"
#include "frame/GameManager.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/BattlePanel.h"
#include "quiz/EndPanel.h"
#include "ui/UIControls.h"
#include "ui/UIMgr.h"

namespace {

using ads::SimMode;
using Store = engine::SettingsStore;
using Json = nlohmann::ordered_json;

// Ends in a slash, as kCards does, so a child's path is made by appending its name. One side must
// be a std::string first, since two character pointers cannot be added.
constexpr const char* kOffer = "AdFreeMoneyPanel/nodeBg/";
constexpr const char* kCardClose = "AdCardPanel/safe/btnClose";
constexpr const char* kCountdown = "AdCardPanel/nodeCard/txtCountdown";
constexpr const char* kCards = "EndPanel/safe/nodeChooseCard/nodeCards/";
constexpr const char* kNoAd = "The video isn't ready yet. Please try again later.";

// Each test starts with Install, which boots the game and points tda and app at the recorded
// calls. The counting helpers dereference those pointers unchecked, so they may run only after it.
// The offer helpers chain: OpenGemOffer leaves the offer ready for a tap, TakeOffer takes it from
// there and hands the ad's card to WatchAd.
class AdScenarioTest : public harness::GameTest {
protected:
    // A first start with the network in `mode` (or made by `maker`), analytics recorded.
    void Install(SimMode mode, AdNetworkMgr::NetworkMaker maker = nullptr, std::function<void()> more = nullptr) {
        BootOptions o = Small("2026-03-02 10:00:00");
        // Captures by value because the boot options carry the lambda away and run it later; only
        // the fixture itself is held by pointer.
        o.beforeChain = [this, mode, maker, more] {
            ads::SetRunMode(mode);
            // Without a maker the network keeps its default construction and only the run mode
            // decides how it behaves.
            if (maker) AdNetworkMgr::SetNetworkMaker(maker);
            auto t = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
            // The address is taken before the move, after which t is null. The recorder stays at
            // the same place on the heap, so the pointer holds for as long as the manager keeps
            // that transport.
            tda = &t->calls;
            TDAMgr::SetTransport(std::move(t));
            auto a = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
            app = &a->calls;
            AppAnalyticsMgr::SetTransport(std::move(a));
            // Runs last, so a test can put values in the store, such as the earlier ad revenue, on
            // top of the finished setup.
            if (more) more();
        };
        // A fatal assertion inside a helper returns only from that helper; the macro makes Install
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(BootPastLoading(o));
        // The first start opens the level screen, a later one the main screen.
        ASSERT_TRUE(PanelOpen("BattlePanel") || PanelOpen("MainPanel"));
    }
    bool AdReady(double s = 5) {
        return WaitUntil([] { return AdMgr::IsRewardReady(); }, s);
    }
    // A missing object or one without a Button also gives false, so a false answer alone does not
    // prove the button is there and disabled.
    bool Interactable(const std::string& path) const {
        auto* go = Find(path);
        auto* b = go ? go->GetComponent<engine::Button>() : nullptr;
        return b && b->Interactable();
    }
    // The level screen of `level` with its free-gem button, as Play on the main screen opens it.
    void EnterLevel(int level) {
        Role::Instance().SetCurLv(level);
        // The base class name is needed: this overload hides the inherited one, and an unqualified
        // call without a level would not compile.
        GameTest::EnterLevel();
    }
    // The free-gem offer from the level screen.
    void OpenGemOffer() {
        ASSERT_TRUE(Active("BattlePanel/safe/btnFreeDiamond"));
        ASSERT_TRUE(Tap("BattlePanel/safe/btnFreeDiamond"));
        ASSERT_TRUE(WaitForPanel("AdFreeMoneyPanel"));
        // Checked last so that the caller can tap the offer straight away.
        ASSERT_TRUE(InputLive());
    }
    // Taps the gem offer's button once an ad is loaded, until the ad's card is up.
    void StartGemOfferAd() {
        OpenGemOffer();
        // Tapping with no ad loaded takes the failure path, with a tip and no card, so the load is
        // waited for first.
        ASSERT_TRUE(AdReady());
        ASSERT_TRUE(Tap(std::string(kOffer) + "btnAd"));
        ASSERT_TRUE(WaitForPanel("AdCardPanel", 1));
    }
    // Taps the offer's button once an ad is loaded and watches the ad.
    void TakeOffer() {
        // Expects the offer to be open already. The ad is waited for, tapped and watched, and the
        // offer must then close by itself within a second.
        ASSERT_TRUE(AdReady());
        ASSERT_TRUE(Tap(std::string(kOffer) + "btnAd"));
        // The button is off while the ad runs; the failure tests check that it comes back when no
        // ad is shown.
        EXPECT_FALSE(Interactable(std::string(kOffer) + "btnAd"));
        WatchAd();
        ASSERT_TRUE(WaitForNoPanel("AdFreeMoneyPanel", 1));
    }
    // Watches the ad that a tap opened: the card counts down, then its close is tapped.
    void WatchAd() {
        ASSERT_TRUE(WaitForPanel("AdCardPanel", 2));
        EXPECT_EQ(TextAt(kCountdown), "Reward in 5 s");
        EXPECT_FALSE(Active(kCardClose)) << "no close before the countdown ends";
        // Six seconds leave one to spare over the five-second countdown.
        ASSERT_TRUE(WaitUntil([&] { return Active(kCardClose); }, 6));
        EXPECT_EQ(TextAt(kCountdown), "Reward earned!");
        Shot("ad-card.png");
        ASSERT_TRUE(Tap(kCardClose));
        ASSERT_TRUE(WaitForNoPanel("AdCardPanel", 1));
    }
    int Tracked(const std::string& event) const {
        int n = 0;
        // A call with no event name falls back to an empty string and so does not match; each
        // match adds one.
        for (const Json& c : *tda) n += c.value("event", "") == event;
        return n;
    }
    const Json* LastTracked(const std::string& event) const {
        // Searches from the newest call back. The pointer leads into the recorder's vector, so
        // read it before the game runs on and records more; it is null when the event was not
        // sent.
        for (auto it = tda->rbegin(); it != tda->rend(); ++it)
            if (it->value("event", "") == event) return &*it;
        return nullptr;
    }
    int AppEvents(const std::string& event) const {
        int n = 0;
        for (const Json& c : *app) n += c.value("event", "") == event;
        return n;
    }
    // LAMPLIGHT_SHOTS=DIR keeps a picture of the moment.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("LAMPLIGHT_SHOTS");
        // With the variable unset no time passes here; with it set, half a second more does.
        // Checks that follow must hold in both cases.
        if (!dir) return;
        Seconds(0.5);  // the panel's opening is drawn
        Screenshot(std::string(dir) + "/" + name);
    }
    // The number the level screen's gem bar shows.
    int ShownGems() const {
        const std::string shown = TextAt("BattlePanel/safe/nodeTop/nodeDiamondBar/DiamondBarSubC/txtNum");
        // An empty text gives -1, which cannot be mistaken for a bar showing 0. The text must be
        // plain digits, as stoi stops at the first other character.
        return shown.empty() ? -1 : std::stoi(shown);
    }

    std::vector<Json>* tda = nullptr;
    std::vector<Json>* app = nullptr;
};

TEST_F(AdScenarioTest, FreeGemsPayFiftyTheFirstTimeAndEightyAfterEvenWhenTheGameEndsDuringTheFlight) {
    Install(SimMode::Fill);
    EnterLevel(8);
    // Later amounts are measured from this balance, so the test does not depend on what a first
    // start grants.
    const int gems = Bag::Instance().Get(2);
    OpenGemOffer();
    EXPECT_EQ(TextAt(std::string(kOffer) + "txtNum"), "+ 50");
    EXPECT_EQ(TextAt(std::string(kOffer) + "txtDes"), "Watch a quick video to receive\n<size=54>50 FREE GEMS");
    EXPECT_EQ(TextAt(std::string(kOffer) + "btnAd/txtBtn"), "GET FREE GEMS");
    EXPECT_EQ(TextAt(std::string(kOffer) + "imgTitle/txtTitle"), "FREE GEMS") << "the ribbon carries a title";
    Shot("free-gems.png");
    TakeOffer();
    // The close is heard on the next frames; the bag is credited before the icons fly.
    EXPECT_EQ(Bag::Instance().Get(2), gems + 50);
    // The bag already holds 50 more while the bar still shows the old number; the two differ on
    // purpose until the icons land.
    EXPECT_EQ(ShownGems(), gems) << "the bar waits for the first icon";
    // This stored value marks the first gem offer as taken; after the restart the offer shows 80
    // instead of 50.
    EXPECT_EQ(Store::GetInt("AdFreeDiamindGot"), 1);
    EXPECT_EQ(LastTracked("ad_request")->at("properties").at("ad_name"), "免费钻石");
    Frames(2);
    Restart();  // the game ends while the gems are in flight
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    // Exactly 50 more: ending the game during the flight neither loses the payment nor repeats it
    // on the next start.
    EXPECT_EQ(Bag::Instance().Get(2), gems + 50);

    EnterLevel(8);
    OpenGemOffer();
    EXPECT_EQ(TextAt(std::string(kOffer) + "txtNum"), "+ 80");
    TakeOffer();
    // Both payments together: 50 + 80 = 130 over the starting balance.
    EXPECT_EQ(Bag::Instance().Get(2), gems + 130);
    ASSERT_TRUE(WaitUntil([&] { return ShownGems() == gems + 130; }, 5)) << "the bar counts up after the flight";
    ASSERT_TRUE(InputLive());
    // The bar follows the bag again.
    Bag::Instance().Change(2, 5);
    Frames(1);
    EXPECT_EQ(ShownGems(), gems + 135);
}

TEST_F(AdScenarioTest, NotEnoughCoinsOnTheMainScreenOffersAHundredFreeCoins) {
    Install(SimMode::Fill);
    Restart();  // the second start opens the main screen
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    ASSERT_TRUE(WaitForPanel("MainPanel"));
    ASSERT_TRUE(InputLive());
    // Too few coins to play, so the tap on Play leads to the tip and the coin offer.
    Bag::Instance().Set(1, 40);
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    EXPECT_TRUE(TipShown("Not enough coins"));
    ASSERT_TRUE(WaitForPanel("AdFreeMoneyPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_EQ(TextAt(std::string(kOffer) + "txtNum"), "+ 100");
    EXPECT_EQ(TextAt(std::string(kOffer) + "btnAd/txtBtn"), "GET FREE COINS");
    EXPECT_EQ(TextAt(std::string(kOffer) + "imgTitle/txtTitle"), "FREE COINS") << "the ribbon carries a title";
    Shot("free-coins.png");
    TakeOffer();
    // 40 + 100 = 140, which also shows that the refused Play took no coins.
    EXPECT_EQ(Bag::Instance().Get(1), 140);
    EXPECT_FALSE(Store::HasKey("AdFreeDiamindGot")) << "coins leave the gem amount alone";
    EXPECT_EQ(LastTracked("ad_request")->at("properties").at("ad_name"), "免费金币");
}

TEST_F(AdScenarioTest, TheEightTimesCardPaysEightAfterTheAd) {
    Install(SimMode::Fill);
    EnterLevel(7);
    // Coins and box quality are read before the win, so nothing the win changes can slip into the
    // expected payout.
    const int coins = Bag::Instance().Get(1);
    const int quality = Role::Instance().GetCurBoxQuality();
    // Wins the level directly, without answering its questions.
    ui::UIMgr::GetPanel<quiz::BattlePanel>()->WinLevel();
    ASSERT_TRUE(WaitForPanel("EndPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("EndPanel/btnCollect"));
    ASSERT_TRUE(WaitUntil([&] { return Active(std::string(kCards) + "nodeCard1"); }));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap(std::string(kCards) + "nodeCard1/btnCard"));
    ASSERT_TRUE(InputLive());
    // The test does not assume where the ad card lies: after card 1 is taken, it looks among cards
    // 2 to 4 for the one showing the ad mark. Zero means none was found.
    int r = 0;
    for (int i = 2; i <= 4; ++i)
        if (Active(std::string(kCards) + "nodeCard" + std::to_string(i) + "/imgAd")) r = i;
    ASSERT_NE(r, 0) << "level 7 offers the x8 card";
    ASSERT_TRUE(AdReady());
    ASSERT_TRUE(Tap(std::string(kCards) + "nodeCard" + std::to_string(r) + "/btnCard"));
    WatchAd();
    // The panel is fetched again on each poll and checked for null, so the wait does not hold a
    // pointer to a panel that has gone.
    ASSERT_TRUE(WaitUntil([] { auto* e = ui::UIMgr::GetPanel<quiz::EndPanel>(); return e && e->Claimed(); }, 1));
    EXPECT_EQ(ui::UIMgr::GetPanel<quiz::EndPanel>()->Multiplier(), 8);
    EXPECT_EQ(common::AppUtil::LvEndAdRewardTimes(), 1);
    // Qualities count from 1 and the list from 0, so quality 1 reads entry 0.
    const int box = common::AppUtil::LvBoxGoldNumList[quality - 1];
    // The whole gain is eight times the box, so a box of 10 would add 80 and the free first card
    // nothing on top. The wait allows for coins that arrive late.
    ASSERT_TRUE(WaitUntil([&] { return Bag::Instance().Get(1) == coins + box * 8; }, 10));
    EXPECT_EQ(LastTracked("ad_request")->at("properties").at("ad_name"), "卡牌8倍领取");
}

// A wrong answer without the heart and with too few gems: the free gems pay the revive.
TEST_F(AdScenarioTest, FreeGemsFromTheReviveOfferPayForTheRevive) {
    Install(SimMode::Fill);
    ASSERT_TRUE(WaitForPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    // With the heart spent, a wrong answer leads to the revive paid in gems.
    Role::Instance().UseHeart();
    Bag::Instance().Set(2, 20);
    ASSERT_NO_FATAL_FAILURE(Answer(false));
    ASSERT_TRUE(WaitForPanel("RebirthDiamondPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("RebirthDiamondPanel/btnContinue"));
    EXPECT_TRUE(TipShown("Not enough gems"));
    ASSERT_TRUE(WaitForPanel("AdFreeMoneyPanel"));
    ASSERT_TRUE(InputLive());
    Shot("revive-free-gems.png");
    TakeOffer();
    // 20 + 50 = 70, now enough for the revive.
    EXPECT_EQ(Bag::Instance().Get(2), 70);
    EXPECT_TRUE(PanelOpen("RebirthDiamondPanel")) << "the revive offer waits";
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("RebirthDiamondPanel/btnContinue"));
    // The revive takes 60 of the 70 gems, which is why the 20 at the start were too few.
    EXPECT_EQ(Bag::Instance().Get(2), 10);
    ASSERT_TRUE(WaitForNoPanel("RebirthDiamondPanel"));
    EXPECT_TRUE(PanelOpen("QuizPanel")) << "the level goes on";
}

// Modes in which no ad reaches the player: the caller's failure, the tip, the button usable
// again, nothing paid; what happens next depends on the mode.
TEST_F(AdScenarioTest, NoFillFailedShowAndSlowLoadLeaveTheOfferUsable) {
    struct Case {
        SimMode mode;
        const char* reason;
    };
    // NoFill and Slow share a reason because neither has an ad at the time of the tap; Fail has
    // one loaded that then cannot be shown.
    for (const Case& k : {Case{SimMode::NoFill, "没准备好"}, Case{SimMode::Fail, "展示广告失败"},
                          Case{SimMode::Slow, "没准备好"}}) {
        // Names the mode in any failure message, since all three cases run the same lines.
        SCOPED_TRACE(ads::SimModeName(k.mode));
        Install(k.mode, [mode = k.mode] {
            ads::SimSettings s;
            s.mode = mode;
            s.slowLoadDelay = 40;  // past the adapter's 30 s retry time
            return std::make_unique<ads::SimulatedAdNetwork>(s);
        });
        // Only this mode must have an ad loaded, so that the failure comes from showing it. In the
        // other two the default five-second wait would run out.
        if (k.mode == SimMode::Fail) {
            ASSERT_TRUE(AdReady());
        }
        EnterLevel(8);
        const int gems = Bag::Instance().Get(2);
        OpenGemOffer();
        ASSERT_TRUE(Tap(std::string(kOffer) + "btnAd"));
        // Polled rather than checked at once, so it holds whether the failure comes with the tap
        // or a little later.
        ASSERT_TRUE(WaitUntil([&] { return Interactable(std::string(kOffer) + "btnAd"); }, 2));
        EXPECT_TRUE(TipShown(kNoAd));
        EXPECT_FALSE(PanelOpen("AdCardPanel"));
        EXPECT_TRUE(PanelOpen("AdFreeMoneyPanel"));
        EXPECT_EQ(Bag::Instance().Get(2), gems);
        const Json* fail = LastTracked("ad_fail");
        ASSERT_NE(fail, nullptr);
        EXPECT_EQ(fail->at("properties").at("reason"), k.reason);
        EXPECT_EQ(fail->at("properties").at("ad_name"), "免费钻石");
        switch (k.mode) {
            case SimMode::NoFill:
                EXPECT_TRUE(AdNetworkMgr::RetryPending()) << "a failed load is retried";
                break;
            case SimMode::Fail:
                EXPECT_TRUE(WaitUntil([] { return AdMgr::IsRewardReady(); }, 3)) << "the next ad is loaded";
                break;
            default:  // slow: still loading past the retry time, with no retry of its own
                EXPECT_FALSE(AdNetworkMgr::RetryPending());
                // The load takes 40 s. These 27 s end past the 30 s retry time yet before the ad
                // arrives only if loading had already run for 3 to 13 s, so added waits earlier in
                // the test can upset this. The 12 s below then cover the rest.
                Seconds(27);
                EXPECT_FALSE(AdMgr::IsRewardReady());
                EXPECT_FALSE(AdNetworkMgr::RetryPending());
                EXPECT_TRUE(AdReady(12));
                break;
        }
    }
}

TEST_F(AdScenarioTest, ASecondRequestWithinFiveSecondsIsRefusedAtOnce) {
    Install(SimMode::NoFill);
    EnterLevel(8);
    OpenGemOffer();
    ASSERT_TRUE(Tap(std::string(kOffer) + "btnAd"));
    // With no ad to show, the request fails within the tap itself, so the button is usable without
    // a wait.
    ASSERT_TRUE(Interactable(std::string(kOffer) + "btnAd"));
    const int requests = Tracked("ad_request");
    // Cleared so that the message looked for below can come only from the second tap.
    log.Clear();
    Seconds(2);
    ASSERT_TRUE(Tap(std::string(kOffer) + "btnAd"));
    EXPECT_TRUE(log.Contains("ShowReward 防抖：5秒内仅允许调用一次，本次忽略"));
    EXPECT_EQ(Tracked("ad_request"), requests) << "the refused request logs nothing";
    EXPECT_TRUE(Interactable(std::string(kOffer) + "btnAd"));
    // 2 + 3.1 puts this tap 5.1 s after the first but only 3.1 s after the refused one, so a
    // refused request must not start the five seconds again.
    Seconds(3.1);
    ASSERT_TRUE(Tap(std::string(kOffer) + "btnAd"));
    EXPECT_EQ(Tracked("ad_request"), requests + 1);
}

TEST_F(AdScenarioTest, ARequestBeforeTheNetworkIsUpFailsWithTheTip) {
    Install(SimMode::Fill, [] {
        ads::SimSettings s;
        s.initDelay = 12;  // the network reports its start well after the game's
        return std::make_unique<ads::SimulatedAdNetwork>(s);
    });
    // Guards the setup: if the network were already up, the tap below would test something else.
    ASSERT_FALSE(AdNetworkMgr::IsInitialized());
    EnterLevel(8);
    OpenGemOffer();
    ASSERT_TRUE(Tap(std::string(kOffer) + "btnAd"));
    EXPECT_TRUE(Interactable(std::string(kOffer) + "btnAd"));
    EXPECT_TRUE(TipShown(kNoAd));
    EXPECT_EQ(Tracked("ad_fail"), 0) << "only a missing ad is an ad_fail";
    const int gems = Bag::Instance().Get(2);
    // Long enough for what is left of the 12 s start and for the first load after it.
    ASSERT_TRUE(AdReady(16));
    TakeOffer();
    EXPECT_EQ(Bag::Instance().Get(2), gems + 50);
}

// Closed before the reward: the offer still pays (success runs whenever a shown ad closes).
TEST_F(AdScenarioTest, AnAdClosedEarlyStillPays) {
    Install(SimMode::Skip);
    EnterLevel(8);
    const int gems = Bag::Instance().Get(2);
    ASSERT_NO_FATAL_FAILURE(StartGemOfferAd());
    EXPECT_FALSE(Active(kCardClose));
    // Nothing is tapped here: the card goes by itself within 3 s, before a five-second countdown
    // could end.
    ASSERT_TRUE(WaitForNoPanel("AdCardPanel", 3));
    ASSERT_TRUE(WaitForNoPanel("AdFreeMoneyPanel", 1));
    EXPECT_EQ(Bag::Instance().Get(2), gems + 50);
    EXPECT_EQ(AdMgr::GetCounters().adRvHiddenNum, 1);
}

TEST_F(AdScenarioTest, AGamePausedDuringTheAdKeepsTheCardAndPaysOnce) {
    Install(SimMode::Fill);
    EnterLevel(8);
    const int gems = Bag::Instance().Get(2);
    ASSERT_NO_FATAL_FAILURE(StartGemOfferAd());
    Seconds(2.1);
    // 2.9 s remain, and the countdown shows them rounded up to 3.
    EXPECT_EQ(TextAt(kCountdown), "Reward in 3 s");
    frame::GameManager::Instance().OnApplicationFocus(false);
    frame::GameManager::Instance().OnApplicationPause(true);
    // Longer than the 2.9 s left, so an ad that ran on during the pause would have finished and
    // shown its close.
    Seconds(8);
    EXPECT_EQ(TextAt(kCountdown), "Reward in 3 s") << "the ad holds while the game is away";
    EXPECT_FALSE(Active(kCardClose));
    frame::GameManager::Instance().OnApplicationPause(false);
    frame::GameManager::Instance().OnApplicationFocus(true);
    ASSERT_TRUE(WaitUntil([&] { return Active(kCardClose); }, 4));
    ASSERT_TRUE(Tap(kCardClose));
    // The result is left unchecked because the tap may or may not still hit the card; what matters
    // is the single payment below.
    Tap(kCardClose);  // a second tap on the going card
    ASSERT_TRUE(WaitForNoPanel("AdFreeMoneyPanel", 1));
    // Gives a second payment time to show up before the balance is checked.
    Seconds(2);
    EXPECT_EQ(Bag::Instance().Get(2), gems + 50);
    EXPECT_EQ(AdMgr::GetCounters().adRvHiddenNum, 1);
}

TEST_F(AdScenarioTest, RevenueFromNinetyFiveCentsToOneSixtyTwoSendsTwoMilestones) {
    Install(
        SimMode::Fill,
        [] {
            ads::SimSettings s;
            // Micros are millionths, so this ad earns 0.67.
            s.revenueMicros = 670000;
            return std::make_unique<ads::SimulatedAdNetwork>(s);
        },
        [] { Store::SetFloat("adRevenue", 0.95f); });
    EnterLevel(8);
    OpenGemOffer();
    TakeOffer();
    Frames(2);
    // 0.95 + 0.67 = 1.62, compared with a tolerance because the sum is kept as a float.
    EXPECT_NEAR(Store::GetFloat("adRevenue"), 1.62f, 1e-5);
    // Only milestones crossed by this ad are sent: 0.9 was already behind at 0.95, 1.0 and 1.5 lie
    // between 0.95 and 1.62, and 2.0 is still ahead.
    EXPECT_EQ(AppEvents("ad_revenue_09"), 0);
    EXPECT_EQ(AppEvents("ad_revenue_10"), 1);
    EXPECT_EQ(AppEvents("ad_revenue_15"), 1);
    EXPECT_EQ(AppEvents("ad_revenue_20"), 0);
    const Json* revenue = LastTracked("revenue");
    ASSERT_NE(revenue, nullptr);
    // The event carries what this one ad earned, not the running total of 1.62.
    EXPECT_DOUBLE_EQ(revenue->at("properties").at("money").get<double>(), 0.67);
    // The ad unit ids are settings handed to the network only.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("dev-only-test-rewarded-unit"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("dev-only-test-ad-app"), std::string::npos) << line.text;
    }
}

}  // namespace
