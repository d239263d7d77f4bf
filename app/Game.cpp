#include "Game.h"

#include <memory>

#include "GameEnter.h"
#include "LogViewer.h"
#include "StartFailure.h"
#include "audio/SoundMgr.h"
#include "content/ResMgr.h"
#include "engine/App.h"
#include "engine/Context.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/SettingsStore.h"
#include "player/Role.h"
#include "ui/UIMgr.h"

namespace app {
namespace {

struct GameState {
    StartChain chain;
    engine::App* app = nullptr;
    std::unique_ptr<LogViewer> viewer;
};

GameState& State() { return engine::Context::Current().Get<GameState>(); }

}  // namespace

StartChain& Game::Chain() { return State().chain; }
engine::App* Game::BootApp() { return State().app; }
LogViewer* Game::Viewer() { return State().viewer.get(); }

void Game::CreateLogViewer() {
    GameState& s = State();
    if (s.viewer) return;
    s.viewer = std::make_unique<LogViewer>();
    if (s.app) s.viewer->Attach(*s.app);
}

StartChain& Game::Boot(Setup setup) {
    GameState& s = State();
    s.app = setup.app;
    // Until the chain ends no player progress exists that a kill could lose, so its settings
    // go to the disk in one write instead of one each; a kill before leaves the store as it was.
    engine::SettingsStore::BeginBatch();
    frame::GameManager& game = frame::GameManager::Create(setup.settings);
    game.resetAllInputs = [] { engine::EventSystem::Current().Reset(); };
    if (engine::App* app = setup.app) {
        app->onFocusChanged = [](bool focus) { frame::GameManager::Instance().OnApplicationFocus(focus); };
        app->onPauseChanged = [](bool pause) { frame::GameManager::Instance().OnApplicationPause(pause); };
    }
    // The package opens on a worker while the profile, the screens and the sound come up.
    content::ResMgr::OpenAhead();
    Role::Instance();  // loads (or on the first start creates) the profile and the bag
    ui::UIMgr::Initialize();
    SoundMgr::Initialize();

    auto tell = setup.onStartFailed;
    if (!tell) {
        tell = [](const StartChain::Step& step) { StartFailure::Tell(Game::BootApp(), step.name, step.reason); };
    }
    auto onFailed = [tell = std::move(tell)](const StartChain::Step& step) {
        engine::SettingsStore::CommitBatch();
        tell(step);
    };
    // The screens' openers go in before the test's own, so a test can put a screen of its own
    // in the place of a real one.
    GameEnter::InstallOpeners();
    if (setup.beforeChain) setup.beforeChain();
    AddStartSteps(s.chain);
    s.chain.Start([] { engine::SettingsStore::CommitBatch(); }, std::move(onFailed));
    return s.chain;
}

}  // namespace app
