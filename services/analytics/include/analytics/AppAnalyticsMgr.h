#pragma once
// The app-analytics (and crash report) service adapter. On this platform the service is our own
// stand-in: each event is one JSON line in "analytics-app.jsonl" in the data folder. The
// service's dependency check completes on a later frame; events logged before that wait for it
// and are dropped (with an error) when the service turns out unusable.
#include <memory>
#include <string>

#include "analytics/ServiceChannel.h"

class AppAnalyticsMgr {
  public:
    static constexpr const char* kFileName = "analytics-app.jsonl";

    static void Init();
    // The dependency check's answer, on the main thread.
    static void OnDependencies(bool available, const std::string& status);
    static bool Available();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const analytics::Json& parameters);

    static void SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport);
};
