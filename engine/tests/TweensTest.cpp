/*
 * Plays tweens, layout-defined animations, timelines and frame animations for a set number of
 * frames and checks the values reached. Each test starts from a Fixture, whose virtual clock moves
 * by the step passed to Run, so a moment such as 0.25 s is reached by counting frames and not by
 * waiting. The usual course is to create objects, start the animation, run part of the way, check,
 * then run to the end and check again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/World.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

struct Fixture {
    engine::Context ctx;
    // Members initialise in declaration order, so ctx must stay above these two references, which
    // are taken from it.
    engine::World& world = ctx.Get<engine::World>();
    engine::Tweens& tweens = ctx.Get<engine::Tweens>();
    Fixture() { ctx.GetClock().SetVirtual(true); }
    // At the default step, 20 frames make one second.
    void Run(int frames, double dt = 0.05) { ctx.Frame().RunFrames(frames, dt); }
};

TEST(Tweens, ShortcutsDriveEngineObjectsOnTheFrameClock) {
    Fixture f;
    auto& o = f.world.Create("Box");
    auto& img = o.AddComponent<engine::Image>();
    img.type = engine::Image::Type::Filled;
    img.SetFillAmount(0);
    auto& group = o.AddComponent<engine::CanvasGroup>();
    // Linear easing over one second makes each half-way value the plain midpoint: scale 1 to 2
    // gives 1.5, group alpha 1 to 0.5 gives 0.75.
    f.tweens.MoveAnchored(o, {100, -50}, 1)->SetEase(engine::tween::Ease::Linear);
    f.tweens.Scale(o, 2, 1)->SetEase(engine::tween::Ease::Linear);
    f.tweens.Size(o, {300, 100}, 1)->SetEase(engine::tween::Ease::Linear);
    f.tweens.RotateZ(o, 90, 1)->SetEase(engine::tween::Ease::Linear);
    f.tweens.Fade(img, 0, 1)->SetEase(engine::tween::Ease::Linear);
    f.tweens.Fade(group, 0.5f, 1)->SetEase(engine::tween::Ease::Linear);
    f.tweens.Fill(img, 1, 1)->SetEase(engine::tween::Ease::Linear);
    f.Run(10);  // half-way
    EXPECT_NEAR(o.Rect().AnchoredPosition().x, 50, 1e-3);
    EXPECT_NEAR(o.Rect().AnchoredPosition().y, -25, 1e-3);
    EXPECT_NEAR(o.Rect().LocalScale().x, 1.5f, 1e-3);
    EXPECT_NEAR(o.Rect().Size().x, 200, 1e-3);  // from 100
    EXPECT_NEAR(o.Rect().RotationZ(), 45, 1e-3);
    EXPECT_NEAR(img.Alpha(), 0.5f, 1e-3);
    EXPECT_NEAR(group.alpha, 0.75f, 1e-3);
    EXPECT_NEAR(img.FillAmount(), 0.5f, 1e-3);
    f.Run(10);
    EXPECT_NEAR(o.Rect().AnchoredPosition().x, 100, 1e-3);
    EXPECT_NEAR(img.FillAmount(), 1, 1e-3);
    // Finished tweens leave the manager by themselves; nothing here kills them.
    EXPECT_EQ(f.tweens.Manager().Count(), 0u);
}

TEST(Tweens, DestroyingAnObjectKillsItsTweensWithoutCallbacks) {
    Fixture f;
    auto& o = f.world.Create("Box");
    auto& other = f.world.Create("Other");
    bool completed = false;
    f.tweens.MoveAnchored(o, {100, 0}, 1)->OnComplete([&] { completed = true; });
    int counted = 0;
    // Tied to other through the last argument, so it must go on after o is destroyed.
    f.tweens.Value(0, 100, 1, [&](int v) { counted = v; }, &other);
    EXPECT_TRUE(f.tweens.IsTweening(o));
    f.Run(2);
    f.world.Destroy(o);
    f.Run(1);  // destroyed at the end of this frame
    EXPECT_EQ(f.tweens.Manager().Count(), 1u);
    // 1.5 s more, past the full length of both tweens, so a completion that was merely late would
    // have shown by now.
    f.Run(30);
    EXPECT_FALSE(completed);
    EXPECT_EQ(counted, 100);
}

TEST(Tweens, LayoutDefinedTweensPlayByIdAndTimelinesRunTheirTracks) {
    Fixture f;
    std::string error;
    // Both entries named pop start from one Play call. The track times sit off the 0.05 s frame
    // grid (0.21 falls between 0.20 and 0.25), so float rounding can't decide in which frame a
    // track begins or ends.
    auto prefab = f.ctx.Get<engine::PrefabLoader>().Parse(R"({
      "components": [
        {"type": "TweenAnimation", "tweens": [
          {"id": "pop", "kind": "scale", "from": 0, "to": 1, "duration": 0.5, "ease": "Linear"},
          {"id": "pop", "kind": "fade", "target": "Label", "from": 0, "to": 1, "duration": 1, "ease": "Linear"},
          {"id": "slide", "kind": "move", "to": [0, 200], "relative": true, "duration": 0.5, "loops": 1, "loopType": "Yoyo", "ease": "Linear"}]},
        {"type": "TimelinePlayer", "timelines": {"show": {"tracks": [
          {"kind": "active", "target": "Label", "start": 0.21, "end": 0.61, "active": false},
          {"kind": "tween", "target": ".", "start": 0.31, "value": "slide"},
          {"kind": "signal", "start": 0.51, "value": "half"}]}}}],
      "children": [{"name": "Label", "components": [{"type": "Text", "text": "Hi"}]}]
    })", "test.prefab", error);
    ASSERT_NE(prefab, nullptr) << error;
    engine::GameObject& o = prefab->Instantiate(nullptr);
    auto* anim = o.GetComponent<engine::TweenAnimation>();
    auto* label = o.Find("Label")->GetComponent<engine::Text>();
    bool done = false;
    ASSERT_TRUE(anim->Play("pop", [&] { done = true; }));
    EXPECT_NEAR(o.Rect().LocalScale().x, 0, 1e-4);  // from-values apply at once
    f.Run(5);  // 0.25 s
    EXPECT_NEAR(o.Rect().LocalScale().x, 0.5f, 1e-3);
    EXPECT_NEAR(label->Alpha(), 0.25f, 1e-3);
    f.Run(5);
    EXPECT_FALSE(done);  // the fade lasts 1 s: completion waits for the last
    f.Run(10);
    EXPECT_TRUE(done);
    EXPECT_FALSE(anim->Play("nope"));

    auto* timeline = o.GetComponent<engine::TimelinePlayer>();
    std::vector<std::string> signals;
    timeline->onSignal.Add([&](const std::string& s) { signals.push_back(s); });
    ASSERT_TRUE(timeline->Play("show"));
    f.Run(5);  // 0.25 s
    EXPECT_FALSE(o.Find("Label")->ActiveSelf());
    f.Run(8);  // 0.65 s: the slide was made in the frame ending at 0.35 and moves from the next
    EXPECT_TRUE(o.Find("Label")->ActiveSelf());
    EXPECT_EQ(signals, (std::vector<std::string>{"half"}));
    // The slide has moved for 0.65 - 0.35 = 0.30 s of its 0.5 s pass, so y is 0.6 * 200 = 120.
    EXPECT_NEAR(o.Rect().AnchoredPosition().y, 0.30f / 0.5f * 200, 1e-3);
    // The slide takes 0.5 s each way, so it ends 1 s after it began, at 1.35 s; these frames reach
    // 1.65 s.
    f.Run(20);  // there and back (one yoyo loop)
    EXPECT_NEAR(o.Rect().AnchoredPosition().y, 0, 1e-3);
    EXPECT_FALSE(timeline->IsPlaying());
}

TEST(SkeletonAnimation, PlaysNamedFramesOnTracksWithSkinsAndCompletionNotices) {
    Fixture f;
    auto& o = f.world.Create("Fx");
    o.AddComponent<engine::Image>();
    auto& sk = o.AddComponent<engine::SkeletonAnimation>();
    // The number is frames per second: at 10, each frame shows for 0.1 s and open lasts 0.2 s.
    sk.animations["open"] = {10, {"Assets/App/Res/Dev/Spark1.svg", "Assets/App/Res/Dev/Spark2.svg"}};
    sk.animations["idle"] = {10, {"Assets/App/Res/Dev/Spark2.svg"}};
    sk.skins["pale"]["open"] = {10, {"Assets/App/Res/Dev/Spark2.svg", "Assets/App/Res/Dev/Spark2.svg"}};
    int completions = 0;
    auto e = sk.SetAnimation(0, "open", false);
    ASSERT_TRUE(e);
    e->onComplete.Add([&] { ++completions; });
    // Waits on the same track until open has finished.
    sk.AddAnimation(0, "idle", true, 0);
    EXPECT_EQ(sk.CurrentFrame(), "Assets/App/Res/Dev/Spark1.svg");
    f.Run(1, 0.1);  // frame 2 of 2
    EXPECT_EQ(sk.CurrentFrame(), "Assets/App/Res/Dev/Spark2.svg");
    f.Run(2, 0.1);  // 0.2 s: done, the queued one takes over
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sk.Current(0)->animation, "idle");
    EXPECT_TRUE(sk.SetSkin("pale"));
    // An unknown skin is refused and the current one stays.
    EXPECT_FALSE(sk.SetSkin("missing"));
    EXPECT_EQ(sk.Skin(), "pale");
    EXPECT_EQ(sk.SetAnimation(0, "missing", false), nullptr);
}

}  // namespace
