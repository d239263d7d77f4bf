/*
 * Checks how coroutine routines are started, resumed, stopped and ended by the context's
 * scheduler. Each test starts a routine, steps a virtual clock by a fixed number of frames, and
 * compares the letters the routine appended to a shared trace string with the expected order.
 * Start runs the body up to its first wait, so letters can appear before any frame.
 */
#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Context.h"
#include "engine/Log.h"

namespace {

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { ctx.GetClock().SetVirtual(true); }
    // The default step of 0.125 is exact in binary, so summed frame times reach the wait lengths
    // without rounding error.
    void Frames(int n, double dt = 0.125) { ctx.Frame().RunFrames(n, dt); }
    engine::Context ctx;
    std::string trace;
};

TEST_F(RoutineTest, RunsToFirstWaitThenOnePerFrame) {
    // The coroutine reads its captures through the lambda object, so the lambda is a named local
    // that outlives the frames run below.
    auto routine = [this]() -> engine::Routine {
        trace += "a";
        co_await engine::WaitFrame{};
        trace += "b";
        co_await engine::WaitFrame{};
        trace += "c";
    };
    engine::RoutineId id = ctx.Routines().Start(routine());
    EXPECT_EQ(trace, "a");
    EXPECT_TRUE(ctx.Routines().IsRunning(id));
    Frames(1);
    EXPECT_EQ(trace, "ab");
    Frames(1);
    EXPECT_EQ(trace, "abc");
    EXPECT_FALSE(ctx.Routines().IsRunning(id));
    EXPECT_EQ(ctx.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ScaledAndRealWaits) {
    ctx.GetClock().SetTimeScale(0.5f);
    auto routine = [this]() -> engine::Routine {
        co_await engine::WaitSeconds{0.5f};  // 1.0 s of frames at half speed
        trace += "s";
        co_await engine::WaitRealtime{0.375f};
        trace += "r";
    };
    ctx.Routines().Start(routine());
    Frames(7);
    EXPECT_EQ(trace, "");
    Frames(1);
    EXPECT_EQ(trace, "s");
    // Real waits ignore the 0.5 scale: 0.375 / 0.125 = 3 frames, so two are not enough.
    Frames(2);
    EXPECT_EQ(trace, "s");
    Frames(1);
    EXPECT_EQ(trace, "sr");
}

TEST_F(RoutineTest, ConditionAndChildRoutine) {
    bool open = false;
    auto child = [this]() -> engine::Routine {
        trace += "<";
        co_await engine::WaitFrame{};
        trace += ">";
    };
    auto parent = [&, this]() -> engine::Routine {
        co_await engine::WaitUntil{[&] { return open; }};
        trace += "o";
        co_await child();
        trace += "p";
    };
    ctx.Routines().Start(parent());
    Frames(3);
    EXPECT_EQ(trace, "");
    open = true;
    Frames(1);
    // One tick passes the condition and also runs the child up to its own first wait.
    EXPECT_EQ(trace, "o<");
    Frames(1);
    EXPECT_EQ(trace, "o<>");  // the parent sees the child's end on the next tick
    Frames(1);
    EXPECT_EQ(trace, "o<>p");
}

TEST_F(RoutineTest, StopEndsRoutineEvenFromItsOwnStep) {
    engine::RoutineId self = 0;
    auto routine = [&, this]() -> engine::Routine {
        for (;;) {
            trace += "x";
            // Stops at the second letter, not the first, because self is still 0 until Start
            // returns.
            if (trace.size() == 2) ctx.Routines().Stop(self);
            co_await engine::WaitFrame{};
        }
    };
    self = ctx.Routines().Start(routine());
    Frames(5);
    EXPECT_EQ(trace, "xx");
    EXPECT_EQ(ctx.Routines().Count(), 0u);
    engine::RoutineId other = ctx.Routines().Start(routine());
    ctx.Routines().Stop(other);
    ctx.Routines().Stop(other);  // twice is harmless
    Frames(2);
    // The trace is already "xx", so this run's first step makes its size 3 and the self-stop is
    // skipped.
    EXPECT_EQ(trace, "xxx");
}

TEST_F(RoutineTest, ExceptionEndsRoutineAndIsLogged) {
    engine::LogCapture capture;
    auto routine = []() -> engine::Routine {
        co_await engine::WaitFrame{};
        throw std::runtime_error("boom");
    };
    ctx.Routines().Start(routine());
    // The first frame resumes the routine into the throw, which must not escape RunFrames.
    Frames(2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(ctx.Routines().Count(), 0u);
}

}  // namespace
