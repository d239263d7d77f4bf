// The result screen on the real game: the box, the cards, the claim, the summary, Next and Home,
// the loss, and a reward left on the screen by a closed game.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/BattlePanel.h"
#include "quiz/EndPanel.h"
#include "quiz/PendingLevelReward.h"
#include "ui/UIMgr.h"

namespace {

constexpr const char* kCards = "EndPanel/safe/nodeChooseCard/nodeCards/";

class LevelEndTest : public harness::GameTest {
protected:
    void BootSmall() {
        BootOptions options = Small();
        BootIntoFirstQuestion(options);
    }
    // Wins the current level from a fresh level screen, as its debug win does.
    void WinCurrentLevel() {
        ASSERT_NO_FATAL_FAILURE(EnterLevel());
        ui::UIMgr::GetPanel<quiz::BattlePanel>()->WinLevel();
        ASSERT_TRUE(WaitForPanel("EndPanel"));
        ASSERT_TRUE(InputLive());
    }
    // Opens the box, picks the first card and claims it; answers the multiplier.
    int OpenPickAndClaim() {
        EXPECT_TRUE(Tap("EndPanel/btnCollect"));
        EXPECT_TRUE(WaitUntil([&] { auto* c = Find(std::string(kCards) + "nodeCard1"); return c && c->ActiveInHierarchy(); }));
        EXPECT_TRUE(InputLive());
        EXPECT_TRUE(Tap(std::string(kCards) + "nodeCard1/btnCard"));
        EXPECT_TRUE(InputLive());
        EXPECT_TRUE(Tap(std::string(kCards) + "nodeCard1/btnCard"));
        Frames(1);
        auto* end = ui::UIMgr::GetPanel<quiz::EndPanel>();
        EXPECT_TRUE(end && end->Claimed());
        return end ? end->Multiplier() : 0;
    }
};

TEST_F(LevelEndTest, AWonLevelPaysTheBoxCoinsAndFaithTimesTheCardThenNextPlaysTheNextLevel) {
    BootSmall();
    const int coins = Bag::Instance().Get(1);
    const int faith = Bag::Instance().Get(3);
    const int quality = Role::Instance().GetCurBoxQuality();
    WinCurrentLevel();
    EXPECT_EQ(Role::Instance().CurLv(), 2) << "the win is saved at once";
    EXPECT_TRUE(quiz::PendingLevelReward::Owed());
    const int m = OpenPickAndClaim();
    ASSERT_GE(m, 1);
    const int boxCoins = common::AppUtil::LvBoxGoldNumList[quality - 1];
    ASSERT_TRUE(WaitUntil([&] { return Bag::Instance().Get(1) == coins + boxCoins * m; }, 10));
    ASSERT_TRUE(WaitUntil([&] { return Bag::Instance().Get(3) == faith + 100 * m; }, 10));
    EXPECT_FALSE(quiz::PendingLevelReward::Owed());
    ASSERT_TRUE(InputLive());
    EXPECT_EQ(TextAt("EndPanel/txtPgs"), "1/10");

    // A second tap on the claimed card pays nothing more.
    Tap(std::string(kCards) + "nodeCard1/btnCard");
    Frames(30);
    EXPECT_EQ(Bag::Instance().Get(1), coins + boxCoins * m);

    ASSERT_TRUE(Tap("EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext"));
    EXPECT_EQ(Bag::Instance().Get(1), coins + boxCoins * m - 100);
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    EXPECT_FALSE(PanelOpen("EndPanel"));
    EXPECT_EQ(TextAt("BattlePanel/txtLv"), "LEVEL 2");
}

// After the summary's animation: the rating prompt on level 4, the ten-level gift on level 10.
TEST_F(LevelEndTest, LevelFourAsksForARatingAndLevelTenOpensTheGift) {
    BootSmall();
    struct Case {
        int level;
        const char* panel;
    };
    for (const Case& c : {Case{4, "RatePanel"}, Case{10, "DRReceivePanel"}}) {
        Role::Instance().SetCurLv(c.level);
        WinCurrentLevel();
        OpenPickAndClaim();
        EXPECT_TRUE(WaitForPanel(c.panel, 15)) << c.level;
        if (c.level == 10) {
            EXPECT_EQ(TextAt("EndPanel/txtPgs"), "10/10");
        }
    }
}

TEST_F(LevelEndTest, NextWithTooFewCoinsTakesNothingAndStays) {
    BootSmall();
    WinCurrentLevel();
    OpenPickAndClaim();
    ASSERT_TRUE(WaitUntil([] { return !quiz::PendingLevelReward::Owed(); }, 10));
    ASSERT_TRUE(InputLive());
    Bag::Instance().Set(1, 99);
    ASSERT_TRUE(Tap("EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext"));
    Frames(30);
    EXPECT_EQ(Bag::Instance().Get(1), 99);
    EXPECT_TRUE(PanelOpen("EndPanel"));
}

TEST_F(LevelEndTest, ALostLevelShowsTheProgressAndCreditsNoFaith) {
    BootSmall();
    ui::UIMgr::ClearAll();
    Frames(2);
    Role::Instance().SetCurLv(13);
    const int faith = Bag::Instance().Get(3);
    auto p = std::make_shared<common::EndPanelParams>();
    p->isSuccess = false;
    p->lv = 13;
    ASSERT_NE(ui::UIMgr::CreatePanel<quiz::EndPanel>(p), nullptr);
    Frames(5);
    EXPECT_EQ(TextAt("EndPanel/txtPgs"), "2/10");
    EXPECT_EQ(Bag::Instance().Get(3), faith);
    EXPECT_TRUE(Find("EndPanel/safe/nodeEnd/nodeBtnFail")->ActiveInHierarchy());
    ASSERT_TRUE(Tap("EndPanel/safe/nodeEnd/nodeBtnFail/btnNext"));
    ASSERT_TRUE(WaitForPanel("BattlePanel"));
    EXPECT_EQ(TextAt("BattlePanel/txtLv"), "LEVEL 13");
}

TEST_F(LevelEndTest, ARewardLeftOnTheCardScreenIsPaidOnceAtTheNextStart) {
    BootSmall();
    const int coins = Bag::Instance().Get(1);
    const int faith = Bag::Instance().Get(3);
    const int quality = Role::Instance().GetCurBoxQuality();
    WinCurrentLevel();
    ASSERT_TRUE(Tap("EndPanel/btnCollect"));
    Seconds(2);  // the cards are dealt; the game is closed before a pick
    Restart();
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    const int boxCoins = common::AppUtil::LvBoxGoldNumList[quality - 1];
    EXPECT_EQ(Bag::Instance().Get(1), coins + boxCoins);
    EXPECT_EQ(Bag::Instance().Get(3), faith + 100);
    EXPECT_FALSE(quiz::PendingLevelReward::Owed());
    Restart();
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    EXPECT_EQ(Bag::Instance().Get(1), coins + boxCoins) << "paid once";
}

TEST_F(LevelEndTest, ARecordedRewardWhoseWinWasNeverSavedIsDropped) {
    BootSmall();
    const int coins = Bag::Instance().Get(1);
    // As if the process died between recording the reward and raising the level.
    quiz::PendingLevelReward::Record(Role::Instance().CurLv(), 50, 100, false);
    Restart();
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    EXPECT_EQ(Bag::Instance().Get(1), coins);
    EXPECT_FALSE(quiz::PendingLevelReward::Owed());
}

}  // namespace
