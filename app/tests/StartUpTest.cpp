// The game's start-up steps on the real package and tables: the package opens, the preloads and
// the table files come in, the tables are built and the entry registers its common paths; a
// package or table file that is missing or damaged stops the chain at its step with the reason.
#include "StartUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <fstream>
#include <random>

#include "Game.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/DataFolder.h"
#include "frame/GameManager.h"

using app::Game;
using app::StartChain;
using app::StartUp;
using content::CfgMgr;
using content::ResMgr;
namespace fs = std::filesystem;

namespace {

// Start-up is expected to load this asset ahead of use; the first test looks it up under this path
// in ResMgr::CommonDic.
const std::string kPreload = "Assets/App/Res/Framework/Anim/ButtonScale.controller";

// A folder with a random name that exists as long as the object does. Pass it by reference: a copy
// would delete the folder when the copy goes out of scope.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("lamplight-startup-" + std::to_string(std::random_device{}()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

// Boots the real game on a fresh data folder and runs it for ten frames inside the constructor, so
// a test finds the chain finished or stopped as soon as the object exists. Failed steps are
// collected as "step: reason".
struct Boot {
    engine::Context ctx;
    TempDir data;
    std::vector<std::string> failures;
    // Play mode 0 takes the table files from the tables folder, mode 1 takes them from the
    // package's tables.bundle. The damaged-file cases below depend on this split: a table file is
    // deleted for mode 0, the bundle is spoiled for mode 1.
    explicit Boot(int playMode, const std::string& package = LAMPLIGHT_TEST_PACKAGE_DIR,
                  const std::string& tables = LAMPLIGHT_TEST_TABLES_DIR) {
        ctx.GetClock().SetVirtual(true);
        // The data folder and the asset locations have to be in place before Game::Boot, whose
        // steps work from them.
        ctx.Get<engine::platform::DataFolder>().SetPath(data.path.string());
        ResMgr::SetLocations({engine::AssetStore::FindSourceRoot(), tables, package});
        Game::Boot({{frame::BaseUtil::Environment::Develop, playMode, playMode == 0},
                    nullptr,
                    [this](const StartChain::Step& s) { failures.push_back(s.name + ": " + s.reason); },
                    nullptr});
        // The loads complete on later frames, so the chain needs frames to get on. The last load
        // is expected in frame 4, which makes ten enough with some to spare.
        ctx.Frame().RunFrames(10, 1.0 / 60);
    }
};

TEST(StartUpTest, OpensThePackageBuildsTheTablesAndEntersOnce) {
    for (int playMode : {0, 1}) {
        engine::LogCapture log;
        Boot game(playMode);
        EXPECT_TRUE(Game::Chain().Finished()) << playMode;
        EXPECT_TRUE(game.failures.empty()) << playMode;
        ASSERT_TRUE(CfgMgr::HasTables()) << playMode;
        EXPECT_FALSE(CfgMgr::Tables().TbLevelConfig().DataList().empty());
        // The preload is kept for the process; the entry's fragments are registered.
        ASSERT_TRUE(ResMgr::CommonDic().count(kPreload)) << playMode;
        EXPECT_TRUE(ResMgr::CommonDic().at(kPreload).asset);
        const auto& tbl = ResMgr::CommonResTbl();
        for (const char* fragment : {"/panel/", "/battle/", "/bibleframe/", "/big/", "/pray/", "/sound/"}) {
            EXPECT_NE(std::find(tbl.begin(), tbl.end(), fragment), tbl.end()) << fragment;
        }
        // Counts the log line of the last step: entering the game a second time would make it 2.
        EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                                [](const auto& l) { return l.text == "start-up step done: game entry"; }),
                  1);
    }
}

// Each asynchronous load completes on a later frame, and nothing else costs one: the package's
// three operations one after the other, the preloads and table files in the frame after, and every
// step after the tables in that same frame.
TEST(StartUpTest, StepsThatNeedNoFrameRunInTheFrameOfTheLoadBeforeThem) {
    for (int playMode : {0, 1}) {
        std::map<std::string, std::uint64_t> frameOf;
        // Notes the frame in which each step's "done" line is logged. It has to be added before
        // Boot, because the whole start-up runs inside that constructor.
        const auto listener = engine::Log::AddListener([&frameOf](engine::LogLevel, std::string_view line) {
            // What follows this prefix is the step's name, so "start-up step done: tables" is
            // filed under "tables".
            constexpr std::string_view done = "start-up step done: ";
            if (line.substr(0, done.size()) == done)
                frameOf[std::string(line.substr(done.size()))] = engine::Context::Current().GetClock().FrameCount();
        });
        {
            Boot game(playMode);
            engine::Log::RemoveListener(listener);
            ASSERT_TRUE(Game::Chain().Finished()) << playMode;
            const std::vector<std::string> names = Game::Chain().Names();
            // The map holds one entry per distinct name, so equal sizes mean that every step of
            // the chain logged its end. It also guards the at() calls below, which throw on a
            // missing key.
            ASSERT_EQ(frameOf.size(), names.size()) << playMode;
            EXPECT_EQ(frameOf.at("permissions"), 0u) << playMode;
            EXPECT_EQ(frameOf.at("asset packages"), 3u) << playMode << ": open, version, manifest";
            EXPECT_EQ(frameOf.at("game start"), 4u) << playMode << ": the preloads and table files";
            // Goes from "tables" to the end of the chain; all of these must end in frame 4, the
            // frame in which the files came in.
            for (auto it = std::find(names.begin(), names.end(), "tables"); it != names.end(); ++it)
                EXPECT_EQ(frameOf.at(*it), 4u) << playMode << ": " << *it;
        }
    }
}

// Continue is called once for each preload and once for the table load, in whatever order they
// finish. With n preloads call n + 1 goes on: for two preloads the calls give false, false, true,
// and a fourth gives false again.
TEST(StartUpTest, OnlyTheCallThatFindsEveryOtherDoneGoesOn) {
    struct Case {
        const char* name;
        size_t preloads;
        std::vector<bool> wentOn;  // per call of the continuation
    };
    const Case cases[] = {
        {"no preloads: the table load goes on", 0, {true, false}},
        {"one preload: the second call goes on, whichever it is", 1, {false, true, false}},
        {"two preloads", 2, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        engine::Context ctx;
        int allIn = 0;
        StartUp::Await(c.preloads, [&] { ++allIn; });
        std::vector<bool> wentOn;
        for (size_t i = 0; i < c.wentOn.size(); ++i) wentOn.push_back(StartUp::Continue());
        EXPECT_EQ(wentOn, c.wentOn) << c.name;
        // The surplus call at the end of each case must not run the callback a second time.
        EXPECT_EQ(allIn, 1) << c.name;
    }
}

// A copy of the built package with one file damaged or removed.
fs::path DamagedPackage(const TempDir& dir, const std::string& file, bool remove) {
    fs::path copy = dir.path / "DefaultPackage";
    fs::copy(LAMPLIGHT_TEST_PACKAGE_DIR, copy, fs::copy_options::recursive);
    if (remove) {
        fs::remove(copy / file);
    } else {
        const auto size = fs::file_size(copy / file);
        // Opening for both reading and writing keeps the file's content; writing alone would empty
        // it, and the damage would then be a truncated file.
        std::fstream f(copy / file, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites 64 bytes from the middle on: in a file of 1000 bytes these are bytes 500 to
        // 563, and the size stays 1000. A file shorter than 127 bytes would grow.
        f.seekp(static_cast<std::streamoff>(size / 2));
        const std::string junk(64, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    return copy;
}

// A copy of the built table files without one.
fs::path TablesWithout(const TempDir& dir, const std::string& table) {
    fs::path copy = dir.path / "tables";
    fs::copy(LAMPLIGHT_TEST_TABLES_DIR, copy, fs::copy_options::recursive);
    // Removing a name that does not exist is no error, so a misspelt table would leave the copy
    // complete and the boot would succeed.
    fs::remove(copy / table);
    return copy;
}

TEST(StartUpTest, AMissingOrDamagedFileStopsTheChainAtItsStepWithTheReason) {
    struct Case {
        const char* name;
        int playMode;
        // A function rather than ready paths, so that each case makes its copies in its own
        // temporary folder, once that folder exists.
        std::function<std::pair<fs::path, fs::path>(const TempDir&)> files;  // package, tables
        std::string step;
        std::string reason;
    };
    const fs::path package = LAMPLIGHT_TEST_PACKAGE_DIR, tables = LAMPLIGHT_TEST_TABLES_DIR;
    const Case cases[] = {
        {"no package at all", 1, [&](const TempDir& d) { return std::pair{d.path / "none", tables}; },
         "asset packages", "asset package could not be opened"},
        {"a damaged manifest", 1, [&](const TempDir& d) { return std::pair{DamagedPackage(d, "manifest.json", false), tables}; },
         "asset packages", "asset package could not be opened"},
        {"the tables' package file damaged", 1,
         [&](const TempDir& d) { return std::pair{DamagedPackage(d, "tables.bundle", false), tables}; },
         "tables", "tables could not be built"},
        {"the tables' package file deleted", 1,
         [&](const TempDir& d) { return std::pair{DamagedPackage(d, "tables.bundle", true), tables}; },
         "tables", "tables could not be built"},
        {"a table file deleted (editor)", 0, [&](const TempDir& d) { return std::pair{package, TablesWithout(d, "tbloadingtips")}; },
         "tables", "tbloadingtips"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Declared before the game, so the copied package and tables are deleted after the game
        // has been destroyed.
        TempDir dir;
        auto [pkg, tbl] = c.files(dir);
        Boot game(c.playMode, pkg.string(), tbl.string());
        ASSERT_EQ(game.failures.size(), 1u) << c.name;
        // Searching backwards from position 0 can match just at the start, so this checks that the
        // text begins with the step's name.
        EXPECT_EQ(game.failures[0].rfind(c.step + ": ", 0), 0u) << c.name << ": " << game.failures[0];
        // The reason may be part of a longer text; for the deleted table file the table's name is
        // enough.
        EXPECT_NE(game.failures[0].find(c.reason), std::string::npos) << c.name << ": " << game.failures[0];
        EXPECT_FALSE(Game::Chain().Finished()) << c.name;
        // Holds for every case, whether the chain stopped at the package or at the tables
        // themselves.
        EXPECT_FALSE(CfgMgr::HasTables()) << c.name;
    }
}

}  // namespace
