/*
 * Checks the scene layer against hand-worked results: where rects land in the world, how editing
 * one rect property shows in the others, when objects come alive and die, and what a curve returns
 * within and beyond its ends. Tests that need objects build their own Context and take the World
 * from it, so nothing carries over between them. One table feeds a parameterised test that builds
 * a parent and a child from each row. In the lifetime tests, Probe components write their
 * callbacks to a log the test owns, so the order of calls can be compared as a list.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/scene/AnimationCurve.h"
#include "engine/scene/World.h"
#include "engine/ui/Controls.h"

namespace {

using engine::Vec2;

// Compares each axis on its own within 0.01. A miss is reported from inside this helper, so the
// text in what is needed to tell one call from another.
void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

struct RectCase {
    const char* name;
    // Parent (a root, in the 1080 x 1920 reference space).
    Vec2 pAnchorMin, pAnchorMax, pPivot, pPos, pSize;
    // Rotation is in degrees about z and turns the rect around its pivot, as scaling does. Scale
    // applies to x and y alike, with z left at 1.
    float pRotation, pScale;
    // Child.
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    float rotation, scale;
    // Expected: child rect size and world corners bottom-left, top-left, top-right, bottom-right.
    Vec2 expectSize;
    // Corners take in scale and rotation, unlike expectSize. With the parent scaled by 2, a child
    // of 50 x 50 keeps the size (50, 50), yet its corners lie 100 apart: its centre is at x = 540
    // + 2 * 25 = 590, so x runs from 540 to 640.
    Vec2 corners[4];
};

// Worked by hand: parent rect = anchors span × 1080x1920 + size; child likewise inside it.
const RectCase kRectCases[] = {
    {"centred child of a centred parent",
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, 0, 1,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, 0, 1,
     {100, 50}, {{500, 955}, {500, 1005}, {600, 1005}, {600, 955}}},
    {"stretched child with offsets inside a stretched parent",
     {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -120}, 0, 1,
     {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 0, 1,
     {980, 1780}, {{50, 70}, {50, 1850}, {1030, 1850}, {1030, 70}}},
    {"top-right anchored child with a top-right pivot",
     {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 1,
     {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {200, 100}, 0, 1,
     {200, 100}, {{850, 1780}, {850, 1880}, {1050, 1880}, {1050, 1780}}},
    {"horizontal stretch along the bottom edge, pivot bottom-left",
     {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 1,
     {0, 0}, {1, 0}, {0, 0}, {0, 10}, {-100, 80}, 0, 1,
     {980, 80}, {{0, 10}, {0, 90}, {980, 90}, {980, 10}}},
    {"parent scaled by 2 about its pivot",
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}, 0, 2,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {25, 0}, {50, 50}, 0, 1,
     {50, 50}, {{540, 910}, {540, 1010}, {640, 1010}, {640, 910}}},
    {"parent rotated 90 degrees, child offset along its x",
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, 90, 1,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {20, 10}, 0, 1,
     // Child centre (50, 0) in parent space → (0, 50) in world relative to (540, 960).
     {20, 10}, {{545, 1000}, {535, 1000}, {535, 1020}, {545, 1020}}},
    {"child pivot at its bottom-left, rotated 90 and scaled 0.5",
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}, 0, 1,
     {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 40}, 90, 0.5f,
     {100, 40}, {{540, 960}, {520, 960}, {520, 1010}, {540, 1010}}},
};

class RectTransformTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectTransformTest, SizesAndWorldCornersMatchHandComputedValues) {
    const RectCase& c = GetParam();
    engine::Context ctx;
    auto& world = ctx.Get<engine::World>();
    auto& parent = world.Create("Parent");
    parent.Rect().SetAnchors(c.pAnchorMin, c.pAnchorMax);
    parent.Rect().SetPivot(c.pPivot);
    parent.Rect().SetAnchoredPosition(c.pPos);
    parent.Rect().SetSizeDelta(c.pSize);
    parent.Rect().SetRotationZ(c.pRotation);
    parent.Rect().SetLocalScale({c.pScale, c.pScale, 1});
    auto& child = world.Create("Child", &parent);
    child.Rect().SetAnchors(c.anchorMin, c.anchorMax);
    child.Rect().SetPivot(c.pivot);
    child.Rect().SetAnchoredPosition(c.pos);
    child.Rect().SetSizeDelta(c.size);
    child.Rect().SetRotationZ(c.rotation);
    child.Rect().SetLocalScale({c.scale, c.scale, 1});

    ExpectNear(child.Rect().Size(), c.expectSize, "size");
    auto corners = child.Rect().WorldCorners();
    // Rotation turns the corners; compare as a set of points.
    for (Vec2 expected : c.corners) {
        bool found = false;
        for (Vec2 got : corners) found |= std::fabs(got.x - expected.x) < 0.01f && std::fabs(got.y - expected.y) < 0.01f;
        EXPECT_TRUE(found) << c.name << ": corner (" << expected.x << ", " << expected.y << ") missing";
    }
    // World → local → world returns the same point.
    Vec2 p{551, 977};
    // The point need not lie inside the child, since the mapping covers the whole plane: in the
    // top-right case the child only starts at x = 850. The way back exists because no row has a
    // scale of 0.
    ExpectNear(child.Rect().LocalToWorld(child.Rect().WorldToLocal(p)), p, "round trip");
}

// GoogleTest needs unique names without spaces here, so the rows' descriptive names won't do. The
// index gives case0, case1 and so on, in table order.
INSTANTIATE_TEST_SUITE_P(Cases, RectTransformTest, ::testing::ValuesIn(kRectCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(RectTransformEdits, OffsetsSizeAndLocalPositionAreConsistent) {
    engine::Context ctx;
    auto& o = ctx.Get<engine::World>().Create("A");
    auto& rt = o.Rect();
    rt.SetAnchors({0, 0}, {1, 1});
    // With the anchors on the corners of the reference rect, the offsets are insets of the
    // bottom-left and top-right corners: the rect runs from (10, 20) to (1050, 1880).
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ExpectNear(rt.Size(), {1080 - 40, 1920 - 60}, "stretched size");
    ExpectNear(rt.OffsetMin(), {10, 20}, "offset min");
    ExpectNear(rt.OffsetMax(), {-30, -40}, "offset max");
    rt.SetSize({1140, 1920});
    // d = (1140 - 1040, 1920 - 1860) = (100, 60), split by the pivot (0.5, 0.5).
    ExpectNear(rt.OffsetMin(), {10 - 50, 20 - 30}, "offset min after size");
    ExpectNear(rt.OffsetMax(), {-30 + 50, -40 + 30}, "offset max after size");
    // Local position and anchored position describe the same point.
    rt.SetLocalPosition({100, 200, 0});
    ExpectNear(rt.LocalPosition().xy(), {100, 200}, "local position");
    rt.SetPivot({0, 0});
    // OffsetMin is the anchored position less pivot times size delta, so a pivot of (0, 0) leaves
    // just the position, wherever the rect was moved before.
    ExpectNear(rt.OffsetMin(), rt.AnchoredPosition(), "pivot at bottom-left: offsetMin is the position");
}

// ---- Lifetime

class Probe : public engine::ComponentOf<Probe> {
public:
    const char* TypeName() const override { return "Probe"; }
    // Not owned, and null until the test sets it after AddComponent returns. Callbacks that run
    // before then are skipped by Note rather than logged.
    std::vector<std::string>* log = nullptr;
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const char* what) {
        if (log) log->push_back(gameObject().Name() + ":" + what);
    }
};

TEST(Lifetime, DestroyIsDeferredToTheEndOfTheFrameAndHandlesDropAtOnce) {
    std::vector<std::string> log;  // outlives the context, whose end destroys the objects
    engine::Context ctx;
    auto& world = ctx.Get<engine::World>();
    auto& parent = world.Create("P");
    parent.AddComponent<Probe>().log = &log;
    auto& child = world.Create("C", &parent);
    child.AddComponent<Probe>().log = &log;
    engine::ObjectHandle hp(&parent), hc(&child);
    std::vector<engine::ObjectId> destroyed;
    world.AddDestroyListener([&](engine::ObjectId id) { destroyed.push_back(id); });

    bool ranAfterDestroy = false;
    ctx.Frame().Add(engine::FramePhase::Update, [&] {
        if (!hp) return;
        // Only the parent is destroyed by name; the child goes with it, and its handle reads as
        // empty before this callback returns.
        world.Destroy(*hp.Get());
        // Still in memory for the rest of the frame, but handles answer nothing.
        ranAfterDestroy = world.Find(hp.Id()) != nullptr && !hp && !hc.Get();
    });
    // Drops whatever the setup logged, so the list below holds the teardown of this one frame
    // alone.
    log.clear();
    ctx.Frame().RunFrame(1.0 / 60);
    EXPECT_TRUE(ranAfterDestroy);
    // The handle still gives its id after the object is gone, so the test can ask the World for it
    // and compare it with what the listener received.
    EXPECT_EQ(world.Find(hp.Id()), nullptr);
    EXPECT_EQ(world.Find(hc.Id()), nullptr);
    // Children first, each told before it goes.
    EXPECT_EQ(log, (std::vector<std::string>{"C:disable", "C:destroy", "P:disable", "P:destroy"}));
    EXPECT_EQ(destroyed, (std::vector<engine::ObjectId>{hc.Id(), hp.Id()}));
}

TEST(Lifetime, ActivationRunsAwakeOnceAndEnableDisableInPairs) {
    std::vector<std::string> log;  // outlives the context, whose end destroys the objects
    engine::Context ctx;
    auto& world = ctx.Get<engine::World>();
    auto& a = world.Create("A");
    // A is switched off before B exists, so B starts under an inactive parent: active itself, but
    // not in the hierarchy.
    a.SetActive(false);
    auto& b = world.Create("B", &a);
    b.AddComponent<Probe>().log = &log;
    EXPECT_TRUE(log.empty());  // never active: no Awake yet
    a.SetActive(true);
    a.SetActive(false);
    a.SetActive(true);
    // Three switches of A reach B as enable, disable, enable; awake comes once, ahead of the first
    // enable.
    EXPECT_EQ(log, (std::vector<std::string>{"B:awake", "B:enable", "B:disable", "B:enable"}));
    EXPECT_TRUE(b.ActiveInHierarchy());
    b.SetParent(nullptr);
    EXPECT_TRUE(b.ActiveInHierarchy());
    EXPECT_EQ(world.FindByPath("B"), &b);
}

TEST(Lifetime, FindsByPathAndDescendantsIncludingInactive) {
    engine::Context ctx;
    auto& world = ctx.Get<engine::World>();
    auto& root = world.Create("UIRoot");
    auto& layer = world.Create("PopupLayer", &root);
    auto& panel = world.Create("Panel", &layer);
    auto& hidden = world.Create("btnClose", &panel);
    hidden.SetActive(false);
    EXPECT_EQ(world.FindByPath("UIRoot/PopupLayer/Panel/btnClose"), &hidden);
    EXPECT_EQ(world.FindByPath("UIRoot/Nope"), nullptr);
    EXPECT_EQ(root.FindDescendant("btnClose"), &hidden);
    EXPECT_EQ(root.FindDescendant("btnClose", false), nullptr);
    EXPECT_EQ(hidden.Path(), "UIRoot/PopupLayer/Panel/btnClose");
    auto& second = world.Create("Second", &panel);
    second.SetAsFirstSibling();
    EXPECT_EQ(second.SiblingIndex(), 0);
    EXPECT_EQ(hidden.SiblingIndex(), 1);
}

TEST(Lifetime, CloneCopiesTheTreeAndPointsInnerReferencesIntoTheCopy) {
    engine::Context ctx;
    auto& world = ctx.Get<engine::World>();
    auto& src = world.Create("Toggle");
    auto& check = world.Create("Check", &src);
    check.AddComponent<engine::Image>();
    auto& outside = world.Create("Outside");
    auto& t = src.AddComponent<engine::Toggle>();
    // Looked up by the base type Graphic, which finds the Image added above. This reference points
    // inside the tree to be cloned, the next one outside it, and Clone must treat the two
    // differently.
    t.graphic = check.GetComponent<engine::Graphic>();
    t.targetGraphic = &outside.AddComponent<engine::Image>();
    int clicks = 0;
    src.AddComponent<engine::Button>().onClick.Add([&] { ++clicks; });

    auto& copy = world.Clone(src, nullptr);
    auto* ct = copy.GetComponent<engine::Toggle>();
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(&ct->graphic.Get()->gameObject(), copy.Find("Check"));
    EXPECT_NE(copy.Find("Check"), &check);
    // A reference out of the cloned tree stays as it was.
    EXPECT_EQ(&ct->targetGraphic.Get()->gameObject(), &outside);
    // Listeners added by code are not copied.
    copy.GetComponent<engine::Button>()->Press();
    EXPECT_EQ(clicks, 0);
}

}  // namespace

namespace {

// The curve rises from 10 at time 0 to 30 at time 2, so time 1 gives 10 + 20 / 2 = 20. Outside
// that span the nearest key's value holds. NaN compares false with every number, yet must still
// end at a key: the first one.
TEST(AnimationCurveTest, EvaluatesInsideAndClampsOutsideAndAtANaNTime) {
    const auto curve = engine::AnimationCurve::Linear(0, 10, 2, 30);
    EXPECT_NEAR(curve.Evaluate(1), 20, 1e-4);
    EXPECT_EQ(curve.Evaluate(-1), 10);
    EXPECT_EQ(curve.Evaluate(5), 30);
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10);  // no read past the keys
}

}  // namespace
