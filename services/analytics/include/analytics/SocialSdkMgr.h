#pragma once
// The social-network SDK adapter: initialise, then report an app activation. It sends no game
// events. On this platform the SDK is our own stand-in writing "analytics-social.jsonl".
#include <memory>
#include <string>

#include "analytics/ServiceChannel.h"

class SocialSdkMgr {
  public:
    static constexpr const char* kFileName = "analytics-social.jsonl";

    static void Init();
    // The SDK's answer to its initialisation, on the main thread.
    static void OnInitialized(bool success);
    static bool Initialized();

    static void SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport);
};
