#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <vector>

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

// A full disk: the store says so, keeps what it had and what it was given in memory for the
// run, and writes the kept values once there is room again.
TEST_F(SettingsStoreTest, AFullDiskIsNamedAndTheValuesStayInMemory) {
    fs::create_directories(dir);
    SqliteKeyValueStore store(DbPath());
    ASSERT_TRUE(store.SetString("OptionLevel_RecordDay", "20261229"));
    ASSERT_TRUE(store.SetInt("CurLvPlayedTimes_3", 2));
    ASSERT_TRUE(store.SetInt("gone", 1));
    store.LimitPagesForTests(1);  // no page more than it has now

    engine::LogCapture log;
    const std::string big(64 * 1024, 'x');  // needs pages the disk has not got
    EXPECT_FALSE(store.SetString("big", big));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "disk full"));
    EXPECT_TRUE(store.HasUnsaved());
    struct Read {
        const char* key;
        std::optional<std::string> text;
        std::optional<std::int64_t> number;
    };
    auto check = [](SqliteKeyValueStore& st, const std::vector<Read>& reads, const char* when) {
        for (const Read& r : reads) {
            EXPECT_EQ(st.GetString(r.key), r.text) << when << ": " << r.key;
            EXPECT_EQ(st.GetInt(r.key), r.number) << when << ": " << r.key;
            EXPECT_EQ(st.HasKey(r.key), r.text || r.number) << when << ": " << r.key;
        }
    };
    check(store,
          {{"OptionLevel_RecordDay", "20261229", std::nullopt}, {"CurLvPlayedTimes_3", std::nullopt, 2},
           {"big", big, std::nullopt}, {"gone", std::nullopt, 1}},
          "full, this run");
    {
        SqliteKeyValueStore disk(DbPath());
        check(disk, {{"OptionLevel_RecordDay", "20261229", std::nullopt}, {"big", std::nullopt, std::nullopt}},
              "full, on disk");
    }
    store.LimitPagesForTests(100000);  // room again: the next write takes the kept one along
    EXPECT_TRUE(store.DeleteKey("gone"));
    EXPECT_FALSE(store.HasUnsaved());
    SqliteKeyValueStore reopened(DbPath());
    check(reopened,
          {{"OptionLevel_RecordDay", "20261229", std::nullopt}, {"big", big, std::nullopt},
           {"gone", std::nullopt, std::nullopt}},
          "room again, on disk");
}

}  // namespace
