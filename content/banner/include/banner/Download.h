#pragma once
// HTTP(S) (and file://) downloads to disk with libcurl. The body goes to "<path>.<unique>.part",
// which is renamed to <path> only when the transfer completed with a success status; on any
// failure no file is left behind. HTTP error statuses are failures: an error page is never saved.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/Routine.h"

namespace content {

struct DownloadOptions {
    long timeoutMs = 60000;         // the whole transfer
    long connectTimeoutMs = 15000;  // reaching the server
    long stallSeconds = 20;         // abort when fewer than stallBytesPerSecond arrive for this long
    long stallBytesPerSecond = 1;
    std::uint64_t maxBytes = 512ull << 20;
};

struct DownloadResult {
    bool ok = false;
    long httpStatus = 0;
    std::string error;  // empty on success
};

// Blocking. `cancel`, when given, aborts the transfer as soon as it turns true.
DownloadResult DownloadToFile(const std::string& url, const std::string& path, const DownloadOptions& options,
                              const std::atomic<bool>* cancel = nullptr);

// A download on its own thread. Destroying the task cancels the transfer and waits for the thread.
class DownloadTask {
public:
    DownloadTask(std::string url, std::string path, DownloadOptions options);
    ~DownloadTask();
    DownloadTask(const DownloadTask&) = delete;
    DownloadTask& operator=(const DownloadTask&) = delete;

    bool Done() const { return done_.load(); }
    // Valid once Done().
    const DownloadResult& Result() const { return result_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    DownloadResult result_;
    std::thread thread_;
};

}  // namespace content
