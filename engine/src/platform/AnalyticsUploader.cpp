/*
 * Sends analytics events to an HTTP collector from one background thread, so callers never wait on
 * the network except in Drain. Run goes round the journals, takes one pending batch from each,
 * posts it and acknowledges it only after a 2xx answer; a batch that fails stays unacknowledged
 * and is tried again after a growing pause. Flush and the destructor talk to the thread through
 * flush_ and stop_, with mutex_ and wake_ to cut its sleep short. With an empty URL no thread is
 * started.
 */
#include "engine/platform/AnalyticsUploader.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "engine/Log.h"
#include "engine/platform/AnalyticsJournal.h"

namespace engine::platform {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl takes any other return value as a write error and fails the transfer; with no callback at
// all it would print the body to stdout.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;  // the collector's answer body is not needed
}

// A non-zero result makes curl abort the transfer, so the destructor need not sit out the timeout
// of a running request.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

AnalyticsUploader::AnalyticsUploader(AnalyticsJournals& journals, AnalyticsUploadOptions options)
    : journals_(journals), options_(std::move(options)) {
    if (options_.url.empty()) return;
    GlobalInit();
    thread_ = std::thread([this] { Run(); });
}

AnalyticsUploader::~AnalyticsUploader() {
    {
        // stop_ is atomic, yet it is set under the lock: otherwise it could change between Wait's
        // check and its sleep, the notification would be lost and the join would last the whole
        // pause.
        std::lock_guard lock(mutex_);
        stop_.store(true);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void AnalyticsUploader::Flush() {
    {
        std::lock_guard lock(mutex_);
        flush_ = true;
    }
    wake_.notify_all();
}

// Polls every 10 ms until no journal has unacknowledged events, an upload has failed or the time
// is up. When the last upload had already failed it returns at once, having only asked for a
// flush.
void AnalyticsUploader::Drain(double seconds) {
    if (!Running()) return;
    Flush();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!failing_.load() && std::chrono::steady_clock::now() < deadline) {
        bool waiting = false;
        for (const auto& journal : journals_.All()) waiting = waiting || journal->Unacknowledged() > 0;
        if (!waiting) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Sleeps until the time is up, a flush or a stop, and returns false only for a stop. A flush asked
// for while a request was running is still set here, so the wait ends at once; clearing it makes
// one flush end one wait.
bool AnalyticsUploader::Wait(double seconds) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stop_.load() || flush_; });
    flush_ = false;
    return !stop_.load();
}

void AnalyticsUploader::Run() {
    // The pause doubles up to the limit and falls back after a success: with a first retry of 1 s
    // and a maximum of 5 s the pauses are 1, 2, 4, 5, 5.
    double retry = options_.firstRetrySeconds;
    bool failing = false;
    while (!stop_.load()) {
        bool full = false;  // a whole batch went: more may be waiting
        for (const auto& journal : journals_.All()) {
            if (stop_.load()) return;
            AnalyticsJournal::Batch batch = journal->Pending(options_.maxBatchEvents);
            if (batch.count == 0) continue;
            long status = 0;
            std::string error;
            if (Post(journal->Stream(), batch.body, status, error)) {
                // full is left as it was, so a failed acknowledgement does not by itself make the
                // loop spin.
                if (!journal->Acknowledge(batch.lastSeq)) continue;  // logged; sent again later
                acknowledged_ += batch.count;
                if (failing) Log::Info("Analytics upload works again");
                failing = false;
                failing_.store(false);
                retry = options_.firstRetrySeconds;
                // With a maximum of 100, batches of 100, 100 and 50 go out in three rounds without
                // a sleep; the 50 shows that the journal is drained.
                full = full || batch.count == options_.maxBatchEvents;
                continue;
            }
            // A request aborted by the destructor also ends here and must not count as a failure.
            if (stop_.load()) return;
            ++failures_;
            if (!failing) Log::Warning("Analytics upload failed (" + error + "); trying again later");
            failing = true;
            failing_.store(true);
            if (!Wait(retry)) return;
            retry = std::min(retry * 2, options_.maxRetrySeconds);
            full = true;  // try again at once after the pause
            // The remaining journals are skipped, as they share the same collector; the next round
            // starts again from the first.
            break;
        }
        if (!full && !Wait(options_.flushSeconds)) return;
    }
}

// Succeeds only on a 2xx status. Redirects are not followed, so a 3xx answer is a failure too.
// curl does not copy the body, which must stay alive until the transfer ends.
bool AnalyticsUploader::Post(const std::string& stream, const std::string& body, long& status, std::string& error) {
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        error = "no HTTP client";
        return false;
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-ndjson");
    headers = curl_slist_append(headers, ("X-Analytics-Stream: " + stream).c_str());
    if (!options_.token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + options_.token).c_str());
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> ownedHeaders(headers, curl_slist_free_all);
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl.get(), CURLOPT_URL, options_.url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, options_.timeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    // curl calls the progress function only when this is 0; without it a stop could not interrupt
    // the transfer.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &stop_);
    const CURLcode code = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK) {
        // curl may leave the buffer empty, and then the general text for the code is used.
        error = errorText[0] ? errorText : curl_easy_strerror(code);
        return false;
    }
    if (status < 200 || status > 299) {
        error = "HTTP " + std::to_string(status);
        return false;
    }
    return true;
}

}  // namespace engine::platform
