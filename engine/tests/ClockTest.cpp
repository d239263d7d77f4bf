/*
 * Checks the engine clock in its two modes: virtual, where time moves only by the frame steps and
 * jumps given to it, and real, where "now" follows a device clock that a test can replace. Times
 * go in as local text through SetNowFromText or ParseLocal and come back as text, date keys or
 * time points. The results therefore depend on the process's TZ setting, which the fixture sets
 * before each test. Frame time and calendar time are checked separately, since a jump or a device
 * change must move only the second.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/Time.h"

namespace {

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TZ belongs to the whole process; tzset makes the C library take up the new value before
        // local times are converted.
        setenv("TZ", "Asia/Shanghai", 1);  // UTC+8, no daylight saving: fixed expectations
        tzset();
    }
};

TEST_F(ClockTest, VirtualFrameTimeScalesAndCounts) {
    engine::Clock clock;
    clock.SetVirtual(true);
    // The first frame runs at scale 1 and the second at scale 2, so scaled time is 0.5 + 0.25 * 2
    // = 1.0 while real time is 0.5 + 0.25 = 0.75. A new scale applies to later frames and does not
    // rescale time already counted.
    clock.BeginFrame(0.5);
    clock.SetTimeScale(2);
    clock.BeginFrame(0.25);
    EXPECT_EQ(clock.FrameCount(), 2u);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(clock.Time(), 1.0);
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 0.75);
    // A negative scale is held at zero, so game time can stand still but not run backwards.
    clock.SetTimeScale(-1);
    EXPECT_FLOAT_EQ(clock.TimeScale(), 0.f);
}

TEST_F(ClockTest, SetNowRunsOnWithVirtualTime) {
    engine::Clock clock;
    clock.SetVirtual(true);
    // One second before midnight on New Year's Eve, so a single one-second frame has to carry
    // through the day, month and year.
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

// Turns a test's local text into a time point, using the TZ in force at the call. Text that does
// not parse fails the test but still returns the epoch, because gtest's ASSERT macros cannot be
// used in a function that returns a value.
engine::Clock::TimePoint Local(const char* text) {
    auto t = engine::Clock::ParseLocal(text);
    EXPECT_TRUE(t) << text;
    return t.value_or(engine::Clock::TimePoint{});
}

TEST_F(ClockTest, OnlyRealLocalTimesInTheRangeAreAccepted) {
    struct Case {
        const char* text;
        const char* zone;
        const char* error;  // nullptr: accepted
    };
    // Each refused row pins one message, which also fixes the order of the checks: a year outside
    // the range is named before the moment is looked at. The row for 1970-01-01 07:59:59 has a
    // valid year, but in UTC+8 it is one second before the epoch, so only the check on the moment
    // catches it.
    const Case cases[] = {
        {"2024-02-29 12:00:00", "Asia/Shanghai", nullptr},
        {"1970-01-01 08:00:00", "Asia/Shanghai", nullptr},  // 00:00 UTC, the first moment
        {"2199-12-31 23:59:59", "Asia/Shanghai", nullptr},
        {"2026-11-01 01:30:00", "America/New_York", nullptr},  // happens twice: either will do
        {"", "Asia/Shanghai", "\"YYYY-MM-DD HH:MM:SS\" expected"},
        {"2026-12-31", "Asia/Shanghai", "\"YYYY-MM-DD HH:MM:SS\" expected"},
        {"tomorrow", "Asia/Shanghai", "\"YYYY-MM-DD HH:MM:SS\" expected"},
        {"2026-12-31 10:00:00x", "Asia/Shanghai", "\"YYYY-MM-DD HH:MM:SS\" expected"},
        {" 2026-12-31 10:00:0", "Asia/Shanghai", "\"YYYY-MM-DD HH:MM:SS\" expected"},
        {"2026-1-31 10:00:00 ", "Asia/Shanghai", "\"YYYY-MM-DD HH:MM:SS\" expected"},
        {"+026-01-31 10:00:00", "Asia/Shanghai", "\"YYYY-MM-DD HH:MM:SS\" expected"},
        {"2024-02-30 10:00:00", "Asia/Shanghai", "no such date"},
        {"2023-02-29 10:00:00", "Asia/Shanghai", "no such date"},
        {"2026-13-01 00:00:00", "Asia/Shanghai", "no such date"},
        {"2026-04-31 00:00:00", "Asia/Shanghai", "no such date"},
        {"2026-12-00 00:00:00", "Asia/Shanghai", "no such date"},
        {"2026-12-31 24:00:00", "Asia/Shanghai", "no such time of day"},
        {"2026-12-31 23:59:60", "Asia/Shanghai", "no such time of day"},
        {"0000-01-01 00:00:00", "Asia/Shanghai", "the year must be from 1970 to 2199"},
        {"9999-12-31 23:59:59", "Asia/Shanghai", "the year must be from 1970 to 2199"},
        {"2262-04-12 00:00:00", "Asia/Shanghai", "the year must be from 1970 to 2199"},
        {"1969-12-31 23:59:59", "Asia/Shanghai", "the year must be from 1970 to 2199"},
        {"1970-01-01 07:59:59", "Asia/Shanghai", "the moment must be from 1970-01-01 to 2199-12-31"},
        {"2026-03-08 02:30:00", "America/New_York", "that time does not exist in the local time zone (a daylight-saving change)"},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        std::string error;
        auto t = engine::Clock::ParseLocal(c.text, &error);
        EXPECT_EQ(t.has_value(), c.error == nullptr) << c.text;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.text;
        } else if (t) {
            // An accepted text must come back unchanged from local time. A time quietly
            // normalised, such as 30 February turned into 1 March, would differ here.
            std::tm back = engine::platform::ToLocal(*t);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &back);
            EXPECT_STREQ(text, c.text);
        }
        // SetNowFromText must agree with ParseLocal on every row, and a refusal must leave the
        // clock as it was. This clock is in real mode and runs on between the two reads, hence a
        // minute's allowance rather than equality.
        engine::Clock clock;
        auto before = clock.Now();
        EXPECT_EQ(clock.SetNowFromText(c.text), c.error == nullptr) << c.text;
        if (c.error) {
            EXPECT_LT(clock.Now() - before, std::chrono::minutes(1)) << "refused, yet now moved: " << c.text;
        }
    }
    // The last row leaves the process in New York time, so the zone is put back.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
}

// A window's "now" is the device's wall clock at every read: a suspend or a changed device
// clock shows at once, shifted by --now's offset. The frame clock never sees any of it.
TEST_F(ClockTest, RealModeFollowsTheDevicesWallClockAtEveryRead) {
    engine::Clock clock;
    engine::Clock::TimePoint device = Local("2026-06-01 08:00:00");
    // The source captures the variable by reference, so each later change to device is what the
    // clock reads next.
    clock.SetSystemSource([&] { return device; });
    ASSERT_TRUE(clock.SetNowFromText("2026-12-31 20:00:00"));
    struct Step {
        std::chrono::seconds deviceMoves;
        const char* expected;
    };
    // The moves add up from row to row. Setting now fixed an offset of 213 days and 12 hours from
    // the device, and that offset stays the same through all four steps.
    const Step steps[] = {
        {std::chrono::seconds(0), "2026-12-31 20:00:00"},
        {std::chrono::hours(5), "2027-01-01 01:00:00"},       // suspended five hours
        {-std::chrono::hours(24), "2026-12-31 01:00:00"},     // the device clock was set back a day
        {std::chrono::seconds(90), "2026-12-31 01:01:30"},
    };
    for (const Step& s : steps) {
        device += s.deviceMoves;
        clock.BeginFrame(1.0 / 60);
        EXPECT_EQ(clock.Now(), Local(s.expected)) << s.expected;
    }
    // The device moved by hours between frames, yet the frame's delta is still exactly the step
    // passed to BeginFrame.
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 1.0f / 60);
}

// Headless: "now" is --now advanced by virtual time only, whatever the device's clock does;
// jumps move it by hours or days at once.
TEST_F(ClockTest, VirtualModeRunsFromNowWithVirtualTimeAndJumps) {
    engine::Clock clock;
    engine::Clock::TimePoint device = Local("2026-06-01 08:00:00");
    clock.SetSystemSource([&] { return device; });
    clock.SetVirtual(true);
    ASSERT_TRUE(clock.SetNowFromText("2026-12-31 23:00:00"));
    struct Step {
        double frame;
        std::chrono::seconds jump;
        bool jumpAccepted;
        const char* expected;
    };
    // Rows build on one another: the two half seconds together make the one second seen in the
    // second row, and a refused jump leaves the time of the row before it. A zero jump counts as
    // accepted.
    const Step steps[] = {
        {0.5, std::chrono::seconds(0), true, "2026-12-31 23:00:00"},  // half a second: same whole second
        {0.5, std::chrono::seconds(0), true, "2026-12-31 23:00:01"},
        {0, std::chrono::hours(3), true, "2027-01-01 02:00:01"},
        {0, std::chrono::hours(24 * 40), true, "2027-02-10 02:00:01"},
        {0, -std::chrono::seconds(1), false, "2027-02-10 02:00:01"},  // only forward
        {0, std::chrono::hours(24 * 365 * 300), false, "2027-02-10 02:00:01"},  // past the range
        {2, std::chrono::seconds(0), true, "2027-02-10 02:00:03"},
    };
    for (const Step& s : steps) {
        device += std::chrono::hours(7);  // the device clock does not matter here
        clock.BeginFrame(s.frame);
        EXPECT_EQ(clock.JumpForward(s.jump), s.jumpAccepted) << s.expected;
        std::tm t = clock.LocalNow();
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
        EXPECT_STREQ(text, s.expected);
    }
    // Only the frame steps count: 0.5 + 0.5 + 2 = 3.0, although the calendar has moved on by more
    // than 40 days.
    EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 3.0);  // jumps are not frame time
}

TEST_F(ClockTest, AJumpMovesAWindowsClockToo) {
    engine::Clock clock;
    engine::Clock::TimePoint device = Local("2026-06-01 08:00:00");
    clock.SetSystemSource([&] { return device; });
    ASSERT_TRUE(clock.SetNowFromText("2026-06-01 08:00:00"));
    // The jump adds to the offset from the device clock, so the device's own minute still counts
    // on top: 48 hours and 1 minute after the start.
    ASSERT_TRUE(clock.JumpForward(std::chrono::hours(48)));
    device += std::chrono::minutes(1);
    EXPECT_EQ(clock.Now(), Local("2026-06-03 08:01:00"));
}

}  // namespace
