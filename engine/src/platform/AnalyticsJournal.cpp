#include "engine/platform/AnalyticsJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string_view>

#include "engine/Log.h"

namespace engine::platform {
namespace fs = std::filesystem;
namespace {

// The seq of a line as the journal writes it ({"id":"…","seq":N,…}); 0 when it has none.
std::uint64_t SeqOf(const std::string& line) {
    static const char kKey[] = "\"seq\":";
    const size_t at = line.find(kKey);
    if (at == std::string::npos || at > 64) return 0;
    std::uint64_t seq = 0;
    for (size_t i = at + sizeof kKey - 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        seq = seq * 10 + static_cast<std::uint64_t>(line[i] - '0');
    return seq;
}

// Durable replacement: temporary file, sync, rename, sync of the folder. The project's
// WriteFileAtomic consults the context's test hooks, which belong to the main thread; this one
// also runs on the uploader's thread. `produce` writes the new content through the function it
// is given (false from either stops and keeps the old file).
using Sink = std::function<bool(std::string_view)>;
bool ReplaceFileWith(const std::string& path, const std::function<bool(const Sink&)>& produce, std::string& error) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + tmp + ": " + std::strerror(errno);
        return false;
    }
    const auto writeAll = [&](std::string_view bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = "cannot write " + tmp + ": " + std::strerror(errno);
                return false;
            }
            done += static_cast<size_t>(n);
        }
        return true;
    };
    // Written in blocks of 64 KiB: a line at a time would be a system call per line.
    std::string block;
    block.reserve(64 * 1024);
    const Sink sink = [&](std::string_view bytes) {
        if (block.size() + bytes.size() > block.capacity()) {
            if (!writeAll(block)) return false;
            block.clear();
        }
        if (bytes.size() >= block.capacity()) return writeAll(bytes);
        block.append(bytes);
        return true;
    };
    if (!produce(sink) || !writeAll(block)) {
        if (error.empty()) error = "cannot write " + tmp;
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot sync " + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    const std::string folder = fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".";
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    return ReplaceFileWith(path, [&bytes](const Sink& write) { return write(bytes); }, error);
}

std::string AckPath(const std::string& path) {
    return path + ".ack";
}

std::string RandomPrefix() {
    std::random_device device;
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", device(), device());
    return text;
}

}  // namespace

AnalyticsJournal::AnalyticsJournal(std::string path, std::string stream, std::uint64_t maxBytes)
    : path_(std::move(path)), stream_(std::move(stream)), maxBytes_(std::max<std::uint64_t>(maxBytes, 1024)) {}

void AnalyticsJournal::OpenLocked() {
    if (open_) return;
    open_ = true;
    idPrefix_ = RandomPrefix();
    std::error_code ec;
    if (fs::path(path_).has_parent_path()) fs::create_directories(fs::path(path_).parent_path(), ec);

    std::ifstream ack(AckPath(path_));
    std::string ackText;
    if (ack && std::getline(ack, ackText)) {
        char* end = nullptr;
        const unsigned long long value = std::strtoull(ackText.c_str(), &end, 10);
        if (end && end != ackText.c_str() && *end == '\0')
            acked_ = value;
        else
            Log::Error("Analytics: unreadable acknowledgement file " + AckPath(path_) + "; everything is sent again");
    }

    // The newest events are at the end and seqs rise down the file: a start reads its tail, not a
    // journal of megabytes (one near its cap, after weeks without a collector). The tail must
    // hold a whole line with a seq; the whole file is read only when it does not.
    std::ifstream in(path_, std::ios::binary | std::ios::ate);
    std::uint64_t lastSeq = 0;
    bool tornTail = false;
    const std::streamoff end = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (end > 0) {
        size_ = static_cast<std::uint64_t>(end);
        constexpr std::streamoff kTail = 64 * 1024;
        for (std::streamoff from = std::max<std::streamoff>(0, end - kTail);; from = 0) {
            std::string text(static_cast<size_t>(end - from), '\0');
            in.clear();
            in.seekg(from);
            if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) break;
            tornTail = text.back() != '\n';  // the last write of a killed process
            // Whole lines only: the piece before the first newline may be the end of an older one,
            // the piece after the last is the torn write.
            size_t at = from == 0 ? 0 : text.find('\n') + 1;
            // The uploader may start at the first line past the acknowledged ones, when the tail
            // shows that every line before it is acknowledged (seqs rise down the file).
            std::uint64_t firstSeq = 0;
            std::optional<size_t> firstUnsent;
            for (size_t next; at < text.size() && (next = text.find('\n', at)) != std::string::npos; at = next + 1) {
                const std::uint64_t seq = SeqOf(text.substr(at, std::min<size_t>(next - at, 96)));
                if (seq == 0) continue;
                if (firstSeq == 0) firstSeq = seq;
                if (seq > acked_ && !firstUnsent) firstUnsent = at;
                lastSeq = std::max(lastSeq, seq);
            }
            if (firstSeq > 0 && firstSeq <= acked_)
                readHint_ = static_cast<std::uint64_t>(from) + (firstUnsent ? *firstUnsent : at);
            if (lastSeq > 0 || from == 0) break;
        }
    }
    if (tornTail) {
        // Ends the fragment so the next line starts clean; readers skip what is not JSON.
        std::ofstream out(path_, std::ios::app | std::ios::binary);
        out << '\n';
        size_ += 1;
    }
    nextSeq_ = std::max(lastSeq, acked_) + 1;
}

bool AnalyticsJournal::Append(const nlohmann::ordered_json& call) {
    std::lock_guard lock(mutex_);
    OpenLocked();
    const std::uint64_t seq = nextSeq_;
    char id[40];
    std::snprintf(id, sizeof id, "%s%016llx", idPrefix_.c_str(), static_cast<unsigned long long>(seq));
    nlohmann::ordered_json line = {{"id", id}, {"seq", seq}, {"stream", stream_}};
    for (const auto& [key, value] : call.items())
        if (key != "id" && key != "seq" && key != "stream") line[key] = value;
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    std::ofstream out(path_, std::ios::app | std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        if (!failed_) Log::Error("Cannot append to the analytics file " + path_);
        failed_ = true;  // said once; analytics must never stop the game
        return false;
    }
    failed_ = false;
    ++nextSeq_;
    size_ += text.size();
    if (size_ > maxBytes_) CompactLocked();
    return true;
}

void AnalyticsJournal::CompactLocked() {
    // A line at a time, twice over: the file is megabytes, and holding it whole (a string per
    // line, then the kept text) grew the heap by as much again at each trim.
    std::uint64_t total = 0;
    {
        std::ifstream in(path_, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) total += line.size() + 1;
    }
    // Down to three quarters, so that the next few events do not compact again.
    const std::uint64_t target = maxBytes_ / 4 * 3;
    size_t droppedUnsent = 0;
    std::uint64_t kept = 0;
    std::ifstream in(path_, std::ios::binary);
    std::string error;
    const bool replaced = ReplaceFileWith(
        path_,
        [&](const Sink& write) {
            std::string line;
            while (total > target && std::getline(in, line)) {
                if (line.empty()) continue;
                if (SeqOf(line) > acked_) ++droppedUnsent;
                total -= line.size() + 1;
            }
            while (std::getline(in, line)) {
                if (line.empty()) continue;
                line.push_back('\n');
                if (!write(line)) return false;
                kept += line.size();
            }
            if (in.bad()) {
                error = "cannot read " + path_;
                return false;
            }
            return true;
        },
        error);
    if (!replaced) {
        Log::Error("Analytics: cannot trim " + path_ + ": " + error);
        return;
    }
    size_ = kept;
    readHint_ = 0;
    if (droppedUnsent > 0)
        Log::Warning("Analytics: " + std::to_string(droppedUnsent) + " unsent events of " + stream_ +
                     " dropped to keep the file under its size cap");
}

AnalyticsJournal::Batch AnalyticsJournal::Pending(std::size_t maxEvents) {
    std::lock_guard lock(mutex_);
    OpenLocked();
    Batch batch;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return batch;
    in.seekg(static_cast<std::streamoff>(readHint_));
    std::uint64_t offset = readHint_;
    for (std::string line; batch.count < maxEvents && std::getline(in, line);) {
        if (in.eof()) break;  // no newline yet: not a whole line
        offset += line.size() + 1;
        const std::uint64_t seq = SeqOf(line);
        if (seq <= acked_ || !nlohmann::ordered_json::accept(line)) {
            if (batch.count == 0) readHint_ = offset;
            continue;
        }
        batch.body.append(line).push_back('\n');
        ++batch.count;
        batch.lastSeq = seq;
    }
    return batch;
}

std::uint64_t AnalyticsJournal::Unacknowledged() {
    std::lock_guard lock(mutex_);
    OpenLocked();
    return nextSeq_ - 1 > acked_ ? nextSeq_ - 1 - acked_ : 0;
}

bool AnalyticsJournal::Acknowledge(std::uint64_t seq) {
    std::lock_guard ackLock(ackMutex_);
    {
        std::lock_guard lock(mutex_);
        OpenLocked();
        if (seq <= acked_) return true;
    }
    std::string error;
    if (!ReplaceFile(AckPath(path_), std::to_string(seq) + "\n", error)) {
        Log::Error("Analytics: " + error);
        return false;
    }
    std::lock_guard lock(mutex_);
    acked_ = std::max(acked_, seq);
    return true;
}

std::uint64_t AnalyticsJournal::Acknowledged() {
    std::lock_guard lock(mutex_);
    OpenLocked();
    return acked_;
}

std::shared_ptr<AnalyticsJournal> AnalyticsJournals::Open(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (const auto& journal : journals_)
        if (journal->Path() == path) return journal;
    std::string stream = fs::path(path).filename().string();
    if (stream.rfind("analytics-", 0) == 0) stream.erase(0, 10);
    if (stream.size() > 6 && stream.compare(stream.size() - 6, 6, ".jsonl") == 0) stream.resize(stream.size() - 6);
    journals_.push_back(std::make_shared<AnalyticsJournal>(path, stream, maxBytes_));
    return journals_.back();
}

void AnalyticsJournals::OpenFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("analytics-", 0) == 0 && name.size() > 6 && name.compare(name.size() - 6, 6, ".jsonl") == 0)
            found.push_back(folder + "/" + name);
    }
    std::sort(found.begin(), found.end());
    for (const auto& path : found) Open(path);
}

std::vector<std::shared_ptr<AnalyticsJournal>> AnalyticsJournals::All() {
    std::lock_guard lock(mutex_);
    return journals_;
}

void AnalyticsJournals::SetMaxBytes(std::uint64_t bytes) {
    std::lock_guard lock(mutex_);
    maxBytes_ = bytes;
}

}  // namespace engine::platform
