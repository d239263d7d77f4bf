#pragma once
// The persistent key-value settings store: ints, floats and strings under string keys.
// A key holds one value of one type; reading it as another type gives the default.
#include <cstdint>
#include <optional>
#include <string>

namespace engine::platform {

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<std::int64_t> GetInt(const std::string& key) = 0;
    virtual std::optional<double> GetFloat(const std::string& key) = 0;
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    // Each set is durable when it returns (outside a batch: below); false (logged) when it
    // could not be stored.
    virtual bool SetInt(const std::string& key, std::int64_t value) = 0;
    virtual bool SetFloat(const std::string& key, double value) = 0;
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    virtual bool DeleteAll() = 0;

    // A batch: the sets and deletes that follow reach the disk together in one write when
    // CommitBatch returns (and when the store closes), not one by one; reads see them at once.
    // A process killed inside a batch leaves the store as it was before the batch. Only for
    // stretches where nothing the player did can be lost (the start-up before the first
    // screen). BeginBatch inside a batch does nothing. False (logged) when the batch could not
    // be begun or written; what it held is then kept in memory and written with the next write.
    virtual bool BeginBatch() { return true; }
    virtual bool CommitBatch() { return true; }
};

}  // namespace engine::platform
