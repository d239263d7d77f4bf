// The home of the game on the real game: a second start reaches the main screen, Play is free
// once a day from the second day and costs 100 coins otherwise, the daily gift is offered and paid
// once, settings persist, rank and rating hand off as they should.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "audio/SoundMgr.h"
#include "common/Openers.h"
#include "engine/platform/SettingsStore.h"
#include "meta/DRReceivePanel.h"
#include "meta/DailyRewardPanel.h"
#include "meta/Handoffs.h"
#include "meta/MainPanel.h"
#include "meta/SettingPanel.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "ui/UIMgr.h"

namespace {

using Store = engine::SettingsStore;

// Three days in a row at the same hour, so going from one to the next changes the calendar day and
// nothing else. The stored dates the tests expect are these days without separators: kDayTwo reads
// back as "20260311".
constexpr const char* kInstallDay = "2026-03-10 10:00:00";
constexpr const char* kDayTwo = "2026-03-11 10:00:00";
constexpr const char* kDayThree = "2026-03-12 10:00:00";

// Drives the whole game through several starts on one data folder: Install makes the records, and
// each StartAt boots again on what the previous run left there. What would leave the game is
// caught in the two lists at the end of the class. They belong to the fixture and not to the game,
// so they keep growing across the starts of one test unless the test clears them.
class MainScreenTest : public harness::GameTest {
protected:
    // The hooks travel inside the boot options, so a start made from these options installs them
    // again. They capture the fixture, which therefore has to outlive the game's use of them.
    BootOptions At(const char* now) {
        BootOptions o = Small(now);
        o.beforeChain = [this] {
            RecordFreeMoneyOffers(offers);  // what Play hands the free-currency offer
            meta::Handoffs::Current().storeRate = [this] { handoffs.push_back("store"); };
            // Records the recipient alone; the second argument is dropped. A mail to x is thus the
            // entry "mail:x", and tests can compare the list exactly.
            meta::Handoffs::Current().lowRateMail = [this](const std::string& to, const std::string&) {
                handoffs.push_back("mail:" + to);
            };
            meta::Handoffs::Current().openUrl = [this](const std::string& url) { handoffs.push_back("url:" + url); };
            meta::Handoffs::Current().quit = [this] { handoffs.push_back("quit"); };
        };
        return o;
    }
    // The install day: the first start goes into level 1, which we leave by starting again.
    void Install() { BootIntoLevelOne(At(kInstallDay)); }
    // A later start at `now` (the same data folder); waits for the main screen's entrance.
    void StartAt(const char* now) { BootIntoMainScreen(At(now)); }
    // Picks a box of the open daily gift and waits for the reward dialog to offer Collect.
    void PickBox(int i) {
        // The box number goes into the path twice: i = 2 taps
        // DailyRewardPanel/nodeBoxs/nodeBox2/btnBox2. A failed ASSERT returns from this helper and
        // not from the test that called it, so the checks after a call still run.
        ASSERT_TRUE(WaitForPanel("DailyRewardPanel"));
        ASSERT_TRUE(InputLive());
        ASSERT_TRUE(Tap("DailyRewardPanel/nodeBoxs/nodeBox" + std::to_string(i) + "/btnBox" + std::to_string(i)));
        // On return the gift is picked but not collected. Tests use this state to read the item
        // and amount, to close the game, or to press Collect.
        ASSERT_TRUE(WaitForPanel("DRReceivePanel"));
        ASSERT_TRUE(InputLive());
    }
    // Both lookups go by the panel now open, so call them again after a new start instead of
    // keeping a pointer from the previous run. RewardParams gives null when there is no dialog.
    meta::DRReceivePanel* Reward() const { return ui::UIMgr::GetPanel<meta::DRReceivePanel>(); }
    const common::DRReceivePanelParams* RewardParams() const {
        auto* r = Reward();
        return r ? r->param<common::DRReceivePanelParams>() : nullptr;
    }

    std::vector<int> offers;
    std::vector<std::string> handoffs;
};

// Install and the second start share one date, which is what makes Play a paid one here.
TEST_F(MainScreenTest, ASecondStartOnTheInstallDayShowsTheMainScreenAndEveryPlayCostsTheLevelPrice) {
    Install();
    StartAt(kInstallDay);
    EXPECT_TRUE(PanelOpen("MainBgPanel"));
    EXPECT_TRUE(Active("MainPanel/safe")) << "the entrance has shown the screen";
    EXPECT_TRUE(Active("MainPanel/safe/btnPray/nodePrayLock")) << "prayer is locked on level 1";
    EXPECT_FALSE(PanelOpen("DailyRewardPanel")) << "no gift on the install day";
    EXPECT_FALSE(Find("MainPanel/safe/btnExplain"));

    // Two Plays are paid below, at 100 coins each, so fewer than 200 coins would make the later
    // checks meaningless.
    const int coins = Bag::Instance().Get(1);
    ASSERT_GE(coins, 200);
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    EXPECT_EQ(Bag::Instance().Get(1), coins - 100) << "the price is taken at the tap";
    // The flag is set together with the charge and cleared once the level has started. Between the
    // two it tells a later start that a paid level is still to be entered.
    EXPECT_TRUE(Role::Instance().GetAutoEnterBattle());
    // There is deliberately no wait before this tap: after one, the flight could be over and the
    // tap would test nothing.
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));  // during the coin flight
    EXPECT_EQ(Bag::Instance().Get(1), coins - 100) << "a second tap during the flight charges nothing";
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    ASSERT_TRUE(WaitForNoPanel("MainPanel"));
    EXPECT_FALSE(Role::Instance().GetAutoEnterBattle()) << "the level started";
    EXPECT_EQ(Store::GetString("FirstFreeQuizDate"), "");

    // Home again from another screen: no entrance, the screen is there at once; still paid.
    ui::UIMgr::ClearAll();
    ASSERT_TRUE(common::opener::MainPanel.Open());
    Frames(2);
    EXPECT_TRUE(Active("MainPanel/safe"));
    ASSERT_TRUE(InputLive(1));
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    // Two paid Plays since the count was taken: 100 at the first, 100 now.
    EXPECT_EQ(Bag::Instance().Get(1), coins - 200);
}

// Runs through three Plays: free on day two, paid on day two, free on day three. The gift dialog
// comes up on top of the main screen on both days and has to be gone before Play can be tapped.
TEST_F(MainScreenTest, FromTheSecondDayTheFirstPlayIsFreeAndTheNextCostsTheLevelPrice) {
    Install();
    StartAt(kDayTwo);
    ASSERT_TRUE(WaitForPanel("DailyRewardPanel")) << "the gift is offered from the second day";
    PickBox(1);
    ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
    ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
    ASSERT_TRUE(WaitForNoPanel("DailyRewardPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Active("MainPanel/safe"));

    // Counted after the gift has been collected, because the gift may itself be coins. Counted
    // earlier, its amount would be mistaken for an effect of Play.
    const int coins = Bag::Instance().Get(1);
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    EXPECT_EQ(Bag::Instance().Get(1), coins) << "the day's first Play is free";
    EXPECT_EQ(Store::GetString("FirstFreeQuizDate"), "20260311");

    // The home screen is built anew within the same run and on the same day, so what is checked
    // next depends on the recorded dates and not on a fresh start.
    ui::UIMgr::ClearAll();
    ASSERT_TRUE(common::opener::MainPanel.Open());
    ASSERT_TRUE(WaitForPanel("MainPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_FALSE(PanelOpen("DailyRewardPanel")) << "the gift is offered once a day";
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    EXPECT_EQ(Bag::Instance().Get(1), coins - 100) << "the second Play of the day is paid";
    ASSERT_TRUE(WaitForPanel("BattlePanel"));

    // A new day: free again.
    StartAt(kDayThree);
    ASSERT_TRUE(WaitForPanel("DailyRewardPanel"));
    // Closed from code without a pick, so no gift is collected on this day and the coins below can
    // change through Play alone.
    ui::UIMgr::ClosePanel<meta::DailyRewardPanel>();
    const int now = Bag::Instance().Get(1);
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    EXPECT_EQ(Bag::Instance().Get(1), now);
}

// 99 is one coin short of the price, the highest count that must still be refused.
TEST_F(MainScreenTest, With99CoinsPlayShowsTheTipAndTheOfferAndTakesNothing) {
    Install();
    StartAt(kInstallDay);
    Bag::Instance().Set(1, 99);
    Frames(2);
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    Frames(2);
    EXPECT_EQ(Bag::Instance().Get(1), 99);
    EXPECT_FALSE(Role::Instance().GetAutoEnterBattle());
    EXPECT_TRUE(TipShown("Not enough coins"));
    // Comparing the whole list checks two things at once: that the offer was made with the value
    // 0, and that it was made a single time.
    ASSERT_EQ(offers, std::vector<int>{0}) << "the coin offer, once";
    // A paid Play opens the level after the coin flight, not at the tap. The absence of
    // BattlePanel says something only after enough time for a flight has passed.
    Seconds(2);
    EXPECT_FALSE(PanelOpen("BattlePanel"));
    EXPECT_TRUE(PanelOpen("MainPanel"));
}

// The charge and the auto-enter flag must both survive the closing. With the charge alone the
// player would lose 100 coins, and with the flag alone the level would be free.
TEST_F(MainScreenTest, AGameClosedDuringThePaidCoinFlightEntersTheLevelAtTheNextStartWithoutASecondCharge) {
    Install();
    StartAt(kInstallDay);
    const int coins = Bag::Instance().Get(1);
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    Frames(1);
    // Guards the premise: had the level opened within that one frame, the restart below would not
    // fall into the flight.
    ASSERT_FALSE(PanelOpen("BattlePanel"));
    // Boot is used instead of StartAt because StartAt waits for the main screen's entrance, and
    // this start goes straight on to the level.
    Boot(At(kInstallDay));  // closed mid-flight, started again
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    EXPECT_FALSE(Active("MainPanel/safe")) << "the main screen is never shown";
    ASSERT_TRUE(WaitForNoPanel("MainPanel"));
    EXPECT_EQ(Bag::Instance().Get(1), coins - 100);
    EXPECT_FALSE(Role::Instance().GetAutoEnterBattle());
}

TEST_F(MainScreenTest, TheGiftIsPaidOnceEvenWithASecondCollectAndIsNotOfferedAgainThatDay) {
    Install();
    StartAt(kDayTwo);
    PickBox(2);
    const auto* p = RewardParams();
    ASSERT_NE(p, nullptr);
    // Reward type 1 is paid into bag item 1, coins; the other type goes into item 2, gems. The
    // test follows whichever gift this bag is given.
    const int id = p->rewardType == 1 ? 1 : 2;
    const int amount = p->GoldNum;
    const int before = Bag::Instance().Get(id);
    // The date is written at the pick, while the payment comes with Collect. From here until then
    // the gift is claimed but still owed.
    EXPECT_EQ(Store::GetString("DailyRewardShowDate"), "20260311");
    EXPECT_FALSE(Active("MainPanel/safe")) << "the main screen is hidden behind the dialog";
    ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
    Frames(1);
    ASSERT_TRUE(Reward() && Reward()->IsOpen());
    // Called on the panel directly instead of by a tap, so the second press arrives even if taps
    // are being held back during the flight. The check above makes sure that the dialog is still
    // open for it.
    Reward()->Collect();  // a second press before the flight ends
    ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
    Seconds(2);  // the bar's count-up
    EXPECT_EQ(Bag::Instance().Get(id), before + amount);
    EXPECT_FALSE(meta::DailyRewardPanel::HasPending());
    EXPECT_TRUE(Active("MainPanel/safe"));

    // The third start of the test, still on day two. The second of waiting gives a dialog time to
    // appear, as its absence in the first frame would prove little.
    StartAt(kDayTwo);
    Seconds(1);
    EXPECT_FALSE(PanelOpen("DailyRewardPanel"));
    EXPECT_FALSE(PanelOpen("DRReceivePanel"));
    EXPECT_EQ(Bag::Instance().Get(id), before + amount);
}

// The pick is what has to last. The next start must bring back the same item and amount, not draw
// again, and must skip the choice of boxes.
TEST_F(MainScreenTest, AGameClosedOnTheGiftDialogPaysThePickedGiftOnceAtTheNextStart) {
    Install();
    StartAt(kDayTwo);
    PickBox(3);
    // Copied into plain numbers before the restart, because the dialog holding them belongs to the
    // run about to end. The new dialog is compared with these copies.
    const int type = RewardParams()->rewardType;
    const int amount = RewardParams()->GoldNum;
    const int id = type == 1 ? 1 : 2;
    const int before = Bag::Instance().Get(id);

    StartAt(kDayTwo);  // closed on the dialog
    ASSERT_TRUE(WaitForPanel("DRReceivePanel")) << "the picked gift is offered again";
    ASSERT_TRUE(InputLive());
    EXPECT_FALSE(PanelOpen("DailyRewardPanel")) << "no second pick";
    EXPECT_EQ(RewardParams()->rewardType, type);
    EXPECT_EQ(RewardParams()->GoldNum, amount);
    EXPECT_EQ(Bag::Instance().Get(id), before) << "nothing paid yet";
    ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
    ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
    Seconds(2);
    EXPECT_EQ(Bag::Instance().Get(id), before + amount);

    // Collect must also have cleared the owed gift from the records; if it stayed there, this
    // start would offer it once more.
    StartAt(kDayTwo);
    Seconds(1);
    EXPECT_FALSE(PanelOpen("DRReceivePanel"));
    EXPECT_EQ(Bag::Instance().Get(id), before + amount);
}

// The game killed right after a write of the daily gift: the data folder is copied the moment
// the bag is written, which is what a kill there leaves on disk, and the game starts again on the
// copy. Whatever it then offers is taken; over the day exactly one gift is paid, and no later start
// that day offers another.
TEST_F(MainScreenTest, AGameKilledRightAfterAWriteOfTheDailyGiftPaysOneGiftThatDay) {
    namespace fs = std::filesystem;
    // One row for each moment of the kill. The flag decides whether the copying is switched on
    // before the pick or only before Collect.
    struct Point {
        const char* name;
        bool atPick;  // the first bag write of the pick; else the first of the payment
    };
    // Taken before UseDataDir changes what DataDir returns. The rounds then work in base-1 and
    // base-2, each with a "-killed" copy beside it.
    const std::string base = DataDir().string();
    int n = 0;
    for (const Point point : {Point{"the pick", true}, Point{"the payment", false}}) {
        SCOPED_TRACE(point.name);
        const fs::path home = base + "-" + std::to_string(++n), killed = home.string() + "-killed";
        // A folder of its own for each round; on a shared one, the second round would find the
        // day's gift already claimed.
        UseDataDir(home);
        Install();
        StartAt(kDayTwo);
        ASSERT_TRUE(WaitForPanel("DailyRewardPanel"));
        ASSERT_TRUE(InputLive());
        // The day-two gift of this bag is coins (its gems are above the gem gift's limit).
        const int coins = Bag::Instance().Get(1), gems = Bag::Instance().Get(2);
        // armed opens the window for copying and copied closes it after one copy, so the folder
        // holds the state after the first bag write in the window and not after a later one.
        bool armed = false, copied = false;
        // The bag's change event marks the write. The copy is made within the callback, so the
        // steps that follow in the game are not yet on disk. The listener refers to locals of this
        // round.
        Bag::Instance().eventCenter.AddListener<Bag::BagChangeData>(
            frame::EventCallback<Bag::BagChangeData>::Keyed(this, [&](const Bag::BagChangeData&) {
                if (!armed || copied) return;
                fs::copy(DataDir(), killed, fs::copy_options::recursive);
                copied = true;
            }));
        // In the first round this arms the copying before the tap on the box. In the second it
        // stays off through the pick and is switched on just before Collect.
        armed = point.atPick;
        ASSERT_TRUE(Tap("DailyRewardPanel/nodeBoxs/nodeBox1/btnBox1"));
        ASSERT_TRUE(WaitForPanel("DRReceivePanel"));
        ASSERT_TRUE(InputLive());
        armed = true;
        ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
        ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
        Seconds(2);
        // Without a copy the rest of the round would start on a folder that does not exist and
        // test an ordinary first start.
        ASSERT_TRUE(copied);

        UseDataDir(killed);
        StartAt(kDayTwo);
        Seconds(1);
        if (PanelOpen("DailyRewardPanel")) PickBox(2);  // the claim never reached the disk
        // Three states can come out of the copy. With the gift panel open, PickBox has just led to
        // this dialog; a claimed but unpaid gift opens the dialog by itself; with neither open,
        // the payment was already on disk and nothing is left to take.
        if (PanelOpen("DRReceivePanel")) {
            ASSERT_TRUE(InputLive());
            ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
            ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
            Seconds(2);
        }
        const int paid = Bag::Instance().Get(1) - coins;
        // One gift of this bag is 60, 80 or 100 coins. Two would come to at least 120 and none to
        // 0, so these three values also prove that exactly one was paid.
        EXPECT_TRUE(paid == 60 || paid == 80 || paid == 100) << "coins paid over the day: " << paid;
        EXPECT_EQ(Bag::Instance().Get(2), gems);
        EXPECT_EQ(Store::GetString("DailyRewardShowDate"), "20260311");
        StartAt(kDayTwo);
        Seconds(1);
        EXPECT_FALSE(PanelOpen("DailyRewardPanel"));
        EXPECT_FALSE(PanelOpen("DRReceivePanel"));
        EXPECT_EQ(Bag::Instance().Get(1) - coins, paid);
    }
    Boot(Small(kDayThree));  // off the copies before they go
    for (int i = 1; i <= n; ++i) {
        fs::remove_all(base + "-" + std::to_string(i));
        fs::remove_all(base + "-" + std::to_string(i) + "-killed");
    }
}

// A gift picked and not yet paid under a build that kept it in two settings is paid once after
// the update, as the bag's own pending gift is.
TEST_F(MainScreenTest, AGiftLeftPendingByAnEarlierBuildIsPaidOnceAfterTheUpdate) {
    Install();
    StartAt(kDayTwo);
    ASSERT_TRUE(WaitForPanel("DailyRewardPanel"));
    const int coins = Bag::Instance().Get(1);
    // Builds the old state by hand: the day is marked as claimed, so no new gift is due, and the
    // two pending settings say that 80 of item 1, coins, are owed.
    Store::SetString("DailyRewardShowDate", "20260311");
    Store::SetInt("DailyRewardPendingId", 1);
    Store::SetInt("DailyRewardPendingNum", 80);
    StartAt(kDayTwo);
    ASSERT_TRUE(WaitForPanel("DRReceivePanel"));
    EXPECT_FALSE(PanelOpen("DailyRewardPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
    ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
    Seconds(2);
    EXPECT_EQ(Bag::Instance().Get(1) - coins, 80);
    // The old setting has to go once the gift is paid, or the next start would take it for a gift
    // still owed.
    EXPECT_FALSE(Store::HasKey("DailyRewardPendingNum"));
    StartAt(kDayTwo);
    Seconds(1);
    EXPECT_FALSE(PanelOpen("DRReceivePanel"));
    EXPECT_FALSE(PanelOpen("DailyRewardPanel"));
    EXPECT_EQ(Bag::Instance().Get(1) - coins, 80);
}

TEST_F(MainScreenTest, AGiftPanelLeftOpenAcrossMidnightRecordsNothingUntilAPick) {
    Install();
    StartAt("2026-03-11 23:59:50");
    ASSERT_TRUE(WaitForPanel("DailyRewardPanel"));
    auto* gift = ui::UIMgr::GetPanel<meta::DailyRewardPanel>();
    ASSERT_NE(gift, nullptr);
    // The start is ten seconds before midnight and some of that has passed by the time the panel
    // is up, hence at most 10 and not exactly 10.
    EXPECT_LE(gift->CountdownLeft(), 10);
    // Fifteen seconds from 23:59:50 or later lands past midnight, so the clock now shows March 12
    // while the panel is the one opened on March 11.
    Seconds(15);
    ASSERT_TRUE(PanelOpen("DailyRewardPanel"));
    EXPECT_LE(gift->CountdownLeft(), 0);
    EXPECT_EQ(Store::GetString("DailyRewardShowDate"), "") << "midnight is not a claim";
    PickBox(1);
    EXPECT_EQ(Store::GetString("DailyRewardShowDate"), "20260312") << "the pick claims the day it is made";
}

TEST_F(MainScreenTest, TheHintHandPointsAtTheAnimatedBoxAfterThreeSecondsOrAtTheFirstTapOnTheDimming) {
    Install();
    StartAt(kDayTwo);
    ASSERT_TRUE(WaitForPanel("DailyRewardPanel"));
    auto* gift = ui::UIMgr::GetPanel<meta::DailyRewardPanel>();
    // Which box is animated is up to the game, so the test asks for it. The range check comes
    // first because the number becomes part of a node path below.
    const int idx = gift->AnimBoxIdx();
    ASSERT_GE(idx, 1);
    ASSERT_LE(idx, 3);
    EXPECT_FALSE(Active("DailyRewardPanel/imgHand"));
    // Slightly more than the three seconds of the hint, so that the check does not depend on the
    // exact frame in which the hand appears.
    Seconds(3.2);
    ASSERT_TRUE(Active("DailyRewardPanel/imgHand"));
    auto* hand = Find("DailyRewardPanel/imgHand");
    auto* box = Find("DailyRewardPanel/nodeBoxs/nodeBox" + std::to_string(idx));
    ASSERT_TRUE(hand && box);
    // The hand sits directly under the panel and the box under nodeBoxs, so their local positions
    // have different origins. Only world positions can be compared.
    const auto hp = hand->Rect().WorldPosition();
    const auto bp = box->Rect().WorldPosition();
    EXPECT_NEAR(hp.x, bp.x, 1);
    EXPECT_NEAR(hp.y, bp.y, 1);
}

// Every row of the gift rule: the bag decides the item and the three amounts.
TEST_F(MainScreenTest, TheGiftsItemAndAmountFollowTheBag) {
    // id is the bag item the gift must be. amounts holds the three values that its boxes may give;
    // which of them comes out is not fixed, so the test asks for membership.
    struct Case {
        int coins, gems, id;
        std::set<int> amounts;
    };
    // The rows sit on the edges of the rule. With 1000 coins the large coin gift is still given;
    // with 1001 the gems decide, where 200 still brings a gem gift and 201 the small coin gift.
    const std::vector<Case> cases = {
        {1000, 500, 1, {500, 800, 1000}},
        {1001, 200, 2, {100, 120, 150}},
        {1001, 201, 1, {60, 80, 100}},
    };
    Install();
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + ", gems " + std::to_string(c.gems));
        // All rows run on the same day. Without this the first row's claim would stand and the
        // second row would see no gift.
        Store::DeleteKey("DailyRewardShowDate");
        // Set in the run that is still open and carried over by the saved bag, so the next start
        // chooses its gift from these counts.
        Bag::Instance().Set(1, c.coins);
        Bag::Instance().Set(2, c.gems);
        StartAt(kDayTwo);
        PickBox(1);
        ASSERT_NE(RewardParams(), nullptr);
        EXPECT_EQ(RewardParams()->rewardType, c.id);
        EXPECT_EQ(c.amounts.count(RewardParams()->GoldNum), 1u) << RewardParams()->GoldNum;
        const int amount = RewardParams()->GoldNum;
        ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
        ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
        Seconds(2);
        // In the first row, a box worth 500 takes the coins from 1000 to 1500 and leaves the gems
        // at 500.
        EXPECT_EQ(Bag::Instance().Get(c.id), (c.id == 1 ? c.coins : c.gems) + amount);
        EXPECT_EQ(Bag::Instance().Get(c.id == 1 ? 2 : 1), c.id == 1 ? c.gems : c.coins) << "the other item is untouched";
    }
}

TEST_F(MainScreenTest, SettingsSwitchTheStoredVolumesAndKeepThemAcrossARestart) {
    Install();
    StartAt(kInstallDay);
    ASSERT_TRUE(Tap("MainPanel/safe/nodeTop/btnSetting"));
    ASSERT_TRUE(WaitForPanel("SettingPanel"));
    ASSERT_TRUE(InputLive());
    // Music may be on or off at the start, so the expectations below are derived from this
    // reading. Sound is expected to be on, as one press must bring it to 0.
    const float music = SoundMgr::BGMVolume();
    const bool musicOn = music > 0.999f;
    EXPECT_EQ(Active("SettingPanel/imgPanel/btnMusic/nodeMMute"), !musicOn);
    ASSERT_TRUE(Tap("SettingPanel/imgPanel/btnMusic"));
    EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), musicOn ? 0.f : 1.f);
    EXPECT_EQ(Active("SettingPanel/imgPanel/btnMusic/nodeMMute"), musicOn);
    ASSERT_TRUE(Tap("SettingPanel/imgPanel/btnSound"));
    EXPECT_FLOAT_EQ(SoundMgr::SoundVolume(), 0.f);
    EXPECT_TRUE(Active("SettingPanel/imgPanel/btnSound/nodeSMute"));

    // The volumes set above must come from the stored settings now, and the mute marks have to
    // agree with them when the panel is built.
    StartAt(kInstallDay);
    ASSERT_TRUE(Tap("MainPanel/safe/nodeTop/btnSetting"));
    ASSERT_TRUE(WaitForPanel("SettingPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_EQ(Active("SettingPanel/imgPanel/btnMusic/nodeMMute"), musicOn) << "music kept";
    EXPECT_TRUE(Active("SettingPanel/imgPanel/btnSound/nodeSMute")) << "sound kept";
    EXPECT_FLOAT_EQ(SoundMgr::SoundVolume(), 0.f);
    ASSERT_TRUE(Tap("SettingPanel/imgPanel/btnMusic"));
    ASSERT_TRUE(Tap("SettingPanel/imgPanel/btnSound"));
    EXPECT_FLOAT_EQ(SoundMgr::BGMVolume(), musicOn ? 1.f : 0.f) << "two presses return to the start";
    EXPECT_FALSE(Active("SettingPanel/imgPanel/btnSound/nodeSMute"));

    ASSERT_TRUE(Tap("SettingPanel/imgPanel/btnTS"));
    ASSERT_TRUE(Tap("SettingPanel/imgPanel/btnPP"));
    ASSERT_TRUE(Tap("SettingPanel/imgPanel/btnQuit"));
    // The list also fixes the order: terms, privacy, quit. Since quit is caught by the hook, the
    // game keeps running and the panel can still be closed below.
    EXPECT_EQ(handoffs, (std::vector<std::string>{"url:" + std::string(meta::SettingPanel::kDefaultTermsUrl),
                                                  "url:" + std::string(meta::SettingPanel::kDefaultPrivacyUrl), "quit"}));
    ASSERT_TRUE(Tap("SettingPanel/imgPanel/btnClose"));
    EXPECT_TRUE(WaitForNoPanel("SettingPanel"));
}

TEST_F(MainScreenTest, TheRankFollowsFaithAndNeverFallsBelowOne) {
    struct Case {
        int faith, rank;
    };
    // 999 - 999 F / 294644, floored, at least 1.
    const std::vector<Case> cases = {{0, 999}, {294, 998}, {295, 997}, {1000, 995}, {147322, 499},
                                     {294054, 2}, {294055, 1}, {294644, 1}, {1000000, 1}, {2000000000, 1}};
    // At 294 the share is 999 * 294 / 294644 = 0.997, giving 998.003 and rank 998; at 295 it is
    // just over 1, giving 997. For 2000000000 the product is about 2 * 10^12, more than 32 bits
    // hold, so it must be calculated in a wider type.
    for (const Case& c : cases) EXPECT_EQ(meta::RankOfFaith(c.faith), c.rank) << "faith " << c.faith;

    Install();
    StartAt(kInstallDay);
    // The panel is checked at the two ends of the table, faith 0 with rank 999 and faith
    // 2000000000 with rank 1, which are also the shortest and longest faith texts.
    for (const Case& c : {cases.front(), cases.back()}) {
        Bag::Instance().Set(3, c.faith);
        ASSERT_TRUE(common::opener::RankPanel.Open());
        Frames(2);
        EXPECT_EQ(TextAt("RankPanel/imgPanel/txtRank"), std::to_string(c.rank));
        EXPECT_EQ(TextAt("RankPanel/imgPanel/nodeFaith/txtFaith"), std::to_string(c.faith));
        ASSERT_TRUE(InputLive());
        ASSERT_TRUE(Tap("RankPanel/imgPanel/btnClose"));
        ASSERT_TRUE(WaitForNoPanel("RankPanel"));
    }
}

TEST_F(MainScreenTest, RatingWithFiveStarsGoesToTheStoreAndWithFewerToTheFeedbackMail) {
    struct Case {
        int star;  // 0: no star touched
        std::string handoff;
    };
    const std::string mail = "mail:" + std::string(meta::RatePanel::kDefaultFeedbackMail);
    // The limit lies between 5 and 4 stars. An untouched panel counts as five, so confirming it at
    // once goes to the store as well.
    const std::vector<Case> cases = {{0, "store"}, {5, "store"}, {4, mail}, {1, mail}};
    Install();
    StartAt(kInstallDay);
    for (const Case& c : cases) {
        SCOPED_TRACE("star " + std::to_string(c.star));
        handoffs.clear();
        ASSERT_TRUE(common::opener::RatePanel.Open());
        Frames(2);
        ASSERT_TRUE(InputLive());
        if (c.star) {
            ASSERT_TRUE(Tap("RatePanel/imgPanel/btnStar" + std::to_string(c.star)));
        }
        const int shown = c.star ? c.star : 5;
        // The stars light up as a row, not singly: after a tap on star 4, stars 1 to 4 are lit and
        // star 5 is not.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(Active("RatePanel/imgPanel/btnStar" + std::to_string(i) + "/imgStar" + std::to_string(i)), i <= shown);
        ASSERT_TRUE(Tap("RatePanel/imgPanel/btnOK"));
        ASSERT_TRUE(WaitForNoPanel("RatePanel"));
        EXPECT_EQ(handoffs, std::vector<std::string>{c.handoff});
    }
    // Emptied after the last round, so that the empty list below shows that closing the panel
    // hands off nothing.
    handoffs.clear();
    ASSERT_TRUE(common::opener::RatePanel.Open());
    Frames(2);
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("RatePanel/imgPanel/btnClose"));
    EXPECT_TRUE(WaitForNoPanel("RatePanel")) << "the close button closes";
    EXPECT_TRUE(handoffs.empty());
}

}  // namespace
