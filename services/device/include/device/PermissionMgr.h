#pragma once
// The prompts the game raises once per installation, before the asset packages open: the
// notification permission (start-up waits for its answer) and the network-access prompt, raised
// by one header-only request to the probe address of the build settings ("networkProbeUrl";
// empty in development, when nothing is sent). Each is recorded in the settings store once it
// has been answered, so a run killed while asking asks again.
#include <functional>
#include <optional>
#include <string>

class PermissionMgr {
public:
    static constexpr const char* kRequestNetworkKey = "RequestNetwork";
    static constexpr const char* kRequestNotificationKey = "RequestNotification";
    static constexpr const char* kProbeUrlSetting = "networkProbeUrl";
    // The answer headless runs and tests give, when no prompt is installed.
    static constexpr const char* kAnswerSetting = "notificationPermissionAnswer";

    // Starts the network probe and the notification request and returns at once.
    // onInitializeComplete runs exactly once, on the main thread: at once when the permission was
    // asked on an earlier run, else on the frame after the answer arrives.
    static void Init(std::function<void()> onInitializeComplete);
    // Replaces the build setting's probe address for this run (tests, an operator's check).
    static void SetProbeUrl(const std::string& url);
    // True while the network probe is outstanding.
    static bool ProbeRunning();
};
