// Opening, ordering, closing and clearing panels; masks, open sounds, binding and sub-components.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

#include "TestPanels.h"
#include "content/ResMgr.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ui::LayerType;
using ui::UIMgr;

class PanelTest : public UiTest {};

// The whole call log is compared, so an extra or missing step fails the test as much as a swapped
// one.
TEST_F(PanelTest, OperationsRunInOrderOverAPanelsLife) {
    // The sound is written into the call log here, so its place between the two callbacks can be
    // checked.
    ui::UIFeedback::SetSoundPlayer([](const std::string& id) { Note("sound " + id); });
    auto params = std::make_shared<PopupA::Params>();
    params->afterOnCrateCb = [](ui::UIPanel* p) { Note("afterOnCrateCb " + p->ClassName()); };
    params->closeCb = [](ui::UIPanel* p) { Note("closeCb " + p->ClassName()); };
    PopupA* panel = UIMgr::CreatePanel<PopupA>(params);
    ASSERT_NE(panel, nullptr);
    // Equal pointers mean the panel hands back the caller's own params object and not a copy.
    EXPECT_EQ(panel->param<PopupA::Params>(), params.get());
    panel->Close();
    // The open sound follows afterOnCrateCb, and closeCb runs before OnDestroy, so the close
    // callback still receives a panel that has not been torn down.
    EXPECT_THAT(Calls().lines, ElementsAre("PopupA.GetUIAndRes", "PopupA.OnCreate", "afterOnCrateCb PopupA",
                                           "sound PopPanel", "closeCb PopupA", "PopupA.OnDestroy"));
    EXPECT_EQ(UIMgr::GetPanel<PopupA>(), nullptr);
}

// Closes itself while being created, in OnCreate or in its after-create callback.
class QuitterPanel : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return std::string(UIMgr::kPanelFolder) + "PopupB.prefab"; }
    void OnCreate() override {
        Note("QuitterPanel.OnCreate");
        // Noted before closing, so the log shows that OnCreate was entered even when the panel
        // quits in it.
        if (quitInOnCreate) Close();
    }
    void OnDestroy() override { Note("QuitterPanel.OnDestroy"); }
    // Static because CreatePanel constructs the panel itself: the test has no instance to set up
    // before OnCreate runs.
    static inline bool quitInOnCreate = true;
};

// Quitting in OnCreate skips afterOnCrateCb; quitting in the callback is too late for that, but
// still drops the open sound. closeCb and OnDestroy run either way.
TEST_F(PanelTest, APanelClosingItselfWhileCreatedGetsNoCallbackNoSoundAndIsNotReturned) {
    ui::UIFeedback::SetSoundPlayer([](const std::string& id) { Note("sound " + id); });
    struct Case {
        const char* name;
        bool inOnCreate;
        std::vector<std::string> calls;
    };
    std::vector<Case> cases = {
        {"in OnCreate", true, {"QuitterPanel.OnCreate", "closeCb", "QuitterPanel.OnDestroy"}},
        {"in afterOnCrateCb", false,
         {"QuitterPanel.OnCreate", "afterOnCrateCb", "closeCb", "QuitterPanel.OnDestroy"}},
    };
    for (auto& c : cases) {
        // The comparison below takes the full list, so lines from the previous case must be gone.
        Calls().lines.clear();
        // Has to be set before CreatePanel, because OnCreate reads it during that call.
        QuitterPanel::quitInOnCreate = c.inOnCreate;
        auto params = std::make_shared<ui::UIPanel::BaseParams>();
        // Capturing c by reference is fine because the panel opens and closes within the same turn
        // of the loop.
        params->afterOnCrateCb = [&](ui::UIPanel* p) {
            Note("afterOnCrateCb");
            if (!c.inOnCreate) p->Close();
        };
        params->closeCb = [](ui::UIPanel*) { Note("closeCb"); };
        // The caller gets null and not a pointer to a panel that has already closed.
        EXPECT_EQ(UIMgr::CreatePanel<QuitterPanel>(params), nullptr) << c.name;
        EXPECT_EQ(Calls().lines, c.calls) << c.name;
        EXPECT_EQ(UIMgr::GetPanel<QuitterPanel>(), nullptr) << c.name;
        // An entry left here would mean that the input lock taken for the load outlived the panel.
        EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty()) << c.name;
        // The frame lets the closed panel be freed before the next case opens the same class.
        Frames(1);
    }
    // The flag is static and outlives this test, so its default is put back.
    QuitterPanel::quitInOnCreate = true;
}

TEST_F(PanelTest, ParamIsCachedPerType) {
    // Shares BaseParams with PopupA::Params but is unrelated to it, so a lookup by this type must
    // fail instead of returning a wrongly cast pointer.
    struct OtherParams : ui::UIPanel::BaseParams {};
    auto params = std::make_shared<PopupA::Params>();
    PopupA* panel = UIMgr::CreatePanel<PopupA>(params);
    ASSERT_NE(panel, nullptr);
    // Whatever was asked first, each type gets its own answer, again and again.
    for (int round = 0; round < 2; ++round) {
        // The failing type is asked first and the base type last. A cache with one slot for all
        // types would give the last answer again in the second round.
        EXPECT_EQ(panel->param<OtherParams>(), nullptr);
        EXPECT_EQ(panel->param<PopupA::Params>(), params.get());
        // Asking for the base type finds the derived object, so code that knows just BaseParams
        // can still read the shared fields.
        EXPECT_EQ(panel->param<ui::UIPanel::BaseParams>(), params.get());
    }
    // A panel opened without params answers null as well, so callers have to check before using
    // the result.
    MainPanel* bare = UIMgr::CreatePanel<MainPanel>();
    EXPECT_EQ(bare->param<PopupA::Params>(), nullptr);
}

// A new panel gets the highest order in its layer plus 20, or the layer's base plus 20 when the
// layer is empty. The popups start from 2000: 2020, then 2040.
TEST_F(PanelTest, PopupOrdersStepByTwentyAndNestedCanvasesKeepTheirDepth) {
    PopupA* a = UIMgr::CreatePanel<PopupA>();
    PopupB* b = UIMgr::CreatePanel<PopupB>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->order(), 2020);
    EXPECT_EQ(b->order(), 2040);
    EXPECT_EQ(a->canvas()->sortingOrder, 2020);
    // The badge has a canvas of its own inside PopupB. Its 2045 is the panel's 2040 plus a depth
    // of 5, so it stays just above its own panel and below the next popup at 2060.
    EXPECT_EQ(Find("PopupB/Badge")->GetComponent<engine::Canvas>()->sortingOrder, 2045);
    EXPECT_EQ(a->gameObject()->Parent(), UIMgr::Layer(LayerType::PopupLayer)->gameObject());

    // After the top one closes, a new panel takes the highest remaining order + 20.
    b->Close();
    // The info layer counts on its own from 3000, so the popups that are open do not change this
    // number.
    auto* info = UIMgr::CreatePanel<InfoTip>();
    EXPECT_EQ(info->order(), 3020);
    PopupB* b2 = UIMgr::CreatePanel<PopupB>();
    // PopupA at 2020 is the highest popup left, so 2040 is given out again after PopupB closed.
    EXPECT_EQ(b2->order(), 2040);
    // PopupA goes from 2020 to 2060, one step above b2 at 2040. The number it leaves behind is not
    // filled, and b2 keeps its own.
    UIMgr::PutPanelTop(a);
    EXPECT_EQ(a->order(), 2060);
    // A change of layer gives a new order from the target layer: nothing is open in MainLayer
    // here, so 0 + 20 = 20. The parent object and the panel lists have to follow, as the next
    // lines check.
    UIMgr::SetPanelLayer(a, LayerType::MainLayer);
    EXPECT_EQ(a->order(), 20);
    EXPECT_EQ(a->gameObject()->Parent(), UIMgr::Layer(LayerType::MainLayer)->gameObject());
    EXPECT_THAT(UIMgr::PanelList(LayerType::PopupLayer), ElementsAre(b2));
}

TEST_F(PanelTest, OpeningAnOpenClassLogsAndLeavesTheOpenOneAlone) {
    MainPanel* first = UIMgr::CreatePanel<MainPanel>();
    ASSERT_NE(first, nullptr);
    // Kept so the check after the refused call can show that the open panel was not moved to the
    // top.
    int order = first->order();
    // The second call returns null, not the panel that is already open. A caller that wants that
    // one has to ask GetPanel.
    EXPECT_EQ(UIMgr::CreatePanel<MainPanel>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "界面已存在！MainPanel"));
    EXPECT_EQ(first->order(), order);
    EXPECT_EQ(UIMgr::GetPanel<MainPanel>(), first);
}

TEST_F(PanelTest, GetPanelMatchesTheExactClassAndAnswersInsideOnCreate) {
    auto* child = UIMgr::CreatePanel<MainPanelChild>();
    ASSERT_NE(child, nullptr);
    // MainPanel::OnCreate looks itself up by class name, so the panel must be registered before
    // its OnCreate runs.
    EXPECT_EQ(child->foundInOnCreate, child);
    // The child derives from MainPanel, yet a search for the base class does not find it.
    EXPECT_EQ(UIMgr::GetPanel<MainPanel>(), nullptr);
    EXPECT_EQ(UIMgr::GetPanel<MainPanelChild>(), child);
    // A subclass is a class of its own: both may be open.
    EXPECT_NE(UIMgr::CreatePanel<MainPanel>(), nullptr);
}

TEST_F(PanelTest, CloseCallbackMayReopenItsOwnClass) {
    PopupA* reopened = nullptr;
    auto params = std::make_shared<PopupA::Params>();
    // This runs inside Close. The closing panel must already be out of the open list by then, or
    // this call would be refused as a second panel of the same class.
    params->closeCb = [&](ui::UIPanel*) { reopened = UIMgr::CreatePanel<PopupA>(); };
    PopupA* first = UIMgr::CreatePanel<PopupA>(params);
    ASSERT_TRUE(Tap("PopupA/btnClose"));
    ASSERT_NE(reopened, nullptr);
    // The first panel is not freed until the frame ends, so the new one cannot have been given the
    // same address.
    EXPECT_NE(reopened, first);
    EXPECT_EQ(UIMgr::GetPanel<PopupA>(), reopened);
    // 2020 and not 2040: the closing panel no longer counts when the new order is chosen.
    EXPECT_EQ(reopened->order(), 2020);
    Frames(2);  // the first panel is freed at the end of the frame; nothing points at it
    EXPECT_EQ(UIMgr::GetPanel<PopupA>(), reopened);
}

TEST_F(PanelTest, ClearAllKeepsLongLivedPanelsAndDropsCloseCallbacks) {
    int callbacks = 0;
    // Makes a separate params object for each panel, all counting into the same variable.
    auto counting = [&] {
        auto p = std::make_shared<ui::UIPanel::BaseParams>();
        p->closeCb = [&](ui::UIPanel*) { ++callbacks; };
        return p;
    };
    UIMgr::CreatePanel<MainPanel>(counting());
    UIMgr::CreatePanel<PopupA>(counting());
    UIMgr::CreatePanel<PopupB>(counting());
    auto* keep = UIMgr::CreatePanel<KeepPanel>(counting());
    // Drops the notes made while opening, so the list below holds just what ClearAll does.
    Calls().lines.clear();
    UIMgr::ClearAll();
    // The four params all carry a closeCb, and ClearAll runs none of them, although OnDestroy
    // still runs for the panels it removes.
    EXPECT_EQ(callbacks, 0);
    // Among the popups the one opened last goes first, PopupB before PopupA. KeepPanel would note
    // its own OnDestroy, so its absence shows that it was left alone.
    EXPECT_THAT(Calls().lines, ElementsAre("MainPanel.OnDestroy", "PopupB.OnDestroy", "PopupA.OnDestroy"));
    EXPECT_THAT(UIMgr::OpenPanels(), ElementsAre(keep));
}

TEST_F(PanelTest, CloseFormsKeepOrDropTheCallback) {
    struct Case {
        const char* name;
        std::function<void()> close;
        int expected;
    };
    int calls = 0;
    // The flag means "drop the callback": false gives one call, true gives none. The template form
    // takes no flag and keeps the callback.
    std::vector<Case> cases = {
        {"ClosePanel<T>", [] { UIMgr::ClosePanel<PopupB>(); }, 1},
        {"ClosePanel(panel, false)", [] { UIMgr::ClosePanel(UIMgr::GetPanel<PopupB>(), false); }, 1},
        {"ClosePanel(panel, true)", [] { UIMgr::ClosePanel(UIMgr::GetPanel<PopupB>(), true); }, 0},
        {"ClearLayer(layer, false)", [] { UIMgr::ClearLayer(LayerType::PopupLayer, false); }, 1},
        {"ClearLayer(layer, true)", [] { UIMgr::ClearLayer(LayerType::PopupLayer, true); }, 0},
    };
    for (auto& c : cases) {
        calls = 0;
        // Fresh params for each case, since the panel that held the previous ones has been closed.
        auto p = std::make_shared<ui::UIPanel::BaseParams>();
        p->closeCb = [&](ui::UIPanel*) { ++calls; };
        ASSERT_NE(UIMgr::CreatePanel<PopupB>(p), nullptr) << c.name;
        c.close();
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(UIMgr::GetPanel<PopupB>(), nullptr) << c.name;
        // Lets the closed PopupB be freed before the next case opens another.
        Frames(1);
    }
}

TEST_F(PanelTest, MaskFadesInUnlessAskedNotTo) {
    PopupA* faded = UIMgr::CreatePanel<PopupA>();
    ASSERT_NE(faded->uiMask(), nullptr);
    // The mask is put in front of the layout's own children, at index 0. Code that reads children
    // by index has to allow for it.
    engine::GameObject* mask = faded->gameObject()->Child(0);
    EXPECT_EQ(mask->Name(), "_mask");
    auto* img = mask->GetComponent<engine::Image>();
    // The fade starts from fully clear, and its tween already exists when CreatePanel returns.
    EXPECT_FLOAT_EQ(img->Alpha(), 0.f);
    EXPECT_NE(faded->uiMask()->fadeTwn(), nullptr);
    // Part of the way through the fade. The bounds are loose, so the check does not depend on the
    // exact curve or on frame rounding.
    Seconds(0.1);
    EXPECT_GT(img->Alpha(), 0.05f);
    EXPECT_LT(img->Alpha(), 0.8f);
    // 0.1 + 0.15 = 0.25 seconds in all, by which time the fade has reached its full 0.8.
    Seconds(0.15);
    EXPECT_NEAR(img->Alpha(), 0.8f, 1e-5);
    // Closed so that PopupA can be opened again below; a second one would be refused while this
    // one is open.
    faded->Close();

    auto params = std::make_shared<PopupA::Params>();
    params->noMaskAnim = true;
    PopupA* instant = UIMgr::CreatePanel<PopupA>(params);
    auto* img2 = instant->gameObject()->Child(0)->GetComponent<engine::Image>();
    // Read with no frame in between: without the animation the mask has its final alpha at once
    // and there is no tween.
    EXPECT_NEAR(img2->Alpha(), 0.8f, 1e-5);
    EXPECT_EQ(instant->uiMask()->fadeTwn(), nullptr);
}

TEST_F(PanelTest, MaskTapClosesOrRunsTheHandlerAndNeverReachesBelow) {
    MainPanel* main = UIMgr::CreatePanel<MainPanel>();
    // The point lies on btnPlay, so a tap that fell through the mask would press it and write
    // "MainPanel.play" into the log.
    engine::Vec2 underMask = Centre("MainPanel/btnPlay");  // outside the popup's own rectangle

    auto closing = std::make_shared<PopupA::Params>();
    closing->maskClose = true;
    UIMgr::CreatePanel<PopupA>(closing);
    // Opening the popup has already played a sound, which must not be counted with the tap's.
    ClearSounds();
    input.Tap(underMask);
    EXPECT_EQ(UIMgr::GetPanel<PopupA>(), nullptr);
    // Closing by the mask sounds like a button press, while the handler case further down stays
    // silent.
    EXPECT_THAT(Sounds(), ElementsAre("CommonButton"));

    int handled = 0;
    auto handler = std::make_shared<PopupA::Params>();
    // maskClose keeps its default of false here, so the tap runs the handler and the popup stays
    // open.
    handler->onMaskClick = [&] { ++handled; };
    UIMgr::CreatePanel<PopupA>(handler);
    ClearSounds();
    input.Tap(underMask);
    EXPECT_EQ(handled, 1);
    EXPECT_NE(UIMgr::GetPanel<PopupA>(), nullptr);
    EXPECT_TRUE(Sounds().empty());
    // The log is not cleared in this test, so this one count covers both taps.
    EXPECT_EQ(std::count(Calls().lines.begin(), Calls().lines.end(), "MainPanel.play"), 0);
    EXPECT_NE(main, nullptr);
}

TEST_F(PanelTest, OpenSoundOnlyForPopupsWithoutTheirOwn) {
    struct Case {
        const char* name;
        std::function<void()> open;
        std::vector<std::string> sounds;
    };
    // ChimePopup derives from PopupB and differs just in its sound, so the first two cases show
    // that a panel's own sound replaces the default and is not added to it.
    std::vector<Case> cases = {
        {"popup", [] { UIMgr::CreatePanel<PopupB>(); }, {"PopPanel"}},
        {"popup with its own sound", [] { UIMgr::CreatePanel<ChimePopup>(); }, {"Chime"}},
        {"info layer", [] { UIMgr::CreatePanel<InfoTip>(); }, {}},
        {"root layer", [] { UIMgr::CreatePanel<MainPanel>(); }, {}},
    };
    // The panels stay open from case to case. That works because the cases open four different
    // classes.
    for (auto& c : cases) {
        ClearSounds();
        c.open();
        EXPECT_EQ(Sounds(), c.sounds) << c.name;
    }
}

TEST_F(PanelTest, BindingLookupsAndTheirErrors) {
    // Added before the panel opens, so that the lookup of "star" below has a sprite to find.
    AddPicture("Assets/App/Sprite/Test/star.svg");
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    ASSERT_NE(panel->btnPlay, nullptr);
    EXPECT_EQ(panel->txtTitle->GetText(), "Lamplight");
    EXPECT_NE(panel->GetRes<engine::Sprite>("star"), nullptr);
    EXPECT_FLOAT_EQ(panel->GetResCurve("pop")->Evaluate(0.5f), 1.2f);
    // Needed so that the empty-log check covers the next lookup alone.
    log.Clear();
    // This name gives null without a log line, whereas "moon" below gives null with an error. A
    // null result alone does not tell the two apart.
    EXPECT_EQ(panel->GetRes<engine::Sprite>("nothing"), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    struct Case {
        const char* name;
        std::function<bool()> lookup;
        const char* error;
    };
    // The widget and resource errors carry the requested type and the key, as in UIButton:btnNone.
    // Asking GetRes for a curve is refused even for "pop", which exists, because curves are
    // reached through GetResCurve.
    std::vector<Case> cases = {
        {"widget", [&] { return panel->GetUI<ui::UIButton>("btnNone") == nullptr; }, "不存在这个UI控件！UIButton:btnNone"},
        {"resource", [&] { return panel->GetRes<engine::Sprite>("moon") == nullptr; }, "不存在这个Res！Sprite:moon"},
        {"curve as resource", [&] { return panel->GetRes<engine::AnimationCurve>("pop") == nullptr; },
         "请使用GetResCurve获取曲线资源！"},
        {"curve", [&] { return panel->GetResCurve("bounce") == nullptr; }, "不存在这个曲线资源！bounce"},
    };
    for (auto& c : cases) {
        log.Clear();
        EXPECT_TRUE(c.lookup()) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.name;
    }
    // A wrapper without a layout behind it finds nothing and logs nothing.
    log.Clear();
    ui::UINode bare(*UIMgr::UIRoot(), "bare");
    EXPECT_EQ(bare.GetUI<ui::UIText>("txtTitle"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PanelTest, DuplicateWidgetNamesKeepTheFirst) {
    auto* panel = UIMgr::CreatePanel<BadBindPanel>();
    ASSERT_NE(panel, nullptr);
    // The clash is logged as an error, but the panel still opens and the first label stays bound.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "txtA"));
    EXPECT_EQ(panel->GetUI<ui::UIText>("txtA")->GetText(), "first");
}

TEST_F(PanelTest, MissingLayoutReleasesTheLockAndOpensNothing) {
    EXPECT_EQ(UIMgr::CreatePanel<MissingPanel>(), nullptr);
    // The lock taken for the load has to be released on failure too, or input would stay disabled
    // with no panel to show for it.
    EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty());
    EXPECT_TRUE(input.Enabled());
    EXPECT_EQ(UIMgr::GetPanel<MissingPanel>(), nullptr);
    // MissingPanel notes its OnCreate, so an empty log shows that it did not run.
    EXPECT_TRUE(Calls().lines.empty());
    Frames(1);
}

TEST_F(PanelTest, LoadLocksInputUntilTheLayoutArrives) {
    std::vector<std::pair<std::string, ui::LayoutDone>> pending;
    // Stores the request without answering it, so CreatePanel returns while the layout is still
    // outstanding.
    ui::UIMgr::SetLayoutLoader([&](const std::string& path, ui::LayoutDone done) { pending.emplace_back(path, done); });
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    // A pending load still returns the panel, unlike one that fails at once. GetPanel does not
    // find it until the layout has arrived.
    ASSERT_NE(panel, nullptr);
    // The lock is keyed by "LoadPanel:" and the layout's path, which keeps the locks of different
    // layouts apart.
    EXPECT_EQ(ui::UIUtil::EsDisableDic().at("LoadPanel:Assets/App/Res/Panel/MainPanel.prefab"), 1);
    EXPECT_FALSE(input.Enabled());
    EXPECT_EQ(UIMgr::GetPanel<MainPanel>(), nullptr);
    ASSERT_EQ(pending.size(), 1u);

    std::string error;
    std::ifstream in(engine::AssetStore::FindSourceRoot() + "/tests/ui/layouts/MainPanel.prefab");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // Running the stored callback finishes the load within this call: the lock is released and
    // OnCreate has run when it returns.
    pending[0].second(ctx.Get<engine::PrefabLoader>().Parse(text, pending[0].first, error));
    EXPECT_TRUE(input.Enabled());
    EXPECT_EQ(UIMgr::GetPanel<MainPanel>(), panel);
    EXPECT_EQ(panel->foundInOnCreate, panel);
}

TEST_F(PanelTest, ALoadArrivingAfterThePanelClosedOnlyReleasesItsLock) {
    std::vector<ui::LayoutDone> pending;
    ui::UIMgr::SetLayoutLoader([&](const std::string&, ui::LayoutDone done) { pending.push_back(done); });
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    // Closed while its layout is still pending, so the callback in the list outlives the panel.
    panel->Close();
    Frames(2);  // the panel is freed
    std::ifstream in(engine::AssetStore::FindSourceRoot() + "/tests/ui/layouts/MainPanel.prefab");
    std::string text((std::istreambuf_iterator<char>(in)), {}), error;
    // The callback must notice that its panel is gone before touching it, and still release the
    // lock. The panel pointer must not be used from here on.
    pending.at(0)(ctx.Get<engine::PrefabLoader>().Parse(text, "MainPanel.prefab", error));
    EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty());
    EXPECT_TRUE(input.Enabled());
    EXPECT_TRUE(UIMgr::OpenPanels().empty());
}

TEST_F(PanelTest, SubComponentsLiveInsideTheirPanel) {
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    auto params = std::make_shared<CoinBarSubC::Params>();
    params->coins = 250;
    // The first argument is the node to sit under: the title label for this one, the panel itself
    // for the next.
    CoinBarSubC* a = panel->AddSubC<CoinBarSubC>(*panel->txtTitle, params);
    CoinBarSubC* b = panel->AddSubC<CoinBarSubC>(*panel);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->parentPanel(), panel);
    EXPECT_EQ(a->gameObject()->Parent(), panel->txtTitle->gameObject());
    EXPECT_EQ(a->txtCount->GetText(), "250");
    // Opened without params, so OnCreate sets no text and the label keeps the one from its layout.
    EXPECT_EQ(b->txtCount->GetText(), "0");
    // No mask, layer or canvas of its own even though its layout asks for a mask.
    EXPECT_EQ(a->gameObject()->Find("_mask"), nullptr);
    EXPECT_EQ(a->gameObject()->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty());

    // Closing takes the piece out of the list at once, from two to one, with no frame in between.
    a->Close();
    EXPECT_EQ(panel->subCList().size(), 1u);
    Calls().lines.clear();
    UIMgr::CreatePanel<PopupA>();  // a second subC list is not shared
    // Brings the list back to two: b and this new one.
    panel->AddSubC<CoinBarSubC>(*panel);
    Calls().lines.clear();
    panel->Close();
    // The panel's own OnDestroy comes first, then those of its two pieces. PopupA stays open and
    // so adds nothing.
    EXPECT_THAT(Calls().lines,
                ElementsAre("MainPanel.OnDestroy", "CoinBarSubC.OnDestroy", "CoinBarSubC.OnDestroy"));
    // The panel can still be read here because no frame has passed since Close.
    EXPECT_TRUE(panel->subCList().empty());
}

TEST_F(PanelTest, SubComponentsJoinTheListOnlyOnceCreated) {
    class SeenSubC : public CoinBarSubC {
    public:
        void OnCreate() override {
            CoinBarSubC::OnCreate();
            auto& list = parentPanel()->subCList();
            // Looks for this very object by address, since the list may hold other pieces of the
            // same class.
            inListDuringCreate = std::any_of(list.begin(), list.end(), [this](auto& s) { return s.get() == this; });
            if (quit) Close();
        }
        // Starts as true so that the check for false also fails if OnCreate does not run.
        bool inListDuringCreate = true;
        bool quit = false;
    };
    class QuitSubC : public SeenSubC {
    public:
        // Set in the constructor because AddSubC creates the object and runs OnCreate before the
        // caller gets a pointer.
        QuitSubC() { quit = true; }
    };
    class NoLayoutSubC : public CoinBarSubC {
    public:
        std::string PrefabPath() const override { return std::string(UIMgr::kPanelFolder) + "Common/NoSuchSubC.prefab"; }
    };
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    auto* seen = panel->AddSubC<SeenSubC>(*panel);
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(seen->inListDuringCreate);
    EXPECT_EQ(panel->subCList().size(), 1u);

    Calls().lines.clear();
    // A piece that closes itself in OnCreate gives null, and the list keeps its one entry.
    EXPECT_EQ(panel->AddSubC<QuitSubC>(*panel), nullptr);
    // The names read CoinBarSubC although the class is QuitSubC, because the base class writes
    // them as fixed text.
    EXPECT_THAT(Calls().lines, ElementsAre("CoinBarSubC.GetUIAndRes", "CoinBarSubC.OnCreate", "CoinBarSubC.OnDestroy"));
    EXPECT_EQ(panel->AddSubC<NoLayoutSubC>(*panel), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "子界面加载失败！"));
    EXPECT_EQ(panel->subCList().size(), 1u);
    EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty());

    // A load that fails later takes the piece back out of the list.
    std::vector<ui::LayoutDone> pending;
    UIMgr::SetLayoutLoader([&](const std::string&, ui::LayoutDone done) { pending.push_back(done); });
    // With the load pending the piece is returned and counted already, taking the list from 1 to
    // 2. Failing at once, as above, gave null and no entry.
    auto* late = panel->AddSubC<NoLayoutSubC>(*panel);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(panel->subCList().size(), 2u);
    // A null layout reports a failed load.
    pending.at(0)(nullptr);
    EXPECT_EQ(panel->subCList().size(), 1u);
    Calls().lines.clear();
    panel->Close();
    // The one CoinBarSubC line belongs to seen. The piece that failed to load is not destroyed
    // again with the panel.
    EXPECT_THAT(Calls().lines, ElementsAre("MainPanel.OnDestroy", "CoinBarSubC.OnDestroy"));
    Frames(1);
}

TEST_F(PanelTest, ClosedPanelsGoAtTheEndOfTheFrameWithTheirWrappers) {
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    // Taken while the panel is open. The id allows the world to be asked about the object after
    // the handle has gone empty.
    engine::ObjectHandle object(panel->gameObject());
    engine::ObjectId id = object.Id();
    panel->Close();
    EXPECT_FALSE(object);  // handles answer nothing at once
    EXPECT_NE(ctx.Get<engine::World>().Find(id), nullptr);  // the object itself waits for the frame's end
    Frames(1);
    EXPECT_EQ(ctx.Get<engine::World>().Find(id), nullptr);
}

TEST_F(PanelTest, LayoutsComeThroughTheResourceManagerByDefault) {
    class Gallery : public ui::UIPanel {
    public:
        std::string PrefabPath() const override { return "Assets/App/Res/Dev/WidgetGallery.prefab"; }
        void OnCreate() override {}
    };
    // A null loader selects the default route through ResMgr.
    ui::UIMgr::SetLayoutLoader(nullptr);
    auto* gallery = UIMgr::CreatePanel<Gallery>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->layerType(), LayerType::PopupLayer);
    EXPECT_NE(gallery->GetUI<ui::UIButton>("btnPrimary"), nullptr);
    // The layout's path as a key in TempDic shows that ResMgr did the loading.
    EXPECT_TRUE(content::ResMgr::TempDic().count("Assets/App/Res/Dev/WidgetGallery.prefab"));
}

TEST_F(PanelTest, SafeRectanglesTakeTheInsets) {
    // Set before the panel opens, so the layout is fitted with these values.
    ui::UIUtil::SetSafeAreaInsets({50, 80});
    UIMgr::CreatePanel<MainPanel>();
    auto& rt = Find("MainPanel/safe")->Rect();
    // The first inset moves the lower edge up by 50. The second moves the upper edge down, so it
    // shows as -80.
    EXPECT_EQ(rt.OffsetMin(), engine::Vec2(0, 50));
    EXPECT_EQ(rt.OffsetMax(), engine::Vec2(0, -80));
}

TEST_F(PanelTest, InitializeBuildsTheRootAndItsLayers) {
    ASSERT_NE(UIMgr::UIRoot(), nullptr);
    EXPECT_EQ(UIMgr::UIRoot()->Name(), "UIRoot");
    EXPECT_NE(UIMgr::UICamera(), nullptr);
    EXPECT_NE(UIMgr::EventSystem(), nullptr);
    for (auto layer : ui::AllLayers()) {
        auto* node = UIMgr::Layer(layer)->gameObject();
        EXPECT_EQ(node->Name(), ui::LayerTypeName(layer));
        EXPECT_EQ(node->Parent(), UIMgr::UIRoot());
        // The upper anchor sits in the parent's far corner, so that edge follows the root when its
        // size changes.
        EXPECT_EQ(node->Rect().AnchorMax(), engine::Vec2(1, 1));
    }
    EXPECT_EQ(UIMgr::CanvasScaler().referenceResolution, engine::Vec2(1080, 1920));
}

}  // namespace
}  // namespace uitest
