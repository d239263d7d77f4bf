// Journeys across screens and days on the real game, every step a tap: the first run through
// level 1 and its result to the main screen and a paid level 2; the next day's gift and free
// entry; and the revives, heart then gems, until the gems run out and the offer of free gems
// opens.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/BattlePanel.h"
#include "quiz/EndPanel.h"
#include "quiz/QuizPanel.h"
#include "ui/UIMgr.h"

namespace {

// The second time is 22 hours 40 minutes after the first, so the gift and the free entry have to
// follow the calendar date, not a full day gone by.
constexpr const char* kDayOne = "2026-04-06 09:30:00";
// Given to a new boot, since Restart would go back to the first day's time. The data folder stays
// the same, so level and money carry over.
constexpr const char* kDayTwo = "2026-04-07 08:10:00";
// A prefix: the card's number is appended, so "2" gives the path of nodeCard2.
constexpr const char* kCards = "EndPanel/safe/nodeChooseCard/nodeCards/nodeCard";

// Plays whole levels with taps. WinLevelByTaps needs an open level screen and leaves the result
// screen open, which is where CollectReward starts.
class JourneyTest : public harness::GameTest {
protected:
    BootOptions At(const char* now) {
        BootOptions o = Small(now);
        o.beforeChain = [this] { RecordFreeMoneyOffers(offers); };
        return o;
    }
    // Answers every question of the open level right, through Play and the guides, and taps
    // Amen: the result screen opens.
    void WinLevelByTaps() {
        auto* battle = ui::UIMgr::GetPanel<quiz::BattlePanel>();
        ASSERT_NE(battle, nullptr);
        // Read once before the loop, so the panel pointer is not used after screens have opened
        // and closed.
        const int n = battle->QuizNum();
        for (int q = 1; q <= n; ++q) {
            // A question may already be open, as on level 1, and then Play is not needed. With
            // three questions and the first one open, Play is tapped twice in the loop and once
            // more after it.
            if (!PanelOpen("QuizPanel")) {
                ASSERT_TRUE(InputLive());
                ASSERT_TRUE(Tap("BattlePanel/safe/nodeMain/btnPlay"));
                ASSERT_TRUE(WaitForPanel("QuizPanel"));
            }
            ASSERT_TRUE(InputLive());
            // The guide has to be answered on its own button before an option can be tapped.
            if (PanelOpen("CommonGuidePanel")) {
                ASSERT_TRUE(Tap("CommonGuidePanel/btnHint"));
                ASSERT_TRUE(InputLive());
            }
            // A fatal failure in Answer ends only Answer. The question then stays open, and the
            // wait below stops this helper.
            Answer(true);
            ASSERT_TRUE(WaitForNoPanel("QuizPanel"));
        }
        ASSERT_TRUE(InputLive());
        // With the last question answered, the same button leads to the result screen instead of
        // another question.
        ASSERT_TRUE(Tap("BattlePanel/safe/nodeMain/btnPlay"));
        ASSERT_TRUE(WaitForPanel("EndPanel"));
    }
    // Opens the box, picks a card, claims it and waits for the summary; the multiplier.
    int CollectReward() {
        // A fatal assertion needs a function without a return value, so these checks only record
        // failures and carry on. The result is 0 when the result screen is gone.
        EXPECT_TRUE(InputLive());
        EXPECT_TRUE(Tap("EndPanel/safe/nodeOpenBox/btnCollect"));
        EXPECT_TRUE(WaitUntil([&] { return Active(std::string(kCards) + "2"); }));
        EXPECT_TRUE(InputLive());
        // The same card is tapped twice, first to pick it and then to claim it. Waiting for live
        // input in between keeps the second tap from falling into the card's animation.
        EXPECT_TRUE(Tap(std::string(kCards) + "2/btnCard"));
        EXPECT_TRUE(InputLive());
        EXPECT_TRUE(Tap(std::string(kCards) + "2/btnCard"));
        // The summary gets 15 s instead of the usual 10, as the reward has to play out first.
        EXPECT_TRUE(WaitUntil([&] { return Active("EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext"); }, 15));
        EXPECT_TRUE(InputLive(15));
        auto* end = ui::UIMgr::GetPanel<quiz::EndPanel>();
        return end ? end->Multiplier() : 0;
    }
    // Not cleared between boots, so a check at the end of a test covers each game it started.
    std::vector<int> offers;
};

TEST_F(JourneyTest, FirstRunThroughLevelOneHomeAndAPaidLevelTwoThenTheNextDaysGiftAndFreeEntry) {
    ASSERT_NO_FATAL_FAILURE(BootIntoLevelOne(At(kDayOne))) << "the very first run opens level 1";
    // Balances are taken before the level, so the checks compare gains and do not depend on the
    // starting amounts.
    const int coins = Bag::Instance().Get(1), faith = Bag::Instance().Get(3);
    // Box qualities count from 1 and the list from 0: quality 1 reads entry 0.
    const int box = common::AppUtil::LvBoxGoldNumList[Role::Instance().GetCurBoxQuality() - 1];
    WinLevelByTaps();
    const int m = CollectReward();
    // A multiplier of 0 means the reward was not collected, and the sums below would then expect
    // no gain.
    ASSERT_GE(m, 1);
    // The multiplier applies to coins and faith alike: with 2, the box pays twice its coins and
    // faith grows by 200.
    EXPECT_EQ(Bag::Instance().Get(1), coins + box * m);
    EXPECT_EQ(Bag::Instance().Get(3), faith + 100 * m);
    EXPECT_EQ(Role::Instance().CurLv(), 2);

    // Home, then level 2 for the entry price.
    ASSERT_TRUE(Tap("EndPanel/safe/nodeTop/btnBack"));
    ASSERT_TRUE(WaitForPanel("MainPanel"));
    ASSERT_TRUE(InputLive());
    EXPECT_FALSE(PanelOpen("DailyRewardPanel")) << "no gift on the install day";
    const int before = Bag::Instance().Get(1);
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    // Checked before another frame runs: the price is taken while the tap is handled, not when the
    // level screen opens.
    EXPECT_EQ(Bag::Instance().Get(1), before - common::AppUtil::QuizPrice);
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    EXPECT_EQ(TextAt("BattlePanel/txtLv"), "LEVEL 2");
    WinLevelByTaps();
    CollectReward();
    EXPECT_EQ(Role::Instance().CurLv(), 3);

    // The next day: the game starts on the main screen with the gift; the first Play is free.
    ASSERT_NO_FATAL_FAILURE(BootIntoMainScreen(At(kDayTwo)));
    ASSERT_TRUE(WaitForPanel("DailyRewardPanel"));
    ASSERT_TRUE(InputLive());
    const int gems = Bag::Instance().Get(2), coinsDay2 = Bag::Instance().Get(1);
    ASSERT_TRUE(Tap("DailyRewardPanel/nodeBoxs/nodeBox2/btnBox2"));
    ASSERT_TRUE(WaitForPanel("DRReceivePanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
    ASSERT_TRUE(WaitForNoPanel("DailyRewardPanel", 15));
    // The box may pay coins or gems, so a rise in either is enough.
    EXPECT_TRUE(Bag::Instance().Get(1) > coinsDay2 || Bag::Instance().Get(2) > gems) << "the gift paid something";
    ASSERT_TRUE(InputLive());
    // Read again because the gift may have raised the coins since coinsDay2.
    const int coinsBeforePlay = Bag::Instance().Get(1);
    ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    // Compared once the level screen is open, so a charge made during the change of screens would
    // show too.
    EXPECT_EQ(Bag::Instance().Get(1), coinsBeforePlay) << "the day's first entry is free";
    EXPECT_EQ(TextAt("BattlePanel/txtLv"), "LEVEL 3");
    EXPECT_TRUE(offers.empty());
}

TEST_F(JourneyTest, RevivesGoHeartThenGemsAndWithTooFewGemsTheOfferOfGemsOpens) {
    ASSERT_NO_FATAL_FAILURE(BootIntoFirstQuestion(At(kDayOne)));
    // One starting amount serves two checks: unchanged after the heart, lower by one price after
    // the first paid revive.
    const int gems = Bag::Instance().Get(2);
    Answer(false);
    ASSERT_TRUE(WaitForPanel("RebirthHeartPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("RebirthHeartPanel/nodeBg/btnUse"));
    ASSERT_TRUE(InputLive());
    EXPECT_FALSE(Role::Instance().HaveHeart());
    EXPECT_EQ(Bag::Instance().Get(2), gems) << "the heart costs no gems";

    // The dialog must be gone before the next option is tapped on the question below it.
    ASSERT_TRUE(WaitUntil([] { return !ui::UIMgr::GetPanelByName("RebirthHeartPanel"); }, 10));
    Answer(false);
    ASSERT_TRUE(WaitForPanel("RebirthDiamondPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("RebirthDiamondPanel/nodeBg/btnContinue"));
    EXPECT_EQ(Bag::Instance().Get(2), gems - common::AppUtil::RebirthDiamondPrice);
    ASSERT_TRUE(WaitForNoPanel("RebirthDiamondPanel"));
    ASSERT_TRUE(InputLive());
    // The guide is optional here. Either way the test goes on with the question on screen and
    // input live.
    if (PanelOpen("CommonGuidePanel")) {  // the insight button's first-time guide
        ASSERT_TRUE(Tap("CommonGuidePanel/btnInsight"));
        ASSERT_TRUE(WaitForPanel("InsightPanel"));
        ASSERT_TRUE(InputLive());
        ASSERT_TRUE(Tap("InsightPanel/nodeMain/btnContinue"));
        ASSERT_TRUE(WaitForNoPanel("InsightPanel"));
        ASSERT_TRUE(InputLive());
    }

    // The gems are spent elsewhere; the next wrong answer cannot be paid.
    Bag::Instance().Set(2, common::AppUtil::RebirthDiamondPrice - 1);
    // One gem below the price is the largest balance that still cannot pay. The heart is already
    // used, so the gem dialog opens directly.
    Answer(false);
    ASSERT_TRUE(WaitForPanel("RebirthDiamondPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("RebirthDiamondPanel/nodeBg/btnContinue"));
    // Two frames give a late charge or a late offer time to appear before the checks.
    Frames(2);
    EXPECT_EQ(Bag::Instance().Get(2), common::AppUtil::RebirthDiamondPrice - 1) << "nothing taken";
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(offers.size(), 1u) << "the offer of free gems";
    EXPECT_EQ(offers[0], static_cast<int>(common::AppUtil::MoneyType::Diamond));
    EXPECT_TRUE(PanelOpen("RebirthDiamondPanel")) << "the revive is still offered";
}

TEST_F(JourneyTest, ThreeLevelsOnPrayerOpensAtLevelFourAPieceIsPlayedAndTheWayIsLookedAt) {
    ASSERT_NO_FATAL_FAILURE(BootIntoLevelOne(At(kDayOne)));
    // Each round ends on the next level's screen, where WinLevelByTaps can start again; after the
    // third round that is level 4.
    for (int lv = 1; lv <= 3; ++lv) {
        SCOPED_TRACE(lv);
        WinLevelByTaps();
        CollectReward();
        ASSERT_TRUE(Tap("EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext"));
        ASSERT_TRUE(WaitForNoPanel("EndPanel"));
        ASSERT_TRUE(WaitForPanel("BattlePanel"));
        // Shown only after some levels; left open, it would lie over the level screen.
        if (PanelOpen("RatePanel")) {
            ASSERT_TRUE(Tap("RatePanel/imgPanel/btnClose"));
        }
    }
    EXPECT_EQ(TextAt("BattlePanel/txtLv"), "LEVEL 4");
    // Level 4 points at the prayer button first; only it can be pressed.
    ASSERT_TRUE(WaitForPanel("CommonGuidePanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("CommonGuidePanel/btnPray"));
    ASSERT_TRUE(WaitForPanel("PrayPanel"));
    ASSERT_TRUE(InputLive());
    // Both values are read before the piece is played, so the checks below measure just this one
    // answer.
    const int piece = Role::Instance().PrayId(), gems = Bag::Instance().Get(2);
    ASSERT_TRUE(Tap("PrayPanel/safe/nodeCollect/btnPlay"));
    ASSERT_TRUE(WaitForPanel("QuizPanel"));
    ASSERT_TRUE(InputLive());
    Answer(true);
    ASSERT_TRUE(WaitForNoPanel("QuizPanel", 15));
    EXPECT_EQ(Role::Instance().PrayId(), piece + 1) << "the piece is filled in";
    EXPECT_EQ(Bag::Instance().Get(2), gems + 10) << "a piece pays ten gems";
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("PrayPanel/safe/btnBack"));
    ASSERT_TRUE(WaitForNoPanel("PrayPanel"));
    ASSERT_TRUE(InputLive());

    ASSERT_TRUE(Tap("BattlePanel/safe/nodeMain/btnTheWay"));
    ASSERT_TRUE(WaitForPanel("TheWayPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("TheWayPanel/safe/btnBack"));
    ASSERT_TRUE(WaitForNoPanel("TheWayPanel"));
    // Asks for the button and not the panel, since a panel can be open while its content is
    // hidden.
    EXPECT_TRUE(Active("BattlePanel/safe/nodeMain/btnPlay")) << "back on the level screen";
}

}  // namespace
