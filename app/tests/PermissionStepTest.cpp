// The permission step at the head of start-up, on the real chain: the first run waits for the
// player's answer before the asset packages open; later runs go straight on.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "Game.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PermissionPrompt.h"
#include "engine/platform/SettingsStore.h"
#include "frame/GameManager.h"

using app::Game;
using app::StartChain;
namespace fs = std::filesystem;
using engine::platform::NotificationPermission;

namespace {

// One start of the game in a context of its own, with a scripted permission prompt and a virtual
// clock. Destroying it ends that start, so only the data folder links one run to the next.
struct GameRun {
    engine::Context ctx;
    engine::platform::ScriptedPermissionPrompt* prompt = nullptr;
    std::vector<std::string> failures;
    explicit GameRun(const fs::path& data) {
        ctx.GetClock().SetVirtual(true);
        ctx.Get<engine::platform::DataFolder>().SetPath(data.string());
        auto scripted = std::make_unique<engine::platform::ScriptedPermissionPrompt>();
        // The pointer is taken before ownership moves to the service below; it is borrowed and
        // must not be used once ctx is gone.
        prompt = scripted.get();
        // The scripted prompt has to be in place before Boot starts the chain, whose first step
        // asks through it.
        ctx.Get<engine::platform::PermissionPromptService>().Use(std::move(scripted));
        content::ResMgr::SetLocations({engine::AssetStore::FindSourceRoot(), LAMPLIGHT_TEST_TABLES_DIR,
                                       LAMPLIGHT_TEST_PACKAGE_DIR});
        // The failure callback captures `this`, so a GameRun must stay at its address while the
        // chain can still fail.
        Game::Boot({{frame::BaseUtil::Environment::Develop, 1, false},
                    nullptr,
                    [this](const StartChain::Step& s) { failures.push_back(s.name + ": " + s.reason); },
                    nullptr});
    }
    void Frames(int n) { ctx.Frame().RunFrames(n, 1.0 / 60); }
};

}  // namespace

TEST(PermissionStepTest, TheFirstRunWaitsForTheAnswerAndLaterRunsDoNot) {
    const fs::path data = fs::temp_directory_path() / ("lamplight-permission-" + std::to_string(std::random_device{}()));
    {
        GameRun first(data);
        ASSERT_EQ(Game::Chain().Names().front(), "permissions");
        first.Frames(20);
        // ASSERT guards the dereference on the next line, since Running() can be null.
        ASSERT_NE(Game::Chain().Running(), nullptr);
        EXPECT_EQ(Game::Chain().Running()->name, "permissions");
        EXPECT_EQ(first.prompt->requests, 1);
        EXPECT_FALSE(content::ResMgr::IsInitialized()) << "the packages open only after the answer";
        // Setting the state is the player's answer; the frames after it let the chain notice and
        // run to its end.
        first.prompt->state = NotificationPermission::Denied;  // start-up goes on whatever the answer
        first.Frames(20);
        EXPECT_TRUE(Game::Chain().Finished());
        EXPECT_TRUE(first.failures.empty());
        // The mark is stored after a refusal too, which is why the later run does not ask again.
        EXPECT_EQ(engine::SettingsStore::GetString("RequestNotification"), "true");
        // The reminders are set up all the same.
        EXPECT_FALSE(engine::SettingsStore::GetString("FirstLocalNotifyFireTime").empty());
    }
    {
        GameRun later(data);
        // Checked right after Boot and again after the frames, so neither an immediate request nor
        // a delayed one slips through.
        EXPECT_EQ(later.prompt->requests, 0);
        later.Frames(20);
        EXPECT_TRUE(Game::Chain().Finished());
        EXPECT_EQ(later.prompt->requests, 0);
    }
    fs::remove_all(data);
}
