/*
 * Tests the table registry over the built table files and over loaders that withhold or spoil one
 * of them, and the language choice over a settings store in a temporary folder. CfgMgr keeps its
 * state in the current engine::Context, so a new context over the same folder acts as a restarted
 * program: tables and loader are gone, stored settings remain. A loader has to be set before
 * Initialize, which otherwise turns to the files ResMgr holds. Failed lookups are checked twice,
 * for the empty answer and for the logged error.
 */
#include "content/CfgMgr.h"

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"

namespace {

namespace fs = std::filesystem;
using content::CfgMgr;

// A fresh context over the built tables, with the real settings store in a temporary data folder.
class CfgMgrTest : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        // The context goes first, so its settings store is no longer in use when the folder is
        // deleted.
        ctx_.reset();
        fs::remove_all(dir_);
    }
    void Fresh() {
        // Assigning the new context directly would build it while the old one still lives, and
        // destroy the old one after the new one had been set up.
        ctx_.reset();
        ctx_ = std::make_unique<engine::Context>();
        // The folder must be set before anything reads or writes a setting, or the test would
        // touch another store.
        ctx_->Get<engine::platform::DataFolder>().SetPath(dir_.string());
        // The loader is part of the context's state, so it has to be set again for each new
        // context.
        CfgMgr::SetLoader(content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR));
    }
    // The random suffix keeps test processes that run at the same time out of each other's
    // settings.
    fs::path dir_ = fs::temp_directory_path() / ("lamplight-cfgmgr-" + std::to_string(std::random_device{}()));
    std::unique_ptr<engine::Context> ctx_;
};

TEST_F(CfgMgrTest, BuildsTheRegistryFromTheBuiltTables) {
    ASSERT_TRUE(CfgMgr::Initialize());
    const cfg::Tables& t = CfgMgr::Tables();
    EXPECT_EQ(t.TbItem().Get(1).Id, 1);
    EXPECT_EQ(t.TbItem().Get(2).Id, 2);
    EXPECT_EQ(t.TbItem().Get(3).Id, 3);
    EXPECT_NE(t.TbSound().GetOrDefault("bgm1"), nullptr);
    ASSERT_FALSE(t.TbQuestionConfig().DataList().empty());
    const auto& first = t.TbQuestionConfig().DataList().front();
    // Addresses are compared, not values: the lookup by key must lead to the very record in the
    // list, not to a copy.
    EXPECT_EQ(&t.TbQuestionConfig().Get(first.Id), &first);
}

TEST_F(CfgMgrTest, WithoutAStoredLanguageTextIsEnglishEvenOnAChineseDevice) {
    ctx_->Get<engine::platform::DeviceLanguage>().Set(engine::platform::SystemLanguage::Chinese);
    ASSERT_TRUE(CfgMgr::Initialize());
    EXPECT_EQ(CfgMgr::Lan(), CfgMgr::kEnglish);
    const auto& tip = CfgMgr::Tables().TbLanguage().Get("common_tip");
    // If both texts were equal, the next check would pass in either language.
    ASSERT_NE(tip.En, tip.Ch);
    EXPECT_EQ(CfgMgr::GetLan("common_tip"), tip.En);
    EXPECT_FALSE(engine::SettingsStore::HasKey("_LanguageIdx"));  // nothing is written back
}

TEST_F(CfgMgrTest, AStoredLanguagePicksItsColumnOrFallsBackToEnglish) {
    struct Case {
        int stored;
        bool chinese;
    };
    // 14 is French and 20 Indonesian (whose short code "Id" is not a text column): no column, so English.
    const std::vector<Case> cases = {{6, true}, {10, false}, {14, false}, {20, false}, {99, false}};
    for (const auto& c : cases) {
        Fresh();
        // Must come before Initialize, which is where the stored number is read.
        engine::SettingsStore::SetInt("_LanguageIdx", c.stored);
        ASSERT_TRUE(CfgMgr::Initialize());
        // The number is kept even when it has no text column; the fallback happens in each GetLan
        // call. For 14 the column name is "Fr", the record has no such field, and En is returned.
        // 99 maps to "En" straight away.
        EXPECT_EQ(CfgMgr::Lan(), c.stored);
        const auto& ok = CfgMgr::Tables().TbLanguage().Get("common_confirm");
        EXPECT_EQ(CfgMgr::GetLan("common_confirm"), c.chinese ? ok.Ch : ok.En) << "language " << c.stored;
    }
}

TEST_F(CfgMgrTest, AMissingKeyLogsAndGivesNoText) {
    ASSERT_TRUE(CfgMgr::Initialize());
    // Capturing starts after Initialize, so the count of one line covers the lookup alone.
    engine::LogCapture log;
    EXPECT_EQ(CfgMgr::GetLan("no_such_key"), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "不存在的多语言key：no_such_key，请检查！");
}

TEST_F(CfgMgrTest, SettingADifferentLanguageStoresAndSavesIt) {
    ASSERT_TRUE(CfgMgr::Initialize());
    CfgMgr::SetLan(CfgMgr::kEnglish);  // unchanged: nothing written
    EXPECT_FALSE(engine::SettingsStore::HasKey("_LanguageIdx"));
    CfgMgr::SetLan(CfgMgr::kChinese);
    EXPECT_EQ(CfgMgr::Lan(), CfgMgr::kChinese);
    const auto& tip = CfgMgr::Tables().TbLanguage().Get("common_tip");
    // The column is chosen at each call, so a language change needs no rebuild of the tables.
    EXPECT_EQ(CfgMgr::GetLan("common_tip"), tip.Ch);

    // The choice is on disk: a new process (context) over the same folder starts in Chinese.
    Fresh();
    ASSERT_TRUE(CfgMgr::Initialize());
    EXPECT_EQ(CfgMgr::Lan(), CfgMgr::kChinese);
}

// Starts from a successful build, so the failures below must also drop tables that were already in
// place. A missing file makes LoadByteBuf throw; Initialize catches that, logs the message behind
// its own prefix and returns false.
TEST_F(CfgMgrTest, AMissingOrBadTableFileLeavesNoRegistry) {
    ASSERT_TRUE(CfgMgr::Initialize());
    const auto real = content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR);
    struct Case {
        std::string file;
        std::optional<std::vector<uint8_t>> bytes;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"tbsound", std::nullopt, "no table file \"tbsound\""},
        {"tbitem", std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}, "TbItem: duplicate key 1"},
        {"tbtheway", std::vector<uint8_t>{0x05, 0x01}, "table file ends early"},
    };
    for (const auto& c : cases) {
        // The loader holds `c` and `real` by reference, so it must not be called once they are
        // gone. Each pass, and the line after the loop, replaces it before tables are loaded
        // again.
        CfgMgr::SetLoader([&](const std::string& name) { return name == c.file ? c.bytes : real(name); });
        engine::LogCapture log;
        EXPECT_FALSE(CfgMgr::Initialize()) << c.file;
        EXPECT_FALSE(CfgMgr::HasTables());
        // After a failure Tables() still answers, from the separate registry of empty tables.
        EXPECT_TRUE(CfgMgr::Tables().TbItem().DataList().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.file;
    }
    CfgMgr::SetLoader([&](const std::string& name) { return name == "tbsound" ? std::nullopt : real(name); });
    // Called directly, the loading error reaches the caller; only Initialize turns it into a false
    // result.
    EXPECT_THROW(CfgMgr::LoadByteBuf("tbsound"), std::runtime_error);
    EXPECT_GT(CfgMgr::LoadByteBuf("tbitem").Size(), 0);
}

// Asked before the tables are built, the registry logs and finds nothing, as every lookup of the
// game does; it never throws.
TEST(CfgMgr, LookupsBeforeInitializeLogAndFindNone) {
    // CfgMgr finds its state through the current context, so one must exist even though nothing is
    // initialised in it.
    engine::Context ctx;
    struct Case {
        const char* name;
        std::function<bool()> findsNone;
        const char* logged;
    };
    const Case cases[] = {
        {"a text", [] { return !CfgMgr::GetLan("common_tip"); }, "CfgMgr::GetLan(\"common_tip\") before the tables are built"},
        {"a level", [] { return CfgMgr::Tables().TbLevelConfig().GetOrDefault(1) == nullptr; },
         "CfgMgr::Tables() before the tables are built"},
        {"the questions", [] { return CfgMgr::Tables().TbQuestionConfig().DataList().empty(); },
         "CfgMgr::Tables() before the tables are built"},
        {"a sound", [] { return CfgMgr::Tables().TbSound().DataMap().empty(); },
         "CfgMgr::Tables() before the tables are built"},
    };
    for (const Case& c : cases) {
        // Three cases expect the same text, so each needs its own capture to prove that every call
        // logs, not just the first.
        engine::LogCapture log;
        // Starts as false, so a lookup that throws also fails the check after it.
        bool none = false;
        EXPECT_NO_THROW(none = c.findsNone()) << c.name;
        EXPECT_TRUE(none) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.name;
    }
    // The registry of empty tables made by the lookups above does not count as built.
    EXPECT_FALSE(CfgMgr::HasTables());
}

TEST(CfgMgr, ShortCodesOfTheLanguageNumbers) {
    const std::map<int, std::string> codes = {
        {6, "Ch"},  {14, "Fr"}, {15, "De"}, {20, "Id"}, {21, "It"}, {22, "Ja"}, {23, "Ko"}, {24, "Lv"},
        {25, "Lt"}, {26, "No"}, {27, "Pl"}, {28, "Pt"}, {30, "Ru"}, {31, "Sh"}, {32, "Sk"}, {33, "Sl"},
        {34, "Es"}, {35, "Sv"}, {36, "Th"},
    };
    // The range runs past both ends of the table and through its gaps, such as 7 to 13 and 29,
    // where "En" is due. It includes -1, the value Initialize takes as nothing stored, and 10, the
    // number of English.
    for (int lan = -1; lan <= 43; ++lan) {
        auto it = codes.find(lan);
        EXPECT_EQ(CfgMgr::GetLanShortStr(lan), it == codes.end() ? "En" : it->second) << lan;
    }
}

TEST(TableFolderLoader, GivesNoneForAFileThatIsNotThere) {
    // This loader only reads from its folder, so it works without an engine context.
    auto loader = content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR);
    EXPECT_EQ(loader("tbnothing"), std::nullopt);
    auto bytes = loader("tbitem");
    // Stops the test here when there is no value, since the next line dereferences it.
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(bytes->empty());
}

TEST(DeviceLanguage, MapsLocaleCodes) {
    using engine::platform::SystemLanguage;
    EXPECT_EQ(engine::platform::LanguageFromCode("en"), SystemLanguage::English);
    // Codes are matched without regard to case.
    EXPECT_EQ(engine::platform::LanguageFromCode("ZH"), SystemLanguage::Chinese);
    EXPECT_EQ(engine::platform::LanguageFromCode("pt"), SystemLanguage::Portuguese);
    // An unlisted code gives Unknown rather than a default language.
    EXPECT_EQ(engine::platform::LanguageFromCode("xx"), SystemLanguage::Unknown);
}

}  // namespace
