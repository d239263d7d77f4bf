// The development log viewer keeps the recent lines and shows them when toggled; Release has none.
#include "LogViewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "Game.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"

namespace {

TEST(LogViewerTest, KeepsTheRecentLinesAndShowsThemWhenToggled) {
    engine::Context ctx;
    engine::LogCapture capture;
    app::LogViewer viewer;
    EXPECT_FALSE(viewer.Visible());
    for (size_t i = 0; i < app::LogViewer::kMaxLines + 5; ++i) engine::Log::Info("line " + std::to_string(i));
    engine::Log::Error("<b>not markup</b>");
    auto recent = viewer.Recent();
    ASSERT_EQ(recent.size(), app::LogViewer::kMaxLines);
    EXPECT_EQ(recent.front(), "line 6");  // the oldest ones made room
    EXPECT_EQ(recent.back(), "[error] <b>not markup</b>");
    EXPECT_EQ(viewer.ShownText(), "");  // nothing is laid out while hidden

    viewer.Toggle();
    EXPECT_TRUE(viewer.Visible());
    // Takes the last shown line. Without a newline rfind gives npos, and adding 1 wraps to 0, so
    // the whole text is compared.
    EXPECT_EQ(viewer.ShownText().substr(viewer.ShownText().rfind('\n') + 1), "[error] <b>not markup</b>");
    engine::Log::Warning("while shown");
    // A frame runs before the check so the visible viewer can take in the new line; after Toggle
    // the text was there without one.
    ctx.Frame().RunFrames(1, 1.0 / 60);
    EXPECT_EQ(viewer.ShownText().substr(viewer.ShownText().rfind('\n') + 1), "[warning] while shown");
    viewer.Toggle();
    EXPECT_FALSE(viewer.Visible());
}

TEST(LogViewerTest, TheGameStartMakesItOutsideReleaseOnly) {
    using Env = frame::BaseUtil::Environment;
    struct Case {
        Env env;
        bool viewer;
    };
    // Each environment gets its own context and data folder, so no viewer or stored setting
    // carries over from the case before.
    for (const Case& c : {Case{Env::Develop, true}, Case{Env::Beta, true}, Case{Env::PreRelease, true},
                          Case{Env::Release, false}}) {
        engine::Context ctx;
        engine::LogCapture capture;
        ctx.GetClock().SetVirtual(true);
        auto dir = std::filesystem::temp_directory_path() / ("lamplight-viewer-" + std::to_string(std::random_device{}()));
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        content::ResMgr::SetLocations({engine::AssetStore::FindSourceRoot(), LAMPLIGHT_TEST_TABLES_DIR,
                                       LAMPLIGHT_TEST_PACKAGE_DIR});
        app::Game::Boot({{c.env, 1, false}, nullptr, nullptr, nullptr});
        ctx.Frame().RunFrames(10, 1.0 / 60);
        // Checked before the viewer: a missing viewer in Release proves something only if start-up
        // ran through.
        EXPECT_TRUE(app::Game::Chain().Finished()) << static_cast<int>(c.env);
        EXPECT_EQ(app::Game::Viewer() != nullptr, c.viewer) << static_cast<int>(c.env);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
