#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SqliteKeyValueStore.h"

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::platform::SqliteKeyValueStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lamplight-kv-" + std::to_string(std::random_device{}()));
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string DbPath() const { return (dir / SettingsStore::kFileName).string(); }
    engine::Context ctx;
    fs::path dir;
};

TEST_F(SettingsStoreTest, ValuesOfEachTypeSurviveReopening) {
    SettingsStore::SetInt("OptionLevel_LinkWinTimes", 3);
    SettingsStore::SetInt("register_time", 4102444800LL);
    SettingsStore::SetFloat("BGMVolume", 0.8f);
    SettingsStore::SetString("OptionLevel_RecordDay", "20261229");
    SettingsStore::SetString("greeting", "平安 — shalom");
    SettingsStore::SetInt("OptionLevel_LinkWinTimes", 4);  // replaced, not added

    SettingsStore::Use(nullptr);  // closes the database; the next use reopens the file
    SqliteKeyValueStore reopened(DbPath());
    ASSERT_TRUE(reopened.IsOpen());
    EXPECT_EQ(reopened.GetInt("OptionLevel_LinkWinTimes"), 4);
    EXPECT_EQ(reopened.GetInt("register_time"), 4102444800LL);
    EXPECT_FLOAT_EQ(static_cast<float>(*reopened.GetFloat("BGMVolume")), 0.8f);
    EXPECT_EQ(reopened.GetString("OptionLevel_RecordDay"), "20261229");
    EXPECT_EQ(reopened.GetString("greeting"), "平安 — shalom");
    EXPECT_TRUE(fs::exists(DbPath() + "-wal"));  // write-ahead log in use
}

TEST_F(SettingsStoreTest, MissingOrOtherTypedKeysReadAsTheDefault) {
    SettingsStore::SetString("day", "20261229");
    SettingsStore::SetFloat("volume", 0.5f);
    SettingsStore::SetInt("big", 1LL << 40);
    struct Case {
        const char* key;
        int intDefault;
        int expectInt;
    } cases[] = {{"absent", 7, 7}, {"day", 0, 0}, {"volume", -1, -1}, {"big", 5, 5}};
    for (const auto& c : cases) EXPECT_EQ(SettingsStore::GetInt(c.key, c.intDefault), c.expectInt) << c.key;
    EXPECT_EQ(SettingsStore::GetInt64("big"), 1LL << 40);
    EXPECT_EQ(SettingsStore::GetString("volume", "none"), "none");
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("day", 1.f), 1.f);
    EXPECT_EQ(SettingsStore::GetString("absent"), "");
}

TEST_F(SettingsStoreTest, HasAndDeleteKeys) {
    SettingsStore::SetInt("VibrateDisabled", 1);
    SettingsStore::SetInt("keep", 2);
    EXPECT_TRUE(SettingsStore::HasKey("VibrateDisabled"));
    SettingsStore::DeleteKey("VibrateDisabled");
    SettingsStore::DeleteKey("never-there");
    EXPECT_FALSE(SettingsStore::HasKey("VibrateDisabled"));
    EXPECT_EQ(SettingsStore::GetInt("keep"), 2);
    SettingsStore::DeleteAll();
    EXPECT_FALSE(SettingsStore::HasKey("keep"));
}

TEST_F(SettingsStoreTest, KeysAreDataNeverSql) {
    const std::string hostile = "x'); DROP TABLE kv; --";
    EXPECT_TRUE(SettingsStore::SetString(hostile, "v"));
    SettingsStore::SetInt("other", 1);
    EXPECT_EQ(SettingsStore::GetString(hostile), "v");
    EXPECT_EQ(SettingsStore::GetInt("other"), 1);
    EXPECT_FALSE(SettingsStore::HasKey("x"));
}

TEST_F(SettingsStoreTest, AStoreThatCannotOpenIsLoggedAndRefusesSets) {
    fs::create_directories(dir / "blocked.db");  // a folder where the database file should be
    engine::LogCapture log;
    SqliteKeyValueStore store((dir / "blocked.db").string());
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Settings store"));
    EXPECT_FALSE(store.SetInt("a", 1));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a"), std::nullopt);
}

}  // namespace
