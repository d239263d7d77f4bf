/*
 * Plays sequences through a TweenManager in fixed steps and checks the values as well as the order
 * and time of the callbacks. Timeline builds a nested sequence that logs its events against a
 * virtual clock, and ExpectRows plays one pass of it against kRows. The other tests build small
 * sequences of their own for yoyo, placement, ownership, killing and easing. All times are binary
 * fractions, so they add up exactly and can be compared with ==.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {

constexpr float kStep = 0.125f;

// The tween reads and writes v by reference, so v has to outlive its last update. With linear
// easing the expected values follow by simple proportion.
std::shared_ptr<Tweener<float>> Linear(TweenManager& m, float& v, float end, float duration) {
    auto t = m.To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    t->SetEase(Ease::Linear);
    return t;
}

// A nested timeline and an event log stamped with the virtual time.
struct Timeline {
    TweenManager m;
    float x = 0, y = 0, z = 0, w = 0;
    float clock = 0;
    std::vector<std::string> events;
    SequencePtr outer;

    void Log(const std::string& what) {
        std::ostringstream s;
        s << what << "@" << clock;
        events.push_back(s.str());
    }

    // outer: A (x→1, 0.5 s) | inner sequence [c1, B (y→2, 0.25 s), 0.25 s gap, c2] after A |
    //        C (z→4, 1 s after a 0.25 s delay) joined with the inner sequence |
    //        D (w→1, 0.25 s) inserted at 0.25 | c3 appended | c4 inserted at 1.0
    Timeline() {
        // The lambdas hold this and references to the floats, so a Timeline must stay where it was
        // built. The inner sequence lasts 0.25 + 0.25 = 0.5 s.
        auto inner = m.NewSequence();
        inner->AppendCallback([this] { Log("c1"); })
            .Append(Linear(m, y, 2, 0.25f))
            .AppendInterval(0.25f)
            .AppendCallback([this] { Log("c2"); });
        auto c = Linear(m, z, 4, 1);
        // Set before Join measures the tween: it starts at 0.5 and takes 0.25 + 1 s, which ends
        // the timeline at 1.75.
        c->SetDelay(0.25f);
        outer = m.NewSequence();
        outer->Append(Linear(m, x, 1, 0.5f))
            .Append(inner)
            .Join(c)
            .Insert(0.25f, Linear(m, w, 1, 0.25f))
            .AppendCallback([this] { Log("c3"); })
            .InsertCallback(1.0f, [this] { Log("c4"); });
        outer->OnStepComplete([this] { Log("step"); }).OnComplete([this] { Log("done"); });
    }

    void Frame() {
        // The clock moves first, so events logged during the update carry the time at the end of
        // the frame.
        clock += kStep;
        m.Update(kStep, kStep);
    }
};

// t is the time within one pass. At 0.875, z has had 0.875 - 0.5 - 0.25 = 0.125 s of its 1 s move
// to 4, so it stands at 0.5.
struct Row {
    float t, x, y, z, w;
};

// The expected state after each frame, worked out from the timeline by hand.
const Row kRows[] = {
    {0.125f, 0.25f, 0, 0, 0},  {0.25f, 0.5f, 0, 0, 0},   {0.375f, 0.75f, 0, 0, 0.5f},
    {0.5f, 1, 0, 0, 1},        {0.625f, 1, 1, 0, 1},     {0.75f, 1, 2, 0, 1},
    {0.875f, 1, 2, 0.5f, 1},   {1.0f, 1, 2, 1, 1},       {1.125f, 1, 2, 1.5f, 1},
    {1.25f, 1, 2, 2, 1},       {1.375f, 1, 2, 2.5f, 1},  {1.5f, 1, 2, 3, 1},
    {1.625f, 1, 2, 3.5f, 1},   {1.75f, 1, 2, 4, 1},
};

// offset is the clock reading at which this pass began, so the same table serves for repeats.
void ExpectRows(Timeline& tl, float offset) {
    for (const Row& r : kRows) {
        tl.Frame();
        // Stops at once if the clock is off, since every later row would fail too.
        ASSERT_EQ(tl.clock, r.t + offset);
        EXPECT_EQ(tl.x, r.x) << "x at " << tl.clock;
        EXPECT_EQ(tl.y, r.y) << "y at " << tl.clock;
        EXPECT_EQ(tl.z, r.z) << "z at " << tl.clock;
        EXPECT_EQ(tl.w, r.w) << "w at " << tl.clock;
    }
}

TEST(SequenceTest, NestedTimelineRunsEveryItemAtItsTime) {
    Timeline tl;
    EXPECT_EQ(tl.outer->Duration(), 1.75f);
    ExpectRows(tl, 0);
    // c2 (inner, placed at 0.5 + 0.5) and c4 (outer, 1.0) share a moment: timeline order.
    EXPECT_EQ(tl.events, (std::vector<std::string>{"c1@0.5", "c2@1", "c4@1", "c3@1.75", "step@1.75", "done@1.75"}));
    // The finished sequence was killed by auto-kill and swept out of the manager.
    EXPECT_FALSE(tl.outer->IsActive());
    EXPECT_EQ(tl.m.Count(), 0u);
}

TEST(SequenceTest, RestartLoopRewindsNestedItemsAndFiresTheirCallbacksAgain) {
    Timeline tl;
    tl.outer->SetLoops(2, LoopType::Restart);
    ExpectRows(tl, 0);
    ExpectRows(tl, 1.75f);
    // The second pass repeats the events 1.75 s later, but done comes only once. c1 sits at 0 of
    // the inner sequence, so it fires again only if the cut back put lastTime_ before 0.
    EXPECT_EQ(tl.events, (std::vector<std::string>{"c1@0.5", "c2@1", "c4@1", "c3@1.75", "step@1.75",
                                                   "c1@2.25", "c2@2.75", "c4@2.75", "c3@3.5", "step@3.5",
                                                   "done@3.5"}));
}

TEST(SequenceTest, RestartedSequenceReplaysFromItsBeginning) {
    Timeline tl;
    // Without this the finished sequence would be killed, and Restart would do nothing.
    tl.outer->SetAutoKill(false);
    ExpectRows(tl, 0);
    tl.events.clear();
    tl.outer->Restart();
    // Restart shows the start values at once, before any frame has run.
    EXPECT_EQ(tl.x, 0.0f);
    EXPECT_EQ(tl.y, 0.0f);
    EXPECT_EQ(tl.z, 0.0f);
    EXPECT_EQ(tl.w, 0.0f);
    ExpectRows(tl, 1.75f);
    EXPECT_EQ(tl.events, (std::vector<std::string>{"c1@2.25", "c2@2.75", "c4@2.75", "c3@3.5", "step@3.5", "done@3.5"}));
}

TEST(SequenceTest, YoyoPlaysTheTimelineBackwards) {
    TweenManager m;
    float x = 0, y = 0;
    std::vector<float> calls;
    float clock = 0;
    auto s = m.NewSequence();
    // The callback lies where the two tweens meet, so it should fire once on the way out at 0.5
    // and once on the way back at 2 - 0.5 = 1.5.
    s->Append(Linear(m, x, 1, 0.5f)).Append(Linear(m, y, 1, 0.5f)).InsertCallback(0.5f, [&] { calls.push_back(clock); });
    s->SetLoops(2, LoopType::Yoyo);
    const Row rows[] = {
        {0.25f, 0.5f, 0, 0, 0}, {0.5f, 1, 0, 0, 0},   {0.75f, 1, 0.5f, 0, 0}, {1.0f, 1, 1, 0, 0},
        {1.25f, 1, 0.5f, 0, 0}, {1.5f, 1, 0, 0, 0},   {1.75f, 0.5f, 0, 0, 0}, {2.0f, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        clock += 0.25f;
        m.Update(0.25f, 0.25f);
        EXPECT_EQ(x, r.x) << clock;
        EXPECT_EQ(y, r.y) << clock;
    }
    EXPECT_EQ(calls, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_FALSE(s->IsActive());
}

TEST(SequenceTest, PlacementOfAppendJoinInsertPrependAndIntervals) {
    TweenManager m;
    float v = 0;
    auto a = Linear(m, v, 1, 1), b = Linear(m, v, 1, 0.5f), c = Linear(m, v, 1, 1), d = Linear(m, v, 1, 0.25f);
    auto s = m.NewSequence();
    // a and b start at 0 and c runs from 3 to 4. The 0.5 s gap and the 0.25 s d in front shift
    // them to 0.75 and 3.75 and the end to 4.75; the last gap puts the callback at 5.75.
    s->Append(a).Join(b).Insert(3, c).PrependInterval(0.5f).Prepend(d).AppendInterval(1).AppendCallback([] {});
    const auto items = s->Items();
    ASSERT_EQ(items.size(), 5u);
    struct Want {
        TweenPtr tween;
        float start;
    };
    const Want want[] = {{d, 0}, {a, 0.75f}, {b, 0.75f}, {c, 3.75f}, {nullptr, 5.75f}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].tween, want[i].tween) << i;
        EXPECT_EQ(items[i].start, want[i].start) << i;
    }
    EXPECT_EQ(s->Duration(), 5.75f);
    // A tween already in a sequence, or the sequence itself, is refused.
    auto other = m.NewSequence();
    // a already belongs to s, so both calls leave other empty.
    other->Append(a).Append(other);
    EXPECT_TRUE(other->Items().empty());
    s->Append(s);
    EXPECT_EQ(s->Items().size(), 5u);
}

TEST(SequenceTest, ChildrenMoveOnlyWithTheirSequenceAndDieWithIt) {
    TweenManager m;
    float x = 0;
    int childKills = 0;
    auto child = Linear(m, x, 1, 1);
    child->OnKill([&] { ++childKills; });
    auto s = m.NewSequence();
    s->AppendInterval(0.5f).Append(child);
    m.Update(0.75f, 0.75f);
    EXPECT_EQ(x, 0.25f);  // not also moved by the manager as a tween of its own
    // Only the sequence counts; the child left the manager's list when it was adopted.
    EXPECT_EQ(m.Count(), 1u);
    EXPECT_TRUE(m.FindById("").size() == 1u && m.FindById("").front() == s);
    s->Kill();
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(childKills, 1);
    // The killed sequence no longer moves its child, so x stays where it was.
    m.Update(0.25f, 0.25f);
    EXPECT_EQ(x, 0.25f);
}

TEST(SequenceTest, ACallbackThatKillsItsSequenceStopsTheRest) {
    TweenManager m;
    float x = 0;
    int later = 0;
    SequencePtr s = m.NewSequence();
    // All three items start at 0.25 and keep the order they were added in, so the kill comes first
    // and has to stop the other two within the same pass.
    s->InsertCallback(0.25f, [&] { s->Kill(); })
        .InsertCallback(0.25f, [&] { ++later; })
        .Insert(0.25f, Linear(m, x, 1, 1));
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(m.Count(), 0u);
}

TEST(SequenceTest, DelayedCallAndEasedSequenceTime) {
    TweenManager m;
    int calls = 0;
    // The returned sequence is dropped, and the manager alone keeps it alive until it fires.
    m.DelayedCall(0.5f, [&] { ++calls; });
    m.Update(0.25f, 0.25f);
    EXPECT_EQ(calls, 0);
    m.Update(0.25f, 0.25f);
    EXPECT_EQ(calls, 1);
    // More time must not fire the call again.
    m.Update(1, 1);
    EXPECT_EQ(calls, 1);

    // An ease on a sequence bends its clock: InQuad at half time is a quarter of the way.
    float x = 0;
    auto s = m.NewSequence();
    s->Append(Linear(m, x, 8, 1)).SetEase(Ease::InQuad);
    m.Update(0.5f, 0.5f);
    // Half of the time gives 0.5 * 0.5 = 0.25 of the timeline, and 8 * 0.25 = 2.
    EXPECT_EQ(x, 2.0f);
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(x, 8.0f);
}

}  // namespace
}  // namespace engine::tween
