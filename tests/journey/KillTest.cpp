// The game killed at five points of a level: the real program plays level 1 of a first start by
// an input script, is killed hard where the script takes its picture, and is started again on
// the same data. The records must read back whole, nothing may be paid twice, nothing lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "engine/platform/ChildProcess.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "quiz/PendingLevelReward.h"

namespace {

namespace fs = std::filesystem;
constexpr int kStartCoins = 2000, kStartGems = 900;

// Level 1 of a first start, question by question, up to the box and the claim.
const std::string kFirstQuestion = "wait-panel QuizPanel 60\nwait 3\n";
const std::string kNextQuestion = "wait 3\ntap BattlePanel/safe/nodeMain/btnPlay\nwait-panel QuizPanel 10\nwait 2\n";
const std::string kWholeLevel = kFirstQuestion + "answer right\n" + kNextQuestion + "answer right\n" + kNextQuestion +
                                // the third question of level 1 points at the hint first
                                "wait-panel CommonGuidePanel 10\nwait 1\ntap CommonGuidePanel/btnHint\nwait 2\nanswer right\n" +
                                "wait 3\ntap BattlePanel/safe/nodeMain/btnPlay\nwait-panel EndPanel 10\nwait 2\n"
                                "tap EndPanel/btnCollect\nwait 3\n";
const std::string kCard = "tap EndPanel/safe/nodeChooseCard/nodeCards/nodeCard1/btnCard\n";

struct Point {
    const char* name;
    std::string script;  // runs up to the kill
};

const Point kPoints[] = {
    {"QuestionShown", kFirstQuestion},
    {"RightAnswerBeingJudged", kFirstQuestion + "answer right\nwait 0.4\n"},
    {"GemRevivePaid", kFirstQuestion +
                          "answer wrong\nwait-panel RebirthHeartPanel 10\nwait 1\ntap RebirthHeartPanel/nodeBg/btnUse\nwait 6\n"
                          "answer wrong\nwait-panel RebirthDiamondPanel 10\nwait 1\ntap RebirthDiamondPanel/nodeBg/btnContinue\n"
                          "wait 0.2\n"},
    {"CardsDealtNothingPicked", kWholeLevel},
    {"ClaimedCoinsInFlight", kWholeLevel + kCard + "wait 2\n" + kCard + "wait 0.3\n"},
};

class KillTest : public harness::GameTest, public ::testing::WithParamInterface<Point> {
protected:
    // Runs the program on this test's data folder until the script's picture is taken, then
    // kills it.
    void RunAndKill(const std::string& script) {
        fs::create_directories(DataDir());
        const fs::path base = DataDir().parent_path() / DataDir().filename();
        const fs::path marker = base.string() + "-killpoint.png";
        const fs::path file = base.string() + ".script";
        std::ofstream(file) << script << "screenshot " << marker.string() << "\nwait 3600\n";
        engine::platform::ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start(LAMPLIGHT_BIN,
                                {LAMPLIGHT_BIN, "--headless", "--size", "270x480", "--data-dir", DataDir().string(), "--script",
                                 file.string()},
                                error))
            << error;
        bool reached = false;
        for (int i = 0; i < 3000 && !reached; ++i) {
            reached = fs::exists(marker);
            if (!reached) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        child.KillHard();
        const int code = child.Wait();
        const std::string output = child.ReadRest();
        fs::remove(marker);
        fs::remove(file);
        ASSERT_TRUE(reached) << "the script did not reach the point (exit " << code << "):\n" << output;
    }
    void StartAgain() {
        BootOptions o = Small();
        ASSERT_NO_FATAL_FAILURE(BootPastLoading(o));
        EXPECT_EQ(Bag::Instance().LoadOutcome(), frame::DataSaver::ReadOutcome::Read) << "the bag read back whole";
        EXPECT_EQ(Role::Instance().LoadOutcome(), frame::DataSaver::ReadOutcome::Read) << "the profile read back whole";
        EXPECT_FALSE(log.Contains("damaged"));
        EXPECT_FALSE(quiz::PendingLevelReward::Owed()) << "a reward left owed is paid at the start";
    }
};

TEST_P(KillTest, TheRecordsReadBackWholeAndEveryPaymentHappensOnce) {
    const Point& point = GetParam();
    RunAndKill(point.script);
    if (HasFatalFailure()) return;
    StartAgain();
    const std::string name = point.name;
    const int coins = Bag::Instance().Get(1), gems = Bag::Instance().Get(2), faith = Bag::Instance().Get(3);
    if (name == "QuestionShown" || name == "RightAnswerBeingJudged") {
        EXPECT_EQ(Role::Instance().CurLv(), 1);
        EXPECT_EQ(coins, kStartCoins);
        EXPECT_EQ(gems, kStartGems);
        EXPECT_EQ(faith, 0);
        EXPECT_TRUE(Role::Instance().HaveHeart());
    } else if (name == "GemRevivePaid") {
        EXPECT_EQ(Role::Instance().CurLv(), 1);
        EXPECT_EQ(gems, kStartGems - common::AppUtil::RebirthDiamondPrice) << "the revive was paid once";
        EXPECT_FALSE(Role::Instance().HaveHeart()) << "the heart spent before it stays spent";
        EXPECT_EQ(coins, kStartCoins);
    } else {
        // The win is saved; its box coins and faith are paid exactly once, at the multiplier if
        // the claim's coins had arrived, else at one.
        EXPECT_EQ(Role::Instance().CurLv(), 2);
        const auto& boxes = common::AppUtil::LvBoxGoldNumList;
        bool plausible = false;
        for (int b : boxes)
            for (int m : {1, 2, 3})
                plausible = plausible || (coins == kStartCoins + b * m && (faith == 100 || faith == 100 * m));
        EXPECT_TRUE(plausible) << "coins " << coins << ", faith " << faith;
        if (name == "CardsDealtNothingPicked") {
            EXPECT_EQ(faith, 100) << "no card was picked: the reward at one";
            EXPECT_NE(std::find(boxes.begin(), boxes.end(), coins - kStartCoins), boxes.end()) << coins;
        }
        EXPECT_EQ(gems, kStartGems);
    }
    // A second start pays nothing more and takes nothing.
    Restart();
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    EXPECT_EQ(Bag::Instance().Get(1), coins);
    EXPECT_EQ(Bag::Instance().Get(2), gems);
    EXPECT_EQ(Bag::Instance().Get(3), faith);
}

INSTANTIATE_TEST_SUITE_P(FivePoints, KillTest, ::testing::ValuesIn(kPoints),
                         [](const ::testing::TestParamInfo<Point>& info) { return std::string(info.param.name); });

}  // namespace
