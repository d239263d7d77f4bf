/*
 * Drives the static logger through its level filter, its on/off switch and its listeners, reading
 * the results back through a LogCapture. The filter and the switch belong to the logger and not to
 * a test, so what one test leaves set reaches the next. Tests therefore open a capture before
 * changing them, or put the filter back by hand at the end.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        // The filter stands at Warning, yet the Info line below is recorded: a capture opens the
        // filter while it lives and restores the old one at the end of its scope.
        engine::LogCapture capture;
        engine::Log::Info("seen while capturing");
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Log, "seen"));
    }
    EXPECT_EQ(engine::Log::Filter(), engine::LogLevel::Warning);
    engine::Log::SetFilter(engine::LogLevel::Log);
}

}  // namespace

namespace {

TEST(LogTest, ListenersSeeWhatPassesBesideTheSinkUntilRemoved) {
    engine::LogCapture capture;  // the sink
    std::vector<std::string> heard;
    auto id = engine::Log::AddListener([&](engine::LogLevel, std::string_view text) { heard.emplace_back(text); });
    engine::Log::Info("first");
    engine::Log::SetFilter(engine::LogLevel::Warning);
    engine::Log::Info("filtered");
    engine::Log::Warning("second");
    engine::Log::RemoveListener(id);
    engine::Log::Warning("after removal");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(capture.Contains("after removal"));  // the sink still gets every line
}

}  // namespace
