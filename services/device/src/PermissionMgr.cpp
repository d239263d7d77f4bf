/*
 * Runs two start-up routines side by side: a one-off network probe and the notification permission
 * request. Each leaves a key in SettingsStore when it ends, and a later run that finds the key
 * skips the work. Only the notification routine calls the continuation given to Init, so a slow or
 * failed probe does not delay start-up. The probe address is read as the probe starts, so
 * SetProbeUrl has to come before Init.
 */
#include "device/PermissionMgr.h"

#include <memory>

#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/platform/NetworkTime.h"
#include "engine/platform/PermissionPrompt.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"

using engine::SettingsStore;
using engine::platform::NotificationPermission;

namespace {

constexpr long kProbeTimeoutMs = 15000;

struct PermissionState {
    std::function<void()> onInitializeComplete;
    // True from just before the query is made until its outcome has been recorded.
    bool probeRunning = false;
    // Unset means the build setting decides. An empty string counts as set, so it overrides the
    // setting and turns the probe off.
    std::optional<std::string> probeUrl;
};

PermissionState& State() { return engine::Context::Current().Get<PermissionState>(); }

// A prompt installed beforehand is kept. Otherwise the first call picks one: a message box needs
// an app with a display that is not headless, and without that the setting alone answers.
engine::platform::PermissionPrompt& Prompt() {
    auto& service = engine::Context::Current().Get<engine::platform::PermissionPromptService>();
    if (!service.Find()) {
        const std::string answer = frame::BuildSettings::GetString(PermissionMgr::kAnswerSetting);
        engine::App* app = engine::Context::Current().Find<engine::App>();
        if (app && !app->Options().headless && app->HasDisplay())
            service.Use(std::make_unique<engine::platform::MessageBoxPermissionPrompt>(app->GetDisplay().Window(), answer));
        else
            service.Use(std::make_unique<engine::platform::SettingPermissionPrompt>(answer));
    }
    return *service.Find();
}

void Complete() {
    // Taken out first: the continuation is called once, whatever it does in turn.
    auto done = std::move(State().onInitializeComplete);
    // A moved-from std::function has no guaranteed value. Clearing it before the call also leaves
    // alone a new continuation that done() might store.
    State().onInitializeComplete = nullptr;
    if (done) done();
}

engine::Routine NetworkProbe() {
    if (SettingsStore::HasKey(PermissionMgr::kRequestNetworkKey)) co_return;
    const std::string url = State().probeUrl ? *State().probeUrl
                                             : frame::BuildSettings::GetString(PermissionMgr::kProbeUrlSetting);
    // Leaves without storing the key, so a later run that has an address still probes.
    if (url.empty()) {
        engine::Log::Info("network probe: no probe address is set; nothing is sent");
        co_return;
    }
    State().probeRunning = true;
    // Shared with the callback, so the flag stays valid for as long as either side holds it.
    auto finished = std::make_shared<bool>(false);
    engine::platform::NetworkTimeQuery query(url, kProbeTimeoutMs, [finished](auto) { *finished = true; });
    // A plain pointer in the wait: a captured shared_ptr in a co_await temporary is destroyed twice
    // by GCC 12.
    const bool* answered = finished.get();
    co_await engine::WaitUntil{[answered] { return *answered; }};
    // Whatever the outcome: the prompt it raises is the point, not the answer.
    SettingsStore::SetString(PermissionMgr::kRequestNetworkKey, "true");
    State().probeRunning = false;
}

engine::Routine NotificationRequest() {
    if (SettingsStore::HasKey(PermissionMgr::kRequestNotificationKey)) {
        Complete();
        co_return;
    }
    engine::platform::PermissionPrompt& prompt = Prompt();
    prompt.RequestNotifications();
    while (prompt.NotificationState() == NotificationPermission::RequestPending) co_await engine::WaitFrame{};
    switch (prompt.NotificationState()) {
        case NotificationPermission::Allowed: engine::Log::Info("通知授权成功"); break;
        case NotificationPermission::Denied: engine::Log::Info("用户拒绝通知授权"); break;
        case NotificationPermission::DeniedAndDontAskAgain: engine::Log::Info("用户拒绝通知授权并且不再提示"); break;
        case NotificationPermission::NotificationsBlockedForApp: engine::Log::Info("在设置中禁用了通知权限"); break;
        default: break;
    }
    // Written only after an answer, so a run that ends while the request is pending asks again. A
    // refusal is stored as well and is not asked about twice.
    SettingsStore::SetString(PermissionMgr::kRequestNotificationKey, "true");
    Complete();
}

void ATT() { frame::BaseUtil::StartCoroutine(NotificationRequest()); }

}  // namespace

void PermissionMgr::Init(std::function<void()> onInitializeComplete) {
    // Stored before the routines start, because NotificationRequest calls Complete() at once when
    // its key exists.
    State().onInitializeComplete = std::move(onInitializeComplete);
    frame::BaseUtil::StartCoroutine(NetworkProbe());
    ATT();
}

void PermissionMgr::SetProbeUrl(const std::string& url) { State().probeUrl = url; }

bool PermissionMgr::ProbeRunning() { return State().probeRunning; }
