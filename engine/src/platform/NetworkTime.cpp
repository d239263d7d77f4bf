/*
 * Gets the time from a web server by reading the Date header of its answer. QueryHttpDate blocks
 * for the request; NetworkTimeQuery runs it on its own thread and posts the result to the main
 * thread, with an empty result when the query fails. cancel_ links the two: the destructor sets it
 * and the progress callback aborts the transfer.
 */
#include "engine/platform/NetworkTime.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "engine/Context.h"

namespace engine::platform {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl calls this once for each header line, and the data has no terminating zero, hence the copy
// by length.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    std::string line(data, n);
    // Header names are case-insensitive; only the last answer's Date counts (after redirects).
    if (line.size() > 5 && std::tolower(static_cast<unsigned char>(line[0])) == 'd' &&
        std::tolower(static_cast<unsigned char>(line[1])) == 'a' &&
        std::tolower(static_cast<unsigned char>(line[2])) == 't' &&
        std::tolower(static_cast<unsigned char>(line[3])) == 'e' && line[4] == ':') {
        std::string value = line.substr(5);
        value.erase(0, value.find_first_not_of(" \t"));
        // "Date: x\r\n" leaves "x". If only blanks remain, npos + 1 wraps to 0 and the value
        // becomes empty, which ParseHttpDate rejects.
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        *static_cast<std::string*>(user) = value;
    }
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

// Gives seconds since 1970; curl_getdate returns -1 for text it cannot read.
std::optional<std::int64_t> ParseHttpDate(const std::string& text) {
    if (text.empty()) return std::nullopt;
    const time_t parsed = curl_getdate(text.c_str(), nullptr);
    if (parsed == -1) return std::nullopt;
    return static_cast<std::int64_t>(parsed);
}

std::optional<std::int64_t> QueryHttpDate(const std::string& url, long timeoutMs, const std::atomic<bool>* cancel) {
    GlobalInit();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return std::nullopt;
    std::string date;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // Asks for the headers only. The status is not checked, so an error page with a Date header
    // serves as well.
    curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &date);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, cancel);
    if (curl_easy_perform(curl.get()) != CURLE_OK) return std::nullopt;
    return ParseHttpDate(date);
}

NetworkTimeQuery::NetworkTimeQuery(std::string url, long timeoutMs, Done onDone) {
    // Fetched on the calling thread; the worker uses just this pointer, so the dispatcher must
    // outlive it.
    MainThreadDispatcher* mainThread = &Context::Current().MainThread();
    thread_ = std::thread([this, url = std::move(url), timeoutMs, onDone = std::move(onDone), mainThread] {
        auto result = QueryHttpDate(url, timeoutMs, &cancel_);
        if (cancel_.load()) return;
        // The task copies onDone and the result and does not use this. Once posted it can run
        // after the query is destroyed, so whatever onDone refers to must live that long.
        mainThread->Post([onDone, result] { onDone(result); });
    });
}

NetworkTimeQuery::~NetworkTimeQuery() {
    // Cancelling comes first, or the join could last as long as the request's timeout. The thread
    // uses cancel_ and so must end before the object does.
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

}  // namespace engine::platform
