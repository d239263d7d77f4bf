// Scenes on the real package: the loading sequence, the warm-up's progress and its tolerance of
// missing or doubled entries, GetAsset, clean-up between scenes.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "common/scene/MainScene.h"
#include "common/scene/SceneMgr.h"
#include "content/ResMgr.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/World.h"

namespace {

using common::SceneBase;
using common::SceneMgr;

// Loads small test scenes through SceneMgr and checks the order of their hooks, the progress they
// broadcast and the assets that remain afterwards. A test fills a scene class's static warm-up
// list, calls LoadScene and, unless the load is synchronous, waits for Created() before it looks
// at results. The scenes write their hooks into one list of strings held by the current engine
// context, while the fixture collects the progress values.
std::vector<std::string>& Calls() { return engine::Context::Current().Get<std::vector<std::string>>(); }

const std::string kLayout = "Assets/App/Res/Panel/FirstLoadingPanel.prefab";
// A second layout with a different root name, so the doubled entry's test can tell which of the
// two was kept.
const std::string kOther = "Assets/App/Res/Panel/Common/CommonLoadingPanel.prefab";
const std::string kPicture = "Assets/App/Sprite/Common/imgGold.svg";

// A scene whose warm-up list the test sets.
template <int Kind>
class TestScene : public SceneBase {
public:
    // Static because LoadScene builds the scene itself and leaves the test no object to fill
    // beforehand. Each Kind has its own list, and it keeps its content after a test, so set it
    // before every load.
    static inline std::vector<PreAsset> list;
    // Both kinds load the main scene's layout, which is why the synchronous test counts roots
    // named MainScene.
    std::string ScenePath() const override { return common::MainScene::kScenePath; }
    void BeforeLoad() override {
        Calls().push_back("BeforeLoad");
        AddPreAssets(list);
    }
    void OnCreate() override { Calls().push_back("OnCreate " + std::to_string(Kind)); }
    // The number tells the two classes apart in the shared list; BeforeLoad is written without
    // one.
    void OnDestroy() override { Calls().push_back("OnDestroy " + std::to_string(Kind)); }
};
using SceneA = TestScene<1>;
using SceneB = TestScene<2>;

class SceneTest : public harness::GameTest {
protected:
    std::vector<float> progress;
    void SetUp() override {
        // The boot comes before the listener, so its own broadcasts do not end up in progress.
        ASSERT_NO_FATAL_FAILURE(BootPastLoading());
        SceneMgr::AddProcess(frame::EventCallback<SceneMgr::ProcessData>::Keyed(
            this, [this](const SceneMgr::ProcessData& d) { progress.push_back(d.pgs); }));
    }
};

TEST_F(SceneTest, AnEmptyWarmUpBroadcastsOneAndCreatesAtOnce) {
    SceneA::list = {};
    SceneMgr::LoadScene<SceneA>();
    ASSERT_TRUE(WaitUntil([] { return SceneMgr::CurScene()->Created(); }, 2));
    // With no entries there is no step to count, so a single 1 stands in for the usual fractions.
    EXPECT_EQ(progress, std::vector<float>{1.f});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BeforeLoad", "OnCreate 1"}));
}

TEST_F(SceneTest, MissingAndDoubledEntriesCountAsDoneAndGetAssetAnswersOnlyWarmedNames) {
    using T = SceneBase::AssetType;
    // Four entries, of which one has no file and one repeats a name. Both still use up a step, so
    // the values are 1/4, 2/4 and 3/4; the fourth step sends nothing.
    SceneA::list = {{T::Prefab, "Loading", kLayout},
                    {T::Prefab, "Missing", "Assets/App/Res/Panel/NoSuchPanel.prefab"},
                    {T::Sprite, "Gold", kPicture},
                    {T::Prefab, "Loading", kOther}};
    auto* scene = SceneMgr::LoadScene<SceneA>();
    ASSERT_TRUE(WaitUntil([scene] { return scene->Created(); }, 2));
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f}));  // N − 1 broadcasts
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "warm-up asset missing: Missing"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "warm-up name listed twice: Loading"));

    struct Case {
        std::string name;
        bool asPrefab;
        bool found;
    };
    // Gold is asked for twice: it was warmed as a sprite, so asking for a prefab of that name must
    // fail. Missing was listed but never loaded, and is answered like a name that was never
    // listed.
    for (const Case& c : {Case{"Loading", true, true}, Case{"Gold", false, true}, Case{"Missing", true, false},
                          Case{"Gold", true, false}, Case{"NeverListed", true, false}}) {
        // Cleared each round, so the error looked for below can only come from this round's
        // lookup.
        log.Clear();
        const bool got = c.asPrefab ? scene->GetAsset<engine::Prefab>(c.name) != nullptr
                                    : scene->GetAsset<engine::Sprite>(c.name) != nullptr;
        EXPECT_EQ(got, c.found) << c.name;
        // Checked both ways: a failed lookup must log the error and a successful one must not.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "未预加载资源 " + c.name), !c.found) << c.name;
    }
    // The first entry of a doubled name is the one kept.
    EXPECT_EQ(scene->GetAsset<engine::Prefab>("Loading")->Root().Name(), "FirstLoadingPanel");
}

TEST_F(SceneTest, TheNextSceneEndsTheOldOneAndOnlyAnotherClassReleasesTemporaryAssets) {
    SceneA::list = {};
    SceneB::list = {};
    const std::string temp = "Assets/App/Sprite/Common/imgStar.svg";
    auto loadTemp = [&] {
        content::ResMgr::LoadSync<engine::Sprite>(temp);
        ASSERT_TRUE(content::ResMgr::TempDic().count(temp));
    };
    SceneMgr::LoadScene<SceneA>();
    ASSERT_TRUE(WaitUntil([] { return SceneMgr::CurScene()->Created(); }, 2));
    // Loaded once, under the first SceneA, and not again: the same entry is followed through the
    // second SceneA and on to SceneB.
    loadTemp();
    SceneMgr::LoadScene<SceneA>();
    ASSERT_TRUE(WaitUntil([] { return SceneMgr::CurScene()->Created(); }, 2));
    EXPECT_TRUE(content::ResMgr::TempDic().count(temp)) << "the same class again keeps them";
    SceneMgr::LoadScene<SceneB>();
    ASSERT_TRUE(WaitUntil([] { return SceneMgr::CurScene()->Created(); }, 2));
    EXPECT_FALSE(content::ResMgr::TempDic().count(temp)) << "another class releases them";
    // The old scene's OnDestroy comes before the next one's BeforeLoad. SceneB is still current
    // here, so it has no OnDestroy line yet.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BeforeLoad", "OnCreate 1", "OnDestroy 1", "BeforeLoad", "OnCreate 1",
                                                 "OnDestroy 1", "BeforeLoad", "OnCreate 2"}));
    // The main scene's own farewell.
    log.Clear();
    SceneMgr::LoadScene<common::MainScene>();
    // There is no wait between the two loads, so the main scene must say its farewell inside this
    // call, whether or not it was ever created.
    SceneMgr::LoadScene<SceneA>();
    EXPECT_TRUE(log.Contains("MainScene OnDestroy, 场景卸载"));
}

TEST_F(SceneTest, ASyncLoadShowsTheNewLayoutAtOnceAndReplacesTheOldOne) {
    SceneA::list = {};
    // Kept only to compare addresses; the old root must not be read through it after the load.
    engine::GameObject* before = SceneMgr::SceneRoot();
    ASSERT_NE(before, nullptr);
    auto sync = std::make_shared<SceneBase::BaseParams>();
    // Makes LoadScene finish before it returns, so the checks below need no WaitUntil.
    sync->syncLoadScene = true;
    SceneMgr::LoadScene<SceneA>(sync);
    // Loaded at once: the new layout is up and the old one is on its way out in the same frame.
    EXPECT_TRUE(SceneMgr::CurScene()->Created());
    EXPECT_NE(SceneMgr::SceneRoot(), before);
    Frames(1);
    size_t roots = 0;
    // The old and the new root share this name, so an old layout left behind would make the count
    // 2.
    for (const auto& root : engine::Context::Current().Get<engine::World>().Roots())
        if (root->Name() == "MainScene") ++roots;
    EXPECT_EQ(roots, 1u);
}

TEST_F(SceneTest, ALoadedMainSceneKeepsAnEmptyRecordWhenGivenNone) {
    auto* scene = SceneMgr::LoadScene<common::MainScene>();
    auto* p = scene->param();
    // Loaded without parameters, the scene still answers with a default record, not null.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(scene->param(), p);  // the same record on every read
    EXPECT_FALSE(p->syncLoadScene);
}

}  // namespace
