// The loading screens on the real game: the first loading screen's verse, its bar that never
// goes back and never completes in under about a second, the close that completes the scene; the
// scene loading screen's close-in, load and open-out.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "audio/SoundMgr.h"
#include "common/CommonLoadingPanel.h"
#include "common/FirstLoadingPanel.h"
#include "common/scene/SceneMgr.h"
#include "content/CfgMgr.h"
#include "engine/scene/GameObject.h"
#include "ui/UIMgr.h"

namespace {

using common::CommonLoadingPanel;
using common::FirstLoadingPanel;
using common::SceneMgr;

// Opens the two loading panels on a booted game, sends scene progress by hand and moves harness
// time on to see how they respond. The fixture boots first and only then registers its complete
// listener, so the counter holds what a test's own panels cause. Each test opens a panel through
// UIMgr, feeds SceneMgr::OnProcess, waits a set time and reads the fill, the open state or the
// counter. A progress of −1 is the signal that ends loading.
class LoadingPanelTest : public harness::GameTest {
protected:
    int completes = 0;
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BootPastLoading());
        SceneMgr::AddComplete(frame::EventCallback<SceneMgr::CompleteData>::Keyed(
            this, [this](const SceneMgr::CompleteData&) { ++completes; }));
    }
    // A first loading screen that loads nothing: the test sends the progress itself.
    FirstLoadingPanel* OpenFirst(int* loads = nullptr) {
        auto p = std::make_shared<FirstLoadingPanel::Params>();
        // The lambda keeps the pointer, not the count, so the caller's counter must outlive the
        // panel's use of it; null means nobody counts.
        p->loadScene = [loads] {
            if (loads) ++*loads;
        };
        return ui::UIMgr::CreatePanel<FirstLoadingPanel>(p);
    }
    float GlowX() const { return Find("FirstLoadingPanel/safe/nodeBar/FX_Bar_Trail")->Rect().AnchoredPosition().x; }
};

TEST_F(LoadingPanelTest, TheFirstLoadingScreenShowsATipWithItsReference) {
    for (unsigned seed : {1u, 2u, 3u}) {
        // A fixed seed keeps each round's pick repeatable; the test reads the chosen tip back
        // through TipId, so it is tied to no particular verse.
        frame::BaseUtil::SetRandomSeed(seed);
        int loads = 0;
        FirstLoadingPanel* panel = OpenFirst(&loads);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(loads, 1) << "the scene load starts with the screen";
        const cfg::LoadingTips& tip = content::CfgMgr::Tables().TbLoadingTips().Get(panel->TipId());
        EXPECT_EQ(TextAt("FirstLoadingPanel/safe/nodeTip/txtName"), tip.Name);
        EXPECT_EQ(TextAt("FirstLoadingPanel/safe/nodeTip/txtDes"), tip.VERSE + "\n\n\n");
        EXPECT_NE(tip.Name.find(':'), std::string::npos) << tip.Name;  // "Book chapter:verse (…)"
        EXPECT_EQ(panel->Fill(), 0.f);
        panel->Close();
        Frames(1);
    }
}

TEST_F(LoadingPanelTest, TheBarFollowsProgressNeverGoesBackAndCarriesTheGlow) {
    OpenFirst();
    struct Step {
        float pgs;
        float fillAfter;
    };
    // The third step sends 0.3 after 0.5 and the fill must stay at 0.5; repeating 0.5 changes
    // nothing, and 0.9 moves it on again.
    for (const Step& s : {Step{0.2f, 0.2f}, Step{0.5f, 0.5f}, Step{0.3f, 0.5f}, Step{0.5f, 0.5f}, Step{0.9f, 0.9f}}) {
        SceneMgr::OnProcess(s.pgs);
        Seconds(0.15);  // a step's tween takes 0.1 s
        // Looked up again on each step, so a panel that closed too early fails the assert instead
        // of being read through an old pointer.
        auto* panel = ui::UIMgr::GetPanel<FirstLoadingPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_NEAR(panel->Fill(), s.fillAfter, 1e-4) << s.pgs;
        // The glow sits at the fill's share of the bar: at fill 0.5 its x is half of kBarWidth,
        // give or take half a unit.
        EXPECT_NEAR(GlowX(), s.fillAfter * FirstLoadingPanel::kBarWidth, 0.5) << s.pgs;
    }
    EXPECT_EQ(completes, 0);
}

TEST_F(LoadingPanelTest, MinusOneCompletesTheBarNoSoonerThanASecondAfterOpening) {
    struct Case {
        double openFor;       // seconds before −1 comes
        double closedWithin;  // the screen is gone this long after −1
        double openUntil;     // ... and still there this long after −1
    };
    // Counted from opening, the first two cases must still be open at 0.95 s and gone by 1.05 s,
    // so they bracket the one-second minimum. The third is past it when −1 comes, and closes
    // between 0.05 s and 0.15 s later.
    for (const Case& c : {Case{0.2, 0.85, 0.75}, Case{0.5, 0.55, 0.45}, Case{1.5, 0.15, 0.05}}) {
        // The counter is a fixture member and carries over between rounds, so it starts again from
        // zero here.
        completes = 0;
        FirstLoadingPanel* panel = OpenFirst();
        ASSERT_NE(panel, nullptr);
        Seconds(c.openFor);
        SceneMgr::OnProcess(-1);
        Seconds(c.openUntil);
        EXPECT_TRUE(PanelOpen("FirstLoadingPanel")) << c.openFor;
        EXPECT_EQ(completes, 0) << c.openFor;
        // Part of the wait is already spent, so only the difference is left: 0.1 s in each case.
        Seconds(c.closedWithin - c.openUntil);
        EXPECT_FALSE(PanelOpen("FirstLoadingPanel")) << c.openFor;
        EXPECT_EQ(completes, 1) << "closing completes the scene once: " << c.openFor;
        EXPECT_EQ(SoundMgr::CurrentBgmId(), "bgm1") << "and starts the music";
        Frames(1);
    }
}

TEST_F(LoadingPanelTest, TheFirstLoadingScreenSurvivesASceneLoad) {
    OpenFirst();
    ui::UIMgr::ClearAll();
    EXPECT_TRUE(PanelOpen("FirstLoadingPanel"));
}

TEST_F(LoadingPanelTest, TheSceneLoadingScreenClosesInLoadsThenOpensOutOnMinusOne) {
    int loads = 0;
    auto p = std::make_shared<CommonLoadingPanel::Params>();
    p->loadScene = [&loads] { ++loads; };
    ASSERT_NE(ui::UIMgr::CreatePanel<CommonLoadingPanel>(p), nullptr);
    // The load has to start between this check at 0.2 s and the next one at 0.5 s.
    Seconds(0.2);
    EXPECT_EQ(loads, 0) << "the night closes in first";
    Seconds(0.3);
    EXPECT_EQ(loads, 1);
    EXPECT_NEAR(Find("CommonLoadingPanel/nodeMask")->Rect().SizeDelta().x, CommonLoadingPanel::kCover, 0.5);
    EXPECT_NEAR(Find("CommonLoadingPanel/imgLogo")->Rect().LocalScale().x, 1, 1e-3);
    // Even 1 does not end this screen: half a second later it must still be open.
    for (float other : {0.3f, 1.f}) SceneMgr::OnProcess(other);  // ignored
    Seconds(0.5);
    EXPECT_TRUE(PanelOpen("CommonLoadingPanel"));
    SceneMgr::OnProcess(-1);
    SceneMgr::OnProcess(-1);  // a second −1 starts nothing more
    // The open-out has to end between 0.2 s and 0.4 s after −1.
    Seconds(0.2);
    EXPECT_TRUE(PanelOpen("CommonLoadingPanel"));
    Seconds(0.2);
    EXPECT_FALSE(PanelOpen("CommonLoadingPanel"));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(loads, 1);
}

}  // namespace
