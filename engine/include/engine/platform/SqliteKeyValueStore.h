#pragma once
// The desktop key-value store: one SQLite table in WAL mode with full sync, so every set has
// reached the disk when it returns.
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"

struct sqlite3;

namespace engine::platform {

class SqliteKeyValueStore final : public KeyValueStore {
  public:
    // Opens (creating when missing) the database file. When it cannot be opened the error is
    // logged and the store behaves as empty, refusing every set.
    explicit SqliteKeyValueStore(const std::string& path);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool IsOpen() const { return db_ != nullptr; }

    std::optional<std::int64_t> GetInt(const std::string& key) override;
    std::optional<double> GetFloat(const std::string& key) override;
    std::optional<std::string> GetString(const std::string& key) override;
    bool SetInt(const std::string& key, std::int64_t value) override;
    bool SetFloat(const std::string& key, double value) override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool DeleteAll() override;

  private:
    class Statement;
    bool Exec(const char* sql);
    void Fail(const char* what);
    sqlite3* db_ = nullptr;
    std::string path_;
};

}  // namespace engine::platform
