// The result screen on the real game: the box, the cards, the claim, the summary, Next and Home,
// the loss, and a reward left on the screen by a closed game.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "common/screens/DRReceivePanelParams.h"
#include "engine/platform/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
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
    // How much of the summary's progress frame is drawn (its group's alpha; 1 without one).
    float FrameAlpha() const {
        auto* frame = Find("EndPanel/safe/nodeEnd/nodePgs");
        if (!frame) return -1.f;
        auto* group = frame->GetComponent<engine::CanvasGroup>();
        return group ? group->alpha : 1.f;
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
            // The progress frame steps back behind the gift and comes back emptied after it.
            ASSERT_TRUE(InputLive());
            Seconds(0.5);
            EXPECT_FLOAT_EQ(FrameAlpha(), 0.f) << "the frame shows behind the gift";
            ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
            ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
            Seconds(0.5);
            EXPECT_FLOAT_EQ(FrameAlpha(), 1.f) << "the frame is back";
            EXPECT_EQ(TextAt("EndPanel/txtPgs"), "0/10");
        }
    }
}

// The game killed right after the ten-level gift's dialog pays it: the data folder is copied at
// that bag write, which is what a kill there leaves on disk, and the game starts again on the
// copy. The gift left owed by the win must not be paid a second time at that start.
TEST_F(LevelEndTest, AGameKilledRightAfterTheTenLevelGiftIsPaidDoesNotPayItAgain) {
    namespace fs = std::filesystem;
    BootSmall();
    Role::Instance().SetCurLv(10);
    WinCurrentLevel();
    OpenPickAndClaim();
    ASSERT_TRUE(WaitForPanel("DRReceivePanel", 15));
    ASSERT_TRUE(InputLive());
    // The box coins and the faith have landed: only the gift is owed now.
    ASSERT_TRUE(WaitUntil([] { return Bag::Instance().Get(quiz::PendingLevelReward::kGold) == 0 &&
                                      Bag::Instance().Get(quiz::PendingLevelReward::kFaith) == 0; }));
    const int coins = Bag::Instance().Get(1), gems = Bag::Instance().Get(2);
    const auto* gift = ui::UIMgr::GetPanelByName("DRReceivePanel")->param<common::DRReceivePanelParams>();
    ASSERT_NE(gift, nullptr);
    const int count = gift->GoldNum;
    const bool inCoins = gift->rewardType == 1;
    const fs::path killed = DataDir().string() + "-killed";
    bool copied = false;
    engine::platform::SetAfterAtomicWriteForTests([&](const std::string& path) {
        if (copied || fs::path(path).filename() != "Bag") return;
        fs::copy(DataDir(), killed, fs::copy_options::recursive);
        copied = true;
    });
    ASSERT_TRUE(Tap("DRReceivePanel/btnCollect"));
    ASSERT_TRUE(WaitForNoPanel("DRReceivePanel"));
    engine::platform::SetAfterAtomicWriteForTests(nullptr);
    ASSERT_TRUE(copied);
    const int paidCoins = coins + (inCoins ? count : 0), paidGems = gems + (inCoins ? 0 : count);
    EXPECT_EQ(Bag::Instance().Get(1), paidCoins);
    EXPECT_EQ(Bag::Instance().Get(2), paidGems);

    UseDataDir(killed);
    Restart();
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    Seconds(1);
    EXPECT_EQ(Bag::Instance().Get(1), paidCoins) << "the gift is paid once";
    EXPECT_EQ(Bag::Instance().Get(2), paidGems) << "the gift is paid once";
    EXPECT_FALSE(quiz::PendingLevelReward::Owed());
    Boot(Small());  // off the copy before it goes
    fs::remove_all(killed);
}

// The game killed right after the first record write of a paid entry (Play on the main screen,
// Next on the result screen): the data folder is copied at that write, which is what a kill
// there leaves, and the game starts again on the copy. It never keeps the coins without the
// level: either nothing was taken, or the level opens at once.
TEST_F(LevelEndTest, AGameKilledInsideAPaidEntryNeverKeepsTheCoinsWithoutTheLevel) {
    namespace fs = std::filesystem;
    struct Point {
        const char* name;
        bool fromMain;
    };
    const std::string base = DataDir().string();
    int n = 0;
    for (const Point point : {Point{"Play on the main screen", true}, Point{"Next on the result screen", false}}) {
        SCOPED_TRACE(point.name);
        const fs::path home = base + "-" + std::to_string(++n), killed = home.string() + "-killed";
        UseDataDir(home);
        BootSmall();
        std::string tap;
        if (point.fromMain) {
            BootIntoMainScreen(Small());  // a second start on the install day: Play costs the price
            ASSERT_TRUE(InputLive());
            tap = "MainPanel/safe/btnPlay";
        } else {
            WinCurrentLevel();
            OpenPickAndClaim();
            tap = "EndPanel/safe/nodeEnd/nodeBtnSuccess/btnNext";
            ASSERT_TRUE(WaitUntil([&] { return !quiz::PendingLevelReward::Owed() && Active(tap); }, 15));
            ASSERT_TRUE(InputLive());
        }
        const int coins = Bag::Instance().Get(1);
        bool copied = false;
        engine::platform::SetAfterAtomicWriteForTests([&](const std::string&) {
            if (copied) return;
            fs::copy(DataDir(), killed, fs::copy_options::recursive);
            copied = true;
        });
        ASSERT_TRUE(Tap(tap));
        engine::platform::SetAfterAtomicWriteForTests(nullptr);
        ASSERT_TRUE(copied);
        EXPECT_EQ(Bag::Instance().Get(1), coins - 100) << "the price is taken at the tap";

        UseDataDir(killed);
        Restart();
        ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
        Seconds(2);
        const int after = Bag::Instance().Get(1);
        EXPECT_TRUE(after == coins || after == coins - 100) << after;
        if (after != coins) {
            EXPECT_TRUE(PanelOpen("BattlePanel")) << "the coins were taken, so the level opens";
        }
    }
    Boot(Small());  // off the copies before they go
    for (int i = 1; i <= n; ++i) {
        fs::remove_all(base + "-" + std::to_string(i));
        fs::remove_all(base + "-" + std::to_string(i) + "-killed");
    }
}

// The summary's faith counter: the flame and the count stand centred in their pill, laid out for
// the count it ends on, so counting up never moves the number, whatever the player's faith.
TEST_F(LevelEndTest, TheFaithCountStandsCentredWithItsFlameAndStillWhileItCounts) {
    BootSmall();
    constexpr const char* kPill = "EndPanel/safe/nodeEnd/nodeFaith";
    for (const int start : {0, 4200, 123456}) {
        SCOPED_TRACE(start);
        Bag::Instance().Set(3, start);
        WinCurrentLevel();
        const int m = OpenPickAndClaim();
        const std::string last = std::to_string(start + 100 * m);
        engine::GameObject* count = Find(std::string(kPill) + "/txtFaith");
        engine::GameObject* flame = Find(std::string(kPill) + "/imgFailth");
        engine::GameObject* pill = Find(kPill);
        ASSERT_TRUE(count && flame && pill);
        ASSERT_TRUE(WaitUntil([&] { return pill->ActiveInHierarchy(); }, 10));
        const float x = count->Rect().AnchoredPosition().x, w = count->Rect().Size().x;
        bool still = true;
        ASSERT_TRUE(WaitUntil([&] {
            still = still && count->Rect().AnchoredPosition().x == x && count->Rect().Size().x == w;
            return TextAt(std::string(kPill) + "/txtFaith") == last;
        }, 10));
        EXPECT_TRUE(still) << "the count moved while it counted";
        auto* text = count->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_GE(w, text->PreferredWidth()) << "the last count fits its box";
        EXPECT_GE(w, 150.f);
        // Left of the flame and right of the count's box: the same room (the pill's units).
        const float pillW = pill->Rect().Size().x;
        const float flameLeft = flame->Rect().AnchoredPosition().x - flame->Rect().Size().x / 2;
        const float countRight = x + w / 2;
        EXPECT_NEAR(flameLeft, pillW - countRight, 1.0f);
        EXPECT_GE(flameLeft, 0.f);
        ASSERT_TRUE(WaitUntil([] { return !quiz::PendingLevelReward::Owed(); }, 10));
        ASSERT_TRUE(InputLive());
        ASSERT_TRUE(Tap("EndPanel/safe/nodeTop/btnBack"));
        ASSERT_TRUE(WaitForPanel("MainPanel"));
        ASSERT_TRUE(InputLive());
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
