#pragma once
// Network time: a header-only HTTP request to a well-known web server and the "Date" header of
// its answer.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace engine::platform {

// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT" and the two older forms) as Unix seconds.
std::optional<std::int64_t> ParseHttpDate(const std::string& text);

// Blocking HEAD request; the answer's Date as Unix seconds, nullopt on any failure (no answer
// within timeoutMs, no or a bad Date header). `cancel` aborts the request when it turns true.
std::optional<std::int64_t> QueryHttpDate(const std::string& url, long timeoutMs,
                                          const std::atomic<bool>* cancel = nullptr);

// The query on its own thread; `onDone` runs on the main thread (posted to the context's queue).
// Destroying the query cancels it and waits for the thread; a result not yet posted is dropped.
class NetworkTimeQuery {
  public:
    using Done = std::function<void(std::optional<std::int64_t> unixSeconds)>;
    NetworkTimeQuery(std::string url, long timeoutMs, Done onDone);
    ~NetworkTimeQuery();
    NetworkTimeQuery(const NetworkTimeQuery&) = delete;
    NetworkTimeQuery& operator=(const NetworkTimeQuery&) = delete;

  private:
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

}  // namespace engine::platform
