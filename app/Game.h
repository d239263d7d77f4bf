#pragma once
// The game brought up on an open (or no) display: the application object, the profile, the
// panel and sound managers, then the start-up chain. main() and the test harness both boot
// through here, so a test runs the very chain a player's start runs.
#include <functional>

#include "StartChain.h"
#include "frame/GameManager.h"

namespace engine {
class App;
}

namespace app {

class LogViewer;

// The start-up steps in their order; a service adds its step here with one line.
void AddStartSteps(StartChain& chain);

class Game {
public:
    struct Setup {
        frame::GameManager::Settings settings;
        engine::App* app = nullptr;  // input, the log viewer's key and the failure message box
        // Runs when a step fails; by default StartFailure::Tell (message, then exit code 1).
        std::function<void(const StartChain::Step&)> onStartFailed;
        // Runs once the services are up, just before the chain starts (tests install doubles).
        std::function<void()> beforeChain;
    };

    // Brings the services up in the start-up order and starts the chain (its steps run on this
    // and later frames).
    static StartChain& Boot(Setup setup);

    // The chain of this context.
    static StartChain& Chain();
    // The app the game was booted with, or null.
    static engine::App* BootApp();
    // The development log viewer, or null (Release, the editor, or before the game start).
    static LogViewer* Viewer();
    // Made by the game start outside Release and the editor.
    static void CreateLogViewer();
};

}  // namespace app
