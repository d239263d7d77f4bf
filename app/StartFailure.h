#pragma once
// What the player sees when start-up cannot go on: one message with the reason, then the game
// ends with exit code 1. With a display it is a message box; headless, the reason on stderr.
// Logging may be off (Release), so this never relies on the log.
#include <string>

namespace engine {
class App;
}

namespace app {

struct StartFailure {
    // The message box text for a failed step.
    static std::string Message(const std::string& step, const std::string& reason);
    // Tells the player and asks the app to quit with 1; without an app only stderr is written.
    static void Tell(engine::App* app, const std::string& step, const std::string& reason);
};

}  // namespace app
