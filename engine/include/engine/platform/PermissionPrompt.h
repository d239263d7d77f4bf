#pragma once
// The notification permission as the system keeps it, and the prompt that asks the player. On a
// desktop with a display the prompt is an SDL message box; without one (headless, tests) the
// answer is given by a setting, so a run never waits for a player who is not there.
#include <memory>
#include <string>

namespace engine::platform {

// The numbers are the system's.
enum class NotificationPermission : int {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedAndDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5,
};

class PermissionPrompt {
public:
    virtual ~PermissionPrompt() = default;
    // Shows the system prompt; the answer is then read with NotificationState (pending until given).
    virtual void RequestNotifications() = 0;
    virtual NotificationPermission NotificationState() = 0;
};

// Answers at once with the given state ("allowed", "denied", "denied-dont-ask", "blocked"; any
// other text: allowed).
class SettingPermissionPrompt : public PermissionPrompt {
public:
    explicit SettingPermissionPrompt(const std::string& answer);
    void RequestNotifications() override { asked_ = true; }
    NotificationPermission NotificationState() override {
        return asked_ ? answer_ : NotificationPermission::NotRequested;
    }

private:
    NotificationPermission answer_;
    bool asked_ = false;
};

// An SDL message box over the game's window: "Allow" or "Not now". Without a window to show it
// over, the setting's answer.
class MessageBoxPermissionPrompt : public PermissionPrompt {
public:
    MessageBoxPermissionPrompt(void* window, const std::string& fallbackAnswer);
    void RequestNotifications() override;
    NotificationPermission NotificationState() override { return state_; }

private:
    void* window_;
    SettingPermissionPrompt fallback_;
    NotificationPermission state_ = NotificationPermission::NotRequested;
};

// A test double: pending after the request until the test answers.
class ScriptedPermissionPrompt : public PermissionPrompt {
public:
    void RequestNotifications() override {
        ++requests;
        state = NotificationPermission::RequestPending;
    }
    NotificationPermission NotificationState() override { return state; }
    int requests = 0;
    NotificationPermission state = NotificationPermission::NotRequested;
};

// The context's prompt: none until installed (the permission step installs the desktop's).
class PermissionPromptService {
public:
    PermissionPrompt* Find() { return prompt_.get(); }
    void Use(std::unique_ptr<PermissionPrompt> prompt) { prompt_ = std::move(prompt); }

private:
    std::unique_ptr<PermissionPrompt> prompt_;
};

}  // namespace engine::platform
