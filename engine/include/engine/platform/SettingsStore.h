#pragma once
// The static face of the persistent key-value settings store, as the game uses it:
//     SettingsStore::SetInt("install_referrer", 1);
//     std::string day = SettingsStore::GetString("OptionLevel_RecordDay");
// The store lives in the current context; it opens "settings.db" in the data folder on first
// use unless a test or the app installs another one with Use().
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"

namespace engine {

class SettingsStore {
  public:
    static constexpr const char* kFileName = "settings.db";

    // A missing key, or one holding another type (or an int outside the int range), reads as
    // the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static std::int64_t GetInt64(const std::string& key, std::int64_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Durable when they return (outside a batch); a failure is logged and the old value stays.
    static bool SetInt(const std::string& key, std::int64_t value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Groups the sets that follow into one durable write at CommitBatch (or at the store's
    // close): see KeyValueStore::BeginBatch. The start-up before the first screen uses it.
    static bool BeginBatch();
    static bool CommitBatch();

    static platform::KeyValueStore& Store();
    static void Use(std::unique_ptr<platform::KeyValueStore> store);
};

}  // namespace engine
