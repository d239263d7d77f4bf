#pragma once
// The event file of one measurement service: JSON lines in the data folder, shared by the
// writer (the main thread) and the uploader's thread. Every line carries a unique "id" and a
// rising "seq"; "<file>.ack" holds the last seq the collector acknowledged, replaced atomically,
// so a restart sends again exactly what was not acknowledged. The file is capped: past the cap
// the oldest acknowledged events go first, then (logged) the oldest unsent ones.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::platform {

class AnalyticsJournal {
  public:
    static constexpr std::uint64_t kDefaultMaxBytes = 4u << 20;

    // `stream` names the service in every line ("tda", "attribution"...).
    AnalyticsJournal(std::string path, std::string stream, std::uint64_t maxBytes = kDefaultMaxBytes);

    // Appends one call as a line with "id", "seq" and "stream" in front of its own fields.
    // False (logged once) when the file cannot be written.
    bool Append(const nlohmann::ordered_json& call);

    struct Batch {
        std::string body;           // the lines, each ending in '\n'
        std::size_t count = 0;
        std::uint64_t lastSeq = 0;  // acknowledge this once the collector has the batch
    };
    // The oldest unacknowledged events, at most maxEvents of them.
    Batch Pending(std::size_t maxEvents);
    std::uint64_t Unacknowledged();
    // Records that everything up to seq has arrived; durable when it returns true.
    bool Acknowledge(std::uint64_t seq);
    std::uint64_t Acknowledged();

    const std::string& Path() const { return path_; }
    const std::string& Stream() const { return stream_; }
    std::uint64_t MaxBytes() const { return maxBytes_; }

  private:
    void OpenLocked();
    void CompactLocked();

    const std::string path_;
    const std::string stream_;
    const std::uint64_t maxBytes_;
    std::mutex mutex_;
    bool open_ = false;
    bool failed_ = false;
    std::string idPrefix_;         // random per process: ids stay unique across reinstalls
    std::uint64_t nextSeq_ = 1;
    std::uint64_t acked_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t readHint_ = 0;   // offset of a line at or before the first unacknowledged one
    std::mutex ackMutex_;          // one acknowledgement file write at a time
};

// A context service: the journal of each file, shared by its writer and the uploader.
class AnalyticsJournals {
  public:
    // The journal of that path, opened on first use. Its stream is the file name without
    // "analytics-" and ".jsonl".
    std::shared_ptr<AnalyticsJournal> Open(const std::string& path);
    // Opens every "analytics-*.jsonl" of the folder (files left by earlier runs).
    void OpenFolder(const std::string& folder);
    std::vector<std::shared_ptr<AnalyticsJournal>> All();
    // The cap of journals opened from now on.
    void SetMaxBytes(std::uint64_t bytes);

  private:
    std::mutex mutex_;
    std::vector<std::shared_ptr<AnalyticsJournal>> journals_;
    std::uint64_t maxBytes_ = AnalyticsJournal::kDefaultMaxBytes;
};

}  // namespace engine::platform
