#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTest, FilterAndSwitch) {
    engine::LogCapture capture;
    engine::Log::Info("one");
    engine::Log::SetFilter(engine::LogLevel::Error);
    engine::Log::Warning("dropped by the filter");
    engine::Log::Error("two");
    engine::Log::SetEnabled(false);
    engine::Log::Error("dropped when disabled");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "one");
    EXPECT_EQ(capture.Lines()[1].level, engine::LogLevel::Error);
    EXPECT_FALSE(capture.Contains("dropped"));
}

TEST(LogTest, CaptureRestoresPreviousState) {
    engine::Log::SetFilter(engine::LogLevel::Warning);
    {
        engine::LogCapture capture;
        engine::Log::Info("seen while capturing");
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Log, "seen"));
    }
    EXPECT_EQ(engine::Log::Filter(), engine::LogLevel::Warning);
    engine::Log::SetFilter(engine::LogLevel::Log);
}

}  // namespace
