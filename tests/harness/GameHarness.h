#pragma once
// The real game in a test: the built package, the real tables and the real start-up chain,
// headless on the virtual clock, in a data folder of its own that is removed afterwards.
//
//   class MyScreenTest : public harness::GameTest {};
//   TEST_F(MyScreenTest, PlayOpensTheLevel) {
//       ASSERT_NO_FATAL_FAILURE(BootIntoLevelOne({}));    // a first start goes straight into level 1
//       ASSERT_NO_FATAL_FAILURE(BootIntoMainScreen({}));  // a second start on the same data folder
//       ASSERT_TRUE(Tap("MainPanel/safe/btnPlay"));
//       EXPECT_TRUE(WaitForPanel("BattlePanel"));
//       AdvanceDays(1);                                  // tomorrow, same hour
//   }
//
// Each test gets a fresh Context; Restart() ends the game and starts it again on the same data
// folder (a second start).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StartChain.h"
#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"

namespace harness {

class GameTest : public ::testing::Test {
protected:
    static constexpr double kDt = 1.0 / 60;

    struct BootOptions {
        frame::BaseUtil::Environment env = frame::BaseUtil::Environment::Develop;
        bool editor = false;                // play mode 0: the Assets/ tree and the table folder
        std::string now;                    // "YYYY-MM-DD HH:MM:SS" local; empty: the real time
        std::string packageDir;             // another built package (empty: the build's)
        std::string tablesDir;              // another table folder (empty: the build's)
        int width = 540, height = 960;      // the offscreen display
        std::string audioOut;               // keep the mixed sound (as --audio-out): a mixer runs
        // Runs after the services are made and before the chain starts: installs openers of
        // test screens, test doubles of platform services, a seed for the random source.
        std::function<void()> beforeChain;
    };
    // A quarter-size display (270 x 480), for tests that look at screens, not at pixels: every frame
    // is cheap to draw. `now` as in BootOptions.
    static BootOptions Small(std::string now = {}) {
        BootOptions o;
        o.width = 270;
        o.height = 480;
        o.now = std::move(now);
        return o;
    }

    GameTest();
    ~GameTest() override;

    // Boots the game and runs frames until the chain has finished or failed (at most 10 s).
    void Boot();
    void Boot(BootOptions options);
    // Ends this game (as the program would at exit) and boots again with the same options and
    // data folder.
    void Restart();

    // ---- the usual ways in. Each boots, checks that no start-up step failed and that the loading
    // screen has closed, waits for the screen it names and then for input to be live. A failure
    // ends only the helper: wrap it in ASSERT_NO_FATAL_FAILURE where the rest of the test needs it.
    // Past the loading screen, on whichever screen the start opens.
    void BootPastLoading();
    void BootPastLoading(BootOptions options);
    // A first start (a fresh data folder) goes straight into level 1: its level screen.
    void BootIntoLevelOne(BootOptions options);
    // ... and level 1's first question, shown and answerable.
    void BootIntoFirstQuestion(BootOptions options);
    // A later start on this data folder: the main screen, its entrance played.
    void BootIntoMainScreen(BootOptions options);
    // The level screen of the player's current level, as Play on the main screen opens it (no
    // price taken): whatever is open is closed first, and the prayer button's pointer counts as
    // seen so that level screens from 4 on do not open on it.
    void EnterLevel();

    // For beforeChain: the offer of free coins or gems (a screen with its own tests) is not
    // opened; the money type it was asked for is added to `offers` (-1 when none was given).
    static void RecordFreeMoneyOffers(std::vector<int>& offers);

    // ---- time
    void Frames(int n);
    void Seconds(double s);
    // Runs frames until `done` holds; false after `maxSeconds` of game time.
    bool WaitUntil(const std::function<bool()>& done, double maxSeconds = 10);
    // Runs frames until the panel of that class name is open.
    bool WaitForPanel(const std::string& name, double maxSeconds = 10);
    bool WaitForNoPanel(const std::string& name, double maxSeconds = 10);
    // Runs frames until input is no longer locked (no screen is animating in or out).
    bool InputLive(double maxSeconds = 10);
    // Moves the wall clock ("now") on by whole seconds; frame time does not pass, so timers and
    // tweens do not notice while every date rule does.
    void AdvanceTime(double seconds);
    void AdvanceDays(int days) { AdvanceTime(days * 86400.0); }

    // ---- the screen
    bool PanelOpen(const std::string& name) const;
    std::vector<std::string> OpenPanels() const;
    // "Panel/child/path": the object, or null.
    engine::GameObject* Find(const std::string& panelPath) const;
    // The object is there and active in the hierarchy (it and all its parents).
    bool Active(const std::string& panelPath) const;
    // Taps the object's centre through the pointer events, as a finger does; false when it is
    // not there.
    bool Tap(const std::string& panelPath);
    // Taps the right option of the question on screen, or a wrong one.
    void Answer(bool right);
    // The text of the label at that path, or empty.
    std::string TextAt(const std::string& panelPath) const;
    // A tip of the tip layer shows exactly this text.
    bool TipShown(const std::string& text) const;
    // The last frame as a PNG.
    bool Screenshot(const std::string& png);

    // ---- start-up
    app::StartChain& Chain() const;
    // "step: reason" for each failed start-up step.
    const std::vector<std::string>& StartFailures() const { return failures_; }

    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Plays in this data folder instead of a fresh one, and leaves it in place afterwards (a
    // crash test's child process writes a folder that the test then reads). Before Boot().
    void UseDataDir(const std::filesystem::path& dir) {
        dataDir_ = dir;
        keepDataDir_ = true;
    }
    // The build's package and table folders (copy them to damage a file).
    static std::string BuiltPackageDir();
    static std::string BuiltTablesDir();
    engine::Context& Ctx() { return *ctx_; }
    engine::App& GetApp() { return *app_; }

    engine::LogCapture log;

private:
    void BootHere();
    void BootAndWaitFor(BootOptions options, const std::string& panel);
    void Teardown();

    BootOptions options_;
    std::filesystem::path dataDir_;
    bool keepDataDir_ = false;
    std::unique_ptr<engine::Context> ctx_;
    std::unique_ptr<engine::App> app_;
    std::vector<std::string> failures_;
};

}  // namespace harness
