// ResMgr on the real content: play mode 0 (the source tree and the compiled tables) and play
// mode 1 (the package the build made, its table file enciphered), the tables fetched in one
// request and built by CfgMgr, and a damaged enciphered package file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "crypto/FileAesDecryption.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "frame/GameManager.h"
#include "package/Package.h"

namespace fs = std::filesystem;
using content::CfgMgr;
using content::ResMgr;

namespace {

const char* const kTableNames[] = {"tbquestionconfig", "tbeffect",       "tblanguage", "tbitem", "tblevelconfig",
                                   "tbloadingtips",    "tbprayquestion", "tbsound",    "tbtheway"};
// A layout of engine components only (the gallery also holds the UI framework's own).
const std::string kLayout = "Assets/App/Res/Common/FX/FX_CardGlow.prefab";
const std::string kSprite = "Assets/App/Res/Dev/Panel.svg";
const std::string kSound = "Assets/App/Res/Sound/bgm1.ogg";
// A screen's layout: in the enciphered package file.
const std::string kPanel = "Assets/App/Res/Panel/Common/CommonTipPanel.prefab";

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Text(const std::shared_ptr<const engine::Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

struct Game {
    engine::Context ctx;
    Game(int playMode, const std::string& packageFolder = LAMPLIGHT_TEST_PACKAGE_DIR,
         const std::string& tablesFolder = LAMPLIGHT_TEST_TABLES_DIR) {
        ctx.GetClock().SetVirtual(true);
        frame::GameManager::Create({frame::BaseUtil::Environment::Develop, playMode, playMode == 0});
        ResMgr::SetLocations({engine::AssetStore::FindSourceRoot(), tablesFolder, packageFolder});
    }
    void Frames(int n) { ctx.Frame().RunFrames(n, 1.0 / 60); }
    // Initialize, then the tables, as the start-up does.
    void Start() {
        bool open = false, tables = false;
        ResMgr::Initialize([&] {
            open = true;
            frame::BaseUtil::StartCoroutine(ResMgr::LoadAllLubanConfig([&] { tables = true; }));
        });
        for (int i = 0; i < 20 && !tables; ++i) Frames(1);
        ASSERT_TRUE(open);
        ASSERT_TRUE(tables);
    }
};

class ResPackageTest : public ::testing::TestWithParam<int> {};

TEST_P(ResPackageTest, StartsFetchesEveryTableInOneRequestAndLoadsAssets) {
    Game game(GetParam());
    game.Start();
    ASSERT_TRUE(ResMgr::IsInitialized());
    EXPECT_EQ(ResMgr::BatchHandleCount(), 1u);
    for (const char* name : kTableNames) {
        EXPECT_EQ(Text(ResMgr::GetLubanConfig(name)), ReadAll(fs::path(LAMPLIGHT_TEST_TABLES_DIR) / name)) << name;
    }
    EXPECT_FALSE(ResMgr::GetLubanConfig("tbnothing"));

    // CfgMgr reads the tables through the resource manager by default.
    ASSERT_TRUE(CfgMgr::Initialize());
    EXPECT_FALSE(CfgMgr::Tables().TbQuestionConfig().DataList().empty());
    EXPECT_TRUE(CfgMgr::Tables().TbSound().GetOrDefault("bgm1"));

    // Every kind of asset reads the bytes of the source tree, in either mode.
    const fs::path source = fs::path(engine::AssetStore::FindSourceRoot());
    EXPECT_EQ(Text(ResMgr::LoadSync<engine::Bytes>(kSound)), ReadAll(source / kSound));
    auto sprite = ResMgr::LoadSync<engine::Sprite>(kSprite);
    ASSERT_TRUE(sprite);
    EXPECT_GT(sprite->Width(), 0);
    std::shared_ptr<const engine::Prefab> layout;
    ResMgr::Load<engine::Prefab>(kLayout, [&](auto p) { layout = p; }, true);
    game.Frames(1);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->Path(), kLayout);
    EXPECT_TRUE(ResMgr::HasAsset(kLayout));
    EXPECT_FALSE(ResMgr::HasAsset("Assets/App/Res/Dev/NoSuch.prefab"));
}

// A package opened early or ahead on workers gives what one opened at its step gives.
TEST(ResPackageTest, APackageOpenedEarlyOrAheadGivesTheSameTablesAndAssets) {
    const fs::path source = fs::path(engine::AssetStore::FindSourceRoot());
    for (const std::string how : {"ahead", "early"}) {
        if (how == "early") content::BuiltPackage::OpenEarly(LAMPLIGHT_TEST_PACKAGE_DIR, &FileAesDecryption::DecryptBytes);
        Game game(1);
        if (how == "ahead") ResMgr::OpenAhead();
        game.Start();
        auto* package = dynamic_cast<content::BuiltPackage*>(ResMgr::Package());
        ASSERT_TRUE(package) << how;
        for (const char* name : kTableNames) {
            EXPECT_EQ(Text(ResMgr::GetLubanConfig(name)), ReadAll(fs::path(LAMPLIGHT_TEST_TABLES_DIR) / name)) << how << name;
        }
        EXPECT_FALSE(package->Reader().HoldsWhole(package->Reader().FileOf(ResMgr::kLubanProbe)))
            << how << ": the tables' file goes once its assets are copied out";
        EXPECT_EQ(Text(ResMgr::LoadSync<engine::Bytes>(kSound)), ReadAll(source / kSound)) << how;
        for (const auto& [name, info] : package->Reader().Manifest().files) {
            if (info.encrypted && name != package->Reader().FileOf(ResMgr::kLubanProbe)) {
                EXPECT_TRUE(package->Reader().HoldsWhole(name)) << how << ": " << name << " was read ahead";
            }
        }
        ASSERT_TRUE(ResMgr::LoadSync<engine::Prefab>(kLayout)) << how;
    }
}

// Tables built early on a worker from the early opening's table files are what the first build
// takes when ResMgr then holds those very files; with other table files it builds afresh.
TEST(ResPackageTest, TablesBuiltEarlyAreTakenOnlyForTheSameTableFiles) {
    {
        CfgMgr::BuildEarly();  // the build's own package, where the game opens it early
        Game game(1, content::BuildOutputFolder("packages/DefaultPackage"));
        game.Start();
        ASSERT_TRUE(CfgMgr::Initialize());
        EXPECT_TRUE(CfgMgr::BuiltEarly());
        EXPECT_FALSE(CfgMgr::Tables().TbQuestionConfig().DataList().empty());
        EXPECT_TRUE(CfgMgr::Tables().TbSound().GetOrDefault("bgm1"));
        ASSERT_TRUE(CfgMgr::Initialize());
        EXPECT_FALSE(CfgMgr::BuiltEarly()) << "the early build is taken once";
    }
    const fs::path tables = fs::temp_directory_path() / ("lamplight-tables-" + std::to_string(std::random_device{}()));
    fs::copy(LAMPLIGHT_TEST_TABLES_DIR, tables, fs::copy_options::recursive);
    const std::string sound = ReadAll(tables / "tbsound");
    std::ofstream(tables / "tbsound", std::ios::binary | std::ios::trunc) << sound.substr(0, sound.size() / 2);
    {
        CfgMgr::BuildEarly();
        Game game(0, LAMPLIGHT_TEST_PACKAGE_DIR, tables.string());
        game.Start();
        engine::LogCapture log;
        EXPECT_FALSE(CfgMgr::Initialize()) << "built afresh from the cut table file";
        EXPECT_FALSE(CfgMgr::BuiltEarly());
    }
    fs::remove_all(tables);
}

INSTANTIATE_TEST_SUITE_P(PlayModes, ResPackageTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "SourceTree" : "BuiltPackage"; });

TEST(ResPackageTest, TheBuiltTableFileIsEncipheredAndDecipheresToItsRealBytes) {
    std::string error;
    content::PackageReader plain;
    ASSERT_TRUE(plain.Open(LAMPLIGHT_TEST_PACKAGE_DIR, nullptr, error)) << error;
    const std::string file = plain.FileOf(ResMgr::kLubanProbe);
    ASSERT_FALSE(file.empty());
    const content::PackageFileInfo& info = plain.Manifest().files.at(file);
    ASSERT_TRUE(info.encrypted);
    // The stored file is no table file; deciphered it is the package file the manifest describes.
    const std::string stored = ReadAll(fs::path(LAMPLIGHT_TEST_PACKAGE_DIR) / file);
    EXPECT_EQ(stored.find(ReadAll(fs::path(LAMPLIGHT_TEST_TABLES_DIR) / "tbsound")), std::string::npos);
    auto real = FileAesDecryption::DecryptBytes(stored);
    ASSERT_TRUE(real);
    EXPECT_EQ(real->size(), info.realSize);
    EXPECT_EQ(content::Crc32(*real), info.realCrc);
    EXPECT_EQ(FileAesDecryption::DecryptBytes(*FileAesDecryption::EncryptBytes(*real)), real);
}

TEST(ResPackageTest, OneByteChangedInTheLastBlockOfTheTableFileFailsItsAssets) {
    const fs::path copy = fs::temp_directory_path() / ("lamplight-pkg-" + std::to_string(std::random_device{}()));
    fs::copy(LAMPLIGHT_TEST_PACKAGE_DIR, copy, fs::copy_options::recursive);
    std::string file;
    {
        std::string error;
        content::PackageReader reader;
        ASSERT_TRUE(reader.Open(copy.string(), nullptr, error)) << error;
        file = reader.FileOf(ResMgr::kLubanProbe);
    }
    std::string bytes = ReadAll(copy / file);
    ASSERT_GE(bytes.size(), 16u);
    bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x40);
    std::ofstream(copy / file, std::ios::binary | std::ios::trunc) << bytes;

    // The same whether the package opens at its step, ahead on a worker, or early (before the
    // game exists), when the deciphering fails on a worker.
    for (const std::string how : {"at its step", "ahead", "early"}) {
        engine::LogCapture log;
        if (how == "early") content::BuiltPackage::OpenEarly(copy.string(), &FileAesDecryption::DecryptBytes);
        Game game(1, copy.string());
        if (how == "ahead") ResMgr::OpenAhead();
        game.Start();  // the package opens; its table file does not decipher
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const auto& line) { return line.text.find("解密失败，请检查密钥或加密格式: ") != std::string::npos; }),
                  1)
            << how << ": the failure is logged once";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "加载Luban失败: ")) << how;
        EXPECT_FALSE(ResMgr::GetLubanConfig("tbsound")) << how;
        EXPECT_EQ(ResMgr::BatchHandleCount(), 0u) << how;
        EXPECT_FALSE(ResMgr::LoadSync<engine::Bytes>("Assets/App/Script/LubanGen/Data/tbitem")) << how;
        EXPECT_FALSE(CfgMgr::Initialize()) << how;
        // Assets of the other package files still load.
        EXPECT_TRUE(ResMgr::LoadSync<engine::Bytes>(kSound)) << how;
    }
    fs::remove_all(copy);
}

// The plain package files kept in memory go; the enciphered ones stay (read again, each would be
// deciphered whole).
TEST(ResPackageTest, CleanupUnloadsThePlainPackageFilesKeptInMemory) {
    Game game(1);
    game.Start();
    auto* package = dynamic_cast<content::BuiltPackage*>(ResMgr::Package());
    ASSERT_TRUE(package);
    ResMgr::LoadSync<engine::Bytes>(kSound);
    ASSERT_TRUE(ResMgr::LoadSync<engine::Prefab>(kPanel));
    const std::string sounds = package->Reader().FileOf(kSound), panels = package->Reader().FileOf(kPanel);
    ASSERT_TRUE(package->Reader().Manifest().files.at(panels).encrypted);
    ASSERT_TRUE(package->Reader().HoldsWhole(sounds));
    ASSERT_TRUE(package->Reader().HoldsWhole(panels));
    engine::RoutineId id = frame::BaseUtil::StartCoroutine(ResMgr::Cleanup(false));
    game.Frames(2);
    EXPECT_FALSE(game.ctx.Routines().IsRunning(id));
    EXPECT_FALSE(package->Reader().HoldsWhole(sounds));
    EXPECT_TRUE(package->Reader().HoldsWhole(panels));
    // The cached handle and the tables are kept.
    EXPECT_TRUE(ResMgr::TempDic().count(kSound));
    EXPECT_TRUE(ResMgr::GetLubanConfig("tbsound"));
    EXPECT_TRUE(ResMgr::LoadSync<engine::Bytes>(kSound));
}

// The question banners' package file (12 MB) is checked on a worker once the package opens: the
// first banner read takes that banner's bytes, not the whole file; damage anywhere in the file
// is still found by that first read.
TEST(ResPackageTest, TheFirstBannerReadTakesOnlyItsBytesAndDamageIsStillFound) {
    const std::string banner = "Assets/App/Sprite/QuesBg/1.png";
    const fs::path copy = fs::temp_directory_path() / ("lamplight-pkg-" + std::to_string(std::random_device{}()));
    fs::copy(LAMPLIGHT_TEST_PACKAGE_DIR, copy, fs::copy_options::recursive);
    std::string file;
    std::uint64_t last = 0;
    content::PackageAssetInfo asset;
    {
        std::string error;
        content::PackageReader reader;
        ASSERT_TRUE(reader.Open(copy.string(), nullptr, error)) << error;
        file = reader.FileOf(banner);
        ASSERT_GE(reader.Manifest().files.at(file).size, 4u << 20) << "the banners' file is no longer large";
        last = reader.Manifest().files.at(file).size - 1;
        asset = reader.Manifest().assets.at(banner);
        ASSERT_LT(asset.offset + asset.size, last);
    }
    for (const bool damaged : {false, true}) {
        if (damaged) {
            // The file's last byte, in another banner than the one read.
            std::fstream f(copy / file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(static_cast<std::streamoff>(last));
            const char c = static_cast<char>(f.get() ^ 0x01);
            f.seekp(static_cast<std::streamoff>(last));
            f.put(c);
        }
        Game game(1, copy.string());
        engine::LogCapture log;
        game.Start();
        auto* package = dynamic_cast<content::BuiltPackage*>(ResMgr::Package());
        ASSERT_TRUE(package);
        // As the level screen does when it opens.
        package->CheckLargeFilesAhead();
        const size_t loadedBefore = package->Reader().LoadedFileCount();
        const auto bytes = ResMgr::LoadSync<engine::Bytes>(banner);
        if (!damaged) {
            ASSERT_TRUE(bytes);
            EXPECT_EQ(bytes->size(), asset.size);
            EXPECT_EQ(content::Crc32(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())), asset.crc);
            EXPECT_EQ(package->Reader().LoadedFileCount(), loadedBefore) << "the banners' file was read whole";
        } else {
            EXPECT_FALSE(bytes);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "package file \"" + file + "\" is damaged"));
        }
    }
    fs::remove_all(copy);
}

TEST(ResPackageTest, APackageFolderOfAnotherPackageOrNoneFailsToOpen) {
    const fs::path copy = fs::temp_directory_path() / ("lamplight-pkg-" + std::to_string(std::random_device{}()));
    fs::copy(LAMPLIGHT_TEST_PACKAGE_DIR, copy, fs::copy_options::recursive);
    std::string manifest = ReadAll(copy / "manifest.json");
    manifest.replace(manifest.find("\"DefaultPackage\""), 16, "\"OtherPackage\"");
    std::ofstream(copy / "manifest.json", std::ios::trunc) << manifest;
    const struct {
        fs::path folder;
        const char* reason;
    } cases[] = {{copy, "not \"DefaultPackage\""}, {copy / "nowhere", "no manifest.json"}};
    for (const auto& c : cases) {
        Game game(1, c.folder.string());
        engine::LogCapture log;
        bool done = false;
        ResMgr::Initialize([&] { done = true; });
        game.Frames(5);
        EXPECT_FALSE(done) << c.reason;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.reason)) << c.reason;
    }
    fs::remove_all(copy);
}

// The version request answers from the folder as it is now: the open manifest while the file is
// unchanged, the new one once it was replaced, an error once it is damaged or gone.
TEST(ResPackageTest, TheVersionRequestSeesTheManifestAsItIsNow) {
    const fs::path copy = fs::temp_directory_path() / ("lamplight-pkg-" + std::to_string(std::random_device{}()));
    fs::copy(LAMPLIGHT_TEST_PACKAGE_DIR, copy, fs::copy_options::recursive);
    const std::string manifest = ReadAll(copy / "manifest.json");
    const auto at = manifest.find("\"version\": \"");
    ASSERT_NE(at, std::string::npos);
    const auto from = at + 12, to = manifest.find('"', from);
    const std::string version = manifest.substr(from, to - from);
    std::string newer = manifest;
    newer.replace(from, to - from, version + "-next");

    Game game(1, copy.string());
    content::BuiltPackage package("DefaultPackage", copy.string(), nullptr);
    content::PackageOp opened = package.InitializeAsync();
    for (int i = 0; i < 5 && !opened->isDone; ++i) game.Frames(1);
    ASSERT_TRUE(opened->succeeded) << opened->error;
    auto ask = [&] {
        content::PackageOp op = package.RequestPackageVersionAsync(false, 10);
        for (int i = 0; i < 5 && !op->isDone; ++i) game.Frames(1);
        EXPECT_TRUE(op->isDone);
        return op->succeeded ? op->packageVersion : "error: " + op->error;
    };
    EXPECT_EQ(ask(), version);
    std::ofstream(copy / "manifest.json", std::ios::trunc | std::ios::binary) << newer;
    EXPECT_EQ(ask(), version + "-next");
    std::ofstream(copy / "manifest.json", std::ios::trunc | std::ios::binary) << manifest.substr(0, manifest.size() / 2);
    EXPECT_EQ(ask().rfind("error: ", 0), 0u);
    std::ofstream(copy / "manifest.json", std::ios::trunc | std::ios::binary) << manifest;
    EXPECT_EQ(ask(), version);
    fs::remove(copy / "manifest.json");
    EXPECT_EQ(ask().rfind("error: ", 0), 0u);
    fs::remove_all(copy);
}

}  // namespace
