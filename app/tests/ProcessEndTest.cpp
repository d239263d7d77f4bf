// The game ends its process as soon as it has closed (no tidying up of memory at exit). What the
// end writes must be on disk all the same: the last analytics event of the run and the settings
// store's last change (the running marker cleared), so the next start sees a clean end. A run
// killed after its start shows what a lost end looks like: the marker stays, and the next start
// reports a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/SqliteKeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// The analytics events of the "tda" stream, in the order the runs tracked them.
std::vector<std::string> Tracked(const fs::path& dir) {
    std::vector<std::string> events;
    std::ifstream in(dir / "analytics-tda.jsonl");
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.contains("event")) events.push_back(event["event"]);
    }
    return events;
}

int Count(const std::vector<std::string>& events, const std::string& name, size_t from = 0) {
    int n = 0;
    for (size_t i = from; i < events.size(); ++i) n += events[i] == name;
    return n;
}

struct Stored {
    bool running = false;
    std::int64_t opens = 0;
};

Stored ReadStore(const fs::path& dir) {
    engine::platform::SqliteKeyValueStore store((dir / "settings.db").string());
    EXPECT_TRUE(store.IsOpen());
    return {store.HasKey("tda_running"), store.GetInt("openCountInLife").value_or(0)};
}

int RunGame(const fs::path& dir) {
    engine::platform::ChildProcess game;
    std::string error;
    EXPECT_TRUE(game.Start(LAMPLIGHT_BIN, {LAMPLIGHT_BIN, "--headless", "--frames", "240", "--data-dir", dir.string()},
                           error))
        << error;
    game.ReadRest();
    return game.Wait();
}

// A run that is killed once its first screen is up (the start's settings are in by then).
void RunGameKilled(const fs::path& dir) {
    engine::platform::ChildProcess game;
    std::string error;
    ASSERT_TRUE(game.Start(LAMPLIGHT_BIN,
                           {LAMPLIGHT_BIN, "--headless", "--frames", "100000000", "--data-dir", dir.string()}, error))
        << error;
    const size_t before = Tracked(dir).size();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Count(Tracked(dir), "load_success", before) == 0 && std::chrono::steady_clock::now() < deadline)
        engine::platform::SleepMicroseconds(5000);
    game.KillHard();
    game.Wait();
    ASSERT_EQ(Count(Tracked(dir), "load_success", before), 1) << "the run reached its first screen before the kill";
}

TEST(ProcessEndTest, WhatTheEndWritesIsThereAtTheNextStart) {
    const fs::path dir = fs::temp_directory_path() / ("lamplight-end-" + std::to_string(std::random_device{}()));
    struct Run {
        const char* what;
        bool killed;
        std::int64_t opens;  // starts counted by the store afterwards
        bool crashReported;  // the run's start reported the run before it as a crash
    };
    const Run runs[] = {
        {"a first start that ends", false, 1, false},
        {"a later start that ends", false, 2, false},
        {"a start that is killed", true, 3, false},
        {"the start after the kill", false, 4, true},
        {"and the one after that", false, 5, false},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        const size_t before = Tracked(dir).size();
        if (run.killed) {
            RunGameKilled(dir);
        } else {
            ASSERT_EQ(RunGame(dir), 0);
        }
        const std::vector<std::string> events = Tracked(dir);
        ASSERT_GT(events.size(), before);
        EXPECT_EQ(Count(events, "app_start", before), 1);
        EXPECT_EQ(Count(events, "app_crash", before), run.crashReported ? 1 : 0);
        const Stored stored = ReadStore(dir);
        EXPECT_EQ(stored.opens, run.opens);
        if (run.killed) {
            EXPECT_TRUE(stored.running) << "the marker of a run that never ended stays";
            EXPECT_EQ(Count(events, "app_end", before), 0);
        } else {
            EXPECT_FALSE(stored.running) << "the end's last settings change was lost";
            EXPECT_EQ(events.back(), "app_end") << "the end's analytics event was lost";
        }
    }
    fs::remove_all(dir);
}

}  // namespace
