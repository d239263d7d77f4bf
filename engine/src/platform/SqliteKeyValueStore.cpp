#include "engine/platform/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <functional>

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
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Fail("open");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
        !Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    sqlite3_close(db_);
}

void SqliteKeyValueStore::Fail(const char* what) {
    Log::Error(std::string("Settings store ") + what + " failed (" + path_ +
               "): " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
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
    Statement s(db_, "SELECT value FROM kv WHERE key = ?1");
    if (!s) return std::nullopt;
    s.Bind(1, key);
    if (sqlite3_step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_int64(s.get(), 0);
}

std::optional<double> SqliteKeyValueStore::GetFloat(const std::string& key) {
    Statement s(db_, "SELECT value FROM kv WHERE key = ?1");
    if (!s) return std::nullopt;
    s.Bind(1, key);
    if (sqlite3_step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) != SQLITE_FLOAT)
        return std::nullopt;
    return sqlite3_column_double(s.get(), 0);
}

std::optional<std::string> SqliteKeyValueStore::GetString(const std::string& key) {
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

bool SqliteKeyValueStore::SetInt(const std::string& key, std::int64_t value) {
    return Upsert(
        db_, key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); }, [this] { Fail("set"); });
}

bool SqliteKeyValueStore::SetFloat(const std::string& key, double value) {
    return Upsert(
        db_, key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); }, [this] { Fail("set"); });
}

bool SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Upsert(
        db_, key,
        [&value](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        },
        [this] { Fail("set"); });
}

bool SqliteKeyValueStore::HasKey(const std::string& key) {
    Statement s(db_, "SELECT 1 FROM kv WHERE key = ?1");
    if (!s) return false;
    s.Bind(1, key);
    return sqlite3_step(s.get()) == SQLITE_ROW;
}

bool SqliteKeyValueStore::DeleteKey(const std::string& key) {
    Statement s(db_, "DELETE FROM kv WHERE key = ?1");
    if (!s) return false;
    s.Bind(1, key);
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        Fail("delete");
        return false;
    }
    return true;
}

bool SqliteKeyValueStore::DeleteAll() {
    return Exec("DELETE FROM kv");
}

}  // namespace engine::platform
