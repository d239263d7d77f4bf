// The autoplay on the real game: it plays levels to their end through the screens, loses them
// when it never answers right, and stops with the reason on a screen that never changes or on an
// error in the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "Autoplay.h"
#include "GameHarness.h"
#include "common/Openers.h"
#include "common/scene/SceneMgr.h"
#include "engine/Log.h"
#include "player/Bag.h"
#include "player/Role.h"
#include "ui/UIMgr.h"

namespace {

// A home screen with nothing on it to tap.
class DeadHomePanel : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/Common/CommonLoadingPanel.prefab"; }
    void OnCreate() override {
        if (auto* p = dynamic_cast<common::MainPanelParams*>(baseParams()); p && p->ShowLoading) common::SceneMgr::OnProcess(-1);
    }
};

// A dialog that comes and goes by itself.
class BlinkPanel : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return "Assets/App/Res/Panel/Common/CommonLoadingPanel.prefab"; }
    void OnCreate() override { After(2.f, [this] { Close(); }); }
};

// A home screen with nothing to tap whose dialog keeps coming back: the screens change, yet no
// level is ever played.
class BlinkingHomePanel : public DeadHomePanel {
public:
    void OnCreate() override {
        DeadHomePanel::OnCreate();
        Every(5.f, [] { ui::UIMgr::CreatePanel<BlinkPanel>(); });
    }
};

class AutoplayTest : public harness::GameTest {
protected:
    void SetUp() override { out = open_memstream(&buffer, &size); }
    void TearDown() override {
        if (out) std::fclose(out);
        std::free(buffer);
    }
    std::string Output() {
        std::fflush(out);
        return std::string(buffer, size);
    }
    // Plays until the autoplay ends; at most `seconds` of game time.
    void Play(app::Autoplay& play, double seconds = 900) {
        int code = -1;
        play.Attach([&code](int c) { code = c; });
        WaitUntil([&] { return code >= 0; }, seconds);
        ASSERT_GE(code, 0) << "the autoplay did not end:\n" << Output();
        EXPECT_EQ(code, play.Failure().empty() ? 0 : 1);
    }
    std::FILE* out = nullptr;
    char* buffer = nullptr;
    size_t size = 0;
};

TEST_F(AutoplayTest, ItPlaysLevelsOneAfterAnotherThroughTheScreensAndPrintsALineEach) {
    BootPastLoading(Small());
    const int faith = Bag::Instance().Get(3);
    app::Autoplay::Options o;
    o.levels = 3;  // level 4 points at the prayer screen first: the journeys test it
    o.seed = 7;
    o.accuracy = 1;
    app::Autoplay play(o, out);
    Play(play);
    ASSERT_TRUE(play.Failure().empty()) << play.Failure() << "\n" << Output();
    ASSERT_EQ(play.Levels().size(), 3u);
    for (size_t i = 0; i < play.Levels().size(); ++i) {
        const auto& l = play.Levels()[i];
        EXPECT_EQ(l.number, static_cast<int>(i) + 1) << "every answer right: every level won in turn";
        EXPECT_TRUE(l.won);
        EXPECT_GT(l.frames, 0);
        EXPECT_GE(l.maxFrameMs, l.meanFrameMs);
    }
    EXPECT_EQ(Role::Instance().CurLv(), 4);
    EXPECT_GE(Bag::Instance().Get(3), faith + 3 * 100) << "a won level credits at least its faith";
    const std::string text = Output();
    EXPECT_TRUE(std::regex_search(text, std::regex("level 1 won: coins [0-9]+, gems [0-9]+, faith [0-9]+, frame CPU [0-9.]+ ms mean, "
                                                   "[0-9.]+ ms max \\(wall [0-9.]+ ms max\\), rss [0-9.]+ MB \\(textures [0-9.]+, heap [0-9.]+\\)\n")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("autoplay: 3 levels \\(3 won, 0 lost\\)"))) << text;
}

TEST_F(AutoplayTest, NeverAnsweringRightItRevivesLosesAndPlaysALostLevelAgain) {
    BootPastLoading(Small());
    const int gems = Bag::Instance().Get(2);
    app::Autoplay::Options o;
    o.levels = 3;
    o.seed = 3;
    o.accuracy = 0;  // a right answer only when no wrong option is left
    app::Autoplay play(o, out);
    Play(play);
    ASSERT_TRUE(play.Failure().empty()) << play.Failure() << "\n" << Output();
    ASSERT_EQ(play.Levels().size(), 3u);
    int won = 0, expected = 1;
    for (const auto& l : play.Levels()) {
        EXPECT_EQ(l.number, expected) << "a lost level is played again, a won one leads to the next";
        won += l.won ? 1 : 0;
        expected = l.won ? l.number + 1 : l.number;
    }
    EXPECT_EQ(Role::Instance().CurLv(), 1 + won);
    EXPECT_LT(Bag::Instance().Get(2), gems) << "gems went into revives";
    EXPECT_FALSE(Role::Instance().HaveHeart()) << "the heart went first";
}

TEST_F(AutoplayTest, AScreenWithNothingToTapIsReportedAsStuckAfterThirtySeconds) {
    BootPastLoading(Small());
    // A second start on a home screen that offers nothing.
    BootOptions o = Small();
    o.beforeChain = [] { common::opener::MainPanel.Install<DeadHomePanel>(); };
    BootPastLoading(o);
    app::Autoplay::Options po;
    po.levels = 1;
    app::Autoplay play(po, out);
    Play(play, 60);
    EXPECT_EQ(play.Failure().rfind("stuck: nothing changed for 30 s of game time on ", 0), 0u) << play.Failure();
    EXPECT_NE(play.Failure().find("DeadHomePanel"), std::string::npos) << play.Failure();
    EXPECT_NE(Output().find("autoplay: failed after 0 levels: stuck"), std::string::npos) << Output();
}

TEST_F(AutoplayTest, ScreensThatKeepChangingWithoutALevelEndingAreReportedAsStuck) {
    BootPastLoading(Small());
    BootOptions o = Small();
    o.beforeChain = [] { common::opener::MainPanel.Install<BlinkingHomePanel>(); };
    BootPastLoading(o);
    app::Autoplay::Options po;
    po.levels = 1;
    po.noLevelSeconds = 60;
    app::Autoplay play(po, out);
    Play(play, 120);
    EXPECT_EQ(play.Failure().rfind("stuck: no level ended for 60 s of game time; the last screens:", 0), 0u) << play.Failure();
    EXPECT_NE(play.Failure().find("BlinkPanel"), std::string::npos) << "the report shows the loop:\n" << play.Failure();
}

TEST_F(AutoplayTest, AnErrorInTheLogEndsTheRunWithIt) {
    BootPastLoading(Small());
    app::Autoplay::Options o;
    o.levels = 3;
    app::Autoplay play(o, out);
    int code = -1;
    play.Attach([&code](int c) { code = c; });
    Seconds(2);
    engine::Log::Warning("only a warning");
    Frames(2);
    EXPECT_EQ(code, -1) << "a warning is no fault";
    engine::Log::Error("题目不存在 9999");
    Frames(2);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(play.Failure(), "error logged: 题目不存在 9999");
}

}  // namespace
