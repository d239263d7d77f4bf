#include "content/CfgMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SystemLanguage.h"

namespace {

using content::CfgMgr;

// The settings store as the registry sees it, with a record of what was saved.
struct FakeSettings {
    std::map<std::string, int> values;
    int saves = 0;
    CfgMgr::Settings Bind() {
        return {[this](const std::string& k, int def) { return values.count(k) ? values[k] : def; },
                [this](const std::string& k, int v) { values[k] = v; }, [this] { ++saves; }};
    }
};

class CfgMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        CfgMgr::SetLoader(content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR));
        CfgMgr::SetSettings(settings_.Bind());
    }
    engine::Context ctx_;
    FakeSettings settings_;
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
    EXPECT_EQ(&t.TbQuestionConfig().Get(first.Id), &first);
}

TEST_F(CfgMgrTest, WithoutAStoredLanguageTextIsEnglishEvenOnAChineseDevice) {
    ctx_.Get<engine::platform::DeviceLanguage>().Set(engine::platform::SystemLanguage::Chinese);
    ASSERT_TRUE(CfgMgr::Initialize());
    EXPECT_EQ(CfgMgr::Lan(), CfgMgr::kEnglish);
    const auto& tip = CfgMgr::Tables().TbLanguage().Get("common_tip");
    ASSERT_NE(tip.En, tip.Ch);
    EXPECT_EQ(CfgMgr::GetLan("common_tip"), tip.En);
    EXPECT_TRUE(settings_.values.empty());  // nothing is written back
    EXPECT_EQ(settings_.saves, 0);
}

TEST_F(CfgMgrTest, AStoredLanguagePicksItsColumnOrFallsBackToEnglish) {
    struct Case {
        int stored;
        bool chinese;
    };
    // 14 is French and 20 Indonesian (whose short code "Id" is not a text column): no column, so English.
    const std::vector<Case> cases = {{6, true}, {10, false}, {14, false}, {20, false}, {99, false}};
    for (const auto& c : cases) {
        engine::Context ctx;
        FakeSettings settings;
        settings.values["_LanguageIdx"] = c.stored;
        CfgMgr::SetLoader(content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR));
        CfgMgr::SetSettings(settings.Bind());
        ASSERT_TRUE(CfgMgr::Initialize());
        EXPECT_EQ(CfgMgr::Lan(), c.stored);
        const auto& ok = CfgMgr::Tables().TbLanguage().Get("common_confirm");
        EXPECT_EQ(CfgMgr::GetLan("common_confirm"), c.chinese ? ok.Ch : ok.En) << "language " << c.stored;
    }
}

TEST_F(CfgMgrTest, AMissingKeyLogsAndGivesNoText) {
    ASSERT_TRUE(CfgMgr::Initialize());
    engine::LogCapture log;
    EXPECT_EQ(CfgMgr::GetLan("no_such_key"), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "不存在的多语言key：no_such_key，请检查！");
}

TEST_F(CfgMgrTest, SettingADifferentLanguageStoresAndSavesIt) {
    ASSERT_TRUE(CfgMgr::Initialize());
    CfgMgr::SetLan(CfgMgr::kEnglish);  // unchanged: nothing written
    EXPECT_TRUE(settings_.values.empty());
    EXPECT_EQ(settings_.saves, 0);
    CfgMgr::SetLan(CfgMgr::kChinese);
    EXPECT_EQ(CfgMgr::Lan(), CfgMgr::kChinese);
    EXPECT_EQ(settings_.values["_LanguageIdx"], CfgMgr::kChinese);
    EXPECT_EQ(settings_.saves, 1);
    const auto& tip = CfgMgr::Tables().TbLanguage().Get("common_tip");
    EXPECT_EQ(CfgMgr::GetLan("common_tip"), tip.Ch);
}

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
        CfgMgr::SetLoader([&](const std::string& name) { return name == c.file ? c.bytes : real(name); });
        engine::LogCapture log;
        EXPECT_FALSE(CfgMgr::Initialize()) << c.file;
        EXPECT_FALSE(CfgMgr::HasTables());
        EXPECT_THROW(CfgMgr::Tables(), std::logic_error);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.file;
    }
    CfgMgr::SetLoader([&](const std::string& name) { return name == "tbsound" ? std::nullopt : real(name); });
    EXPECT_THROW(CfgMgr::LoadByteBuf("tbsound"), std::runtime_error);
    EXPECT_GT(CfgMgr::LoadByteBuf("tbitem").Size(), 0);
}

TEST(CfgMgr, ShortCodesOfTheLanguageNumbers) {
    const std::map<int, std::string> codes = {
        {6, "Ch"},  {14, "Fr"}, {15, "De"}, {20, "Id"}, {21, "It"}, {22, "Ja"}, {23, "Ko"}, {24, "Lv"},
        {25, "Lt"}, {26, "No"}, {27, "Pl"}, {28, "Pt"}, {30, "Ru"}, {31, "Sh"}, {32, "Sk"}, {33, "Sl"},
        {34, "Es"}, {35, "Sv"}, {36, "Th"},
    };
    for (int lan = -1; lan <= 43; ++lan) {
        auto it = codes.find(lan);
        EXPECT_EQ(CfgMgr::GetLanShortStr(lan), it == codes.end() ? "En" : it->second) << lan;
    }
}

TEST(TableFolderLoader, GivesNoneForAFileThatIsNotThere) {
    auto loader = content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR);
    EXPECT_EQ(loader("tbnothing"), std::nullopt);
    auto bytes = loader("tbitem");
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(bytes->empty());
}

TEST(DeviceLanguage, MapsLocaleCodes) {
    using engine::platform::SystemLanguage;
    EXPECT_EQ(engine::platform::LanguageFromCode("en"), SystemLanguage::English);
    EXPECT_EQ(engine::platform::LanguageFromCode("ZH"), SystemLanguage::Chinese);
    EXPECT_EQ(engine::platform::LanguageFromCode("pt"), SystemLanguage::Portuguese);
    EXPECT_EQ(engine::platform::LanguageFromCode("xx"), SystemLanguage::Unknown);
}

}  // namespace
