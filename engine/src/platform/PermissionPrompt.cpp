/*
 * Finds out whether the player allows reminders, either from a configured answer or by asking in a
 * message box. The box version holds a configured prompt as its fallback and copies that prompt's
 * state into its own when it cannot ask.
 */
#include "engine/platform/PermissionPrompt.h"

#include <SDL.h>

namespace engine::platform {

SettingPermissionPrompt::SettingPermissionPrompt(const std::string& answer) {
    // Text that matches none of the three refusals, misspellings included, counts as allowed.
    if (answer == "denied")
        answer_ = NotificationPermission::Denied;
    else if (answer == "denied-dont-ask")
        answer_ = NotificationPermission::DeniedAndDontAskAgain;
    else if (answer == "blocked")
        answer_ = NotificationPermission::NotificationsBlockedForApp;
    else
        answer_ = NotificationPermission::Allowed;
}

MessageBoxPermissionPrompt::MessageBoxPermissionPrompt(void* window, const std::string& fallbackAnswer)
    : window_(window), fallback_(fallbackAnswer) {}

void MessageBoxPermissionPrompt::RequestNotifications() {
    // Without a window no box is tried and the configured answer decides.
    if (!window_) {
        fallback_.RequestNotifications();
        state_ = fallback_.NotificationState();
        return;
    }
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Not now"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Allow"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION,
                                 static_cast<SDL_Window*>(window_),
                                 "Lamplight would like to send you reminders",
                                 "A few gentle reminders a day to come back for your questions and prayer. "
                                 "You can turn them off at any time.",
                                 2,
                                 buttons,
                                 nullptr};
    // Stays -1 if the box is closed without a button, which ends up as Denied below.
    int pressed = -1;
    // The box is modal: the answer is there when it returns.
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        fallback_.RequestNotifications();
        state_ = fallback_.NotificationState();
        return;
    }
    // 1 is the id given to the "Allow" button above; the two must change together.
    state_ = pressed == 1 ? NotificationPermission::Allowed : NotificationPermission::Denied;
}

}  // namespace engine::platform
