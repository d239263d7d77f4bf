// Tweens, sequences, timers, routines and input locks owned by a panel or a sub-component end
// when their owner closes, whichever way it closes.
#include <gmock/gmock.h>

#include <algorithm>

#include "TestPanels.h"
#include "engine/Routine.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "frame/BaseUtil.h"
#include "frame/Timer.h"

namespace uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ui::UIMgr;

bool Ran(const std::string& line) {
    auto& l = Calls().lines;
    return std::find(l.begin(), l.end(), line) != l.end();
}

engine::Routine NoteAfter(float seconds, std::string line) {
    co_await engine::WaitSeconds{seconds};
    Note(line);
}

// Every kind of owned work, each noting when it fires. The callbacks touch the panel's own
// members, as a screen's would: after a close that did not end them ASan reports the use.
class BusyPanel : public ui::UIPanel {
public:
    std::string PrefabPath() const override { return std::string(UIMgr::kPanelFolder) + "PopupA.prefab"; }
    ui::UIButton* btnClose = nullptr;
    int touched = 0;
    void GetUIAndRes() override { btnClose = GetUI<ui::UIButton>("btnClose"); }
    void OnCreate() override {
        Sequence()
            ->Append(TwnScale(*btnClose, 1.5f, 0.5f))
            .AppendCallback([this] { ++touched, Note("sequence"); });
        TwnFade(*btnClose, 0.2f, 0.5f)->OnComplete([this] { ++touched, Note("tween"); });
        TwnValue(0, 100, 0.5f, [this](int v) { touched = v; })->OnComplete([] { Note("value"); });
        After(0.5f, [this] { ++touched, Note("after"); });
        Every(0.25f, [this] { ++touched, Note("every"); });
        StartRoutine(Routine());
        // A layout tween played on one of the panel's objects, outside the helpers.
        auto& tweens = engine::Tweens::Current();
        tweens.Scale(*btnClose->gameObject(), 2.f, 0.5f)->OnComplete([this] { ++touched, Note("object tween"); });
        LockInput("BusyAnim");
        LockInput("BusyAnim");
    }
    void OnDestroy() override { Note("BusyPanel.OnDestroy"); }

private:
    engine::Routine Routine() {
        co_await engine::WaitSeconds{0.5f};
        ++touched;
        Note("routine");
    }
};

class OwnedWorkTest : public UiTest {};

TEST_F(OwnedWorkTest, WorkRunsWhileTheOwnerIsOpen) {
    BusyPanel* panel = UIMgr::CreatePanel<BusyPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->InputLocks("BusyAnim"), 2);
    EXPECT_FALSE(input.Enabled());
    Seconds(0.6);
    for (const char* line : {"sequence", "tween", "value", "after", "every", "routine", "object tween"})
        EXPECT_TRUE(Ran(line)) << line;
    EXPECT_NEAR(panel->btnClose->GetScale().x, 2.f, 1e-4);
    panel->UnlockInput("BusyAnim");
    EXPECT_FALSE(input.Enabled());
    panel->UnlockInput("BusyAnim");
    panel->UnlockInput("BusyAnim");  // not held any more: changes nothing
    EXPECT_TRUE(input.Enabled());
    EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty());
}

TEST_F(OwnedWorkTest, EveryWayOfClosingEndsTheWorkAndGivesBackTheLocks) {
    struct Case {
        const char* name;
        std::function<void(BusyPanel*)> close;
    };
    std::vector<Case> cases = {
        {"Close", [](BusyPanel* p) { p->Close(); }},
        {"ClosePanel<T>", [](BusyPanel*) { UIMgr::ClosePanel<BusyPanel>(); }},
        {"ClearLayer", [](BusyPanel*) { UIMgr::ClearLayer(ui::LayerType::PopupLayer, false); }},
        {"ClearAll", [](BusyPanel*) { UIMgr::ClearAll(); }},
        {"from its own timer", [](BusyPanel* p) { p->After(0.1f, [p] { p->Close(); }); }},
        {"from its own button", [](BusyPanel* p) {
             p->btnClose->SetOnClick([p] { p->Close(); });
             p->UnlockInput("BusyAnim"), p->UnlockInput("BusyAnim");
             auto& rt = p->btnClose->gameObject()->Rect();
             engine::EventSystem::Current().Tap(rt.LocalToWorld(rt.LocalRect().Center()));
         }},
    };
    for (auto& c : cases) {
        Calls().lines.clear();
        UIMgr::ClearAll();
        Frames(1);
        BusyPanel* panel = UIMgr::CreatePanel<BusyPanel>();
        ASSERT_NE(panel, nullptr) << c.name;
        engine::ObjectId object = panel->gameObject()->Id();
        Seconds(0.05);
        c.close(panel);
        Seconds(0.15);
        ASSERT_TRUE(Ran("BusyPanel.OnDestroy")) << c.name;
        EXPECT_EQ(UIMgr::GetPanel<BusyPanel>(), nullptr) << c.name;
        EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty()) << c.name;
        EXPECT_TRUE(input.Enabled()) << c.name;
        EXPECT_EQ(ctx.Get<engine::World>().Find(object), nullptr) << c.name;
        Seconds(1);
        EXPECT_THAT(Calls().lines, ElementsAre("BusyPanel.OnDestroy")) << c.name;
        EXPECT_EQ(ctx.Routines().Count(), 0u) << c.name;
    }
}

TEST_F(OwnedWorkTest, LayoutTweensOfAClosedPanelDoNotCallBack) {
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    auto& ta = panel->btnPlay->gameObject()->AddComponent<engine::TweenAnimation>();
    engine::TweenDefinition grow;
    grow.kind = "scale";
    grow.to = {2};
    grow.duration = 0.5f;
    ta.tweens = {grow};
    int done = 0;
    auto play = frame::BaseUtil::GetDoTwnFunc(*panel->btnPlay->gameObject(), [&] { ++done; });
    play(nullptr);
    Seconds(0.1);
    panel->Close();
    Seconds(1);
    EXPECT_EQ(done, 0);
}

TEST_F(OwnedWorkTest, SubComponentWorkEndsWithTheSubComponentOrItsPanel) {
    class TickerSubC : public CoinBarSubC {
    public:
        void OnCreate() override {
            CoinBarSubC::OnCreate();
            Every(0.1f, [this] { txtCount->SetText(++ticks); });
            LockInput("Ticker");
        }
        int ticks = 0;
    };
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    auto* a = panel->AddSubC<TickerSubC>(*panel);
    auto* b = panel->AddSubC<TickerSubC>(*panel);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ui::UIUtil::EsDisableDic().at("Ticker"), 2);
    Seconds(0.35);
    EXPECT_EQ(a->ticks, 3);
    a->Close();
    EXPECT_EQ(ui::UIUtil::EsDisableDic().at("Ticker"), 1);
    Seconds(0.3);
    EXPECT_GT(b->ticks, 3);  // the other piece goes on
    panel->Close();
    EXPECT_TRUE(ui::UIUtil::EsDisableDic().empty());
    Seconds(0.5);  // neither timer runs on: both pieces are freed by now
}

TEST_F(OwnedWorkTest, ShortcutsOnAMissingObjectStillKeepTheirTime) {
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    ui::UINode gone(*UIMgr::UIRoot(), "gone");
    ctx.Get<engine::World>().DestroyImmediate(*gone.gameObject());
    log.Clear();
    std::vector<float> doneAt;
    auto at = [&] { doneAt.push_back(static_cast<float>(ctx.GetClock().Time())); };
    float start = static_cast<float>(ctx.GetClock().Time());
    panel->Sequence()
        ->Append(panel->TwnMove(gone, {10, 10}, 0.3f))
        .AppendCallback(at)
        .Append(panel->TwnFill(*panel->txtTitle, 1.f, 0.2f))  // a text has no fill
        .AppendCallback(at);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TwnMove"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TwnFill"));
    Seconds(0.7);
    ASSERT_EQ(doneAt.size(), 2u);
    EXPECT_NEAR(doneAt[0] - start, 0.3f, 0.02f);
    EXPECT_NEAR(doneAt[1] - start, 0.5f, 0.02f);
}

TEST_F(OwnedWorkTest, FinishedWorkIsNotCountedAndKillingEarlyIsAllowed) {
    MainPanel* panel = UIMgr::CreatePanel<MainPanel>();
    panel->After(0.1f, [] {});
    panel->TwnScale(*panel->btnPlay, 2.f, 0.1f);
    panel->StartRoutine(NoteAfter(0.1f, "early"));
    auto every = panel->Every(0.1f, [] { Note("tick"); });
    EXPECT_EQ(panel->OwnedWorkCount(), 4u);
    Seconds(0.25);
    EXPECT_EQ(panel->OwnedWorkCount(), 1u);  // only the repeating timer is left
    panel->KillOwnedWork();
    EXPECT_TRUE(every->IsStopped());
    EXPECT_EQ(panel->OwnedWorkCount(), 0u);
    // The panel goes on working after an early kill.
    panel->After(0.1f, [] { Note("again"); });
    Seconds(0.2);
    EXPECT_TRUE(Ran("again"));
    EXPECT_TRUE(Ran("early"));
}

}  // namespace
}  // namespace uitest
