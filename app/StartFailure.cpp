/*
 * Reports a failed start-up step on stderr first, then in a message box when the app has a display
 * that is not headless, and last asks the app to quit.
 */
#include "StartFailure.h"

#include <SDL_messagebox.h>

#include <cstdio>

#include "engine/App.h"

namespace app {

std::string StartFailure::Message(const std::string& step, const std::string& reason) {
    return "Lamplight could not start.\n\n" + reason + "\n(start-up step: " + step +
           ")\n\nThe game's files may be damaged or incomplete. Installing the game again should mend them.";
}

void StartFailure::Tell(engine::App* app, const std::string& step, const std::string& reason) {
    std::fprintf(stderr, "lamplight: start-up failed at %s: %s\n", step.c_str(), reason.c_str());
    if (app && app->HasDisplay() && !app->GetDisplay().IsHeadless()) {
        const std::string text = Message(step, reason);
        // The call blocks until the box is closed, so the quit request below comes after it.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lamplight", text.c_str(), app->GetDisplay().Window());
    }
    if (app) app->RequestQuit(1);
}

}  // namespace app
