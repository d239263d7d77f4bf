// Kills the real game with SIGKILL at random moments between winning a level and the paid
// reward: the box, the card pick, the claim, the coin flight and the faith count. Every restart
// must hold the won level and its coins and faith exactly once: at the card's multiplier when
// the claim paid them, else at x1 from the reward the win left owed. Each run of the child is
// the restart of the one before (the start it reports is checked), so a chain of runs on one
// data folder walks levels 1 to 9 (the ten-level gift is another dialog's).
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

struct State {
    int lv = 0, coins = 0, faith = 0, owed = -1;
    bool operator==(const State&) const = default;
};

std::ostream& operator<<(std::ostream& os, const State& s) {
    return os << "lv " << s.lv << ", coins " << s.coins << ", faith " << s.faith << ", owed " << s.owed;
}

// "@ start lv=1 coins=2000 faith=0 owed=0"
bool ParseStart(const std::string& line, State& s) {
    return std::sscanf(line.c_str(), "@ start lv=%d coins=%d faith=%d owed=%d", &s.lv, &s.coins, &s.faith, &s.owed) == 4;
}

// What one run of the child printed: its start, and the steps of the level end it reached.
struct ChildRun {
    State start;
    int box = 0;        // the level's box coins
    int picked = 0;     // the card's multiplier, once drawn
    std::set<std::string> steps;
    bool killed = false;
    double boxToDone = 0;  // seconds, for an unkilled run
};

void Take(ChildRun& run, const std::string& line) {
    if (line.rfind("@ ", 0) != 0) return;
    int n = 0;
    if (ParseStart(line, run.start)) return;
    if (std::sscanf(line.c_str(), "@ box %d", &n) == 1) {
        run.box = n;
    } else if (std::sscanf(line.c_str(), "@ picked %d", &n) == 1) {
        run.picked = n;
        run.steps.insert("picked");
    } else {
        run.steps.insert(line.substr(2));
    }
}

// Runs the child; in play mode kills it `killAfter` seconds after it prints the step
// `killStep` ("box" the first; empty: lets it finish). Kills follow the child's progress, not
// the wall clock, so a loaded machine moves them no nearer to the end.
ChildRun RunChild(const fs::path& dir, const char* mode, const std::string& killStep = "", double killAfter = 0) {
    ChildRun run;
    engine::platform::ChildProcess child;
    std::string error, line;
    EXPECT_TRUE(child.Start(CARD_SCREEN_CRASH_CHILD, {CARD_SCREEN_CRASH_CHILD, dir.string(), mode}, error)) << error;
    while (child.ReadLine(line)) {
        Take(run, line);
        if (run.box != 0) break;
    }
    const auto box = std::chrono::steady_clock::now();
    if (run.box != 0 && !killStep.empty()) {
        while (killStep != "box" && !run.steps.count(killStep) && child.ReadLine(line)) Take(run, line);
        engine::platform::SleepMicroseconds(static_cast<long>(killAfter * 1e6));
        child.KillHard();
        std::istringstream rest(child.ReadRest());
        while (std::getline(rest, line)) Take(run, line);
        const int code = child.Wait();
        run.killed = code == -9;
        if (!run.killed) {
            EXPECT_EQ(code, 0) << "a run of the child failed";
        }
        return run;
    }
    while (child.ReadLine(line)) Take(run, line);
    run.boxToDone = std::chrono::duration<double>(std::chrono::steady_clock::now() - box).count();
    EXPECT_EQ(child.Wait(), 0) << "an unkilled run of the child failed";
    return run;
}

// What the start after `run` may hold: the level it won (or, killed before the win was saved,
// the same level unpaid), its box coins and 100 faith at x1, or at the card's multiplier once
// the card was claimed (the claim writes it into what is owed). Nothing may stay owed.
void ExpectPaidOnce(const ChildRun& run, const State& next, const std::string& where) {
    SCOPED_TRACE(where);
    const State& before = run.start;
    EXPECT_EQ(next.owed, 0) << "a start left the reward owed";
    if (!run.steps.count("won") && next == before) return;  // killed before the win was saved
    EXPECT_EQ(next.lv, before.lv + 1) << "the won level is saved once";
    std::set<int> coins{before.coins + run.box}, faith{before.faith + 100};
    if (run.picked != 0) {
        coins.insert(before.coins + run.box * run.picked);
        faith.insert(before.faith + 100 * run.picked);
    }
    if (run.steps.count("claimed") || run.steps.count("coins")) coins = {before.coins + run.box * run.picked};
    if (run.steps.count("claimed") || run.steps.count("faith")) faith = {before.faith + 100 * run.picked};
    EXPECT_TRUE(coins.count(next.coins)) << next << " after " << before << ", box " << run.box << " x" << run.picked;
    EXPECT_TRUE(faith.count(next.faith)) << next << " after " << before << " x" << run.picked;
}

}  // namespace

TEST(CardScreenCrashTest, AKilledResultScreenPaysTheRewardExactlyOnce) {
    constexpr int kChains = 6;
    constexpr int kRunsPerChain = 8;  // levels 1 to 9 at most
    const fs::path root = fs::temp_directory_path() / ("lamplight-cardscreen-" + std::to_string(std::random_device{}()));
    std::mt19937 random(std::random_device{}());

    // Unkilled runs first: the child reaches the paid reward, and how long its level end takes.
    // The shortest of three: a first run on a busy disk can take many times the others, and kills
    // timed from it would mostly come after the end.
    double window = 0;
    for (int i = 0; i < 3; ++i) {
        const ChildRun whole = RunChild(root / ("calibrate-" + std::to_string(i)), "play");
        ASSERT_TRUE(whole.steps.count("done")) << "the child did not reach the paid reward";
        window = i == 0 ? whole.boxToDone : std::min(window, whole.boxToDone);
    }
    // Chains run side by side (each on its own folder), so the test stays short. Each kill comes
    // a random moment after a random step, so kills land in every stretch of the level end.
    std::mutex mutex;
    std::map<std::string, int> reached;  // the last step of each killed run
    int kills = 0;
    auto chain = [&](int c, unsigned seed) {
        std::mt19937 random(seed);
        const char* const kSteps[] = {"box", "won", "collect", "picked", "claimed", "coins", "faith"};
        std::uniform_int_distribution<int> step(0, 6);
        // Up to about two steps' worth of time after the step (seven steps share the window).
        std::uniform_real_distribution<double> pause(0, window / 4);
        const fs::path dir = root / ("chain-" + std::to_string(c));
        ChildRun last;
        for (int i = 0; i < kRunsPerChain; ++i) {
            const std::string where = "chain " + std::to_string(c) + ", run " + std::to_string(i);
            const char* killStep = kSteps[step(random)];
            ChildRun run = RunChild(dir, "play", killStep, pause(random));
            ASSERT_GT(run.start.lv, 0) << where << ": no start reported";
            ASSERT_NE(run.box, 0) << where << ": the level did not start";
            if (i > 0) ExpectPaidOnce(last, run.start, where);
            if (run.killed) {
                std::string step = "box";
                for (const char* s : {"won", "collect", "picked", "claimed", "coins", "faith", "done"}) {
                    if (run.steps.count(s)) step = s;
                }
                std::lock_guard<std::mutex> lock(mutex);
                ++kills;
                ++reached[step];
            }
            last = run;
        }
        // Two more starts, to their end: the last kill is paid, and nothing is paid twice.
        engine::platform::ChildProcess child;
        std::string error, line;
        ASSERT_TRUE(child.Start(CARD_SCREEN_CRASH_CHILD, {CARD_SCREEN_CRASH_CHILD, dir.string(), "report"}, error));
        std::vector<State> starts;
        while (child.ReadLine(line)) {
            State s;
            if (ParseStart(line, s)) starts.push_back(s);
        }
        EXPECT_EQ(child.Wait(), 0);
        ASSERT_EQ(starts.size(), 2u);
        ExpectPaidOnce(last, starts[0], "chain " + std::to_string(c) + ", last run");
        EXPECT_EQ(starts[1], starts[0]) << "a second start paid something again";
        fs::remove_all(dir);
    };
    std::vector<std::thread> threads;
    for (int c = 0; c < kChains; ++c) threads.emplace_back(chain, c, static_cast<unsigned>(random()));
    for (std::thread& t : threads) t.join();
    EXPECT_GE(kills, kChains * kRunsPerChain / 2) << "most runs should be killed before their end";
    std::string spread;
    for (const auto& [step, n] : reached) spread += " " + step + ":" + std::to_string(n);
    std::printf("[ card screen ] %d kills over %.2f s of level end; last step reached:%s\n", kills, window,
                spread.c_str());
    fs::remove_all(root);
}
