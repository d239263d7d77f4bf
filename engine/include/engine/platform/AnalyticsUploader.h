#pragma once
// Sends the services' journals to a collector: newline-delimited JSON over HTTP POST, from a
// thread of its own, so no frame ever waits on the network. A batch is acknowledged (and never
// sent again) only when the collector answered 2xx; on an error or a time-out the same batch,
// with the same event ids, is tried again after a growing pause. A killed process sends the
// unacknowledged batch again on its next start: delivery is at least once, and the collector
// drops duplicates by "id".
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine::platform {

class AnalyticsJournals;

struct AnalyticsUploadOptions {
    std::string url;               // empty: nothing is ever sent
    std::string token;             // sent as "Authorization: Bearer …" when set; never logged
    std::size_t maxBatchEvents = 300;
    double flushSeconds = 3;       // how long new events wait to fill a batch
    long timeoutMs = 10000;        // the whole request
    long connectTimeoutMs = 5000;
    double firstRetrySeconds = 1;  // doubles after each failure, up to maxRetrySeconds
    double maxRetrySeconds = 120;
};

class AnalyticsUploader {
  public:
    // Starts the thread when options.url is set. The journals outlive the uploader.
    AnalyticsUploader(AnalyticsJournals& journals, AnalyticsUploadOptions options);
    // Stops: an upload under way is abandoned (and sent again next time), the thread joined.
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    bool Running() const { return thread_.joinable(); }
    // Asks for a send now instead of at the end of the current wait.
    void Flush();
    // At the end of a run: waits up to `seconds` for what is waiting to be acknowledged, unless
    // the collector is failing. Whatever is left goes with the next start.
    void Drain(double seconds);

    std::uint64_t EventsAcknowledged() const { return acknowledged_.load(); }
    std::uint64_t Failures() const { return failures_.load(); }

  private:
    void Run();
    bool Post(const std::string& stream, const std::string& body, long& status, std::string& error);
    // Waits up to seconds; false when stopping.
    bool Wait(double seconds);

    AnalyticsJournals& journals_;
    const AnalyticsUploadOptions options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool flush_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> acknowledged_{0};
    std::atomic<std::uint64_t> failures_{0};
    std::atomic<bool> failing_{false};
    std::thread thread_;
};

}  // namespace engine::platform
