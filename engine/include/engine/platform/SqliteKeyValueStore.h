#pragma once
// The desktop key-value store: one SQLite table in WAL mode with full sync, so every set has
// reached the disk when it returns, or a batch of them all together at its commit.
#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <string>

#include "engine/platform/KeyValueStore.h"

struct sqlite3;

namespace engine::platform {

class SqliteKeyValueStore final : public KeyValueStore {
  public:
    // Opens (creating when missing) the database file. A damaged one (not a database, broken
    // inside, a folder in its place) is renamed to "<file>.damaged-<yyyyMMdd-HHmmss>", logged, and
    // a fresh store starts. When it cannot be opened otherwise the error is logged and the store
    // behaves as empty, refusing every set.
    explicit SqliteKeyValueStore(const std::string& path);
    // Closes the store. The write-ahead log ("<file>-wal") stays beside the file, with every
    // commit in it, until it reaches this size; a close past it folds the log into the file.
    static constexpr std::uintmax_t kFoldLogAtCloseBytes = 256 * 1024;
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    // True while some set or delete has not reached the disk (it is kept in memory meanwhile).
    bool HasUnsaved() const { return !unsaved_.empty(); }
    // Test hook: the database may grow to this many pages, as if the disk were full beyond.
    void LimitPagesForTests(int pages);

    std::optional<std::int64_t> GetInt(const std::string& key) override;
    std::optional<double> GetFloat(const std::string& key) override;
    std::optional<std::string> GetString(const std::string& key) override;
    bool SetInt(const std::string& key, std::int64_t value) override;
    bool SetFloat(const std::string& key, double value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;
    // One transaction; the store's close commits a batch still open.
    bool BeginBatch() override;
    bool CommitBatch() override;
    bool InBatch() const { return batching_; }

  private:
    class Statement;
    // A value a failed write left in memory; monostate: deleted.
    using Pending = std::variant<std::monostate, std::int64_t, double, std::string>;
    // False when not open; `damage` says why when the file is damaged (empty: not damage).
    bool Open(std::string& damage);
    void KeepDamaged(const std::string& reason);
    bool Exec(const char* sql);
    void Fail(const char* what);
    bool Write(const std::string& key, const Pending& value);
    bool Keep(const std::string& key, Pending value, bool written);
    void RetryUnsaved();
    void Written(const std::string& key, const Pending& value);
    void BatchLost();
    const Pending* Unsaved(const std::string& key) const;
    sqlite3* db_ = nullptr;
    std::string path_;
    // Sets and deletes that failed (a full disk): reads answer them for the rest of the run,
    // and each later successful write tries them again.
    std::map<std::string, Pending> unsaved_;
    // Inside a batch: what it wrote, so that a transaction that is lost (rolled back by a full
    // disk, a failed commit) falls back to the kept-in-memory path instead of vanishing.
    bool batching_ = false;
    std::map<std::string, Pending> batched_;
};

}  // namespace engine::platform
