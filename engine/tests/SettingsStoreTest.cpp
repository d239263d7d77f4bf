#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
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

// A close leaves the write-ahead log beside the file while it is small (folding it in would write
// nothing new, at the cost of two syncs at every end) and folds it in once it has grown. Either
// way the next open finds every change, the last ones too, a deletion among them.
TEST_F(SettingsStoreTest, ACloseKeepsASmallLogAndFoldsAGrownOne) {
    struct Case {
        const char* what;
        int values;          // set one by one, each its own commit
        std::size_t bytes;   // each
        bool logStays;
    };
    const Case cases[] = {
        {"a later start's few changes", 3, 16, true},
        {"changes that grew the log", 120, 4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string path = DbPath();
        {
            SqliteKeyValueStore store(path);
            ASSERT_TRUE(store.IsOpen());
            store.SetInt("running", 1);
            for (int i = 0; i < c.values; ++i) store.SetString("key" + std::to_string(i), std::string(c.bytes, 'a' + i % 26));
            store.DeleteKey("running");  // the last change before the end
            ASSERT_FALSE(store.HasUnsaved());
        }
        EXPECT_EQ(fs::exists(path + "-wal"), c.logStays);
        if (c.logStays) {
            std::error_code ec;
            EXPECT_LT(fs::file_size(path + "-wal", ec), SqliteKeyValueStore::kFoldLogAtCloseBytes);
        }
        for (int open = 0; open < 2; ++open) {  // and again after a close that found the log there
            SqliteKeyValueStore reopened(path);
            ASSERT_TRUE(reopened.IsOpen());
            EXPECT_FALSE(reopened.HasKey("running"));
            for (int i = 0; i < c.values; ++i)
                EXPECT_EQ(reopened.GetString("key" + std::to_string(i)), std::string(c.bytes, 'a' + i % 26)) << i;
        }
    }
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
    { std::ofstream(dir / "plain-file") << "x"; }  // a file where the database's folder should be
    engine::LogCapture log;
    SqliteKeyValueStore store((dir / "plain-file" / "blocked.db").string());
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

namespace {

// The files in the data folder whose names start with `prefix`, write-ahead logs aside.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (auto name = e.path().filename().string(); name.rfind(prefix, 0) == 0 && !name.ends_with("-wal"))
            out.push_back(e.path());
    return out;
}

}  // namespace

// A damaged database is kept aside under a time-stamped name and a fresh store starts, so the
// next runs work again; a sound (even empty) file is left alone.
TEST_F(SettingsStoreTest, ADamagedDatabaseIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& db)> damage;
        const char* reason;  // part of the logged line; empty: not damage
    };
    const Case cases[] = {
        {"garbage", [](const std::string& db) {
             std::ofstream out(db, std::ios::binary);
             for (int i = 0; i < 200; ++i) out << "these words are no database at all\n";
         }, "file is not a database"},
        {"truncated", [](const std::string& db) {
             {
                 SqliteKeyValueStore store(db);
                 for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(400, 'v'));
             }
             fs::resize_file(db, fs::file_size(db) / 2);
         }, "Settings store damaged"},
        {"folder", [](const std::string& db) { fs::create_directories(fs::path(db) / "inside"); },
         "a folder is in its place"},
        {"empty file", [](const std::string& db) { std::ofstream(db).flush(); }, ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.damage(DbPath());
        const bool damaged = *c.reason != 0;
        {
            engine::LogCapture log;
            SqliteKeyValueStore store(DbPath());
            EXPECT_TRUE(store.IsOpen()) << c.name;
            EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Settings store damaged"), damaged) << c.name;
            if (damaged) {
                EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.reason)) << c.name;
            }
            EXPECT_EQ(store.GetString("key1"), std::nullopt) << c.name;
            EXPECT_TRUE(store.SetInt("after", 7)) << c.name;
        }
        const auto kept = FilesStartingWith(dir, std::string(SettingsStore::kFileName) + ".damaged-");
        if (damaged) {
            ASSERT_EQ(kept.size(), 1u) << c.name;
            EXPECT_TRUE(std::regex_match(kept[0].filename().string(),
                                         std::regex(std::string(SettingsStore::kFileName) + R"(\.damaged-\d{8}-\d{6})")))
                << kept[0];
        } else {
            EXPECT_TRUE(kept.empty()) << c.name;
        }
        // The next run opens the fresh store quietly, with what was set after the damage.
        engine::LogCapture log;
        SqliteKeyValueStore again(DbPath());
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Settings store")) << c.name;
        EXPECT_EQ(again.GetInt("after"), 7) << c.name;
    }
}

namespace {

// What a second connection (another process, a later run) reads from the file.
std::optional<std::int64_t> OnDisk(const std::string& db, const std::string& key) {
    SqliteKeyValueStore other(db);
    return other.GetInt(key);
}

}  // namespace

// A batch's sets are read back at once but reach the file only together, at the commit or at
// the store's close; sets outside a batch are on the file when they return, as always.
TEST_F(SettingsStoreTest, ABatchReachesTheFileInOneCommitOrAtClose) {
    fs::create_directories(dir);
    struct Case {
        const char* name;
        bool commit;  // false: the store closes with the batch open
    };
    for (const Case& c : {Case{"committed", true}, Case{"closed", false}}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            SqliteKeyValueStore store(DbPath());
            ASSERT_TRUE(store.SetInt("before", 1));
            ASSERT_TRUE(store.BeginBatch());
            EXPECT_TRUE(store.BeginBatch()) << c.name << ": a second begin joins the batch";
            EXPECT_TRUE(store.SetInt("openCountInLife", 1));
            EXPECT_TRUE(store.SetInt("before", 2));
            EXPECT_TRUE(store.DeleteKey("never-there"));
            EXPECT_EQ(store.GetInt("openCountInLife"), 1) << c.name << ": reads see the batch";
            EXPECT_EQ(store.GetInt("before"), 2) << c.name;
            EXPECT_EQ(OnDisk(DbPath(), "openCountInLife"), std::nullopt) << c.name << ": not on the file yet";
            EXPECT_EQ(OnDisk(DbPath(), "before"), 1) << c.name;
            if (c.commit) {
                EXPECT_TRUE(store.CommitBatch());
                EXPECT_FALSE(store.InBatch());
                EXPECT_EQ(OnDisk(DbPath(), "openCountInLife"), 1) << c.name;
                EXPECT_TRUE(store.SetInt("after", 3));
                EXPECT_EQ(OnDisk(DbPath(), "after"), 3) << c.name << ": durable on return again";
            }
        }
        EXPECT_EQ(OnDisk(DbPath(), "openCountInLife"), 1) << c.name;
        EXPECT_EQ(OnDisk(DbPath(), "before"), 2) << c.name;
    }
}

// A process killed inside a batch leaves the store as it was before the batch: it opens
// undamaged, with everything written before and nothing of the batch.
TEST_F(SettingsStoreTest, AKillInsideABatchLeavesTheStoreAsBeforeIt) {
    fs::create_directories(dir);
    for (int batchSets : {1, 40, 400}) {  // 400 rows of 400 bytes spill past SQLite's page cache
        fs::remove_all(dir);
        fs::create_directories(dir);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SqliteKeyValueStore store(DbPath());
            bool ok = store.SetInt("install_referrer", 1) && store.BeginBatch();
            for (int i = 0; ok && i < batchSets; ++i) ok = store.SetString("batch" + std::to_string(i), std::string(400, 'v'));
            ok = ok && store.SetInt("install_referrer", 2);
            const char answer = ok ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1) ::_exit(3);
            for (;;) ::pause();  // killed here, the batch open
        }
        ::close(ready[1]);
        char answer = 0;
        ASSERT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_EQ(answer, 'y') << batchSets << ": the child's sets failed";

        engine::LogCapture log;
        SqliteKeyValueStore store(DbPath());
        EXPECT_TRUE(store.IsOpen()) << batchSets;
        EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Settings store")) << batchSets;
        EXPECT_TRUE(FilesStartingWith(dir, std::string(SettingsStore::kFileName) + ".damaged-").empty()) << batchSets;
        EXPECT_EQ(store.GetInt("install_referrer"), 1) << batchSets;
        EXPECT_FALSE(store.HasKey("batch0")) << batchSets;
        EXPECT_FALSE(store.HasKey("batch" + std::to_string(batchSets - 1))) << batchSets;
    }
}

// A full disk inside a batch: whether SQLite undoes the one statement or the whole transaction,
// nothing the batch was given is lost for the run, and all of it reaches the file with the
// first write after there is room again.
TEST_F(SettingsStoreTest, AFullDiskInsideABatchKeepsItsValuesInMemory) {
    fs::create_directories(dir);
    SqliteKeyValueStore store(DbPath());
    ASSERT_TRUE(store.SetInt("before", 1));
    store.LimitPagesForTests(1);
    ASSERT_TRUE(store.BeginBatch());
    EXPECT_TRUE(store.SetInt("small", 2));
    engine::LogCapture log;
    EXPECT_FALSE(store.SetString("big", std::string(64 * 1024, 'x')));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "disk full"));
    store.SetInt("later", 4);
    store.CommitBatch();
    EXPECT_FALSE(store.InBatch());
    EXPECT_EQ(store.GetInt("small"), 2);
    EXPECT_EQ(store.GetString("big"), std::string(64 * 1024, 'x'));
    EXPECT_EQ(store.GetInt("later"), 4);
    EXPECT_TRUE(store.HasUnsaved());

    store.LimitPagesForTests(100000);
    EXPECT_TRUE(store.SetInt("room", 5));
    EXPECT_FALSE(store.HasUnsaved());
    SqliteKeyValueStore reopened(DbPath());
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_EQ(reopened.GetInt("small"), 2);
    EXPECT_EQ(reopened.GetString("big"), std::string(64 * 1024, 'x'));
    EXPECT_EQ(reopened.GetInt("later"), 4);
    EXPECT_EQ(reopened.GetInt("room"), 5);
}
