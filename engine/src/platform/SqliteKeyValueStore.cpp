#include "engine/platform/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

#include "engine/Context.h"
#include "engine/Log.h"

namespace engine::platform {

// A prepared statement with its keys bound as parameters (never spliced into the SQL).
class SqliteKeyValueStore::Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() { return stmt_; }
    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

SqliteKeyValueStore::SqliteKeyValueStore(const std::string& path) : path_(path) {
    std::string damage;
    if (Open(damage) || damage.empty()) return;
    // A damaged database would stay broken for every later run: it is kept aside for a look and
    // the store starts fresh. A store that merely cannot be opened is left as it is.
    KeepDamaged(damage);
    Open(damage);
}

namespace {
bool IsDamage(sqlite3* db) {
    const int code = db ? sqlite3_errcode(db) : SQLITE_OK;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}
}  // namespace

bool SqliteKeyValueStore::Open(std::string& damage) {
    damage.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path_, ec)) {
        damage = "a folder is in its place";
        return false;
    }
    auto close = [this, &damage] {
        if (IsDamage(db_) && damage.empty()) damage = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    };
    // A new file holds nothing yet: making it needs no syncs (a power cut leaves a damaged file,
    // which is set aside and started again like this one).
    const bool fresh = !std::filesystem::exists(path_, ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Fail("open");
        return close();
    }
    sqlite3_busy_timeout(db_, 2000);
    if ((fresh && !Exec("PRAGMA synchronous=OFF")) || !Exec("PRAGMA journal_mode=WAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID") ||
        !Exec("PRAGMA synchronous=FULL"))
        return close();
    // A truncated or overwritten file can open and still be broken inside.
    Statement check(db_, "PRAGMA quick_check(1)");
    if (!check) return close();
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW) return close();
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string(verdict) != "ok") {
        damage = verdict ? verdict : "the check gave no answer";
        return close();
    }
    return true;
}

void SqliteKeyValueStore::KeepDamaged(const std::string& reason) {
    namespace fs = std::filesystem;
    std::tm t{};
    if (Context::HasCurrent()) {
        t = Context::Current().GetClock().LocalNow();
    } else {
        const std::time_t now = std::time(nullptr);
        localtime_r(&now, &t);
    }
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    std::error_code ec;
    std::string to = path_ + ".damaged-" + stamp;
    for (int n = 2; fs::exists(to, ec) || fs::exists(to + "-wal", ec); ++n)
        to = path_ + ".damaged-" + stamp + "-" + std::to_string(n);
    fs::rename(path_, to, ec);
    if (ec) {
        Log::Error("Settings store damaged (" + path_ + "): " + reason + "; it cannot be moved aside: " + ec.message());
        return;
    }
    // The write-ahead log belongs to the damaged file: a fresh database must not replay it.
    std::error_code walEc;
    if (fs::exists(path_ + "-wal", walEc)) fs::rename(path_ + "-wal", to + "-wal", walEc);
    fs::remove(path_ + "-shm", walEc);
    Log::Error("Settings store damaged (" + path_ + "): " + reason + "; the file is kept as " + to +
               " and a fresh store is started");
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    CommitBatch();  // closing would roll it back
    // Every commit is on disk already, in the write-ahead log (synchronous=FULL). Copying the log
    // into the database file, which SQLite does at the last close, writes nothing new and costs
    // two syncs at every end of the game; it is left to a close that finds the log grown past
    // kFoldLogAtCloseBytes, so that the next open, which reads the whole log, stays quick.
    std::error_code ec;
    const auto log = std::filesystem::file_size(path_ + "-wal", ec);
    if (db_ && !ec && log < kFoldLogAtCloseBytes) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
}

void SqliteKeyValueStore::Fail(const char* what) {
    const bool full = db_ && (sqlite3_errcode(db_) == SQLITE_FULL ||
                              (sqlite3_extended_errcode(db_) == SQLITE_IOERR_WRITE && sqlite3_system_errno(db_) == ENOSPC));
    Log::Error(std::string("Settings store ") + what + " failed (" + path_ + "): " + (full ? "disk full, " : "") +
               (db_ ? sqlite3_errmsg(db_) : "out of memory") +
               (full ? "; the value is kept in memory for this run" : ""));
}

void SqliteKeyValueStore::LimitPagesForTests(int pages) {
    Exec(("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
}

const SqliteKeyValueStore::Pending* SqliteKeyValueStore::Unsaved(const std::string& key) const {
    auto it = unsaved_.find(key);
    return it == unsaved_.end() ? nullptr : &it->second;
}

bool SqliteKeyValueStore::Exec(const char* sql) {
    if (!db_) return false;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("statement");
        return false;
    }
    return true;
}

std::optional<std::int64_t> SqliteKeyValueStore::GetInt(const std::string& key) {
    if (const Pending* p = Unsaved(key)) {
        if (auto* v = std::get_if<std::int64_t>(p)) return *v;
        return std::nullopt;
    }
    Statement s(db_, "SELECT value FROM kv WHERE key = ?1");
    if (!s) return std::nullopt;
    s.Bind(1, key);
    if (sqlite3_step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(s.get(), 0);
}

std::optional<double> SqliteKeyValueStore::GetFloat(const std::string& key) {
    if (const Pending* p = Unsaved(key)) {
        if (auto* v = std::get_if<double>(p)) return *v;
        return std::nullopt;
    }
    Statement s(db_, "SELECT value FROM kv WHERE key = ?1");
    if (!s) return std::nullopt;
    s.Bind(1, key);
    if (sqlite3_step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) != SQLITE_FLOAT)
        return std::nullopt;
    return sqlite3_column_double(s.get(), 0);
}

std::optional<std::string> SqliteKeyValueStore::GetString(const std::string& key) {
    if (const Pending* p = Unsaved(key)) {
        if (auto* v = std::get_if<std::string>(p)) return *v;
        return std::nullopt;
    }
    Statement s(db_, "SELECT value FROM kv WHERE key = ?1");
    if (!s) return std::nullopt;
    s.Bind(1, key);
    if (sqlite3_step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
}

namespace {
template <class BindValue>
bool Upsert(sqlite3* db, const std::string& key, BindValue bindValue, const std::function<void()>& fail) {
    if (!db) return false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        fail();
        return false;
    }
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bindValue(stmt);
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    if (!ok) fail();
    return ok;
}
}  // namespace

bool SqliteKeyValueStore::Write(const std::string& key, const Pending& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        Statement s(db_, "DELETE FROM kv WHERE key = ?1");
        if (!s) return false;
        s.Bind(1, key);
        if (sqlite3_step(s.get()) != SQLITE_DONE) {
            Fail("delete");
            return false;
        }
        return true;
    }
    return Upsert(
        db_, key,
        [&value](sqlite3_stmt* s) {
            if (auto* i = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(s, 2, *i);
            if (auto* d = std::get_if<double>(&value)) sqlite3_bind_double(s, 2, *d);
            if (auto* t = std::get_if<std::string>(&value))
                sqlite3_bind_text(s, 2, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
        },
        [this] { Fail("set"); });
}

// After a write: a failed one is kept in memory (only while the store is open at all: a store
// that never opened refuses sets, as before); a good one drops any kept value of its key and
// gives the kept ones another try.
bool SqliteKeyValueStore::Keep(const std::string& key, Pending value, bool written) {
    if (written) {
        Written(key, value);
        unsaved_.erase(key);
        RetryUnsaved();
    } else if (db_) {
        unsaved_[key] = std::move(value);
        if (batching_ && sqlite3_get_autocommit(db_)) {  // the failure took the batch with it
            Log::Error("Settings store batch lost (" + path_ + "); its values are kept in memory for this run");
            BatchLost();
        }
    }
    return written;
}

void SqliteKeyValueStore::RetryUnsaved() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        if (!Write(it->first, it->second)) return;  // still full: the rest waits too
        Written(it->first, it->second);
        it = unsaved_.erase(it);
    }
}

void SqliteKeyValueStore::Written(const std::string& key, const Pending& value) {
    if (batching_) batched_[key] = value;
}

// The open transaction is gone (SQLite rolls back on some errors by itself) or could not be
// committed: what the batch wrote goes to memory like any failed write, unless a later failed
// write of the same key already holds a newer value there.
void SqliteKeyValueStore::BatchLost() {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto& [key, value] : batched_) unsaved_.try_emplace(key, std::move(value));
    batched_.clear();
    batching_ = false;
}

bool SqliteKeyValueStore::BeginBatch() {
    if (batching_) return true;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    batching_ = true;
    return true;
}

bool SqliteKeyValueStore::CommitBatch() {
    if (!batching_) return true;
    if (sqlite3_get_autocommit(db_)) {  // rolled back under it
        Log::Error("Settings store batch lost (" + path_ + "); its values are kept in memory for this run");
        BatchLost();
        return false;
    }
    if (!Exec("COMMIT")) {
        BatchLost();
        return false;
    }
    batched_.clear();
    batching_ = false;
    return true;
}

bool SqliteKeyValueStore::SetInt(const std::string& key, std::int64_t value) {
    return Keep(key, value, Write(key, value));
}

bool SqliteKeyValueStore::SetFloat(const std::string& key, double value) {
    return Keep(key, value, Write(key, value));
}

bool SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Keep(key, value, Write(key, value));
}

bool SqliteKeyValueStore::HasKey(const std::string& key) {
    if (const Pending* p = Unsaved(key)) return !std::holds_alternative<std::monostate>(*p);
    Statement s(db_, "SELECT 1 FROM kv WHERE key = ?1");
    if (!s) return false;
    s.Bind(1, key);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}

bool SqliteKeyValueStore::DeleteKey(const std::string& key) {
    return Keep(key, std::monostate{}, Write(key, std::monostate{}));
}

bool SqliteKeyValueStore::DeleteAll() {
    CommitBatch();  // the batch's values must not come back from memory after the wipe
    if (!Exec("DELETE FROM kv")) return false;
    unsaved_.clear();
    return true;
}

}  // namespace engine::platform
