#include "frame/Timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/scene/World.h"
#include "frame/GameManager.h"

namespace {

constexpr double kDt = 0.125;

// Each test gets a fresh process state and a 1/8 s virtual frame (exact in binary, so no
// rounding moves a firing by a frame).
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.GetClock().SetVirtual(true);
        frame::GameManager::Create({});
    }
    // Runs frames and records the frame numbers on which the timer fired.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            ctx.Frame().RunFrame(kDt);
        }
    }
    frame::Timer::Callback Record() {
        return [this] { fired.push_back(frame); };
    }
    engine::Context ctx;
    int frame = 0;
    std::vector<int> fired;
};

TEST_F(TimerTest, FiringSchedules) {
    struct Case {
        float delay;
        int loop;
        float interval;
        int frames;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0.0f, 1, 0, 3, {1}},                      // delay 0 fires on the first tick
        {0.375f, 1, 0, 6, {3}},                    // one firing after delay
        {0.25f, 3, 0, 10, {2, 4, 6}},              // interval 0 repeats every delay
        {1.0f, 2, 0.5f, 20, {8, 12}},              // first after delay, then after interval, then stops
        {0.25f, -1, 0.375f, 12, {2, 5, 8, 11}},    // endless
        {0.25f, 0, 0.125f, 5, {2, 3, 4, 5}},       // loop 0 is endless too
    };
    for (const Case& c : cases) {
        engine::Context local;
        local.GetClock().SetVirtual(true);
        frame::GameManager::Create({});
        std::vector<int> got;
        int f = 0;
        auto t = frame::Timer::Create(c.delay, [&] { got.push_back(f); }, false, c.loop, c.interval);
        for (int i = 0; i < c.frames; ++i) {
            ++f;
            local.Frame().RunFrame(kDt);
        }
        EXPECT_EQ(got, c.expected) << "delay " << c.delay << " loop " << c.loop << " interval " << c.interval;
        bool finite = c.loop > 0;
        EXPECT_EQ(t->IsStopped(), finite) << "delay " << c.delay;
    }
}

TEST_F(TimerTest, AtMostOneFiringPerFrame) {
    auto t = frame::Timer::Create(0.01f, Record(), false, 5);
    Run(3);  // each frame covers twelve intervals
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimerTest, PauseHoldsAndResumeContinues) {
    auto t = frame::Timer::Create(0.5f, Record(), false, -1);
    Run(2);
    t->Pause();
    Run(10);
    EXPECT_TRUE(fired.empty());
    t->Resume();  // 0.25 s left
    Run(2);
    EXPECT_EQ(fired, (std::vector<int>{14}));
}

TEST_F(TimerTest, ManualRecoveryResumeStartsOverFromDelay) {
    auto t = frame::Timer::Create(0.25f, Record(), true, 1);
    Run(4);
    EXPECT_EQ(fired, (std::vector<int>{2}));
    EXPECT_TRUE(t->IsEnd());
    EXPECT_TRUE(t->IsPause());
    EXPECT_FALSE(t->IsStopped());
    t->Resume();
    Run(4);
    EXPECT_EQ(fired, (std::vector<int>{2, 6}));
    t->Restart();
    Run(2);
    EXPECT_EQ(fired, (std::vector<int>{2, 6, 10}));
}

TEST_F(TimerTest, StopIsFinal) {
    auto t = frame::Timer::Create(0.2f, Record(), true, -1);
    t->Stop();
    t->Stop();
    t->Restart();
    t->Resume();
    Run(10);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(t->IsPause());  // the flags changed, yet nothing fires
}

TEST_F(TimerTest, CallbackMayStopItsOwnTimer) {
    std::shared_ptr<frame::Timer> t;
    t = frame::Timer::Create(0.1f, [&] {
        fired.push_back(frame);
        t->Stop();
    }, false, -1);
    std::weak_ptr<frame::Timer> weak = t;
    Run(5);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    t.reset();
    EXPECT_TRUE(weak.expired());  // nothing else keeps a stopped timer
}

TEST_F(TimerTest, ExceptionIsLoggedAndTimerGoesOn) {
    engine::LogCapture capture;
    int calls = 0;
    auto t = frame::Timer::Create(0.125f, [&] {
        ++calls;
        throw std::runtime_error("bad tick");
    }, false, 3);
    Run(5);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Timer捕获到异常：bad tick\n"));
}

TEST_F(TimerTest, TimeScaleAndUnscaledTime) {
    ctx.GetClock().SetTimeScale(0.5f);
    auto scaled = frame::Timer::Create(0.25f, Record(), false, 1);  // 1/16 s of scaled time per frame
    std::vector<int> unscaled;
    auto u = frame::Timer::Create(0.25f, [&] { unscaled.push_back(frame); }, false, 1, 0, 1, true);
    Run(4);
    EXPECT_EQ(fired, (std::vector<int>{4}));
    EXPECT_EQ(unscaled, (std::vector<int>{2}));
    auto fast = frame::Timer::Create(1.0f, Record(), false, 1);
    fast->SetTimeScale(2);  // curTime 1.0 -> 0.5, and it counts 2/16 s per frame
    Run(5);
    EXPECT_EQ(fired, (std::vector<int>{4, 8}));
}

// Quitting with a countdown open: the world goes at exit while its components still stop their
// timers, so the dispatcher they reach must be the live one, whichever service was made first.
struct TeardownReport {
    frame::EventCenter* centerSeen = nullptr;
    bool stopped = false;
    bool destroyed = false;
};
struct StopsTimerOnDestroy : engine::ComponentOf<StopsTimerOnDestroy> {
    const char* TypeName() const override { return "StopsTimerOnDestroy"; }
    void OnDestroy() override {
        report->destroyed = true;
        report->centerSeen = &frame::UpdateMgr::EventCenter();
        timer->Stop();
        report->stopped = timer->IsStopped();
    }
    std::shared_ptr<frame::Timer> timer;
    TeardownReport* report = nullptr;
};

TEST(TimerTeardownTest, TimerStoppedWhileTheWorldIsDestroyedAtExit) {
    for (bool worldFirst : {true, false}) {
        TeardownReport report;
        frame::EventCenter* live = nullptr;
        int firings = 0;
        {
            engine::Context local;
            local.GetClock().SetVirtual(true);
            if (worldFirst) local.Get<engine::World>();
            frame::GameManager::Create({});
            live = &frame::UpdateMgr::EventCenter();
            engine::GameObject& go = local.Get<engine::World>().Create("Countdown");
            auto& c = go.AddComponent<StopsTimerOnDestroy>();
            c.report = &report;
            c.timer = frame::Timer::Create(kDt, [&] { ++firings; }, false, -1);
            local.Frame().RunFrame(kDt);
        }
        EXPECT_EQ(firings, 1);
        EXPECT_TRUE(report.destroyed) << "world made first: " << worldFirst;
        EXPECT_EQ(report.centerSeen, live) << "world made first: " << worldFirst;
        EXPECT_TRUE(report.stopped) << "world made first: " << worldFirst;
    }
}

}  // namespace
