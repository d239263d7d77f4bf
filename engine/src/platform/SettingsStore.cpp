/*
 * Gives the engine one place to read and write settings, passing each call on to a key-value store
 * held by the current Context. The SQLite store is created at first use unless Use has installed
 * another one before. Getters turn an absent value into the caller's default.
 */
#include "engine/platform/SettingsStore.h"

#include <limits>

#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SqliteKeyValueStore.h"

namespace engine {
namespace {
// Held in the Context, so each Context has its own store.
struct SettingsStoreHolder {
    std::unique_ptr<platform::KeyValueStore> store;
};
}  // namespace

platform::KeyValueStore& SettingsStore::Store() {
    auto& holder = Context::Current().Get<SettingsStoreHolder>();
    if (!holder.store)
        holder.store =
            std::make_unique<platform::SqliteKeyValueStore>(platform::PersistentDataPath() + "/" + kFileName);
    return *holder.store;
}

// Destroys the store held before, so references from Store() must not be kept across this call.
// Passing null makes the next access create the SQLite store again.
void SettingsStore::Use(std::unique_ptr<platform::KeyValueStore> store) {
    Context::Current().Get<SettingsStoreHolder>().store = std::move(store);
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) {
    auto v = Store().GetInt(key);
    // SetInt accepts 64-bit values, so a stored 3000000000 gives the default here but reads back
    // whole through GetInt64.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(*v);
}

std::int64_t SettingsStore::GetInt64(const std::string& key, std::int64_t defaultValue) {
    return Store().GetInt(key).value_or(defaultValue);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) {
    auto v = Store().GetFloat(key);
    // Stores hold doubles; the value is narrowed back to float here.
    return v ? static_cast<float>(*v) : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key).value_or(defaultValue);
}

bool SettingsStore::SetInt(const std::string& key, std::int64_t value) {
    return Store().SetInt(key, value);
}
bool SettingsStore::SetFloat(const std::string& key, float value) {
    return Store().SetFloat(key, value);
}
bool SettingsStore::SetString(const std::string& key, const std::string& value) {
    return Store().SetString(key, value);
}
bool SettingsStore::HasKey(const std::string& key) {
    return Store().HasKey(key);
}
void SettingsStore::DeleteKey(const std::string& key) {
    Store().DeleteKey(key);
}
void SettingsStore::DeleteAll() {
    Store().DeleteAll();
}
bool SettingsStore::BeginBatch() {
    return Store().BeginBatch();
}
bool SettingsStore::CommitBatch() {
    return Store().CommitBatch();
}

}  // namespace engine
