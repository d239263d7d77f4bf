// The resource manager's cache rules, common paths, asynchronous loads and start-up, over a small
// source tree of its own (play mode 0).
#include "content/ResMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/GameManager.h"

namespace fs = std::filesystem;
using content::ResMgr;
using Bytes = engine::Bytes;

namespace {

// The lower-cased path holds none of the built-in fragments, so this asset counts as plain unless
// a test asks for it as common.
const std::string kPlain = "Assets/App/Other/a.txt";
const std::string kPlainB = "Assets/App/Other/b.txt";
// Common by its path alone: lower-cased it holds "/common/", and "common" is a built-in fragment.
const std::string kCommon = "Assets/App/Res/Common/c.txt";
const std::string kPanel = "Assets/App/Res/Panel/MainPanel.prefab";
const std::string kSprite = "Assets/App/Sprite/Icon/dot.svg";
// SourceTree does not write this one, so loading it exercises the failure path.
const std::string kMissing = "Assets/App/Other/missing.txt";

// A source tree with a few assets, removed afterwards.
struct SourceTree {
    // The random suffix keeps test processes running at the same time out of each other's files.
    // The folder itself appears with the first Put.
    fs::path root = fs::temp_directory_path() / ("lamplight-res-" + std::to_string(std::random_device{}()));
    SourceTree() {
        Put(kPlain, "a");
        Put(kPlainB, "b");
        Put(kCommon, "c");
        // The tests below load this file as bytes, so its text need not be a complete layout.
        Put(kPanel, "{\"name\": \"MainPanel\"}");
        // The 8 by 4 size is what the sprite test expects back from Width and Height.
        Put(kSprite,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"4\"><rect width=\"8\" height=\"4\" "
            "fill=\"#fff\"/></svg>");
    }
    // Tests declare the tree before their Game, so the context that reads these files is destroyed
    // before they are removed.
    ~SourceTree() { fs::remove_all(root); }
    void Put(const std::string& path, const std::string& text) const {
        // An ofstream creates a file but not its folders, so these have to exist first.
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // when Put returns.
        std::ofstream(root / path, std::ios::binary) << text;
    }
};

std::string Text(const std::shared_ptr<const Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// One process: a context with a virtual clock, the editor's play mode, ResMgr over the tree.
struct Game {
    // ResMgr takes its state from the current context, so each Game starts with empty dictionaries
    // and the built-in fragments.
    engine::Context ctx;
    explicit Game(const SourceTree& tree, bool open = true) {
        // Time moves by the frame lengths passed to RunFrames, so waits with a time limit cost the
        // test no real time.
        ctx.GetClock().SetVirtual(true);
        // The 0 is the play mode: it makes MakePackage choose SimulatedPackage, which reads loose
        // files from the tree.
        frame::GameManager::Create({frame::BaseUtil::Environment::Develop, 0, true});
        // Has to come before Open: MakePackage hands the locations to the package when it is made,
        // and a later change would not reach that package.
        ResMgr::SetLocations({tree.root.string(), LAMPLIGHT_TEST_TABLES_DIR, ""});
        if (open) Open();
    }
    // A separate function because ASSERT_TRUE returns from where it stands, which a constructor
    // cannot do. A failure ends Open but not the test that called it.
    void Open() {
        bool done = false;
        ResMgr::Initialize([&] { done = true; });
        // Opening, version and manifest are separate requests, each finished by a task on the main
        // thread, so start-up spans several frames. The bound of ten turns a hang into a failure.
        for (int i = 0; i < 10 && !done; ++i) Frames(1);
        ASSERT_TRUE(done);
    }
    // Ten such frames are about 0.17 s of virtual time, far below the 60 s limit of the start-up
    // requests.
    void Frames(int n) { ctx.Frame().RunFrames(n, 1.0 / 60); }
    // Steps frames until the routine ends. One still waiting after ten frames is reported as a
    // failure instead of looping for ever.
    void Run(engine::Routine routine) {
        engine::RoutineId id = frame::BaseUtil::StartCoroutine(std::move(routine));
        for (int i = 0; i < 10 && ctx.Routines().IsRunning(id); ++i) Frames(1);
        ASSERT_FALSE(ctx.Routines().IsRunning(id));
    }
};

// Compares paths alone, whatever the handles hold, so a cached failure counts as an entry too.
std::set<std::string> Keys(const ResMgr::HandleDic& dic) {
    std::set<std::string> keys;
    for (const auto& [path, handle] : dic) keys.insert(path);
    return keys;
}

TEST(ResMgrTest, CommonPathsAreLowerCasedFragmentsMatchedAnywhere) {
    SourceTree tree;
    // The fragment list belongs to ResMgr's state, not to a package, so nothing needs to be
    // opened.
    Game game(tree, false);
    EXPECT_EQ(ResMgr::CommonResTbl(), (std::vector<std::string>{"common", "framework", "lubangen/data"}));
    // Must be ignored: an empty fragment is found in every path and would make every asset common.
    ResMgr::AddCommonResPath("");
    ResMgr::AddCommonResPath("/Panel/");
    ResMgr::AddCommonResPath("/panel/");  // already there once lower-cased
    ResMgr::AddCommonResPath("/Sound/");
    EXPECT_EQ(ResMgr::CommonResTbl(), (std::vector<std::string>{"common", "framework", "lubangen/data", "/panel/",
                                                                "/sound/"}));
    const struct {
        const char* path;
        bool common;
    } cases[] = {
        {"Assets/App/Res/Panel/MainPanel.prefab", true},
        {"Assets/App/Res/PANEL/x.prefab", true},
        {"Assets/App/Res/Framework/Anim/ButtonScale.controller", true},
        {"Assets/App/Script/LubanGen/Data/tbsound", true},
        {"Assets/App/Res/CommonTip/x.png", true},
        {"Assets/App/Res/Sound/bgm1.ogg", true},
        {"Assets/App/Res/Panels/x.prefab", false},  // "/panels/" does not contain "/panel/"
        {"Assets/App/Sprite/Big/pic.png", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ResMgr::CheckResIsCommon(c.path), c.common) << c.path;
}

TEST(ResMgrTest, CacheRules) {
    SourceTree tree;
    // A synchronous load without a callback: the tests look at what it leaves in the dictionaries.
    auto sync = [](const std::string& path, bool isCommon) {
        ResMgr::Load<Bytes>(path, nullptr, false, isCommon);
    };
    struct Case {
        const char* name;
        std::function<void(Game&)> steps;
        // The exact contents expected afterwards, so a stray entry fails a case just as a lacking
        // one does.
        std::set<std::string> temp, common;
    };
    const Case cases[] = {
        {"a plain path goes to TempDic", [&](Game&) { sync(kPlain, false); }, {kPlain}, {}},
        {"isCommon puts it in CommonDic", [&](Game&) { sync(kPlain, true); }, {}, {kPlain}},
        {"a built-in fragment makes it common", [&](Game&) { sync(kCommon, false); }, {}, {kCommon}},
        {"a path under /Panel/ is common once the fragment is registered",
         [&](Game&) {
             // Kept as "/panel/", which the lower-cased "assets/app/res/panel/mainpanel.prefab"
             // contains.
             ResMgr::AddCommonResPath("/Panel/");
             sync(kPanel, false);
         },
         {},
         {kPanel}},
        {"LoadSync with isCommon moves a TempDic handle to CommonDic",
         [&](Game&) {
             ResMgr::LoadSync<Bytes>(kPlain, false);
             ResMgr::LoadSync<Bytes>(kPlain, true);
         },
         {},
         {kPlain}},
        {"a common handle stays common when asked for as a plain one",
         [&](Game&) {
             ResMgr::LoadSync<Bytes>(kPlain, true);
             ResMgr::LoadSync<Bytes>(kPlain, false);
         },
         {},
         {kPlain}},
        {"an asynchronous load is stored when it finishes",
         [&](Game& g) {
             ResMgr::Load<Bytes>(kPlainB, nullptr, true);
             // The read is a task posted to the main thread, so nothing is stored until frames
             // run.
             g.Frames(2);
         },
         {kPlainB},
         {}},
        {"a failed load is cached like a successful one", [&](Game&) { sync(kMissing, false); }, {kMissing}, {}},
        {"Cleanup(true) empties TempDic and keeps CommonDic",
         [&](Game& g) {
             sync(kPlain, false);
             sync(kCommon, false);
             // Cleanup is a routine that also waits for the package's unload request, so it has to
             // be driven by frames.
             g.Run(ResMgr::Cleanup(true));
         },
         {},
         {kCommon}},
        {"Cleanup(false) releases nothing",
         [&](Game& g) {
             sync(kPlain, false);
             // The package is still asked to unload; just the clearing of TempDic is skipped.
             g.Run(ResMgr::Cleanup(false));
         },
         {kPlain},
         {}},
        {"a handle moved to CommonDic survives Cleanup(true)",
         [&](Game& g) {
             ResMgr::LoadSync<Bytes>(kPlain, false);
             ResMgr::LoadSync<Bytes>(kPlain, true);
             g.Run(ResMgr::Cleanup(true));
         },
         {},
         {kPlain}},
    };
    for (const Case& c : cases) {
        // A new Game for each case, so fragments and handles of one case do not leak into the
        // next. The tree is shared, which works because no case changes its files.
        Game game(tree);
        engine::LogCapture log;
        c.steps(game);
        EXPECT_EQ(Keys(ResMgr::TempDic()), c.temp) << c.name;
        EXPECT_EQ(Keys(ResMgr::CommonDic()), c.common) << c.name;
    }
}

TEST(ResMgrTest, CachedHandlesKeepAssetsAliveUntilCleanup) {
    SourceTree tree;
    Game game(tree);
    // The returned shared pointer dies with this statement, so from here on the cached handle is
    // what keeps the asset alive.
    std::weak_ptr<const Bytes> plain = ResMgr::LoadSync<Bytes>(kPlain);
    std::weak_ptr<const Bytes> common;
    ResMgr::Load<Bytes>(kCommon, [&](auto b) { common = b; }, false);  // common by its path
    ASSERT_EQ(Text(plain.lock()), "a");
    ASSERT_EQ(Text(common.lock()), "c");
    // A later load of the same path is the cached asset, not a second copy.
    EXPECT_EQ(ResMgr::LoadSync<Bytes>(kPlain), plain.lock());
    game.Run(ResMgr::Cleanup(true));
    // Clearing TempDic dropped the last owner; the engine's store holds weak references and does
    // not prolong its life.
    EXPECT_TRUE(plain.expired());
    EXPECT_FALSE(common.expired());
}

TEST(ResMgrTest, AsynchronousLoadsCallBackOnALaterFrameUnlessCached) {
    SourceTree tree;
    Game game(tree);
    int calls = 0;
    std::string got;
    auto record = [&](std::shared_ptr<const Bytes> b) {
        ++calls;
        got = Text(b);
    };

    ResMgr::Load<Bytes>(kPlainB, record, true);
    EXPECT_EQ(calls, 0);
    // The entry appears when the load finishes, not when it is asked for.
    EXPECT_FALSE(ResMgr::TempDic().count(kPlainB));
    game.Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, "b");

    // Cached: the callback runs before Load returns.
    ResMgr::Load<Bytes>(kPlainB, record, true);
    // No frame has run since the second Load, so the count can reach 2 only by a direct call.
    EXPECT_EQ(calls, 2);

    // Two overlapping loads of an uncached path both run their callbacks; one handle is kept.
    int first = 0, second = 0;
    // Both start before any frame runs, so neither can find the other's result in the cache. Each
    // counter rises only for a call that brings the right text, so 1 means exactly one good call.
    ResMgr::LoadAsync<Bytes>(kPlain, [&](auto b) { first += Text(b) == "a"; });
    ResMgr::LoadAsync<Bytes>(kPlain, [&](auto b) { second += Text(b) == "a"; });
    game.Frames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ResMgr::TempDic().count(kPlain), 1u);

    // A sprite loads the same way.
    std::shared_ptr<engine::Sprite> sprite;
    ResMgr::Load<engine::Sprite>(kSprite, [&](auto s) { sprite = s; }, true);
    EXPECT_FALSE(sprite);
    game.Frames(1);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Width(), 8);
    EXPECT_EQ(sprite->Height(), 4);
}

TEST(ResMgrTest, AFailedAsynchronousLoadGivesNoneAndIsCached) {
    SourceTree tree;
    Game game(tree);
    engine::LogCapture log;
    int calls = 0;
    bool gotNone = false;
    ResMgr::Load<Bytes>(kMissing, [&](auto b) { ++calls, gotNone = !b; }, true);
    game.Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gotNone);
    // HasAsset looks at the dictionaries' keys before it asks the package, so a cached failure
    // counts as present although there is no such file.
    EXPECT_TRUE(ResMgr::HasAsset(kMissing));
    // The cached failure answers at once.
    ResMgr::Load<Bytes>(kMissing, [&](auto b) { ++calls, gotNone = !b; }, true);
    // Again without a frame in between.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(gotNone);
}

TEST(ResMgrTest, APathCachedAsOneKindIsNoneAsAnother) {
    SourceTree tree;
    Game game(tree);
    // The file is a valid image, so the empty result below comes from the kind already cached
    // under this path, not from its content.
    ASSERT_TRUE(ResMgr::LoadSync<Bytes>(kSprite));
    // Starts after the first load, so the error found below belongs to the second one.
    engine::LogCapture log;
    EXPECT_FALSE(ResMgr::LoadSync<engine::Sprite>(kSprite));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, kSprite));
}

TEST(ResMgrTest, HasAsset) {
    SourceTree tree;
    {
        Game game(tree, false);
        EXPECT_FALSE(ResMgr::HasAsset(kPlain));  // no package yet
    }
    Game game(tree);
    ResMgr::LoadSync<Bytes>(kPlainB);
    // With the file gone the package would say no, so a yes for this path can come only from the
    // cached handle.
    fs::remove(tree.root / kPlainB);
    const struct {
        std::string path;
        bool has;
    } cases[] = {
        {"", false},
        {kPlain, true},
        {kPlainB, true},  // cached, though the file is gone now
        {kMissing, false},
        {"Assets/App/Script/LubanGen/Data/tbsound", true},
        {"Assets/../Assets/App/Other/a.txt", false},
    };
    // The table path is answered from the compiled tables folder, not the tree. The path with ".."
    // would resolve to an existing file, but InsideRoot refuses it before the disk is asked.
    for (const auto& c : cases) EXPECT_EQ(ResMgr::HasAsset(c.path), c.has) << c.path;
}

TEST(ResMgrTest, AFailedInitialisationIsLoggedAndNeverCompletes) {
    SourceTree tree;
    Game game(tree, false);
    // This folder is never created, so InitializeAsync finds no Assets folder in it and reports an
    // error.
    ResMgr::SetLocations({(tree.root / "nowhere").string(), LAMPLIGHT_TEST_TABLES_DIR, ""});
    engine::LogCapture log;
    bool done = false;
    ResMgr::Initialize([&] { done = true; });
    // As many frames as Open allows a good start, so a completion would have shown by now.
    game.Frames(10);
    EXPECT_FALSE(done);
    EXPECT_FALSE(ResMgr::IsInitialized());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "资源系统初始化失败: no Assets folder"));
    // The tables are not fetched from a package that did not open, but the callback still runs.
    bool fetched = false;
    // The package object stays in ResMgr's state after a failed start, so it is the initialized
    // flag that keeps this call from asking it.
    game.Run(ResMgr::LoadAllLubanConfig([&] { fetched = true; }));
    EXPECT_TRUE(fetched);
    EXPECT_FALSE(ResMgr::GetLubanConfig("tbsound"));
}

// A package that opens but never answers its version and manifest requests.
class SilentPackage : public content::AssetPackage {
public:
    SilentPackage() : AssetPackage(ResMgr::kPackageName) {}
    content::PackageOp InitializeAsync() override {
        return Later([](content::PackageOperation& op) { op.succeeded = true; });
    }
    content::PackageOp RequestPackageVersionAsync(bool appendTimeTicks, int timeoutSeconds) override {
        stamped = appendTimeTicks;
        timeouts.push_back(timeoutSeconds);
        // Nobody finishes this operation, so isDone stays false and only the caller's time limit
        // ends the wait.
        return std::make_shared<content::PackageOperation>();
    }
    content::PackageOp UpdatePackageManifestAsync(const std::string&, int timeoutSeconds) override {
        timeouts.push_back(timeoutSeconds);
        return std::make_shared<content::PackageOperation>();
    }
    content::PackageOp LoadAllAssetsOfFileAsync(const std::string&) override {
        return std::make_shared<content::PackageOperation>();
    }
    // Cleanup waits for this request without a time limit, so on this package it would not end.
    content::PackageOp UnloadUnusedAssetsAsync(int) override { return std::make_shared<content::PackageOperation>(); }
    std::optional<Bytes> Read(const std::string&) override { return std::nullopt; }
    bool Exists(const std::string&) override { return false; }

    bool stamped = false;
    std::vector<int> timeouts;
};

TEST(ResMgrTest, VersionAndManifestRequestsGiveUpAfterSixtySecondsEach) {
    SourceTree tree;
    Game game(tree, false);
    auto package = std::make_shared<SilentPackage>();
    // A factory takes precedence over the play mode's own choice. The checks inside run when
    // Initialize makes the package.
    ResMgr::SetPackageFactory([&](const std::string& name, int mode) {
        EXPECT_EQ(name, "DefaultPackage");
        EXPECT_EQ(mode, 0);
        return package;
    });
    bool done = false;
    ResMgr::Initialize([&] { done = true; });
    game.Frames(2);  // open
    // Set as soon as the package is open, before the version and manifest requests are answered.
    ASSERT_TRUE(ResMgr::IsInitialized());
    EXPECT_EQ(ResMgr::Package(), package.get());
    EXPECT_TRUE(package->stamped);
    // The two waits follow one another: the version's ends at about 60 s and the manifest's at
    // about 120 s. At 119 s the second must still be running, and three more seconds take it past
    // its limit. A single shared limit would have completed near 60 s.
    game.ctx.Frame().RunFrames(119, 1.0);
    EXPECT_FALSE(done);
    game.ctx.Frame().RunFrames(3, 1.0);
    EXPECT_TRUE(done);
    EXPECT_EQ(package->timeouts, (std::vector<int>{60, 60}));
}

// A package that answers at once and hands out prepared whole-file batches, one per request.
class BatchPackage : public SilentPackage {
public:
    content::PackageOp RequestPackageVersionAsync(bool, int) override {
        return Later([](content::PackageOperation& op) { op.succeeded = true; });
    }
    content::PackageOp UpdatePackageManifestAsync(const std::string&, int) override {
        return Later([](content::PackageOperation& op) { op.succeeded = true; });
    }
    content::PackageOp LoadAllAssetsOfFileAsync(const std::string& assetPath) override {
        asked.push_back(assetPath);
        // The first request takes batch 0, the second batch 1; at() throws if a test asks more
        // often than it prepared for.
        content::PackageOperation next = batches.at(asked.size() - 1);
        // The assignment overwrites isDone as well, which does no harm because Later sets it after
        // this work returns.
        return Later([next](content::PackageOperation& op) { op = next; });
    }
    std::vector<content::PackageOperation> batches;
    std::vector<std::string> asked;
};

// Keeps the assets in the order given, which decides which of two equal names wins.
content::PackageOperation Batch(std::vector<std::pair<std::string, std::string>> assets) {
    content::PackageOperation op;
    op.succeeded = true;
    for (auto& [path, text] : assets)
        op.allAssets.emplace_back(path, std::make_shared<const Bytes>(text.begin(), text.end()));
    return op;
}

TEST(ResMgrTest, FetchedTableFilesAreKeptByAssetNameAndAFailedFetchKeepsThem) {
    SourceTree tree;
    Game game(tree, false);
    auto package = std::make_shared<BatchPackage>();
    const std::string data = "Assets/App/Script/LubanGen/Data/";
    package->batches.push_back(Batch({{data + "tbsound.bytes", "old"},
                                      {data + "tbitem", "items"},
                                      {data + "tb.v2.bytes", "dotted"},  // only the last extension goes
                                      {data + "tbsound", "new"}}));      // a later one replaces an earlier
    content::PackageOperation failed;
    failed.error = "package file is damaged";
    package->batches.push_back(failed);
    // Set before Open, since Initialize makes the package and a factory given later would not be
    // asked.
    ResMgr::SetPackageFactory([&](const std::string&, int) { return package; });
    game.Open();

    bool fetched = false;
    game.Run(ResMgr::LoadAllLubanConfig([&] { fetched = true; }));
    EXPECT_TRUE(fetched);
    EXPECT_EQ(package->asked, (std::vector<std::string>{ResMgr::kLubanProbe}));
    EXPECT_EQ(Text(ResMgr::GetLubanConfig("tbsound")), "new");
    EXPECT_EQ(Text(ResMgr::GetLubanConfig("tbitem")), "items");
    // AssetName cuts at the last dot: "tb.v2.bytes" becomes "tb.v2", while "tbsound.bytes" and
    // "tbsound" both become "tbsound".
    EXPECT_EQ(Text(ResMgr::GetLubanConfig("tb.v2")), "dotted");
    // One request gives one batch, however many assets it brought.
    EXPECT_EQ(ResMgr::BatchHandleCount(), 1u);

    // A failed fetch is logged, still calls back and leaves what was fetched before.
    engine::LogCapture log;
    fetched = false;
    game.Run(ResMgr::LoadAllLubanConfig([&] { fetched = true; }));
    EXPECT_TRUE(fetched);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "加载Luban失败: "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "package file is damaged"));
    // The old tables are cleared only once a request has succeeded, so the failure leaves them
    // readable and adds no batch.
    EXPECT_EQ(Text(ResMgr::GetLubanConfig("tbsound")), "new");
    EXPECT_EQ(ResMgr::BatchHandleCount(), 1u);
}

}  // namespace
