#include "frame/DataBase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "TempDataDir.h"
#include "engine/Log.h"
#include "engine/platform/Files.h"
#include "frame/AesEncryption.h"
#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"
#include "frame/GameManager.h"

namespace fs = std::filesystem;
using frame::DataSaver;
using frame::RecordValue;

namespace {

struct Profile : frame::DataBase<std::string, RecordValue> {
    Profile() : DataBase("Role") {}
};
struct Counts : frame::DataBase<int, int> {
    Counts() : DataBase("Bag") {}
};
enum class Step { Low = 0, Medium = 1, High = 2 };

std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
std::string Encipher(const std::string& json) {
    return frame::AesEncryption::Encrypt(json, frame::BuildSettings::GetString("recordKey"),
                                         frame::BuildSettings::GetString("recordIv"));
}
std::string Decipher(const std::string& text) {
    return frame::AesEncryption::Decrypt(text, frame::BuildSettings::GetString("recordKey"),
                                         frame::BuildSettings::GetString("recordIv"))
        .value_or("<undecipherable>");
}

class DataBaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "America/New_York", 1);  // with daylight saving, to catch offset mistakes
        tzset();
    }
    fs::path File(const char* key) const { return dir.path / "DataSaver" / key; }
    engine::Context ctx;
    TempDataDir dir{ctx};
};

TEST_F(DataBaseTest, FirstRunStartsEmptyAndTheFirstSetCreatesTheFile) {
    engine::LogCapture log;
    Profile role;
    EXPECT_TRUE(role.dataDic.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "不存在数据Role"));
    EXPECT_FALSE(fs::exists(dir.path / "DataSaver"));
    role.SetData("CurLv", 1);
    EXPECT_TRUE(fs::is_regular_file(File("Role")));
    EXPECT_EQ(DataSaver::GetFilePath("Role"), File("Role").string());
}

TEST_F(DataBaseTest, TheFileIsTheEncipheredJsonInInsertionOrder) {
    {
        Counts bag;
        bag.dataDic[2] = 900;
        bag.dataDic[1] = 2000;
        bag.SetData(2, 901);
    }
    EXPECT_EQ(Decipher(FileText(File("Bag"))), R"({"2":901,"1":2000})");

    Profile role;
    role.SetData("Name", "Ruth");
    role.SetData("Vol", 0.5);
    role.SetData("Flag", true);
    EXPECT_EQ(Decipher(FileText(File("Role"))), R"({"Name":"Ruth","Vol":0.5,"Flag":true})");
}

TEST_F(DataBaseTest, InTheEditorTheFileIsPlainJson) {
    frame::GameManager::Settings settings;
    settings.editor = true;
    frame::GameManager::Create(settings);
    Counts bag;
    bag.SetData(1, 5);
    EXPECT_EQ(FileText(File("Bag")), R"({"1":5})");
}

TEST_F(DataBaseTest, ValuesReadBackAfterARestartWithTheirConversions) {
    const auto when =
        std::chrono::system_clock::time_point(std::chrono::sys_days(std::chrono::year(2026) / 7 / 4)) +
        std::chrono::hours(15) + std::chrono::nanoseconds(123456700);
    {
        Profile role;
        role.SetData("CurLv", 5);
        role.SetData("Big", std::int64_t{5000000000});
        role.SetData("Word", "five");
        role.SetData("When", when);
        role.SetData("Step", Step::High);
        role.SetData("Flag", true);
    }
    engine::Context restarted;  // a new process over the same folder
    dir.Use(restarted);
    Profile role;

    int n = -1;
    EXPECT_TRUE(role.dataDic.at("CurLv").Is<std::int64_t>());
    EXPECT_TRUE(role.TryGetDataS("CurLv", n));
    EXPECT_EQ(n, 5);
    EXPECT_FALSE(role.TryGetDataS("Big", n));  // does not fit an int
    EXPECT_EQ(n, 0);
    std::int64_t big = 0;
    EXPECT_TRUE(role.TryGetDataS("Big", big));
    EXPECT_EQ(big, 5000000000);
    EXPECT_FALSE(role.TryGetDataS("Word", n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(role.TryGetDataS("Missing", n));

    frame::DateTime t;
    ASSERT_TRUE(role.TryGetDataS("When", t));
    EXPECT_EQ(t, when);  // the same moment, so the same local time
    Step step = Step::Low;
    EXPECT_TRUE(role.TryGetDataS("Step", step));
    EXPECT_EQ(step, Step::High);
    bool flag = false;
    EXPECT_TRUE(role.TryGetDataS("Flag", flag));
    EXPECT_TRUE(flag);

    std::optional<std::string> word;
    EXPECT_TRUE(role.TryGetDataC("Word", word));
    EXPECT_EQ(word, "five");
    EXPECT_TRUE(role.TryGetDataC("CurLv", word));  // present, but no string
    EXPECT_EQ(word, std::nullopt);
    EXPECT_FALSE(role.TryGetDataC("Missing", word));
}

TEST_F(DataBaseTest, DeleteWritesOnlyWhenTheKeyWasThere) {
    Profile role;
    role.SetData("A", 1);
    role.SetData("B", 2);
    fs::remove(File("Role"));
    role.DeleteData("Missing");
    EXPECT_FALSE(fs::exists(File("Role")));
    role.DeleteData("A");
    EXPECT_EQ(Decipher(FileText(File("Role"))), R"({"B":2})");
}

TEST_F(DataBaseTest, ADamagedFileIsKeptAsideAndTheRecordStartsEmpty) {
    struct Case {
        const char* name;
        const char* key;
        std::string text;
    } cases[] = {
        {"not Base64", "Bag", "this is not a record"},
        {"no ciphertext", "Bag", frame::AesEncryption::Base64Encode("0123456789abcdef")},
        {"not JSON", "Role", Encipher("{\"CurLv\":")},
        {"not an object", "Role", Encipher("[1,2]")},
        {"count not an int", "Bag", Encipher(R"({"1":"many"})")},
        {"count too big", "Bag", Encipher(R"({"1":3000000000})")},
        {"id not a number", "Bag", Encipher(R"({"gold":5})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Context run;
        dir.Use(run);
        WriteText(File(c.key), c.text);
        engine::LogCapture log;
        bool empty = std::string(c.key) == "Bag" ? Counts().dataDic.empty() : Profile().dataDic.empty();
        EXPECT_TRUE(empty);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("读取数据失败 ") + c.key));
        EXPECT_FALSE(fs::exists(File(c.key)));
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir.path / "DataSaver")) {
            if (e.path().filename().string().rfind(std::string(c.key) + ".damaged-", 0) == 0) {
                ++aside;
                EXPECT_EQ(FileText(e.path()), c.text);
                fs::remove(e.path());
            }
        }
        EXPECT_EQ(aside, 1);
    }
}

TEST_F(DataBaseTest, TheNextWriteNeverTouchesTheDamagedFile) {
    WriteText(File("Bag"), "garbage");
    ctx.GetClock().SetNowFromText("2026-12-29 21:05:09");
    Counts bag;
    bag.SetData(1, 7);
    EXPECT_EQ(FileText(dir.path / "DataSaver" / "Bag.damaged-20261229-210509"), "garbage");
    EXPECT_EQ(Decipher(FileText(File("Bag"))), R"({"1":7})");
}

TEST_F(DataBaseTest, AFailedWriteIsLoggedAndLeavesTheOldRecord) {
    Counts bag;
    bag.SetData(1, 100);
    const std::string before = FileText(File("Bag"));

    engine::platform::SetWriteLimitForTests(4);  // the disk is full
    engine::LogCapture log;
    bag.SetData(1, 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "保存数据失败 Bag"));
    EXPECT_EQ(FileText(File("Bag")), before);
    engine::platform::SetWriteLimitForTests(std::nullopt);

    fs::remove_all(dir.path / "DataSaver");
    WriteText(dir.path / "DataSaver", "");  // a file where the folder should be
    log.Clear();
    EXPECT_FALSE(bag.SaveData());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "保存数据失败 Bag"));
}

// Outside the editor only the enciphered form is a record: a plain file is damage, so nobody
// gives themselves coins with a text editor. The editor reads both.
TEST_F(DataBaseTest, OnlyTheEditorReadsPlainRecords) {
    struct Case {
        const char* name;
        bool editor;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"enciphered, built game", false, Encipher(R"({"1":42})"), true},
        {"plain, built game", false, R"({"1":999999})", false},
        {"plain with blanks, built game", false, " {\"1\" : 999999}\n", false},
        {"enciphered, editor", true, Encipher(R"({"1":42})"), true},
        {"plain, editor", true, R"({"1":42})", true},
        {"garbage, editor", true, "garbage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Context run;
        dir.Use(run);
        frame::GameManager::Settings settings;
        settings.editor = c.editor;
        frame::GameManager::Create(settings);
        fs::remove_all(dir.path / "DataSaver");
        WriteText(File("Bag"), c.text);
        engine::LogCapture log;
        Counts bag;
        if (c.read) {
            EXPECT_EQ(bag.LoadOutcome(), DataSaver::ReadOutcome::Read);
            EXPECT_EQ(bag.dataDic.at(1), 42);
            EXPECT_EQ(FileText(File("Bag")), c.text);
        } else {
            EXPECT_EQ(bag.LoadOutcome(), DataSaver::ReadOutcome::Damaged);
            EXPECT_TRUE(bag.dataDic.empty());
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "读取数据失败 Bag"));
            EXPECT_FALSE(fs::exists(File("Bag")));  // kept aside, under its damaged name
            int aside = 0;
            for (const auto& e : fs::directory_iterator(dir.path / "DataSaver"))
                if (e.path().filename().string().rfind("Bag.damaged-", 0) == 0 && FileText(e.path()) == c.text) ++aside;
            EXPECT_EQ(aside, 1);
        }
    }
}

// A file that cannot be read now is not damage: it stays where it is, and nothing replaces it
// with an empty record in this run; the next run reads it.
TEST_F(DataBaseTest, AnUnreadableRecordStaysAndIsNotWrittenOver) {
    struct Case {
        const char* name;
        int fault;  // 0: a folder in the file's place
    };
    const Case cases[] = {{"no permission", EACCES}, {"too many open files", EMFILE}, {"I/O error", EIO}, {"a folder", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path / "DataSaver");
        const std::string good = Encipher(R"({"1":1234})");
        if (c.fault) {
            WriteText(File("Bag"), good);
        } else {
            fs::create_directories(File("Bag"));
        }
        {
            engine::Context run;
            dir.Use(run);
            frame::GameManager::Create({});
            if (c.fault) engine::platform::SetReadFailureForTests(c.fault);
            int failures = 0;
            frame::BaseUtil::EventCenter().AddListener<frame::BaseUtil::SaveFailedData>(
                frame::EventCallback<frame::BaseUtil::SaveFailedData>::Keyed(
                    this, [&](const frame::BaseUtil::SaveFailedData& d) {
                        ++failures;
                        EXPECT_EQ(d.record, "Bag");
                        EXPECT_FALSE(d.diskFull);
                    }));
            engine::LogCapture log;
            Counts bag;
            EXPECT_EQ(bag.LoadOutcome(), DataSaver::ReadOutcome::Unreadable);
            EXPECT_TRUE(bag.dataDic.empty());
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "读取数据失败 Bag"));
            engine::platform::SetReadFailureForTests(std::nullopt);
            bag.SetData(1, 5);  // the read works again, yet this run must not replace the file
            bag.SetData(1, 6);
            EXPECT_FALSE(bag.LastSaveOk());
            EXPECT_EQ(failures, 1);  // told once
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "保存数据失败 Bag"));
        }
        if (c.fault) {
            EXPECT_EQ(FileText(File("Bag")), good);
            engine::Context next;
            dir.Use(next);
            Counts bag;
            EXPECT_EQ(bag.dataDic.at(1), 1234);
        } else {
            EXPECT_TRUE(fs::is_directory(File("Bag")));
        }
        for (const auto& e : fs::directory_iterator(dir.path / "DataSaver"))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    }
}

// A full disk: every failed save leaves the last good file, the player is told once, and the
// next change writes everything that was kept in memory.
TEST_F(DataBaseTest, AFailedSaveIsToldOnceAndRetriedOnTheNextChange) {
    frame::GameManager::Create({});
    std::vector<std::pair<std::string, bool>> told;
    frame::BaseUtil::EventCenter().AddListener<frame::BaseUtil::SaveFailedData>(
        frame::EventCallback<frame::BaseUtil::SaveFailedData>::Keyed(
            this, [&](const frame::BaseUtil::SaveFailedData& d) { told.emplace_back(d.record, d.diskFull); }));
    Counts bag;
    Profile role;
    bag.SetData(1, 100);
    const std::string good = FileText(File("Bag"));
    struct Step {
        bool full;
        int coins;
        std::string onDisk;  // deciphered Bag file after the step
        size_t toldCount;
    };
    const Step steps[] = {
        {true, 90, R"({"1":100})", 1},
        {true, 80, R"({"1":100})", 1},  // still failing: not told again
        {false, 70, R"({"1":70})", 1},  // the next change writes it all
        {true, 60, R"({"1":70})", 2},   // a new failure after a good save is news again
    };
    for (const Step& s : steps) {
        engine::platform::SetWriteLimitForTests(s.full ? std::optional<size_t>(4) : std::nullopt);
        bag.SetData(1, s.coins);
        EXPECT_EQ(bag.LastSaveOk(), !s.full) << s.coins;
        EXPECT_EQ(bag.dataDic.at(1), s.coins);  // kept in memory
        EXPECT_EQ(Decipher(FileText(File("Bag"))), s.onDisk) << s.coins;
        EXPECT_EQ(told.size(), s.toldCount) << s.coins;
    }
    role.SetData("CurLv", 3);  // each record is told of its own failures
    engine::platform::SetWriteLimitForTests(std::nullopt);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], std::make_pair(std::string("Bag"), true));
    EXPECT_EQ(told[2], std::make_pair(std::string("Role"), true));
    EXPECT_NE(good, "");
}

}  // namespace

namespace {

TEST_F(DataBaseTest, TheRecordKeyAndIvAreNeverLogged) {
    const std::string key = frame::BuildSettings::GetString("recordKey");
    const std::string iv = frame::BuildSettings::GetString("recordIv");
    ASSERT_EQ(key.size(), 32u);
    ASSERT_EQ(iv.size(), 16u);
    engine::LogCapture log;
    WriteText(File("Bag"), "damaged");
    Counts bag;  // damaged read
    bag.SetData(1, 1);
    engine::platform::SetWriteLimitForTests(1);
    bag.SetData(1, 2);  // failed write
    engine::platform::SetWriteLimitForTests(std::nullopt);
    frame::BuildSettings::GetString("noSuchSetting");
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(iv), std::string::npos) << line.text;
    }
}

}  // namespace
