// Pointer dispatch through the real raycast: positions are reference-space points.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRuntime.h"

namespace {

using engine::Vec2;

// A world with one full-size canvas, and the event system that taps it. The member order matters:
// the references come out of ctx, and MakeCanvas already uses world when it initialises canvas.
struct Scene {
    engine::Context ctx;
    engine::World& world = ctx.Get<engine::World>();
    engine::EventSystem& es = ctx.Get<engine::EventSystem>();
    engine::GameObject& canvas = MakeCanvas();

    engine::GameObject& MakeCanvas() {
        auto& c = world.Create("Canvas");
        c.Rect().SetAnchors({0, 0}, {1, 1});
        c.Rect().SetSizeDelta({0, 0});
        c.AddComponent<engine::Canvas>();
        return c;
    }
    // A button centred at `centre` (reference space), size 200 x 100.
    engine::Button& MakeButton(const std::string& name, Vec2 centre, int* clicks, engine::GameObject* parent = nullptr) {
        // Without a parent the button goes on the shared canvas; the position is then relative to
        // that parent's bottom-left corner.
        auto& o = world.Create(name, parent ? parent : &canvas);
        o.Rect().SetAnchors({0, 0}, {0, 0});
        o.Rect().SetSizeDelta({200, 100});
        o.Rect().SetAnchoredPosition(centre);
        o.AddComponent<engine::Image>();
        auto& b = o.AddComponent<engine::Button>();
        // The pointer is copied into the handler, so the caller's counter must exist for as long
        // as the button can be clicked.
        b.onClick.Add([clicks] { ++*clicks; });
        return b;
    }
};

TEST(Input, TheFrontMostRaycastTargetTakesTheTap) {
    Scene s;
    int back = 0, front = 0;
    // Back covers x 400 to 600 and Front 450 to 650, on the same rows. So x = 560 lies on both and
    // x = 410 on Back alone.
    s.MakeButton("Back", {500, 500}, &back);
    s.MakeButton("Front", {550, 500}, &front);  // later sibling: drawn on top
    s.es.Tap({560, 500});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    s.es.Tap({410, 500});  // only the back one is there
    EXPECT_EQ(back, 1);
    // A higher canvas order wins over hierarchy order.
    auto& top = s.world.Create("TopCanvas");
    top.Rect().SetAnchors({0, 0}, {1, 1});
    top.Rect().SetSizeDelta({0, 0});
    top.AddComponent<engine::Canvas>().sortingOrder = 10;
    int upper = 0;
    s.MakeButton("Upper", {500, 500}, &upper, &top);
    // Moves the first canvas behind TopCanvas in sibling order, which by itself would put Front on
    // top. The tap at x = 560 must still reach Upper, because sortingOrder 10 outranks the
    // hierarchy.
    s.canvas.SetAsLastSibling();
    s.es.Tap({560, 500});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(front, 1);
}

TEST(Input, CanvasGroupsAndGraphicsDecideWhatBlocks) {
    struct Case {
        const char* name;
        bool overlayRaycastTarget;
        bool groupBlocks;
        bool expectClick;
    };
    const Case cases[] = {
        {"an overlay image blocks", true, true, false},
        {"an overlay that is no raycast target lets the tap through", false, true, true},
        {"a canvas group that does not block lets the tap through", true, false, true},
    };
    for (const Case& c : cases) {
        Scene s;
        int clicks = 0;
        s.MakeButton("Button", {540, 960}, &clicks);
        // Made after the button and stretched over the whole canvas, so it lies in front of the
        // point tapped. Either switch turned off is enough to let the tap reach the button.
        auto& overlay = s.world.Create("Overlay", &s.canvas);
        overlay.Rect().SetAnchors({0, 0}, {1, 1});
        overlay.Rect().SetSizeDelta({0, 0});
        overlay.AddComponent<engine::Image>().SetRaycastTarget(c.overlayRaycastTarget);
        overlay.AddComponent<engine::CanvasGroup>().blocksRaycasts = c.groupBlocks;
        s.es.Tap({540, 960});
        EXPECT_EQ(clicks, c.expectClick ? 1 : 0) << c.name;
    }
}

TEST(Input, NonInteractableAndLockedInputDoNotClick) {
    Scene s;
    int clicks = 0;
    auto& b = s.MakeButton("Button", {540, 960}, &clicks);
    b.SetInteractable(false);
    s.es.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    b.SetInteractable(true);
    // The group sits on the canvas, so this shows that a parent's setting reaches the button below
    // it while the button itself is interactable.
    s.canvas.AddComponent<engine::CanvasGroup>().interactable = false;
    s.es.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    s.canvas.GetComponent<engine::CanvasGroup>()->interactable = true;
    s.es.SetEnabled(false);
    s.es.Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    s.es.SetEnabled(true);
    // With all three locks lifted the count becomes exactly 1, so the refused taps were dropped
    // and not kept for later.
    EXPECT_TRUE(s.es.TapPath("Canvas/Button"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(s.es.TapPath("Canvas/Missing"));
}

TEST(Input, ReleasingElsewhereOrResettingGivesNoClick) {
    Scene s;
    int clicks = 0;
    auto& b = s.MakeButton("Button", {540, 960}, &clicks);
    s.es.PointerDown(0, {540, 960});
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(s.es.TouchCount(), 1);
    // A second finger on empty canvas raises the touch count but must not disturb the press that
    // pointer 0 holds.
    s.es.PointerDown(1, {100, 100});
    EXPECT_EQ(s.es.TouchCount(), 2);
    s.es.PointerUp(1, {100, 100});
    // Released far from the button, which covers 440 to 640 by 910 to 1010: the press ends without
    // a click.
    s.es.PointerUp(0, {900, 1500});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.IsPressed());
    s.es.PointerDown(0, {540, 960});
    s.es.Reset();
    EXPECT_FALSE(b.IsPressed());
    EXPECT_EQ(s.es.TouchCount(), 0);
    // The release is over the button, but Reset has forgotten the press it would complete.
    s.es.PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 0);
}

// The view covers 200 to 800 on both axes, with y pointing up. Its content is 2000 tall and hangs
// from the view's top edge, so scrolling towards the end raises the content's anchored y from 0 to
// 1400.
TEST(Input, DraggingFromAButtonInsideAScrollViewScrollsAndCancelsTheClick) {
    Scene s;
    auto& view = s.world.Create("View", &s.canvas);
    view.Rect().SetAnchors({0, 0}, {0, 0});
    view.Rect().SetPivot({0, 0});
    view.Rect().SetSizeDelta({600, 600});
    view.Rect().SetAnchoredPosition({200, 200});
    view.AddComponent<engine::Image>();
    view.AddComponent<engine::RectMask>();
    auto& sr = view.AddComponent<engine::ScrollRect>();
    sr.movementType = engine::ScrollRect::MovementType::Clamped;
    sr.inertia = false;
    auto& content = s.world.Create("Content", &view);
    content.Rect().SetAnchors({0, 1}, {1, 1});
    content.Rect().SetPivot({0.5f, 1});
    content.Rect().SetSizeDelta({0, 2000});
    sr.content = engine::ObjectHandle(&content);
    int clicks = 0;
    s.MakeButton("Item", {300, -100}, &clicks, &content);
    // MakeButton anchors to the bottom-left; moving the anchor to the top-left makes {300, -100}
    // mean 100 below the content's top edge. The item's centre is then x = 200 + 300 = 500 and y =
    // 800 - 100 = 700.
    content.Find("Item")->Rect().SetAnchors({0, 1}, {0, 1});

    Vec2 itemCentre = content.Find("Item")->Rect().LocalToWorld({0, 0});
    s.es.Drag(itemCentre, itemCentre + Vec2(0, 300), 10);
    EXPECT_EQ(clicks, 0);
    // The content follows the pointer from where the drag began (the first 30-unit step
    // crossed the drag threshold).
    EXPECT_NEAR(content.Rect().AnchoredPosition().y, 270, 0.5f);
    // Clamped: cannot scroll past the end (2000 − 600 = 1400).
    s.es.Drag({500, 300}, {500, 1700}, 10);
    // The first of these drags already passes the end: 1400 of travel less one step of 140 is
    // 1260, and 270 + 1260 = 1530 is cut to 1400. The repeat starts at the end and must not move
    // the content.
    s.es.Drag({500, 300}, {500, 1700}, 10);
    EXPECT_NEAR(content.Rect().AnchoredPosition().y, 1400, 0.5f);
    EXPECT_NEAR(sr.NormalizedPosition().y, 0, 0.01f);
    // A plain tap on the item still clicks.
    content.Rect().SetAnchoredPosition({0, 0});
    // itemCentre was taken before any scrolling, so it matches the item again once the content is
    // back at 0.
    s.es.Tap(itemCentre);
    EXPECT_EQ(clicks, 1);
    // Outside the mask nothing is hit.
    EXPECT_TRUE(s.es.RaycastAll({500, 900}).empty() || s.es.RaycastAll({500, 900}).front().object != content.Find("Item"));
}

// The movement type is left at its default, which must be the elastic one for the content to leave
// its range at all. The pointer moves 300 down, the content follows by less, and 120 frames of
// 1/60, two seconds, bring it back to within one unit of the top.
TEST(Input, ElasticContentSpringsBackAfterARelease) {
    Scene s;
    auto& view = s.world.Create("View", &s.canvas);
    view.Rect().SetSizeDelta({600, 600});
    view.AddComponent<engine::Image>();
    auto& sr = view.AddComponent<engine::ScrollRect>();
    auto& content = s.world.Create("Content", &view);
    content.Rect().SetAnchors({0, 1}, {1, 1});
    content.Rect().SetPivot({0.5f, 1});
    content.Rect().SetSizeDelta({0, 1200});
    sr.content = engine::ObjectHandle(&content);
    s.es.Drag({540, 960}, {540, 660}, 6);  // pull down past the top
    float pulled = content.Rect().AnchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -300);  // rubber band: less than the pointer moved
    s.ctx.GetClock().SetVirtual(true);
    s.ctx.Frame().RunFrames(120, 1.0 / 60);
    EXPECT_NEAR(content.Rect().AnchoredPosition().y, 0, 1);
}

TEST(Input, TogglesInAGroupKeepOneOn) {
    Scene s;
    auto& group = s.canvas.AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        auto& o = s.world.Create("T" + std::to_string(i), &s.canvas);
        o.Rect().SetAnchors({0, 0}, {0, 0});
        o.Rect().SetAnchoredPosition({200.f + 250 * i, 500});
        o.AddComponent<engine::Image>();
        auto& t = o.AddComponent<engine::Toggle>();
        // The starting state and the group are set before the handler is added, so neither can
        // leave an entry in changes.
        t.SetIsOn(i == 0, false);
        t.SetGroup(&group);
        // The index is captured by value because the loop variable is gone by the time a tap fires
        // this.
        t.onValueChanged.Add([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    s.es.Tap({450, 500});  // the second
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    s.es.Tap({450, 500});  // tapping the one that is on keeps it on
    EXPECT_TRUE(toggles[1]->IsOn());
    // The toggle that was on reports its change before the new one does, and the second tap on the
    // same toggle reports nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    // With this set, tapping the toggle that is on turns it off, so the group may end up with none
    // on.
    group.allowSwitchOff = true;
    s.es.Tap({450, 500});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST(Input, DropdownOpensAListAndATapPicksAnOption) {
    Scene s;
    auto& o = s.world.Create("Dropdown", &s.canvas);
    o.Rect().SetSizeDelta({400, 100});
    o.AddComponent<engine::Image>();
    auto& caption = s.world.Create("Caption", &o).AddComponent<engine::Text>();
    auto& d = o.AddComponent<engine::Dropdown>();
    d.options = {"One", "Two", "Three"};
    d.captionText = &caption;
    // The starting choice is set before the handler is added, so picked can change through the tap
    // alone.
    d.SetValue(0, false);
    int picked = -1;
    d.onValueChanged.Add([&](int v) { picked = v; });
    EXPECT_TRUE(s.es.TapPath("Canvas/Dropdown"));
    ASSERT_TRUE(d.IsExpanded());
    // The open list is an object of its own under the canvas, beside the dropdown. Its items are
    // numbered from 0, so Item 2 is the third option, "Three".
    EXPECT_TRUE(s.es.TapPath("Canvas/Dropdown List/Item 2"));
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(caption.GetText(), "Three");
    EXPECT_FALSE(d.IsExpanded());
    // IsExpanded turns false at the pick, while the list object stays in the world until this
    // frame has run.
    s.ctx.Frame().RunFrame(1.0 / 60);  // the list goes at the end of the frame
    EXPECT_EQ(s.world.FindByPath("Canvas/Dropdown List"), nullptr);
}

TEST(Input, SliderFollowsThePointer) {
    Scene s;
    auto& o = s.world.Create("Slider", &s.canvas);
    o.Rect().SetAnchors({0, 0}, {0, 0});
    o.Rect().SetPivot({0, 0});
    o.Rect().SetSizeDelta({1000, 50});
    o.Rect().SetAnchoredPosition({40, 500});
    o.AddComponent<engine::Image>();
    auto& sl = o.AddComponent<engine::Slider>();
    sl.minValue = 0, sl.maxValue = 10, sl.wholeNumbers = true;
    // The track starts at x = 40 and is 1000 wide. The drag ends 740 along it, which is 0.74 of
    // the range 0 to 10, or 7.4, and wholeNumbers rounds that to 7.
    s.es.Drag({40 + 100, 525}, {40 + 740, 525}, 5);
    EXPECT_EQ(sl.Value(), 7);
}

TEST(Input, EventTriggerGetsEachKindForTheFirstHandler) {
    Scene s;
    auto& o = s.world.Create("Area", &s.canvas);
    o.Rect().SetSizeDelta({300, 300});
    o.AddComponent<engine::Image>();
    auto& et = o.AddComponent<engine::EventTrigger>();
    std::string seen;
    et.AddTrigger(engine::EventKind::PointerDown, [&](engine::PointerEventData&) { seen += "D"; });
    int up = et.AddTrigger(engine::EventKind::PointerUp, [&](engine::PointerEventData&) { seen += "U"; });
    et.AddTrigger(engine::EventKind::PointerClick, [&](engine::PointerEventData&) { seen += "C"; });
    s.es.Tap({540, 960});
    et.RemoveTrigger(up);
    s.es.Tap({540, 960});
    // The first tap gives press, release, click: "DUC". The second, without the release trigger,
    // gives "DC"; removing one trigger by its id leaves the others in place.
    EXPECT_EQ(seen, "DUCDC");
}

TEST(Input, InputFieldFiltersByContentTypeAndLimit) {
    using CT = engine::InputField::ContentType;
    struct Case {
        CT type;
        int limit;
        const char* typed;
        const char* expect;
    };
    // A limit of 0 means no limit. The integer field takes a minus sign at the start but not at
    // the end, and the decimal field drops the second point. The limit counts accepted characters:
    // from "ab c-12345" the space and the dash are dropped first, then five characters fill it,
    // "abc12". It counts characters and not bytes: the three accented letters take six bytes in
    // UTF-8 and still fit a limit of 3.
    const Case cases[] = {
        {CT::Standard, 0, "Hello, world", "Hello, world"},
        {CT::IntegerNumber, 0, "-12a3-", "-123"},
        {CT::DecimalNumber, 0, "3.1.4x", "3.14"},
        {CT::Alphanumeric, 5, "ab c-12345", "abc12"},
        {CT::Pin, 4, "12a345", "1234"},
        {CT::Standard, 3, "éàü!", "éàü"},
    };
    for (const Case& c : cases) {
        Scene s;
        auto& o = s.world.Create("Input", &s.canvas);
        o.AddComponent<engine::Image>();
        auto& label = s.world.Create("Text", &o).AddComponent<engine::Text>();
        auto& in = o.AddComponent<engine::InputField>();
        in.contentType = c.type;
        in.characterLimit = c.limit;
        in.textComponent = &label;
        std::string ended;
        in.onEndEdit.Add([&](const std::string& t) { ended = t; });
        s.es.TapPath("Canvas/Input");
        // Also covers the tap above, whose own result is not looked at.
        ASSERT_TRUE(in.IsFocused());
        // Typed one character at a time, as SDL delivers them.
        std::string typed = c.typed;
        for (size_t i = 0; i < typed.size();) {
            // Collects one whole UTF-8 character: bytes of the form 10xxxxxx continue the one
            // before. For "é", stored as C3 A9, n becomes 2; an ASCII letter stays at 1. Sending
            // single bytes would hand the field broken characters.
            size_t n = 1;
            while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
            in.OnTextInput(typed.substr(i, n));
            i += n;
        }
        EXPECT_EQ(in.GetText(), c.expect) << c.typed;
        in.OnKey(13);  // return
        EXPECT_EQ(ended, c.expect);
        EXPECT_FALSE(in.IsFocused());
    }
}

// Both curves are flat, 1 in Normal and 0.9 in Pressed, so a scale strictly between them can come
// only from the blend from one state to the other. The state names in the JSON are the ones the
// button's animation transition asks for.
TEST(Input, ButtonPressAnimationScalesDownAndBack) {
    Scene s;
    engine::AnimatorController ctl;
    std::string error;
    ASSERT_TRUE(engine::AnimatorController::Parse(
        R"({"default":"Normal","states":{"Normal":{"curves":{"scale":[[0,1],[0.1,1]]}},
                                         "Pressed":{"curves":{"scale":[[0,0.9],[0.1,0.9]]}}}})", ctl, error)) << error;
    int clicks = 0;
    auto& b = s.MakeButton("Button", {540, 960}, &clicks);
    b.transition = engine::Selectable::Transition::Animation;
    auto& anim = b.gameObject().AddComponent<engine::Animator>();
    anim.SetController(std::make_shared<engine::AnimatorController>(ctl));
    s.ctx.GetClock().SetVirtual(true);
    s.es.PointerDown(0, {540, 960});
    s.ctx.Frame().RunFrames(3, 0.025);  // half-way: between 1 and 0.9
    float mid = b.rectTransform().LocalScale().x;
    EXPECT_LT(mid, 1);
    EXPECT_GT(mid, 0.9f);
    // By now 9 frames of 0.025, 0.225 seconds, have passed since the press, and the blend must be
    // over. The way back gets 6 frames, 0.15 seconds.
    s.ctx.Frame().RunFrames(6, 0.025);
    EXPECT_NEAR(b.rectTransform().LocalScale().x, 0.9f, 1e-4);
    s.es.PointerUp(0, {540, 960});
    s.ctx.Frame().RunFrames(6, 0.025);
    EXPECT_NEAR(b.rectTransform().LocalScale().x, 1, 1e-4);
    EXPECT_EQ(clicks, 1);
}

// Runs an action when the object gets one kind of event.
class Reacting : public engine::ComponentOf<Reacting> {
public:
    const char* TypeName() const override { return "Reacting"; }
    engine::EventKind kind = engine::EventKind::PointerDown;
    std::function<void()> action;
    // Built from kind at the time of the call, because the test sets kind after the component has
    // been added.
    std::uint32_t HandledEvents() const override { return engine::EventBit(kind); }
    void OnEvent(engine::EventKind k, engine::PointerEventData&) override {
        // action is empty until it is set, and calling an empty std::function throws.
        if (k == kind && action) action();
    }
};

// Handlers that switch input off, reset it or inject pointers while their own event is being
// delivered: the delivery finishes on valid state and the request follows it.
TEST(Input, HandlersMaySwitchInputOffResetOrInjectDuringDelivery) {
    using K = engine::EventKind;
    struct Case {
        const char* name;
        K kind;
        bool drag;  // the gesture drags instead of tapping
        int request;  // 0 switch off, 1 reset, 2 tap elsewhere
        int clicks;   // on the button itself
        int otherClicks;
    };
    // The gesture uses pointer 0. Switching off or resetting during the press loses the click,
    // since the release no longer finds a press. During the release the click still counts,
    // because the request waits until that delivery, click included, has finished. A tap elsewhere
    // uses another pointer, so it clicks the other button and leaves the outer tap its own click.
    // In the drag cases the button gets none, as the drag has cancelled it.
    const Case cases[] = {
        {"off on press", K::PointerDown, false, 0, 0, 0},
        {"reset on press", K::PointerDown, false, 1, 0, 0},
        {"tap on press", K::PointerDown, false, 2, 1, 1},
        {"off on release", K::PointerUp, false, 0, 1, 0},
        {"reset on release", K::PointerUp, false, 1, 1, 0},
        {"off on click", K::PointerClick, false, 0, 1, 0},
        {"tap on click", K::PointerClick, false, 2, 1, 1},
        {"off on drag start", K::BeginDrag, true, 0, 0, 0},
        {"reset while dragging", K::Drag, true, 1, 0, 0},
        {"tap while dragging", K::Drag, true, 2, 0, 1},
    };
    for (const Case& c : cases) {
        Scene s;
        int clicks = 0, other = 0;
        auto& b = s.MakeButton("Button", {540, 960}, &clicks);
        s.MakeButton("Other", {540, 300}, &other);
        // A drag goes to the scroll view the button sits in.
        if (c.drag) s.canvas.AddComponent<engine::ScrollRect>().content = engine::ObjectHandle(&b.gameObject());
        // The reaction goes where the event is delivered: drag events go to the canvas, which
        // holds the scroll view, and press, release and click to the button.
        auto& r = (c.drag ? s.canvas : b.gameObject()).AddComponent<Reacting>();
        r.kind = c.kind;
        bool fired = false;
        r.action = [&s, &c, &fired] {
            // An 8-step drag delivers Drag more than once; without this guard the other button
            // would be tapped again at each delivery and its count would pass 1.
            if (fired) return;  // once
            fired = true;
            if (c.request == 0) s.es.SetEnabled(false);
            else if (c.request == 1) s.es.Reset();
            else s.es.Tap({540, 300}, 3);
            // Enabled must read false straight away, inside the handler, although the event is
            // still being delivered.
            if (c.request == 0) {
                EXPECT_FALSE(s.es.Enabled()) << c.name;
            }
        };
        if (c.drag) s.es.Drag({540, 960}, {540, 1200}, 8, 0);
        else s.es.Tap({540, 960}, 0);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(other, c.otherClicks) << c.name;
        EXPECT_FALSE(b.IsPressed()) << c.name;
        // Left out for the injected tap, which asks for nothing to be forgotten. The pointer may
        // be gone altogether or remain without a press or a drag; both are accepted.
        if (c.request != 2) {
            // The press was forgotten: later moves of that pointer only hover.
            const engine::PointerEventData* p = s.es.Pointer(0);
            EXPECT_TRUE(!p || (!p->dragging && !p->pointerPress && !p->pointerDrag)) << c.name;
        }
        // Input works again once switched back on.
        s.es.SetEnabled(true);
        s.es.Tap({540, 300}, 0);
        // Exactly one more click than the case expected: neither a leftover press nor a request
        // still waiting may swallow this tap or double it.
        EXPECT_EQ(other, c.otherClicks + 1) << c.name;
    }
}

}  // namespace
