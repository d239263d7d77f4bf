/*
 * Runs single tweens and paths through a TweenManager with time steps fed in by hand, and checks
 * values, callback counts and whether the tween is still alive. FloatTween makes the linear float
 * tween that many tests share, and Frames steps the manager, by an eighth of a second unless told
 * otherwise. The tweens write straight into local variables of each test, which is where the
 * results are read. The later tests change tweens from inside callbacks, while Update is still
 * walking its list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {

// Frame steps are powers of two so positions add up exactly.
constexpr float kStep = 0.125f;

// One field for each value type moved by the first test.
struct Box {
    float f = 0;
    int n = 0;
    Vec2 v2;
    Vec3 v3;
    Vec4 v4;
    // Alpha starts at 0 as well, so every channel is simply the end value times the eased
    // fraction.
    Color c{0, 0, 0, 0};
};

// x is captured by reference and must stay alive while the tween runs. Being linear, x covers
// equal parts of its way in equal times.
std::shared_ptr<Tweener<float>> FloatTween(TweenManager& m, float& x, float end, float duration) {
    auto t = m.To([&x] { return x; }, [&x](float v) { x = v; }, end, duration);
    t->SetEase(Ease::Linear);
    return t;
}

// Feeds the same step as scaled and unscaled time, so it moves independent tweens just like the
// others.
void Frames(TweenManager& m, int frames, float dt = kStep) {
    for (int i = 0; i < frames; ++i) m.Update(dt, dt);
}

TEST(TweenTest, EveryValueKindMovesFromItsCurrentValueToItsEnd) {
    TweenManager m;
    Box b;
    b.n = 10;
    b.v2 = {1, 1};
    m.To([&] { return b.f; }, [&](float v) { b.f = v; }, 8.0f, 1.0f)->SetEase(Ease::Linear);
    m.To<int>([&] { return b.n; }, [&](int v) { b.n = v; }, 13, 1.0f).get()->SetEase(Ease::Linear);
    m.To([&] { return b.v2; }, [&](const Vec2& v) { b.v2 = v; }, Vec2{3, -3}, 1.0f)->SetEase(Ease::Linear);
    m.To([&] { return b.v3; }, [&](const Vec3& v) { b.v3 = v; }, Vec3{4, 8, 12}, 1.0f)->SetEase(Ease::Linear);
    m.To([&] { return b.v4; }, [&](const Vec4& v) { b.v4 = v; }, Vec4{4, 4, 4, 4}, 1.0f)->SetEase(Ease::Linear);
    m.To([&] { return b.c; }, [&](const Color& v) { b.c = v; }, Color{1, 0.5f, 0.25f, 1}, 1.0f)->SetEase(Ease::InQuad);

    // Four steps of 0.125 make 0.5 of the 1 s duration.
    Frames(m, 4);  // halfway
    EXPECT_EQ(b.f, 4.0f);
    EXPECT_EQ(b.n, 12);  // 11.5 rounds to 12, not down to 11
    // From (1, 1) to (3, -3), half of the way is (1 + 1, 1 - 2).
    EXPECT_EQ(b.v2, (Vec2{2, -1}));
    EXPECT_EQ(b.v3, (Vec3{2, 4, 6}));
    EXPECT_EQ(b.v4, (Vec4{2, 2, 2, 2}));
    EXPECT_EQ(b.c, (Color{0.25f, 0.125f, 0.0625f, 0.25f}));  // InQuad at 0.5 is 0.25

    Frames(m, 4);
    EXPECT_EQ(b.f, 8.0f);
    EXPECT_EQ(b.n, 13);
    EXPECT_EQ(b.v2, (Vec2{3, -3}));
    EXPECT_EQ(b.c, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(m.Count(), 0u);  // finished tweens are gone
}

TEST(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenTheDelayEnds) {
    TweenManager m;
    float x = 0;
    std::vector<float> startedAt;
    float clock = 0;
    auto t = FloatTween(m, x, 10, 1);
    t->SetDelay(0.5f).OnStart([&] { startedAt.push_back(clock); });
    for (int i = 0; i < 3; ++i) {
        // Moved before the update, so OnStart records the time at the end of its frame.
        clock += kStep;
        m.Update(kStep, kStep);
    }
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(startedAt.empty());
    x = 6;  // someone moves the value during the delay: the tween starts from there
    clock += kStep;
    // Landing exactly on the end of the delay already counts as past it, so the tween begins in
    // this step and captures 6.
    m.Update(kStep, kStep);  // 0.5: the delay ends exactly
    EXPECT_EQ(startedAt, std::vector<float>{0.5f});
    EXPECT_EQ(x, 6.0f);
    Frames(m, 4);
    // Half of the way from the captured 6 to 10, not from the original 0.
    EXPECT_EQ(x, 8.0f);
    Frames(m, 4);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(startedAt.size(), 1u);
}

TEST(TweenTest, RelativeAndFromValues) {
    struct Case {
        const char* name;
        bool relative;
        // Selects which From call is made, if any.
        int from;  // 0 = To, 1 = From(), 2 = From(value)
        float fromValue;
        // Read before any update, because the From forms show their start value at once.
        float immediately;  // value right after the tween is made
        float halfway;
        float end;
    };
    // The value starts at 10; the tween's end argument is 4.
    const Case cases[] = {
        {"to", false, 0, 0, 10, 7, 4},
        {"to relative", true, 0, 0, 10, 12, 14},
        {"from end", false, 1, 0, 4, 7, 10},
        {"from end relative", true, 1, 0, 14, 12, 10},
        {"from value", false, 2, 0, 0, 2, 4},
        {"from value relative", true, 2, -2, 8, 11, 14},
    };
    for (const auto& c : cases) {
        TweenManager m;
        float x = 10;
        auto t = FloatTween(m, x, 4, 1);
        // Comes before From, which already uses it: the end argument 4 then means 10 + 4 = 14.
        t->SetRelative(c.relative);
        if (c.from == 1) t->From();
        if (c.from == 2) t->From(c.fromValue);
        EXPECT_EQ(x, c.immediately) << c.name;
        Frames(m, 4);
        // In the last case the value runs from 10 - 2 = 8 to 10 + 4 = 14, so it passes 11 halfway.
        EXPECT_EQ(x, c.halfway) << c.name;
        Frames(m, 4);
        EXPECT_EQ(x, c.end) << c.name;
    }
}

TEST(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        // A cycle lasts 1 s, so every fourth value is the end of a cycle. It still shows that
        // cycle's end value, and the next cycle starts with the value after it.
        std::vector<float> values;  // after each quarter second
    };
    const Case cases[] = {
        {LoopType::Restart, {0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}},
        {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
        {LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2, 2.25f, 2.5f, 2.75f, 3}},
    };
    for (const auto& c : cases) {
        TweenManager m;
        float x = 0;
        int steps = 0;
        int completes = 0;
        auto t = FloatTween(m, x, 1, 1);
        t->SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            m.Update(0.25f, 0.25f);
            EXPECT_EQ(x, c.values[i]) << static_cast<int>(c.type) << " step " << i;
            // The whole-number division gives 0 for the first three readings and 1 from the fourth
            // on: a step fires on the very update that lands on the cycle's end.
            EXPECT_EQ(steps, static_cast<int>((i + 1) / 4)) << static_cast<int>(c.type) << " step " << i;
        }
        // The three cycles give three steps but a single completion.
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t->IsActive());
    }
}

TEST(TweenTest, OneLongFrameCrossesSeveralCyclesAndFiresEachStep) {
    TweenManager m;
    float x = 0;
    int steps = 0;
    auto t = FloatTween(m, x, 1, 1);
    t->SetLoops(4, LoopType::Restart).OnStepComplete([&] { ++steps; });
    // Goes past the ends at 1 and 2 s in one step, so two steps fire and x stops halfway through
    // the third cycle.
    m.Update(2.5f, 2.5f);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(t->CompletedLoops(), 2);
    m.Update(10, 10);  // far past the end: clamps to the end
    EXPECT_EQ(x, 1.0f);
    // The two remaining cycles each fire their step, although the time goes far beyond them.
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(t->IsActive());
}

TEST(TweenTest, EndlessLoopsNeverCompleteUntilToldTo) {
    TweenManager m;
    float x = 0;
    int completes = 0;
    auto t = FloatTween(m, x, 2, 0.5f);
    t->SetLoops(kEndless, LoopType::Yoyo).OnComplete([&] { ++completes; });
    // 1000 steps of 0.125 make 125 s, which is exactly 250 cycles of 0.5 s.
    Frames(m, 1000);
    EXPECT_TRUE(t->IsPlaying());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(t->CompletedLoops(), 250);
    Frames(m, 1);  // into cycle 251 (a forward one) at a quarter
    // 0.125 s is a quarter of the 0.5 s cycle, and a quarter of 2 is 0.5.
    EXPECT_EQ(x, 0.5f);
    t->Complete();  // the end of the current cycle
    EXPECT_EQ(x, 2.0f);
    // Complete only moved it to the end of that cycle; an endless tween does not finish, so
    // auto-kill leaves it alone.
    EXPECT_TRUE(t->IsActive());
}

TEST(TweenTest, PausePlayGotoRewindAndRestart) {
    TweenManager m;
    float x = 0;
    int starts = 0;
    auto t = FloatTween(m, x, 8, 1);
    // Auto-kill is off because the test restarts the tween after it has finished.
    t->SetDelay(0.25f).SetAutoKill(false).OnStart([&] { ++starts; });
    Frames(m, 4);  // 0.5: a quarter of the way
    EXPECT_EQ(x, 2.0f);
    t->Pause();
    // Time that passes during the pause must not be made up after Play.
    Frames(m, 4);
    EXPECT_EQ(x, 2.0f);
    t->Play();
    Frames(m, 2);
    // The position is now 0.75, which is 0.5 s past the delay and half of the way to 8.
    EXPECT_EQ(x, 4.0f);
    t->Goto(1.0f);  // delay included: 0.75 s into the tween, and paused
    EXPECT_EQ(x, 6.0f);
    EXPECT_FALSE(t->IsPlaying());
    t->Rewind();
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(t->IsPlaying());
    x = 5;  // the captured start value is kept across restarts and shown again at once
    t->Restart();
    EXPECT_EQ(x, 0.0f);
    // Restart includes the delay by default, so these two steps only use up its 0.25 s.
    Frames(m, 2);  // to the end of the delay
    EXPECT_EQ(x, 0.0f);
    Frames(m, 8);
    EXPECT_EQ(x, 8.0f);
    EXPECT_TRUE(t->IsComplete());
    EXPECT_TRUE(t->IsActive());  // auto-kill off: kept for another restart
    // The position starts at 0.25, the end of the delay, so four steps bring x to half of 8.
    t->Restart(false);  // without the delay
    Frames(m, 4);
    EXPECT_EQ(x, 4.0f);
    // Neither rewinding nor restarting begins the tween anew, so OnStart fired once.
    EXPECT_EQ(starts, 1);
}

TEST(TweenTest, KillWithOrWithoutCompleting) {
    for (bool complete : {false, true}) {
        TweenManager m;
        float x = 0;
        int completes = 0;
        int kills = 0;
        auto t = FloatTween(m, x, 8, 1);
        t->OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
        // A quarter of the second has passed, which puts x at 2.
        Frames(m, 2);
        // With true the tween first runs to its end and fires OnComplete, then dies; with false it
        // stays where it is.
        t->Kill(complete);
        EXPECT_EQ(x, complete ? 8.0f : 2.0f);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        Frames(m, 8);
        EXPECT_EQ(x, complete ? 8.0f : 2.0f);
        // The updates have swept the dead tween out of the manager.
        EXPECT_EQ(m.Count(), 0u);
        t->Restart();  // a killed tween stays dead
        Frames(m, 2);
        EXPECT_EQ(x, complete ? 8.0f : 2.0f);
    }
}

TEST(TweenTest, IndependentTweensIgnoreTheTimeScaleAndTimeScaleScalesOneTween) {
    TweenManager m;
    float scaled = 0, independent = 0, fast = 0;
    FloatTween(m, scaled, 1, 1);
    FloatTween(m, independent, 1, 1)->SetIndependentUpdate();
    FloatTween(m, fast, 1, 1)->SetTimeScale(2);
    // The first argument is scaled time and the second unscaled.
    m.Update(0, 0.25f);  // game paused: scaled time stands still
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(independent, 0.25f);
    m.Update(0.25f, 0.25f);
    EXPECT_EQ(scaled, 0.25f);
    EXPECT_EQ(independent, 0.5f);
    // Only the second update carried scaled time, and 0.25 s at double speed covers 0.5.
    EXPECT_EQ(fast, 0.5f);
}

TEST(TweenTest, FindKillAndRestartByIdAndTarget) {
    TweenManager m;
    float a = 0, b = 0, c = 0;
    FloatTween(m, a, 1, 1)->SetId("pulse").SetTarget(7).SetAutoKill(false);
    FloatTween(m, b, 1, 1)->SetId("pulse").SetTarget(8).SetAutoKill(false);
    // Auto-kill stays on for this one, so it alone is gone after the first full second.
    FloatTween(m, c, 1, 1)->SetId("other").SetTarget(7);
    EXPECT_EQ(m.FindById("pulse").size(), 2u);
    EXPECT_EQ(m.FindByTarget(7).size(), 2u);
    EXPECT_TRUE(m.FindById("none").empty());
    EXPECT_TRUE(m.FindByTarget(0).empty());
    Frames(m, 8);
    EXPECT_EQ(m.Count(), 2u);  // the two kept ones
    EXPECT_EQ(m.Restart("pulse"), 2);
    // The two restarted tweens run again from 0, so two steps give 0.25.
    Frames(m, 2);
    EXPECT_EQ(a, 0.25f);
    EXPECT_EQ(b, 0.25f);
    // Only b has target 8, although a shares its id.
    EXPECT_EQ(m.PauseTarget(8), 1);
    Frames(m, 2);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.25f);
    EXPECT_TRUE(m.IsTweening(7));
    EXPECT_FALSE(m.IsTweening(8));
    // c also had target 7 but is already dead, so only a matches; true takes it to its end value
    // first.
    EXPECT_EQ(m.KillTarget(7, true), 1);
    EXPECT_EQ(a, 1.0f);
    // a was killed just above, which leaves b as the only match.
    EXPECT_EQ(m.Kill("pulse"), 1);
    EXPECT_EQ(m.Count(), 0u);
}

TEST(TweenTest, ALinkedTweenDiesQuietlyWithItsOwner) {
    TweenManager m;
    float x = 0;
    int completes = 0, kills = 0;
    auto owner = std::make_shared<int>(1);
    auto t = FloatTween(m, x, 1, 1);
    t->SetLink(owner).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Frames(m, 2);
    // The tween holds no share in its owner, so this frees it, and the next update finds the link
    // expired.
    owner.reset();
    Frames(m, 2);
    // x keeps its last value: the tween is killed before it can move again, and without
    // completing.
    EXPECT_EQ(x, 0.25f);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST(TweenTest, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
    TweenManager m;
    float a = 0, b = 0, c = 0, d = 0;
    // Declared ahead of the lambdas, which capture them by reference; tc is filled only when the
    // completion listener runs.
    std::shared_ptr<Tweener<float>> tb, tc;
    auto ta = FloatTween(m, a, 1, 0.25f);
    tb = FloatTween(m, b, 1, 1);
    ta->OnComplete([&] {
        tb->Kill();                          // a later tween in the same pass
        tc = FloatTween(m, c, 1, 0.5f);      // starts moving on the next update
        tc->OnUpdate([&] { tc->Kill(); });   // kills itself from inside its own update
        m.Kill("none");
    });
    FloatTween(m, d, 1, 1)->OnUpdate([&] { m.KillAll(); });  // takes out everything, itself included
    // The tweens move in the order they were added, so a and b have had their step when the
    // listener on d calls KillAll.
    m.Update(0.125f, 0.125f);
    EXPECT_EQ(a, 0.5f);
    // d was written before its update listener ran, so its own step still shows.
    EXPECT_EQ(d, 0.125f);
    EXPECT_EQ(m.Count(), 0u);

    TweenManager m2;
    ta = FloatTween(m2, a, 1, 0.25f);
    tb = FloatTween(m2, b, 1, 1);
    // The first part has moved b, and the last checks need it to start from 0.
    b = 0;
    ta->OnComplete([&] {
        tb->Kill();
        tc = FloatTween(m2, c, 1, 0.5f);
        tc->OnUpdate([&] { tc->Kill(); });
    });
    // This step is all of a's duration, so its completion listener runs while tb is still waiting
    // for its turn.
    m2.Update(0.25f, 0.25f);
    EXPECT_EQ(b, 0.0f);  // killed before its turn in the pass
    EXPECT_EQ(c, 0.0f);  // made during the pass: not moved yet
    // Only tc is left: ta was auto-killed and tb was killed by the listener.
    EXPECT_EQ(m2.Count(), 1u);
    m2.Update(0.25f, 0.25f);
    // Half of its 0.5 s has passed, and the value is written before the listener kills the tween.
    EXPECT_EQ(c, 0.5f);
    EXPECT_EQ(m2.Count(), 0u);
}

TEST(TweenTest, ACompletionCallbackCanRestartItsOwnTween) {
    TweenManager m;
    float x = 0;
    int rounds = 0;
    std::shared_ptr<Tweener<float>> t = FloatTween(m, x, 1, 0.5f);
    t->OnComplete([&] {
        // Restart clears the completion and sets the tween playing again, so Update does not
        // auto-kill it. The third round does not restart and lets it die.
        if (++rounds < 3) t->Restart();
    });
    // Three rounds of 0.5 s at 0.125 s a step take 12 steps.
    Frames(m, 12);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(t->IsActive());
}

TEST(TweenTest, StraightPathMovesAtConstantSpeed) {
    TweenManager m;
    Vec3 p{0, 0, 0};
    // The path starts at the current position, so the legs are 1, 1 and 2 long. Moving by leg
    // instead of by length would make the last one faster.
    auto t = m.Path([&] { return p; }, [&](const Vec3& v) { p = v; }, {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 1.0f);
    t->SetEase(Ease::Linear);
    for (int i = 1; i <= 8; ++i) {
        m.Update(kStep, kStep);
        // The whole length of 4 in eight steps gives 0.5 a step.
        EXPECT_NEAR(p.x, 0.5f * i, 1e-4f) << i;
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST(TweenTest, CatmullRomPathPassesThroughEveryWaypoint) {
    TweenManager m;
    Vec2 p{0, 0};
    const std::vector<Vec2> waypoints{{100, 0}, {100, 100}, {0, 100}};
    auto t = m.Path2D([&] { return p; }, [&](const Vec2& v) { p = v; }, waypoints, 1.0f);
    t->SetEase(Ease::InOutQuad);
    // A step need not land on a waypoint, so the test keeps the smallest distance seen to each,
    // starting from a huge one.
    std::vector<float> nearest(waypoints.size(), 1e9f);
    for (int i = 0; i < 1000; ++i) {
        m.Update(0.001f, 0.001f);
        for (std::size_t w = 0; w < waypoints.size(); ++w) {
            nearest[w] = std::min(nearest[w], std::hypot(p.x - waypoints[w].x, p.y - waypoints[w].y));
        }
    }
    for (float d : nearest) EXPECT_LT(d, 1.0f);
    // The thousand float steps may add up to slightly less than 1 s; this one makes sure the end
    // is reached.
    m.Update(0.1f, 0.1f);
    EXPECT_EQ(p, (Vec2{0, 100}));
    // The curve bulges past the corners, so it is longer than the straight legs (300).
    EXPECT_GT(t->Length(), 300.0f);
    EXPECT_LT(t->Length(), 400.0f);
    const std::vector<Vec3> pts{{0, 0, 0}, {1, 2, 0}, {3, 3, 0}};
    // Segment 1 runs from point 1 at 0 to point 2 at 1 and meets both exactly.
    EXPECT_EQ(PathTween::CatmullRom(pts, 1, 0), pts[1]);
    EXPECT_EQ(PathTween::CatmullRom(pts, 1, 1), pts[2]);
}

TEST(TweenTest, RelativePathStartsFromTheCurrentPosition) {
    TweenManager m;
    Vec3 p{10, 10, 0};
    // Both waypoints are offsets from the start at (10, 10), not from each other, so the path ends
    // at y = 20 and not 25.
    auto t = m.Path([&] { return p; }, [&](const Vec3& v) { p = v; }, {{0, 5, 0}, {0, 10, 0}}, 0.5f, PathType::Linear);
    t->SetRelative().SetEase(Ease::Linear);
    m.Update(0.25f, 0.25f);
    EXPECT_NEAR(p.y, 15.0f, 1e-4f);
    m.Update(0.25f, 0.25f);
    EXPECT_EQ(p, (Vec3{10, 20, 0}));
}

}  // namespace
}  // namespace engine::tween
