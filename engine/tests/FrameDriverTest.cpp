/*
 * Checks the order and timing of per-frame handlers, and the lifetime of the services a context
 * owns. The frame tests register small handlers that count or append a letter, run frames with a
 * given time step and compare the result. The context tests do the same with destructors, which
 * append to a static log that outlives the context, so the teardown order can be read once the
 * context's scope has closed.
 */
#include "engine/FrameDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/Clock.h"
#include "engine/Context.h"

namespace {

TEST(FrameDriverTest, PhasesRunInFrameOrder) {
    engine::Clock clock;
    engine::FrameDriver frame(clock);
    std::string order;
    using P = engine::FramePhase;
    // Registered out of order on purpose.
    frame.Add(P::EndOfFrame, [&] { order += "E"; });
    frame.Add(P::Draw, [&] { order += "D"; });
    frame.Add(P::Layout, [&] { order += "L"; });
    frame.Add(P::LateUpdate, [&] { order += "l"; });
    frame.Add(P::Update, [&] { order += "u"; });
    frame.Add(P::Update, [&] { order += "0"; }, -1);  // lower order first within a phase
    frame.Add(P::Async, [&] { order += "a"; });
    frame.Add(P::Input, [&] { order += "i"; });
    frame.Add(P::Events, [&] { order += "e"; });
    frame.RunFrame(1.0 / 60);
    EXPECT_EQ(order, "eia0ulLDE");
}

// Frame one runs the first handler, giving a = 1, while the handler it adds has to wait, so b = 0.
// Frame two runs the added one, giving b = 1, and a stays 1 because its handler is gone.
TEST(FrameDriverTest, ChangesDuringAPhaseApplyNextRun) {
    engine::Clock clock;
    engine::FrameDriver frame(clock);
    int a = 0, b = 0;
    engine::FrameDriver::HandlerId idB = 0;
    engine::FrameDriver::HandlerId idA = frame.Add(engine::FramePhase::Update, [&] {
        ++a;
        // The id is captured by reference and filled in when Add returns, before a frame runs. The
        // next line still uses the captures, so the driver must keep a handler alive until it
        // returns, even once it is removed.
        frame.Remove(idA);  // removes itself
        frame.Add(engine::FramePhase::Update, [&] { ++b; });
    });
    idB = frame.Add(engine::FramePhase::Update, [&] { frame.Remove(idB); });
    frame.RunFrame(0.016);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    frame.RunFrame(0.016);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(FrameDriverTest, FixedStepsFollowScaledTime) {
    engine::Clock clock;
    clock.SetVirtual(true);
    engine::FrameDriver frame(clock);
    int steps = 0;
    frame.Add(engine::FramePhase::FixedUpdate, [&] { ++steps; });
    frame.RunFrame(0.05);  // 2 whole steps of 0.02, 0.01 carried
    EXPECT_EQ(steps, 2);
    // The carried 0.01 and this 0.01 make one more whole step of 0.02.
    frame.RunFrame(0.01);
    EXPECT_EQ(steps, 3);
    clock.SetTimeScale(0);
    // At normal scale this second would be worth 50 steps; at scale 0 it adds none.
    frame.RunFrames(10, 0.1);
    EXPECT_EQ(steps, 3);
    clock.SetTimeScale(1);
    frame.RunFrame(10.0);  // a long stall runs at most 8 steps
    EXPECT_EQ(steps, 11);
}

TEST(ContextTest, MainThreadPostsRunInAsyncPhaseFromAnyThread) {
    engine::Context ctx;
    int ran = 0;
    // The post is queued and not run by the worker. Joining first makes the plain int sound to
    // read here, and it stays 0 until a frame runs.
    std::thread worker([&] { ctx.MainThread().Post([&] { ++ran; }); });
    worker.join();
    EXPECT_EQ(ran, 0);
    ctx.Frame().RunFrame(0.016);
    EXPECT_EQ(ran, 1);
}

struct Recorder {
    static inline std::string log;
    std::string name;
    explicit Recorder(std::string n = "r") : name(std::move(n)) {}
    ~Recorder() { log += "~" + name; }
};
struct Second {
    Second() { engine::Context::Current().Get<Recorder>(); }  // needs Recorder, made first
    ~Second() { Recorder::log += "~second"; }
};

// Second is asked for first, but its constructor asks for Recorder, which is therefore complete
// before Second is. Reverse order of completion then destroys Second while Recorder still exists.
TEST(ContextTest, ServicesAreMadeOnceAndDestroyedInReverse) {
    Recorder::log.clear();
    {
        engine::Context ctx;
        EXPECT_TRUE(engine::Context::HasCurrent());
        ctx.Get<Second>();
        EXPECT_EQ(&ctx.Get<Recorder>(), ctx.Find<Recorder>());
    }
    EXPECT_EQ(Recorder::log, "~second~r");
    EXPECT_FALSE(engine::Context::HasCurrent());
}

// The scene's owners go first, whatever was made first, and what they call during their
// destruction is the live service; a service already gone is never handed out.
struct Called {
    static inline std::string log;
    int calls = 0;
    ~Called() { log += "~called(" + std::to_string(calls) + ")"; }
};
struct Gone {
    ~Gone() { Called::log += "~gone"; }
};
struct SceneOwner {
    static constexpr engine::Teardown kTeardown = engine::Teardown::First;
    ~SceneOwner() {
        engine::Context& ctx = engine::Context::Current();
        ++ctx.Get<Called>().calls;
        // A service being destroyed must still be found by the code its destructor calls.
        Called::log += ctx.Find<SceneOwner>() == this ? "~owner(findable)" : "~owner(lost)";
    }
};
struct LateCaller {
    ~LateCaller() {
        // Gone was destroyed before this one: asking for it again makes a fresh one.
        engine::Context& ctx = engine::Context::Current();
        Called::log += ctx.Find<Gone>() ? "~late(stale)" : "~late(none)";
    }
};

// Apart from the owner, the order made is Called, LateCaller, Gone, so teardown runs Gone,
// LateCaller, Called. The owner goes ahead of them in both cases and raises the count to 1, which
// Called logs last.
TEST(ContextTest, SceneOwnersGoFirstAndNothingDestroyedIsReachable) {
    struct Case {
        bool ownerFirst;
        std::string expected;
    };
    const Case cases[] = {
        {true, "~owner(findable)~gone~late(none)~called(1)"},
        {false, "~owner(findable)~gone~late(none)~called(1)"},
    };
    for (const Case& c : cases) {
        Called::log.clear();
        {
            engine::Context ctx;
            if (c.ownerFirst) ctx.Get<SceneOwner>();
            ctx.Get<Called>();
            ctx.Get<LateCaller>();
            ctx.Get<Gone>();
            if (!c.ownerFirst) ctx.Get<SceneOwner>();
        }
        EXPECT_EQ(Called::log, c.expected) << "owner made first: " << c.ownerFirst;
    }
}

}  // namespace
