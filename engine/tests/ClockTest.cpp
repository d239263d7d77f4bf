#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "Asia/Shanghai", 1);  // UTC+8, no daylight saving: fixed expectations
        tzset();
    }
};

TEST_F(ClockTest, VirtualFrameTimeScalesAndCounts) {
    engine::Clock clock;
    clock.SetVirtual(true);
    clock.BeginFrame(0.5);
    clock.SetTimeScale(2);
    clock.BeginFrame(0.25);
    EXPECT_EQ(clock.FrameCount(), 2u);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(clock.Time(), 1.0);
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 0.75);
    clock.SetTimeScale(-1);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.f);
}

TEST_F(ClockTest, SetNowRunsOnWithVirtualTime) {
    engine::Clock clock;
    clock.SetVirtual(true);
    ASSERT_TRUE(clock.SetNowFromText("2026-12-31 23:59:59"));
    EXPECT_EQ(clock.LocalDateKey(), "20261231");
    clock.BeginFrame(1.0);
    EXPECT_EQ(clock.LocalDateKey(), "20270101");  // midnight passed on the virtual clock
    std::tm t = clock.LocalNow();
    EXPECT_EQ(t.tm_hour, 0);
    EXPECT_EQ(t.tm_sec, 0);
    clock.SetNowFromText("2026-06-01 08:00:00");  // setting it back is allowed
    EXPECT_EQ(clock.LocalDateKey(), "20260601");
    EXPECT_EQ(clock.NowUnixSeconds(), 1780272000);  // 2026-06-01 00:00:00 UTC
}

TEST_F(ClockTest, RejectsBadNowText) {
    engine::Clock clock;
    for (const char* bad : {"", "2026-12-31", "2026-13-01 00:00:00", "2026-12-31 24:00:00", "2026-12-31 10:00:00x",
                            "tomorrow"}) {
        EXPECT_FALSE(clock.SetNowFromText(bad)) << bad;
    }
}

}  // namespace
