// The game's start on the harness: the chain's steps in order, the entry's panels, the scene's
// warm-up broadcasts and the first screen of a first and of a later start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GameHarness.h"
#include "common/Openers.h"
#include "TestScreens.h"
#include "common/scene/MainScene.h"
#include "common/scene/SceneMgr.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "player/Role.h"

namespace {

using app::StartChain;

class ShellTest : public harness::GameTest {
protected:
    std::vector<float> progress;
    // Boots with the first screens' stand-ins installed (or not) and progress recorded.
    void BootGame(bool withScreens) {
        BootOptions o;
        o.beforeChain = [this, withScreens] {
            if (withScreens) {
                shelltest::InstallFirstScreens();
            } else {
                // No first screen at all: the real ones are taken out again.
                common::opener::BattlePanel.Install(nullptr);
                common::opener::MainPanel.Install(nullptr);
            }
            common::SceneMgr::AddProcess(frame::EventCallback<common::SceneMgr::ProcessData>::Keyed(
                this, [this](const common::SceneMgr::ProcessData& d) { progress.push_back(d.pgs); }));
        };
        Boot(o);
    }
    std::vector<std::string> DoneLines() const {
        std::vector<std::string> done;
        for (const auto& line : log.Lines())
            if (line.text.rfind("start-up step done: ", 0) == 0) done.push_back(line.text.substr(20));
        return done;
    }
};

TEST_F(ShellTest, TheStepsRunInTheirOrderAndTheEntryOpensTheLoadingScreen) {
    BootGame(true);
    ASSERT_TRUE(StartFailures().empty()) << StartFailures()[0];
    ASSERT_TRUE(Chain().Finished());
    // Every step reported done, once, in list order.
    EXPECT_EQ(DoneLines(), Chain().Names());
    // The steps of this layer keep their order whatever other services add between them.
    const std::vector<std::string> ours{"asset packages", "game start", "tables", "game entry"};
    std::vector<std::string> names = Chain().Names();
    std::vector<std::string> kept;
    std::copy_if(names.begin(), names.end(), std::back_inserter(kept),
                 [&](const std::string& n) { return std::find(ours.begin(), ours.end(), n) != ours.end(); });
    EXPECT_EQ(kept, ours);
    EXPECT_EQ(names.back(), "game entry");
    // By the entry the tables are built and the common paths are in.
    EXPECT_TRUE(content::CfgMgr::HasTables());
    EXPECT_TRUE(content::ResMgr::CheckResIsCommon("Assets/App/Res/Panel/MainPanel.prefab"));
    for (const char* panel : {"CommonFlyItemPanel", "CommonTipPanel", "FirstLoadingPanel"}) {
        EXPECT_TRUE(PanelOpen(panel)) << panel;
    }
    EXPECT_TRUE(PanelOpen("GMPanel")) << "the debug tools open at the entry of a Develop build";
    // The scene's load closes what is not kept across loads; the common pieces stay.
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    EXPECT_TRUE(PanelOpen("CommonFlyItemPanel"));
    EXPECT_TRUE(PanelOpen("CommonTipPanel"));
}

TEST_F(ShellTest, TheWarmUpBroadcastsNMinusOneStepsThenTheFirstScreenSendsMinusOne) {
    BootGame(true);
    ASSERT_TRUE(WaitForPanel("TestLevelPanel"));
    const size_t n = common::MainScene::WarmUpList().size();
    ASSERT_EQ(n, 23u);
    ASSERT_EQ(progress.size(), n);  // N − 1 warm-up steps, then −1
    for (size_t i = 0; i + 1 < n; ++i) {
        EXPECT_FLOAT_EQ(progress[i], static_cast<float>(i + 1) / static_cast<float>(n)) << i;
    }
    EXPECT_EQ(progress.back(), -1.f);
    // Templates not built yet are logged and counted; the scene was created all the same.
    EXPECT_TRUE(common::SceneMgr::CurScene()->Created());
    EXPECT_EQ(common::SceneMgr::CurScene()->preloadCount(), static_cast<int>(n));
}

TEST_F(ShellTest, AFirstStartGoesToTheLevelScreenALaterOneToTheMainScreen) {
    BootGame(true);
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    EXPECT_EQ(shelltest::Record().events,
              (std::vector<std::string>{"TestLevelPanel.open ShowLoading=1", "TestLevelPanel.complete"}));
    EXPECT_FALSE(PanelOpen("TestHomePanel"));

    Restart();
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    EXPECT_EQ(shelltest::Record().events,
              (std::vector<std::string>{"TestHomePanel.open ShowLoading=1", "TestHomePanel.complete"}));
}

TEST_F(ShellTest, WithoutTheFirstScreensOpenersTheLoadingScreenStillFinishes) {
    BootGame(false);
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel", 5));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "first screen not available: BattlePanel"));
    EXPECT_EQ(progress.back(), -1.f);
    EXPECT_TRUE(common::SceneMgr::SceneRoot());  // the scene is shown under where the screens go
    Restart();
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel", 5));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "first screen not available: MainPanel"));
}

TEST_F(ShellTest, ADamagedTablesPackageStopsAtTheTablesStepWithNoPanelOpen) {
    namespace fs = std::filesystem;
    fs::path copy = DataDir().parent_path() / (DataDir().filename().string() + "-package");
    fs::copy(BuiltPackageDir(), copy, fs::copy_options::recursive);
    {
        std::ofstream junk(copy / "tables.bundle", std::ios::binary | std::ios::trunc);
        junk << "not a package file";
    }
    BootOptions o;
    o.packageDir = copy.string();
    Boot(o);
    ASSERT_EQ(StartFailures().size(), 1u);
    EXPECT_EQ(StartFailures()[0].rfind("tables: the game's tables could not be built", 0), 0u) << StartFailures()[0];
    Seconds(1);
    EXPECT_TRUE(OpenPanels().empty());
    fs::remove_all(copy);
}

}  // namespace

namespace {

class HarnessTest : public harness::GameTest {};

TEST_F(HarnessTest, DaysPassWithoutFrameTimeAndARestartKeepsThePlayersData) {
    BootOptions o;
    o.now = "2026-03-01 09:00:00";
    o.beforeChain = [] { shelltest::InstallFirstScreens(); };
    Boot(o);
    EXPECT_TRUE(Role::Instance().IsFirstLogin);
    const double frameTime = Ctx().GetClock().Time();
    struct Step {
        int days;
        const char* date;
    };
    for (const Step& s : {Step{0, "20260301"}, Step{1, "20260302"}, Step{30, "20260401"}}) {
        AdvanceDays(s.days);
        EXPECT_EQ(Ctx().GetClock().LocalDateKey(), s.date);
        EXPECT_DOUBLE_EQ(Ctx().GetClock().Time(), frameTime);
    }
    ASSERT_TRUE(WaitForNoPanel("FirstLoadingPanel"));
    Restart();  // the same data folder: a later start
    EXPECT_FALSE(Role::Instance().IsFirstLogin);
    EXPECT_EQ(Ctx().GetClock().LocalDateKey(), "20260301");  // the boot's own "now" again
    ASSERT_TRUE(WaitForPanel("TestHomePanel"));
}

}  // namespace
