/*
 * Fetches a URL into a part file through libcurl and renames it into place once the transfer has
 * succeeded. DownloadToFile does the work on the calling thread: Write receives the body and
 * enforces the size cap, while Progress polls the cancel flag. DownloadTask runs the same function
 * on its own thread and publishes the outcome through done_, so result_ may be read only after
 * Done() is true.
 */
#include "banner/Download.h"

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

namespace {

// curl_global_init has to finish before other libcurl use; call_once makes threads that arrive
// together wait for the first one.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::ofstream out;
    std::uint64_t written = 0;
    std::uint64_t max = 0;
    bool tooBig = false;
    bool writeFailed = false;
};

// Returning anything but n makes libcurl stop with a write error, and the two flags tell the
// causes apart. With max 10 and 8 bytes written, a block of 2 is accepted and a block of 3 is
// refused whole.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->written + n > sink->max) {
        sink->tooBig = true;
        return 0;  // aborts the transfer
    }
    sink->out.write(data, static_cast<std::streamsize>(n));
    if (!sink->out) {
        sink->writeFailed = true;
        return 0;
    }
    sink->written += n;
    return n;
}

// A non-zero return aborts the transfer. libcurl also calls this while no data arrives, so a
// stalled transfer can still be cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

DownloadResult DownloadToFile(const std::string& url, const std::string& path, const DownloadOptions& options,
                              const std::atomic<bool>* cancel) {
    GlobalInit();
    DownloadResult result;
    // Each transfer has its own part file: two downloads of one archive at once (two triggers)
    // must not write into the same file; the rename makes the last complete one the archive.
    static std::atomic<std::uint64_t> serial{0};
    // The random number separates processes, the serial separates calls within one. Staying beside
    // the target keeps the rename within one folder.
    const std::string part = path + "." + std::to_string(std::random_device{}()) + "-" +
                             std::to_string(++serial) + ".part";
    std::error_code ec;
    // An error here is not examined, because a missing folder makes the open below fail.
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);

    Sink sink;
    sink.max = options.maxBytes;
    sink.out.open(part, std::ios::binary | std::ios::trunc);
    if (!sink.out) {
        result.error = "cannot write " + part;
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        sink.out.close();
        fs::remove(part, ec);
        result.error = "cannot start an HTTP request";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Transfers run on worker threads, where libcurl's signal-based timeouts must not be used.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, options.stallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.stallSeconds);
    // This refuses a file whose announced size is too large; Write still counts the bytes for
    // servers that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect may not lead to a file URL, although the caller may pass one.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // libcurl calls the progress function only when NOPROGRESS is off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    curl_easy_cleanup(curl);
    sink.out.close();
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    if (code == CURLE_OK && sink.out.fail()) sink.writeFailed = true;

    if (code != CURLE_OK || sink.writeFailed) {
        // The flags come first because both cases reach libcurl as the same general write error.
        if (sink.tooBig) {
            result.error = "the download is larger than " + std::to_string(options.maxBytes) + " bytes";
        } else if (sink.writeFailed) {
            result.error = "cannot write " + part;
        } else if (code == CURLE_HTTP_RETURNED_ERROR) {
            result.error = "HTTP " + std::to_string(result.httpStatus);
        } else {
            result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        }
        fs::remove(part, ec);
        return result;
    }
    fs::rename(part, path, ec);
    if (ec) {
        result.error = "cannot move the download into place: " + ec.message();
        fs::remove(part, ec);
        return result;
    }
    result.ok = true;
    return result;
}

DownloadTask::DownloadTask(std::string url, std::string path, DownloadOptions options) {
    thread_ = std::thread([this, url = std::move(url), path = std::move(path), options] {
        result_ = DownloadToFile(url, path, options, &cancel_);
        // Stored after result_ is complete, so a thread that sees true also sees the whole result.
        done_.store(true);
    });
}

DownloadTask::~DownloadTask() {
    // Cancelling before the join keeps the destructor from waiting out the full transfer.
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

}  // namespace content
