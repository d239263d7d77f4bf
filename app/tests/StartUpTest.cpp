// The start-up chain from the package to the built tables, on the real package and tables.
#include "StartUp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/GameManager.h"

using app::StartUp;
using content::CfgMgr;
using content::ResMgr;

namespace {

const std::string kPreload = "Assets/App/Res/Framework/Anim/ButtonScale.controller";

struct Game {
    engine::Context ctx;
    explicit Game(int playMode, const std::string& package = LAMPLIGHT_TEST_PACKAGE_DIR) {
        ctx.GetClock().SetVirtual(true);
        frame::GameManager::Create({frame::BaseUtil::Environment::Develop, playMode, playMode == 0});
        ResMgr::SetLocations({engine::AssetStore::FindSourceRoot(), LAMPLIGHT_TEST_TABLES_DIR, package});
    }
};

TEST(StartUpTest, OpensThePackageBuildsTheTablesAndEntersOnce) {
    for (int playMode : {0, 1}) {
        Game game(playMode);
        int entered = 0;
        std::shared_ptr<const engine::Bytes> preloaded;
        StartUp::Begin({{kPreload, [&](auto bytes) { preloaded = bytes; }}}, [&] { ++entered; });
        game.ctx.Frame().RunFrames(10, 1.0 / 60);
        EXPECT_EQ(entered, 1) << playMode;
        ASSERT_TRUE(CfgMgr::HasTables()) << playMode;
        EXPECT_FALSE(CfgMgr::Tables().TbLevelConfig().DataList().empty());
        ASSERT_TRUE(preloaded) << playMode;
        EXPECT_FALSE(preloaded->empty());
        // The preload is kept for the process; the entry's fragments are registered.
        EXPECT_TRUE(ResMgr::CommonDic().count(kPreload));
        const auto& tbl = ResMgr::CommonResTbl();
        for (const char* fragment : {"/panel/", "/battle/", "/bibleframe/", "/big/", "/pray/", "/sound/"}) {
            EXPECT_NE(std::find(tbl.begin(), tbl.end(), fragment), tbl.end()) << fragment;
        }
    }
}

TEST(StartUpTest, OnlyTheCallThatFindsEveryOtherDoneGoesOn) {
    struct Case {
        const char* name;
        int preloads;
        std::vector<bool> wentOn;  // per call of the continuation
    };
    const Case cases[] = {
        {"no preloads: the table load goes on", 0, {true, false}},
        {"one preload: the second call goes on, whichever it is", 1, {false, true, false}},
        {"two preloads", 2, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        // A package that never opens, so only the calls below reach the continuation.
        Game game(1, "no-such-package-folder");
        engine::LogCapture log;
        CfgMgr::SetLoader(content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR));
        int entered = 0;
        StartUp::Begin(std::vector<StartUp::Preload>(static_cast<size_t>(c.preloads), {kPreload, nullptr}),
                       [&] { ++entered; });
        game.ctx.Frame().RunFrames(3, 1.0 / 60);
        ASSERT_FALSE(ResMgr::IsInitialized()) << c.name;
        std::vector<bool> wentOn;
        for (size_t i = 0; i < c.wentOn.size(); ++i) wentOn.push_back(StartUp::Continue());
        EXPECT_EQ(wentOn, c.wentOn) << c.name;
        EXPECT_EQ(entered, 1) << c.name;
    }
}

TEST(StartUpTest, MissingTablesStopTheChain) {
    Game game(1, "no-such-package-folder");
    engine::LogCapture log;
    int entered = 0;
    StartUp::Begin({}, [&] { ++entered; });
    game.ctx.Frame().RunFrames(3, 1.0 / 60);
    EXPECT_TRUE(StartUp::Continue());  // goes on, and stops at the tables: none were fetched
    EXPECT_EQ(entered, 0);
    EXPECT_FALSE(CfgMgr::HasTables());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no table file"));
}

}  // namespace
