/*
 * Tests the packer by building real packages and archives in scratch folders and reading them
 * back. Tree lays out a small set of sources and a matching PackInput; the PackRun fixture gives
 * each test a fresh one to change before it calls BuildPackage or BuildBannerArchives. Packages
 * are checked through content::PackageReader and archives through libzip, so the tests compare
 * bytes as a reader gets them. The last test looks at the package made by the build itself and
 * needs that to exist beforehand.
 */
#include "pack/Packer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <random>
#include <sstream>

#include "crypto/FileAesDecryption.h"
#include "engine/Log.h"
#include "pack/PackCipher.h"
#include "package/Package.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string and no failure of its own.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Covers the fixed kinds, the fallback made of folder names and both edge cases without a folder:
// a sprite directly under Sprite gives "sprites", and a file directly under Assets gives "root".
TEST(PackTest, AssetsAreGroupedByKind) {
    const std::pair<const char*, const char*> cases[] = {
        {"Assets/App/Script/LubanGen/Data/tbsound", "tables"},
        {"Assets/App/Res/Panel/MainPanel.prefab", "panels"},
        {"Assets/App/Res/Panel/Sub/Bar.prefab", "panels"},
        {"Assets/App/Res/Sound/bgm1.ogg", "sounds"},
        {"Assets/App/Font/Quicksand.ttf", "fonts"},
        {"Assets/App/Sprite/Common/btn.svg", "sprites_common"},
        {"Assets/App/Sprite/QuesBg/12.png", "sprites_quesbg"},
        {"Assets/App/Sprite/logo.png", "sprites"},
        {"Assets/App/Res/Dev/WidgetGallery.prefab", "res_dev"},
        {"Assets/Other/x.bin", "other"},
        {"Assets/readme.txt", "root"},
    };
    for (const auto& [path, group] : cases) EXPECT_EQ(GroupOf(path), group) << path;
}

// A small Assets/ tree and tables folder in a scratch folder.
struct Tree {
    // Creates five files that count as assets (a panel, a sound, a sprite and two tables) and two
    // that must be left out, a dot file and a Markdown note. The random folder name keeps tests
    // that run side by side apart. No cipher is set, so a test that wants one has to add it.
    Tree() {
        root = fs::temp_directory_path() / ("lamplight-pack-" + std::to_string(std::random_device{}()));
        Put("Assets/App/Res/Panel/MainPanel.prefab", "{\"name\": \"MainPanel\"}");
        Put("Assets/App/Res/Sound/click.ogg", std::string(3000, 's'));
        Put("Assets/App/Sprite/Common/btn.svg", "<svg/>");
        Put("Assets/App/Sprite/Common/.hidden", "not an asset");
        Put("Assets/App/STYLE.md", "notes, not an asset");
        // The length is given because the bytes contain a zero, at which a plain C string would
        // end.
        Put("tables/tbsound", std::string("\x01\x02\x00\x03", 4));
        Put("tables/tbitem", "items");
        input.assetsRoot = (root / "Assets").string();
        input.tablesDir = (root / "tables").string();
        // The output lies beside the Assets folder and not inside it, so a second build doesn't
        // pack the first one's result.
        input.outputDir = (root / "out/DefaultPackage").string();
    }
    ~Tree() { fs::remove_all(root); }
    // Creates missing parent folders and overwrites an existing file, so tests can also use it to
    // edit an asset between two builds. The temporary stream is closed at the end of the
    // statement, so the bytes are on hand for the next call.
    void Put(const std::string& rel, const std::string& bytes) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << bytes;
    }
    fs::path root;
    PackInput input;
};

class PackRun : public ::testing::Test {
protected:
    void Put(const std::string& rel, const std::string& bytes) { tree.Put(rel, bytes); }
    // Declared before the two references because members are initialised in this order and the
    // references bind to its fields.
    Tree tree;
    fs::path& root = tree.root;
    PackInput& input = tree.input;
};

TEST_F(PackRun, EveryAssetReadsBackByteForByteAndChosenGroupsAreEnciphered) {
    input.encrypt = PackageCipher();
    const PackResult r = BuildPackage(input);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.assets, 5);
    content::PackageReader reader;
    std::string error;
    // The reader gets the decipher function, the counterpart of the cipher set above, so the
    // comparisons below cover the whole round trip.
    ASSERT_TRUE(reader.Open(input.outputDir, FileAesDecryption::DecryptBytes, error)) << error;
    const auto& m = reader.Manifest();
    EXPECT_EQ(m.package, "DefaultPackage");
    EXPECT_FALSE(m.version.empty());
    const std::pair<const char*, fs::path> expected[] = {
        {"Assets/App/Res/Panel/MainPanel.prefab", root / "Assets/App/Res/Panel/MainPanel.prefab"},
        {"Assets/App/Res/Sound/click.ogg", root / "Assets/App/Res/Sound/click.ogg"},
        {"Assets/App/Sprite/Common/btn.svg", root / "Assets/App/Sprite/Common/btn.svg"},
        {"Assets/App/Script/LubanGen/Data/tbsound", root / "tables/tbsound"},
        {"Assets/App/Script/LubanGen/Data/tbitem", root / "tables/tbitem"},
    };
    // The table sources lie outside the Assets tree, so these pairs also check that tables get
    // their path from tablesAssetFolder. The zero byte in tbsound would expose any handling as a C
    // string.
    for (const auto& [path, source] : expected) {
        const auto bytes = reader.Read(path, error);
        ASSERT_TRUE(bytes) << path << ": " << error;
        EXPECT_EQ(*bytes, ReadFile(source)) << path;
    }
    EXPECT_FALSE(reader.Has("Assets/App/Sprite/Common/.hidden"));
    EXPECT_FALSE(reader.Has("Assets/App/STYLE.md"));
    // Both tables share one file; the tables and the panels are enciphered, the rest plain.
    EXPECT_EQ(reader.FileOf("Assets/App/Script/LubanGen/Data/tbsound"), "tables.bundle");
    EXPECT_EQ(reader.FileOf("Assets/App/Script/LubanGen/Data/tbitem"), "tables.bundle");
    EXPECT_TRUE(m.files.at("tables.bundle").encrypted);
    EXPECT_TRUE(m.files.at("panels.bundle").encrypted);
    EXPECT_FALSE(m.files.at("sounds.bundle").encrypted);
    EXPECT_FALSE(m.files.at("sprites_common.bundle").encrypted);
    const std::string stored = ReadFile(fs::path(input.outputDir) / "panels.bundle");
    // The source text contains this name, so finding it here would mean the panel was stored
    // plain.
    EXPECT_EQ(stored.find("MainPanel"), std::string::npos);  // not readable in the clear
    EXPECT_EQ(stored.size() % 16, 0u);                       // whole AES blocks, no header

    // One changed byte in the last block of an enciphered file fails with the logged error.
    std::string damaged = stored;
    // Flips a single bit of the third byte from the end, which lies in the last 16-byte block.
    damaged[damaged.size() - 3] = static_cast<char>(damaged[damaged.size() - 3] ^ 0x40);
    // The capture has to exist before the call whose log message it should catch.
    engine::LogCapture log;
    EXPECT_FALSE(FileAesDecryption::DecryptBytes(damaged));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "解密失败，请检查密钥或加密格式: "));
}

// Builds three times into the same folder: twice from equal input, then once with one asset
// changed.
TEST_F(PackRun, TheSameInputGivesTheSamePackage) {
    input.encrypt = PackageCipher();
    ASSERT_TRUE(BuildPackage(input).ok);
    const std::string first = ReadFile(fs::path(input.outputDir) / "manifest.json");
    // Placed between the two builds, so it is gone afterwards only if the second build clears the
    // folder.
    Put("out/DefaultPackage/stale.bundle", "left from an older build");
    ASSERT_TRUE(BuildPackage(input).ok);
    EXPECT_EQ(ReadFile(fs::path(input.outputDir) / "manifest.json"), first);
    EXPECT_FALSE(fs::exists(fs::path(input.outputDir) / "stale.bundle"));
    // No version is set in the input, so it is derived from the content, and the new checksum of
    // this one file is enough to change the manifest.
    Put("Assets/App/Sprite/Common/btn.svg", "<svg changed/>");
    ASSERT_TRUE(BuildPackage(input).ok);
    EXPECT_NE(ReadFile(fs::path(input.outputDir) / "manifest.json"), first);  // new content, new version
}

// Each case spoils a good tree in one way and names a part of the message it expects. The dangling
// link is found by the folder walk and refused later, when its bytes are to be read; the others
// fail while the sources are still being collected.
TEST(PackErrorTest, BadInputIsAClearError) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> setup;
        const char* reason;
    };
    const Case cases[] = {
        {"duplicate path", [](Tree& t) { t.Put("Assets/App/Script/LubanGen/Data/tbsound", "also here"); },
         "duplicate asset path Assets/App/Script/LubanGen/Data/tbsound"},
        {"unreadable asset",
         [](Tree& t) { fs::create_symlink(t.root / "nowhere", t.root / "Assets/App/Res/Sound/gone.ogg"); },
         "cannot read asset"},
        {"no assets folder", [](Tree& t) { t.input.assetsRoot = (t.root / "NoAssets").string(); }, "no assets folder"},
        {"no tables folder", [](Tree& t) { t.input.tablesDir = (t.root / "notables").string(); }, "no tables folder"},
        {"path in two trees",
         [](Tree& t) {
             // The bytes equal those in the first tree, which shows that the path alone makes a
             // duplicate.
             t.Put("generated/Assets/App/Sprite/Common/btn.svg", "<svg/>");
             t.input.moreAssetRoots.push_back((t.root / "generated/Assets").string());
         },
         "duplicate asset path Assets/App/Sprite/Common/btn.svg"},
    };
    for (const Case& c : cases) {
        // A new tree for each case keeps one case's damage out of the next.
        Tree tree;
        c.setup(tree);
        const PackResult r = BuildPackage(tree.input);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
        // These errors come up before the output folder is created, so there must be no manifest.
        EXPECT_FALSE(fs::exists(fs::path(tree.input.outputDir) / "manifest.json")) << c.name;
    }
}

// The second root has its own Assets folder, and its files must appear under the same "Assets/"
// prefix as those of the first.
TEST_F(PackRun, AGeneratedTreeJoinsThePackage) {
    Put("generated/Assets/App/Sprite/QuesBg/1.png", "png one");
    input.moreAssetRoots.push_back((root / "generated/Assets").string());
    const PackResult r = BuildPackage(input);
    ASSERT_TRUE(r.ok) << r.error;
    content::PackageReader reader;
    std::string error;
    // No decipher function is needed, because this fixture sets no cipher and the package is
    // stored plain.
    ASSERT_TRUE(reader.Open(input.outputDir, nullptr, error)) << error;
    auto bytes = reader.Read("Assets/App/Sprite/QuesBg/1.png", error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(*bytes, "png one");
}

// The entries of a zip file, name -> bytes.
std::map<std::string, std::string> ZipEntries(const fs::path& file) {
    std::map<std::string, std::string> out;
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_RDONLY, &err);
    // An archive that can't be opened gives an empty map, which then fails the comparison with the
    // expected entries.
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        // Sized from the entry's uncompressed length, so one read can fetch the whole entry.
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out[st.name] = data;
    }
    zip_close(z);
    return out;
}

// Ids 1 and 100 go to archive 1 and id 101 to archive 2, while folder 3 brings its own two
// pictures: three archives with five entries. The folder "notes" and readme.txt aren't numbered
// and must not add to either count.
TEST_F(PackRun, BannerArchivesHoldFolderKAndThePackagedHundreds) {
    Put("banners/3/201.png", "two hundred one");
    Put("banners/3/250.png", "two hundred fifty");
    Put("banners/notes/x.png", "not an archive folder");
    Put("packaged/1.png", "one");
    Put("packaged/100.png", "hundred");
    Put("packaged/101.png", "hundred one");
    Put("packaged/readme.txt", "not a banner");
    // Number 9 has no source in this run, so the file must be removed. Its content needn't be a
    // real zip, since removal goes by name.
    Put("out/content/queBanner/9.zip", "stale");
    const ArchiveResult r = BuildBannerArchives((root / "banners").string(), (root / "out/content").string(),
                                                (root / "packaged").string());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.archives, 3);
    EXPECT_EQ(r.entries, 5);
    const fs::path dir = root / "out/content/queBanner";
    using Entries = std::map<std::string, std::string>;
    EXPECT_EQ(ZipEntries(dir / "1.zip"), (Entries{{"1/1.png", "one"}, {"1/100.png", "hundred"}}));
    EXPECT_EQ(ZipEntries(dir / "2.zip"), (Entries{{"2/101.png", "hundred one"}}));
    EXPECT_EQ(ZipEntries(dir / "3.zip"), (Entries{{"3/201.png", "two hundred one"}, {"3/250.png", "two hundred fifty"}}));
    EXPECT_FALSE(fs::exists(dir / "9.zip"));
    // A missing input folder is an error and not an empty result. This call also leaves out the
    // optional packaged folder.
    EXPECT_FALSE(BuildBannerArchives((root / "none").string(), (root / "out/content").string()).ok);
}

// Checks the real package against its sources. The paths come from macros that the build has to
// define.
TEST(PackBuildTest, TheBuildsOwnPackageHoldsTheTablesAndTheAssets) {
    const fs::path package = LAMPLIGHT_PACKAGE_DIR;
    const fs::path source = LAMPLIGHT_SOURCE_DIR_FOR_TESTS;
    content::PackageReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(package.string(), FileAesDecryption::DecryptBytes, error)) << error;
    const auto tables = reader.Read("Assets/App/Script/LubanGen/Data/tbsound", error);
    ASSERT_TRUE(tables) << error;
    // The compiled tables are expected in a "tables" folder two levels above the package folder.
    EXPECT_EQ(*tables, ReadFile(package.parent_path().parent_path() / "tables/tbsound"));
    int checked = 0;
    for (const auto& [path, info] : reader.Manifest().assets) {
        // Tables have no counterpart in the source tree; one of them was compared above with the
        // compiled output.
        if (path.rfind("Assets/App/Script/LubanGen/Data/", 0) == 0) continue;
        const auto bytes = reader.Read(path, error);
        ASSERT_TRUE(bytes) << path << ": " << error;
        // Generated pictures (the question banners) come from the build's generated tree.
        const fs::path from = fs::exists(source / path) ? source / path : fs::path(LAMPLIGHT_GENERATED_DIR) / path;
        // Compares inside EXPECT_TRUE so that a mismatch prints the two paths and not the contents
        // of whole binary files.
        EXPECT_TRUE(*bytes == ReadFile(from)) << path << " differs from " << from;
        ++checked;
    }
    // Without this, a package holding nothing but tables would pass, because the loop would have
    // compared nothing.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace pack
