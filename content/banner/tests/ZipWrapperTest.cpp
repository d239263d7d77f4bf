/*
 * Checks ZipWrapper's path rule directly, and its unpacking routine by running it on an engine
 * context frame by frame. A Recorder handed to UnzipFileAsync collects the callbacks, and the
 * tests compare them with the files on disk and the captured log. Archives are built by MakeZip in
 * a scratch folder, and some are damaged before use. The fixture's Unzip starts a routine and runs
 * frames until OnFinished arrives; tests that must act between frames, or pass arguments Unzip
 * would change, start the routine themselves.
 */
#include "banner/ZipWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ZipFixtures.h"
#include "engine/Log.h"

namespace content {
namespace {

using namespace content::testing;
namespace fs = std::filesystem;

// An empty result means the name is refused; an accepted name loses its trailing slash. Only a
// segment that is exactly "." or ".." counts as a dot segment, so "..." and "a..b/c" pass. "2/.."
// is refused although it would not climb above the output folder.
TEST(ZipWrapperTest, EntryNamesAreCheckedSegmentBySegment) {
    const std::pair<const char*, const char*> cases[] = {
        {"2/101.png", "2/101.png"},
        {"2/", "2"},
        {"a/b/", "a/b"},
        {"...", "..."},
        {"a..b/c", "a..b/c"},
        {"", ""},
        {"/", ""},
        {"/etc/passwd", ""},
        {"../evil.png", ""},
        {"2/../../evil.png", ""},
        {"2/..", ""},
        {"./a", ""},
        {"a/./b", ""},
        {"a//b", ""},
        {"C:/Windows/x.png", ""},
        {"C:x.png", ""},
        {"a\\..\\..\\x.png", ""},
        {"\\\\server\\share", ""},
        {"a\tb", ""},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(ZipWrapper::SafeRelativePath(name), want) << name;
    // The explicit length of 3 carries the zero byte into the view; built from the bare literal,
    // the view would end after "a" and test a plain name.
    EXPECT_EQ(ZipWrapper::SafeRelativePath(std::string_view("a\0b", 3)), "");
}

// The test keeps its own shared pointer to the recorder, so the results can be read after the
// routine has ended.
struct Recorder : ZipWrapper::UnzipCallback {
    std::vector<std::string> skipNames;
    // Pairs are stored as (total, current), the order of the callback's arguments: {2, 1} is the
    // first of two.
    std::vector<std::pair<int, int>> posts;
    std::vector<std::string> names;
    // A count rather than a flag, so a routine that reports its end twice shows up as 2.
    int finished = 0;
    bool result = false;
    // Returning false declines the entry. Names are compared exactly as the archive spells them,
    // before any path check of the test's own.
    bool OnPreUnzip(const ZipEntry& e) override {
        for (const auto& s : skipNames) {
            if (e.name == s) return false;
        }
        return true;
    }
    void OnPostUnzip(const ZipEntry& e, int total, int cur) override {
        posts.emplace_back(total, cur);
        names.push_back(e.name);
    }
    void OnFinished(bool r) override {
        ++finished;
        result = r;
    }
};

class ZipWrapperRun : public ::testing::Test {
protected:
    void SetUp() override { ctx.GetClock().SetVirtual(true); }
    // Unpacks and returns the number of frames it took.
    int Unzip(const std::string& zip, const std::shared_ptr<Recorder>& rec, UnzipLimits limits = {},
              std::string into = {}) {
        // An empty `into` selects `out`, so this helper cannot be used to test an empty output
        // path.
        ctx.Routines().Start(ZipWrapper::UnzipFileAsync(zip, into.empty() ? out : into, "", rec, limits));
        int frames = 0;
        // The end is tested before the first frame, so a routine that finishes inside Start counts
        // 0 frames. The cap of 1000 turns a routine that never ends into a failed expectation
        // instead of a hang.
        while (rec->finished == 0 && frames < 1000) {
            ctx.Frame().RunFrame(1.0 / 60);
            ++frames;
        }
        return frames;
    }
    engine::Context ctx;
    ScratchFolder dir;
    // Initialised from dir, so it must stay declared after it. The folder is not created here;
    // unpacking has to make it.
    std::string out = dir / "out";
};

TEST_F(ZipWrapperRun, UnpacksOneEntryPerFrameAndReportsProgress) {
    const std::string big(5000, 'p');  // several 1 KiB blocks
    MakeZip(dir / "a.zip", {{"2/", ""}, {"2/101.png", big}, {"2/102.png", "second"}, {"2/sub/103.png", "third"}});
    auto rec = std::make_shared<Recorder>();
    rec->skipNames = {"2/102.png"};
    const int frames = Unzip(dir / "a.zip", rec);
    EXPECT_EQ(rec->finished, 1);
    EXPECT_TRUE(rec->result);
    // The total is already 2 at the first report: of the four entries, the folder and the declined
    // picture are left out before progress is told.
    EXPECT_EQ(rec->posts, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
    EXPECT_EQ(rec->names, (std::vector<std::string>{"2/101.png", "2/sub/103.png"}));
    EXPECT_EQ(ReadFile(out + "/2/101.png"), big);
    EXPECT_EQ(ReadFile(out + "/2/sub/103.png"), "third");
    EXPECT_FALSE(fs::exists(out + "/2/102.png"));
    // The folder entry is handled when the routine starts, then one entry per frame; the entry
    // the callback declines takes no frame of its own.
    EXPECT_EQ(frames, 2);
}

// The archive is read from its file entry by entry, not held whole: a file removed, or replaced
// by a new download's rename, while it unpacks still unpacks as it was when it opened.
TEST_F(ZipWrapperRun, AnArchiveRemovedOrReplacedWhileItUnpacksUnpacksAsItWas) {
    const std::string big(5000, 'p');
    const std::vector<ZipItem> items = {{"2/101.png", big}, {"2/102.png", "second"}, {"2/103.png", "third"}};
    const struct {
        const char* name;
        std::function<void(const std::string& zip)> change;
    } cases[] = {
        {"removed", [](const std::string& zip) { fs::remove(zip); }},
        {"replaced", [this](const std::string& zip) {
             MakeZip(dir / "next.zip", {{"2/101.png", "other"}, {"2/102.png", "other"}, {"2/103.png", "other"}});
             // The new archive is completed under another name first, so the rename swaps it in as
             // a whole. Its entries have the same names but different contents, so a read from the
             // new file would show in the checks below.
             fs::rename(dir / "next.zip", zip);
         }},
    };
    for (const auto& c : cases) {
        // Pictures left by the previous case would otherwise satisfy the checks of this one.
        fs::remove_all(out);
        const std::string zip = dir / "a.zip";
        MakeZip(zip, items);
        auto rec = std::make_shared<Recorder>();
        ctx.Routines().Start(ZipWrapper::UnzipFileAsync(zip, out, "", rec));
        // The change has to land while entries are still waiting; if the routine had already
        // finished, the case would prove nothing.
        ASSERT_EQ(rec->finished, 0) << c.name;
        c.change(zip);
        for (int i = 0; i < 10 && rec->finished == 0; ++i) ctx.Frame().RunFrame(1.0 / 60);
        EXPECT_TRUE(rec->result) << c.name;
        EXPECT_EQ(ReadFile(out + "/2/101.png"), big) << c.name;
        EXPECT_EQ(ReadFile(out + "/2/102.png"), "second") << c.name;
        EXPECT_EQ(ReadFile(out + "/2/103.png"), "third") << c.name;
    }
}

// A name that would leave the output folder costs only its own entry: it is logged, the rest
// unpacks and the run succeeds. Breaking a limit fails the whole run, as with 4 entries against a
// maximum of 3, where nothing is reported as written.
TEST_F(ZipWrapperRun, HostileAndBrokenArchives) {
    struct Case {
        const char* name;
        std::vector<ZipItem> items;
        UnzipLimits limits;
        bool result;
        int written;  // OnPostUnzip calls
        const char* logged;
    };
    UnzipLimits small;
    // 1 << 20 is 1048576, the number the expected log text spells out, so the two must change
    // together.
    small.maxUnpackedBytes = 1 << 20;
    UnzipLimits fewEntries;
    fewEntries.maxEntries = 3;
    const std::string zeros(8 << 20, '\0');  // 8 MiB of zeros packs into a few KiB
    const Case cases[] = {
        {"dot-dot entry", {{"../evil.png", "x"}, {"2/ok.png", "ok"}}, {}, true, 1, "../evil.png"},
        {"deep dot-dot", {{"2/../../evil.png", "x"}}, {}, true, 0, "2/../../evil.png"},
        {"absolute entry", {{"/tmp/abs.png", "x"}, {"2/ok.png", "ok"}}, {}, true, 1, "/tmp/abs.png"},
        {"backslash entry", {{"..\\evil.png", "x"}}, {}, true, 0, "..\\evil.png"},
        {"zip bomb", {{"2/bomb.png", zeros}}, small, false, 0, "more than 1048576 bytes"},
        {"too many entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, fewEntries, false, 0, "4 entries"},
        {"folders only", {{"2/", ""}, {"3/", ""}}, {}, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        fs::remove_all(out);
        fs::create_directories(out + "/inner");
        const std::string zip = dir / "case.zip";
        MakeZip(zip, c.items);
        // Made anew in each pass, so a line logged by one case cannot satisfy the next.
        engine::LogCapture log;
        auto rec = std::make_shared<Recorder>();
        // Unpack one level down, so an escape one level up lands in a folder we can see.
        Unzip(zip, rec, c.limits, out + "/inner");
        EXPECT_EQ(rec->finished, 1) << c.name;
        EXPECT_EQ(rec->result, c.result) << c.name;
        EXPECT_EQ(static_cast<int>(rec->posts.size()), c.written) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        }
        // From out/inner, both "../evil.png" and "2/../../evil.png" would resolve to this path: in
        // the second, the first ".." only cancels "2".
        EXPECT_FALSE(fs::exists(out + "/evil.png")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "evil.png")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/abs.png")) << c.name;
        EXPECT_FALSE(fs::exists(out + "/inner/2/bomb.png")) << c.name << ": no partial file";
        // Both cases that write one file carry 2/ok.png beside the refused entry.
        if (c.result && c.written == 1) {
            EXPECT_EQ(ReadFile(out + "/inner/2/ok.png"), "ok") << c.name;
        }
    }
    // Folder entries create their folders.
    MakeZip(dir / "f.zip", {{"2/", ""}, {"3/x/", ""}});
    auto rec = std::make_shared<Recorder>();
    Unzip(dir / "f.zip", rec);
    EXPECT_TRUE(rec->result);
    EXPECT_TRUE(fs::is_directory(out + "/3/x"));
}

// A run that fails leaves the output folder as it found it: the entries written before the fault
// are removed again, what was there before stays. The failure says whether the archive itself is
// to blame (no later run can do better) or this machine (a later run may).
TEST_F(ZipWrapperRun, AFailedRunRemovesWhatItWroteAndSaysWhoIsToBlame) {
    UnzipLimits small;
    small.maxUnpackedBytes = 1 << 20;
    UnzipLimits fewEntries;
    fewEntries.maxEntries = 2;
    const std::string zeros(2 << 20, '\0');
    const std::string stored = "stored picture bytes, checked by CRC-32";
    struct Case {
        const char* name;
        std::vector<ZipItem> items;
        // Null leaves the archive as MakeZip wrote it. A plain function pointer takes only lambdas
        // without captures.
        std::string (*damage)(std::string bytes);
        UnzipLimits limits;
        // Also decides the setup: when false, the loop puts a folder in the picture's way.
        bool archiveAtFault;
        const char* logged;
    };
    // Each case starts with 2/a.png, so a run that gets past it has something to take back. In the
    // lying bomb the claimed sizes add up to 2 + 100 = 102 bytes, well under the limit, so only
    // counting the bytes really unpacked can stop it. The bad checksum case finds its entry by the
    // text of `stored`, so both literals must match.
    const Case cases[] = {
        {"bomb by its claimed sizes", {{"2/a.png", "ok"}, {"2/b.png", zeros}}, nullptr, small, true,
         "more than 1048576 bytes"},
        {"bomb whose sizes lie", {{"2/a.png", "ok"}, {"2/b.png", zeros}},
         [](std::string b) { return WithClaimedSize(std::move(b), "2/b.png", 100); }, small, true,
         "more than 1048576 bytes"},
        {"bad checksum", {{"2/a.png", "ok"}, {"2/b.png", stored, false, true}},
         [](std::string b) { return WithDamagedEntry(std::move(b), "stored picture bytes, checked by CRC-32"); }, {},
         true, "2/b.png"},
        {"link entry", {{"2/a.png", "ok"}, {"2/passwd", "/etc/passwd", true}}, nullptr, {}, true, "symbolic link"},
        {"too many entries", {{"2/a.png", "ok"}, {"2/b.png", "b"}, {"2/c.png", "c"}}, nullptr, fewEntries, true,
         "3 entries"},
        {"a folder where a picture goes", {{"2/a.png", "ok"}, {"3/b.png", "b"}}, nullptr, {}, false,
         "cannot write"},
    };
    for (const Case& c : cases) {
        fs::remove_all(out);
        fs::create_directories(out);
        WriteBytes(out + "/keep.png", "from before");
        // A file cannot be opened for writing where a folder has its name, which makes the fault
        // the machine's and not the archive's.
        if (!c.archiveAtFault) fs::create_directories(out + "/3/b.png");
        std::string bytes = MakeZip(dir / "case.zip", c.items);
        if (c.damage) WriteBytes(dir / "case.zip", c.damage(bytes));
        engine::LogCapture log;
        auto rec = std::make_shared<Recorder>();
        auto failure = std::make_shared<UnzipFailure>();
        ctx.Routines().Start(ZipWrapper::UnzipFileAsync(dir / "case.zip", out, "", rec, c.limits, failure));
        for (int i = 0; i < 50 && rec->finished == 0; ++i) ctx.Frame().RunFrame(1.0 / 60);
        EXPECT_EQ(rec->finished, 1) << c.name;
        EXPECT_FALSE(rec->result) << c.name;
        EXPECT_TRUE(failure->failed) << c.name;
        EXPECT_EQ(failure->archiveAtFault, c.archiveAtFault) << c.name << ": " << failure->reason;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.name << ": " << failure->reason;
        // Only files are listed here, as the last case passes with the folder 3/b.png still
        // present; folders therefore need the separate checks below.
        EXPECT_EQ(FilesUnder(out), std::vector<std::string>{"keep.png"}) << c.name;
        EXPECT_EQ(ReadFile(out + "/keep.png"), "from before") << c.name;
        // The folder it made for the first picture goes too; the one that was in the way stays.
        EXPECT_FALSE(fs::exists(out + "/2")) << c.name;
        EXPECT_EQ(fs::is_directory(out + "/3/b.png"), !c.archiveAtFault) << c.name;
    }
}

TEST_F(ZipWrapperRun, CorruptTruncatedMissingAndEmptyPathsFailCleanly) {
    const std::string bytes = MakeZip(dir / "good.zip", {{"2/101.png", std::string(3000, 'q')}, {"2/102.png", "z"}});
    ASSERT_FALSE(bytes.empty());
    std::string flipped = bytes;
    // A local header takes 30 bytes and the name 2/101.png nine more, so without an extra field
    // the data starts at 39 and this is its second byte. A longer first name would move the change
    // out of the data.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x5a);  // inside the first entry's data
    const std::pair<const char*, std::string> inputs[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"not a zip", std::string("PK\3\4 this is not really an archive")},
        {"damaged data", flipped},
        {"empty file", std::string()},
    };
    for (const auto& [name, data] : inputs) {
        {
            // The inner block closes the stream, so the bytes are written out before the archive
            // is opened.
            std::ofstream f(dir / "bad.zip", std::ios::binary | std::ios::trunc);
            f << data;
        }
        engine::LogCapture log;
        auto rec = std::make_shared<Recorder>();
        Unzip(dir / "bad.zip", rec);
        EXPECT_EQ(rec->finished, 1) << name;
        EXPECT_FALSE(rec->result) << name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ZipUtility.UnzipFile]: ")) << name;
    }
    for (const auto& [zip, output] : {std::pair<std::string, std::string>{"", out}, {dir / "good.zip", ""},
                                      {dir / "missing.zip", out}}) {
        auto rec = std::make_shared<Recorder>();
        // Started directly because Unzip would replace the empty output path with `out`.
        ctx.Routines().Start(ZipWrapper::UnzipFileAsync(zip, output, "", rec));
        // Both frames run even if the routine has already ended, so a second OnFinished would be
        // counted.
        ctx.Frame().RunFrames(2, 1.0 / 60);
        EXPECT_EQ(rec->finished, 1) << zip << " -> " << output;
        EXPECT_FALSE(rec->result);
    }
}

}  // namespace
}  // namespace content
