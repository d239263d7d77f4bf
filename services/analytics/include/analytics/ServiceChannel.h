#pragma once
// What every measurement-service adapter shares: its outlet (one JSON line per call in its own
// file of the data folder, unless a test installs another transport), and the rule that calls
// made on another thread (the ad network's) wait for the main thread before touching any state.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsTransport.h"

namespace analytics {

using Json = nlohmann::ordered_json;

class ServiceChannel {
  public:
    explicit ServiceChannel(std::string fileName) : fileName_(std::move(fileName)) {}
    // Adds "time" (the clock's now) in front of the call's own fields and delivers it.
    void Deliver(const Json& call);
    void SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport);
    const std::string& FileName() const { return fileName_; }

  private:
    std::string fileName_;
    std::unique_ptr<engine::platform::AnalyticsTransport> transport_;
};

// The thread the services were started on. Until then, every caller counts as the main thread.
void MarkMainThread();
bool IsMainThread();
// Runs `work` at once on the main thread; from any other thread it is posted to the main
// thread's queue and runs at the start of the next frame.
void OnMainThread(std::function<void()> work);

}  // namespace analytics
