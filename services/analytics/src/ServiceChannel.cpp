/*
 * Stamps each analytics call with the time and passes it to a transport, and provides the
 * main-thread check and hand-over that the service classes rely on.
 */
#include "analytics/ServiceChannel.h"

#include <atomic>
#include <thread>

#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "frame/RecordValue.h"

namespace analytics {
namespace {

std::atomic<std::thread::id> g_mainThread{};

}  // namespace

void ServiceChannel::Deliver(const Json& call) {
    // The file transport is made at the first delivery, so one set beforehand takes its place.
    // Setting a null transport brings the file back at the next call.
    if (!transport_)
        transport_ = std::make_unique<engine::platform::FileAnalyticsTransport>(
            engine::platform::PersistentDataPath() + "/" + fileName_);
    Json line = Json::object();
    line["time"] = frame::FormatIso8601(engine::Context::Current().GetClock().Now());
    // Copied after the stamp, so a call with its own "time" key replaces it.
    for (const auto& [key, value] : call.items()) line[key] = value;
    transport_->Deliver(line);
}

void ServiceChannel::SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport) {
    transport_ = std::move(transport);
}

void MarkMainThread() {
    g_mainThread.store(std::this_thread::get_id());
}

bool IsMainThread() {
    const std::thread::id main = g_mainThread.load();
    // A default id means no thread has been marked yet, and then every thread passes.
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void OnMainThread(std::function<void()> work) {
    if (IsMainThread()) {
        work();
        return;
    }
    // Only the queue is touched from here: it is the one thread-safe part of the context.
    engine::Context::Current().MainThread().Post(std::move(work));
}

}  // namespace analytics
