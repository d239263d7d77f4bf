// One run of the real game on a given data folder, for the card-screen crash test, which kills it
// at random moments. It reports what the start found, then (in "play" mode) wins the current
// level and goes through the box, a card and the claim until the reward is paid, with a line at
// each step so the test knows how far a killed run got. "report" mode reports, restarts and
// reports again. Its lines start with "@ "; everything else on its output is the game's log.
//
//   card_screen_crash_child DATA_DIR play|report
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/BattlePanel.h"
#include "quiz/EndPanel.h"
#include "quiz/PendingLevelReward.h"
#include "ui/UIMgr.h"

namespace {

std::string gDataDir;
bool gPlay = false;

constexpr const char* kCards = "EndPanel/safe/nodeChooseCard/nodeCards/";

void Say(const std::string& line) {
    std::printf("@ %s\n", line.c_str());
    std::fflush(stdout);
}

class CardScreenRun : public harness::GameTest {
protected:
    void Start() {
        ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
        Seconds(1);  // the scene's own start-up panels
        Bag& bag = Bag::Instance();
        Say("start lv=" + std::to_string(Role::Instance().CurLv()) + " coins=" + std::to_string(bag.Get(1)) +
            " faith=" + std::to_string(bag.Get(3)) + " owed=" + (quiz::PendingLevelReward::Owed() ? "1" : "0"));
    }
};

TEST_F(CardScreenRun, Run) {
    UseDataDir(gDataDir);
    BootOptions options = Small("2026-12-30 10:00:00");
    Boot(options);
    Start();
    if (!gPlay) {
        Restart();
        Start();
        return;
    }
    Bag& bag = Bag::Instance();
    const int quality = Role::Instance().GetCurBoxQuality();
    const int box = common::AppUtil::LvBoxGoldNumList[static_cast<std::size_t>(quality - 1)];
    const int coins = bag.Get(1), faith = bag.Get(3);
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    Say("box " + std::to_string(box));
    ui::UIMgr::GetPanel<quiz::BattlePanel>()->WinLevel();
    Say("won");
    ASSERT_TRUE(WaitForPanel("EndPanel"));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap("EndPanel/btnCollect"));
    Say("collect");
    ASSERT_TRUE(WaitUntil([&] {
        auto* c = Find(std::string(kCards) + "nodeCard1");
        return c && c->ActiveInHierarchy();
    }));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap(std::string(kCards) + "nodeCard1/btnCard"));
    auto* end = ui::UIMgr::GetPanel<quiz::EndPanel>();
    ASSERT_NE(end, nullptr);
    Say("picked " + std::to_string(end->Multiplier()));
    ASSERT_TRUE(InputLive());
    ASSERT_TRUE(Tap(std::string(kCards) + "nodeCard1/btnCard"));
    Frames(1);
    ASSERT_TRUE(end->Claimed());
    const int m = end->Multiplier();
    Say("claimed");
    ASSERT_TRUE(WaitUntil([&] { return bag.Get(1) == coins + box * m; }));
    Say("coins");
    ASSERT_TRUE(WaitUntil([&] { return bag.Get(3) == faith + 100 * m; }));
    Say("faith");
    ASSERT_FALSE(quiz::PendingLevelReward::Owed());
    Say("done");
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3 || (std::string(argv[2]) != "play" && std::string(argv[2]) != "report")) {
        std::fprintf(stderr, "usage: card_screen_crash_child DATA_DIR play|report\n");
        return 2;
    }
    gDataDir = argv[1];
    gPlay = std::string(argv[2]) == "play";
    return RUN_ALL_TESTS();
}
