#include "package/Package.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>

namespace content {
namespace {

namespace fs = std::filesystem;

TEST(PackageTest, Crc32MatchesTheStandardCheckValues) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    // Running CRC over pieces equals the CRC of the whole.
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
    EXPECT_EQ(CrcHex(0x0000abcdu), "0000abcd");
}

PackageManifest Sample() {
    PackageManifest m;
    m.package = "DefaultPackage";
    m.version = "v1";
    m.files["a.bundle"] = {"a.bundle", 10, 0x01020304u, true, 6, 0xa0b0c0d0u};
    m.assets["Assets/x.png"] = {"Assets/x.png", "a.bundle", 2, 4, 0xdeadbeefu};
    return m;
}

TEST(PackageTest, ManifestRoundTripsThroughJson) {
    std::string error;
    const auto back = PackageManifest::FromJson(Sample().ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->version, "v1");
    const auto& f = back->files.at("a.bundle");
    EXPECT_EQ(f.size, 10u);
    EXPECT_EQ(f.crc, 0x01020304u);
    EXPECT_TRUE(f.encrypted);
    EXPECT_EQ(f.realCrc, 0xa0b0c0d0u);
    const auto& a = back->assets.at("Assets/x.png");
    EXPECT_EQ(a.offset, 2u);
    EXPECT_EQ(a.size, 4u);
    EXPECT_EQ(a.crc, 0xdeadbeefu);
}

// Keys the format does not know are passed over whatever they hold, at any level, and the
// sections may come in any order.
TEST(PackageTest, ManifestReadingSkipsUnknownKeysAndTakesSectionsInAnyOrder) {
    const std::string text = R"({"assets": {"Assets/x.png": {"note": {"deep": [1, {"a": null}]}, "file": "a.bundle",
                                  "offset": 2, "size": 4, "crc": "deadbeef", "extra": [true, 2.5]}},
                                 "built": {"by": ["packer", {"v": 3}]}, "package": "DefaultPackage",
                                 "files": {"a.bundle": {"size": 10, "crc": "01020304", "encrypted": true,
                                           "realSize": 6, "realCrc": "a0b0c0d0", "tags": {}}},
                                 "version": "v1", "count": -3})";
    std::string error;
    const auto m = PackageManifest::FromJson(text, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->ToJson(), Sample().ToJson());
}

TEST(PackageTest, BadManifestsAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    std::string escape = Sample().ToJson();
    escape.replace(escape.find("\"a.bundle\": {"), 10, "\"../a.bundle\"");
    std::string past = Sample().ToJson();
    past.replace(past.find("\"offset\": 2"), 11, "\"offset\": 5");
    std::string unknown = Sample().ToJson();
    unknown.replace(unknown.find("\"file\": \"a.bundle\""), 18, "\"file\": \"b.bundle\"");
    // Sizes and offsets must be whole non-negative numbers: a huge float has no defined
    // conversion to a size, and a negative one would wrap.
    std::string hugeFloat = Sample().ToJson();
    hugeFloat.replace(hugeFloat.find("\"offset\": 2"), 11, "\"offset\": 8.9e59");
    // The sample with one piece of its text replaced.
    auto Replace = [](const std::string& from, const std::string& to) {
        std::string text = Sample().ToJson();
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    std::string negative = Sample().ToJson();
    negative.replace(negative.find("\"offset\": 2"), 11, "\"offset\": -2");
    const Case cases[] = {
        {"not json", "{nope", "not a JSON object"},
        {"float offset", hugeFloat, "\"offset\" is not a whole non-negative number"},
        {"negative offset", negative, "\"offset\" is not a whole non-negative number"},
        {"missing fields", "{\"package\": \"p\"}", "manifest: "},
        {"file outside the folder", escape, "not a plain file name"},
        {"range past the end", past, "past the end"},
        {"unknown file", unknown, "unknown package file"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"trailing text", Sample().ToJson() + "{}", "not a JSON object"},
        {"crc as a number", Replace("\"crc\": \"deadbeef\"", "\"crc\": 12"), "\"crc\" of \"Assets/x.png\" is not a string"},
        {"encrypted as text", Replace("\"encrypted\": true", "\"encrypted\": \"yes\""), "is not true or false"},
        {"size as an object", Replace("\"size\": 4", "\"size\": {}"), "\"size\" is not a whole non-negative number"},
        {"entry not an object", Replace("\"Assets/x.png\": {", "\"Assets/x.png\": 3, \"y\": {"), "entry \"Assets/x.png\" is not an object"},
        {"field missing", Replace("\"offset\": 2,", ""), "asset \"Assets/x.png\" has no \"offset\""},
        {"malformed crc", Replace("\"crc\": \"deadbeef\"", "\"crc\": \"DEADBEEF\""), "malformed CRC"},
        {"no version", Replace("\"version\": \"v1\"", "\"versions\": \"v1\""), "no \"version\""},
        {"files as a list", Replace("\"files\": {", "\"files\": [], \"x\": {"), "\"files\" is not an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PackageManifest::FromJson(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() {
        dir = fs::temp_directory_path() / ("lamplight-package-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
    }
    ~ReaderTest() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // One plain file "p.bundle" = "hello" + "world", one "enciphered" file whose cipher reverses.
    void MakePackage() {
        PackageManifest m;
        m.package = "DefaultPackage";
        m.version = "t";
        const std::string plain = "helloworld";
        const std::string real = "secret-bytes";
        const std::string stored(real.rbegin(), real.rend());
        m.files["p.bundle"] = {"p.bundle", plain.size(), Crc32(plain), false, plain.size(), Crc32(plain)};
        m.files["e.bundle"] = {"e.bundle", stored.size(), Crc32(stored), true, real.size(), Crc32(real)};
        m.assets["Assets/a"] = {"Assets/a", "p.bundle", 0, 5, Crc32("hello")};
        m.assets["Assets/b"] = {"Assets/b", "p.bundle", 5, 5, Crc32("world")};
        m.assets["Assets/c"] = {"Assets/c", "e.bundle", 7, 5, Crc32("bytes")};
        Write("manifest.json", m.ToJson());
        Write("p.bundle", plain);
        Write("e.bundle", stored);
    }
    static std::optional<std::string> Reverse(std::string_view s) { return std::string(s.rbegin(), s.rend()); }
    fs::path dir;
};

// Files read ahead on workers while the manifest is read give what a first read gives; a file
// that failed ahead reports that failure at its first read without a second try, and is tried
// afresh after that; a manifest that goes wrong after its file list opens nothing.
TEST_F(ReaderTest, FilesReadAheadAreTakenByTheirFirstRead) {
    MakePackage();
    static std::atomic<int> deciphered{0};
    deciphered = 0;
    auto counting = [](std::string_view s) -> std::optional<std::string> {
        ++deciphered;
        return std::string(s.rbegin(), s.rend());
    };
    auto every = [](const PackageFileInfo&) { return true; };
    PackageReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(dir.string(), counting, error, every)) << error;
    EXPECT_EQ(deciphered, 1);
    EXPECT_TRUE(reader.HoldsWhole("e.bundle"));
    EXPECT_TRUE(reader.HoldsWhole("p.bundle"));
    EXPECT_EQ(reader.Read("Assets/c", error), "bytes");
    EXPECT_EQ(reader.Read("Assets/a", error), "hello");
    EXPECT_EQ(deciphered, 1) << "the read took the file read ahead";

    Write("e.bundle", "damaged");
    PackageReader damaged;
    ASSERT_TRUE(damaged.Open(dir.string(), counting, error, [](const PackageFileInfo& f) { return f.encrypted; })) << error;
    EXPECT_EQ(deciphered, 2);
    EXPECT_FALSE(damaged.HoldsWhole("p.bundle")) << "only the files picked are read ahead";
    EXPECT_FALSE(damaged.Read("Assets/c", error));
    EXPECT_NE(error.find("does not match its manifest"), std::string::npos) << error;
    EXPECT_EQ(deciphered, 2) << "the first read reported the failure found ahead";
    MakePackage();
    EXPECT_EQ(damaged.Read("Assets/c", error), "bytes") << "a later read tries the file again";
    EXPECT_EQ(deciphered, 3);

    // The file list is read, the asset list is not: the opening fails as before.
    std::string text;
    {
        std::ifstream in(dir / "manifest.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    Write("manifest.json", text.substr(0, text.find("\"Assets/b\"")));
    PackageReader cut;
    EXPECT_FALSE(cut.Open(dir.string(), counting, error, every));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos) << error;
}

TEST_F(ReaderTest, ReadsPlainAndDecipheredAssets) {
    MakePackage();
    PackageReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(dir.string(), Reverse, error)) << error;
    EXPECT_TRUE(reader.Has("Assets/b"));
    EXPECT_FALSE(reader.Has("Assets/z"));
    EXPECT_EQ(reader.FileOf("Assets/c"), "e.bundle");
    EXPECT_EQ(reader.Read("Assets/a", error), "hello");
    EXPECT_EQ(reader.Read("Assets/b", error), "world");
    EXPECT_EQ(reader.Read("Assets/c", error), "bytes");
    EXPECT_FALSE(reader.Read("Assets/z", error));
    EXPECT_NE(error.find("no asset"), std::string::npos);

    // Unloaded plain files are read again from the folder on the next use (one checked whole
    // before and unchanged since by its asset's bytes alone); the enciphered one stays.
    EXPECT_EQ(reader.LoadedFileCount(), 2u);
    reader.Unload();
    EXPECT_TRUE(reader.HoldsWhole("e.bundle"));
    EXPECT_FALSE(reader.HoldsWhole("p.bundle"));
    EXPECT_EQ(reader.Read("Assets/b", error), "world");
    EXPECT_FALSE(reader.HoldsWhole("p.bundle")) << "the plain file was read whole again";
    EXPECT_EQ(reader.Read("Assets/c", error), "bytes");
    reader.Forget("e.bundle");
    EXPECT_EQ(reader.LoadedFileCount(), 0u);
    EXPECT_EQ(reader.Read("Assets/c", error), "bytes") << "a forgotten file is read again";
    // Damage is found either way: in the asset's own bytes even when the file's size and change
    // time look as before, and in the whole file once it changed.
    const auto changed = fs::last_write_time(dir / "p.bundle");
    Write("p.bundle", "HELLOworld");
    fs::last_write_time(dir / "p.bundle", changed);
    EXPECT_FALSE(reader.Read("Assets/a", error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_FALSE(reader.Read("Assets/b", error)) << "after damage the file is checked whole again";
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    reader.Unload();
    Write("p.bundle", "HELLOWORLD");
    EXPECT_FALSE(reader.Read("Assets/a", error));
    EXPECT_NE(error.find("damaged"), std::string::npos);
}

// The whole-file check of a plain file done on a worker stands for the check of its first read,
// which then takes only its asset's bytes; damage or a change is still found as without it.
TEST_F(ReaderTest, ABackgroundCheckSparesTheFirstReadTheWholeFile) {
    struct Case {
        const char* name;
        std::uint64_t minSize;
        std::function<void()> before, after;  // around starting the check
        const char* asset;
        std::optional<std::string> bytes;  // none: the read fails with `reason`
        const char* reason;
        size_t loaded;  // package files held whole after the read
    };
    const auto keepTime = [&](const std::string& bytes) {
        const auto changed = fs::last_write_time(dir / "p.bundle");
        Write("p.bundle", bytes);
        fs::last_write_time(dir / "p.bundle", changed);
    };
    const auto laterTime = [&](const std::string& bytes) {
        const auto changed = fs::last_write_time(dir / "p.bundle");
        Write("p.bundle", bytes);
        fs::last_write_time(dir / "p.bundle", changed + std::chrono::seconds(5));
    };
    const Case cases[] = {
        {"checked", 1, [] {}, [] {}, "Assets/b", "world", "", 0},
        {"too small to check on a worker", 11, [] {}, [] {}, "Assets/b", "world", "", 1},
        // Another asset's bytes are damaged: found by the whole file's CRC, as ever.
        {"damaged before the check", 1, [&] { keepTime("helloWorld"); }, [] {}, "Assets/a", std::nullopt, "damaged", 0},
        // Whether the worker read it before or after, the change is seen.
        {"changed while checking", 1, [] {}, [&] { laterTime("HELLOworld"); }, "Assets/b", std::nullopt, "damaged", 0},
        {"removed while checking", 1, [] {}, [&] { fs::remove(dir / "p.bundle"); }, "Assets/b", std::nullopt,
         "cannot read", 0},
        {"enciphered files are not checked on a worker", 1, [] {}, [] {}, "Assets/c", "bytes", "", 1},
    };
    for (const Case& c : cases) {
        MakePackage();
        PackageReader reader;
        std::string error;
        ASSERT_TRUE(reader.Open(dir.string(), Reverse, error)) << c.name;
        c.before();
        reader.CheckLargeFilesInBackground(c.minSize);
        c.after();
        // The reader may move while its check runs (a package opened again is moved in).
        PackageReader moved = std::move(reader);
        const auto bytes = moved.Read(c.asset, error);
        EXPECT_EQ(bytes, c.bytes) << c.name;
        if (!c.bytes) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        }
        EXPECT_EQ(moved.LoadedFileCount(), c.loaded) << c.name;
    }
    // A reader dropped or opened again while its check runs waits for it (the worker holds
    // nothing of the reader's).
    MakePackage();
    std::string error;
    {
        PackageReader dropped;
        ASSERT_TRUE(dropped.Open(dir.string(), Reverse, error));
        dropped.CheckLargeFilesInBackground(1);
    }
    PackageReader reopened;
    ASSERT_TRUE(reopened.Open(dir.string(), Reverse, error));
    reopened.CheckLargeFilesInBackground(1);
    ASSERT_TRUE(reopened.Open(dir.string(), Reverse, error));
    EXPECT_EQ(reopened.Read("Assets/a", error), "hello");
    EXPECT_EQ(reopened.LoadedFileCount(), 1u) << "a check from before the new open does not count";
}

TEST_F(ReaderTest, DamagedFilesAndFailedDecipheringAreErrors) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        PackageReader::Decipher decipher;
        const char* asset;
        const char* reason;
    };
    const Case cases[] = {
        {"flipped byte", [&] { Write("p.bundle", "helloWorld"); }, Reverse, "Assets/a", "damaged"},
        {"missing file", [&] { fs::remove(dir / "p.bundle"); }, Reverse, "Assets/b", "cannot read"},
        // A damaged enciphered file is handed to the decipherer, then fails the real-bytes check.
        {"enciphered file damaged", [&] { Write("e.bundle", "setyb-terceX"); }, Reverse, "Assets/c", "does not match"},
        {"decipher fails", [] {}, [](std::string_view) { return std::optional<std::string>(); }, "Assets/c",
         "could not be deciphered"},
        {"wrong key", [] {}, [](std::string_view s) { return std::optional<std::string>(std::string(s)); },
         "Assets/c", "does not match"},
        {"no decipherer", [] {}, nullptr, "Assets/c", "no decipherer"},
    };
    for (const Case& c : cases) {
        MakePackage();
        c.damage();
        PackageReader reader;
        std::string error;
        ASSERT_TRUE(reader.Open(dir.string(), c.decipher, error)) << c.name;
        EXPECT_FALSE(reader.Read(c.asset, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    PackageReader reader;
    std::string error;
    fs::remove(dir / "manifest.json");
    EXPECT_FALSE(reader.Open(dir.string(), Reverse, error));
    EXPECT_NE(error.find("no manifest.json"), std::string::npos);
}

}  // namespace
}  // namespace content
