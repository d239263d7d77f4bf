// The game's busiest frames, timed on the real game headless at 540 x 960:
//  - quiz: the last question of a level, from Play (options fading in) through the hint (gems
//    flying) and a right answer (confetti) under the last question's loop light, until the round
//    has closed;
//  - result: the result screen from opening the box through the card flip and the claim (flying
//    coins and faith, rays) until the counters have stopped.
// Every frame of each window is timed in three parts: update (main-thread posts, fixed update,
// update, late update), layout, and draw (the software renderer's whole frame). Draw submission
// (collect and build, no raster) is timed on its own after each frame. Each window is played
// several times; the figures are over all of its frames.
//
// Times are this thread's CPU time (a record's durable write waits for the disk; that wait is
// shown apart as wall time). Frames that open or close a panel are reported apart.
//
// With --first-shows W, only the first shows of level 1's first question, the result, main and
// level screens at W x (W * 16 / 9), paced at 60 frames a second as in a window: each one's
// longest frame, CPU and wall.
//
// --plain turns the renderer's shortcuts off (every batch drawn as built, rasterised on the frame):
// the figures to compare with.
//
//   lamplight-gameframes [--rounds N] [--first-shows W] [--plain]
//   GAMEFRAMES_TRACE=1 lists every frame over 1 ms
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "GameHarness.h"
#include "common/AppUtil.h"
#include "engine/Display.h"
#include "engine/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRuntime.h"
#include "engine/platform/SettingsStore.h"
#include "player/Role.h"
#include "common/Openers.h"
#include "quiz/BattlePanel.h"
#include "quiz/QuizOpeners.h"
#include "quiz/QuizPanel.h"
#include "ui/UIMgr.h"
#include "ui/UIUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// This thread's CPU time in ms: what a frame costs, without the waits for the disk (a record's
// durable write) and without the time other processes take on a shared machine.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct FrameTimes {
    double update = 0, layout = 0, draw = 0, submit = 0;  // CPU ms
    double wall = 0;                                        // update + layout, wall-clock ms
    bool drew = false;  // left undrawn: unchanged, or waiting for its rasters
    bool opening = false;  // a panel opened or closed in this frame (its layout instantiated)
};

struct Figures {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    double Quantile(double q) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        const size_t i = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
        return values[i];
    }
};

class Bench : public harness::GameTest {
public:
    bool plain = false;
    void TestBody() override {}

    void Start(int width, int height) {
        BootOptions options;  // 540 x 960, the game's reference size
        options.width = width, options.height = height;
        Boot(options);
        auto& frame = Ctx().Frame();
        frame.SetDrawPolicy(engine::FrameDriver::DrawPolicy::EveryFrame);  // headless draws only looked-at frames
        Ctx().Get<engine::UIRuntime>().Renderer().SetShortcuts(!plain);
        frame.Add(engine::FramePhase::Async, [this] { t_[0] = Clock::now(); c_[0] = CpuMs(); }, INT_MIN);
        frame.Add(engine::FramePhase::LateUpdate, [this] { t_[1] = Clock::now(); c_[1] = CpuMs(); }, INT_MAX);
        frame.Add(engine::FramePhase::Layout, [this] { t_[2] = Clock::now(); c_[2] = CpuMs(); }, INT_MIN);
        frame.Add(engine::FramePhase::Layout, [this] { t_[3] = Clock::now(); c_[3] = CpuMs(); }, INT_MAX);
        frame.Add(engine::FramePhase::Draw, [this] { t_[4] = Clock::now(); c_[4] = CpuMs(); }, INT_MIN);
        frame.Add(engine::FramePhase::Draw, [this] { t_[5] = Clock::now(); c_[5] = CpuMs(); }, INT_MAX);
    }

    // The longest frame (update, layout and draw; CPU and wall) while `done` is not yet true and
    // a second after: a screen's first show, whose pictures have never been rasterised.
    struct Longest {
        double cpu = 0, wall = 0;
        double update = 0, layout = 0, draw = 0;  // of the longest by CPU
    };
    Longest FirstShow(const std::function<bool()>& done) {
        Longest l;
        // Paced as a window is, 60 frames a second: rasters made off the frame arrive in real time.
        auto one = [&] {
            const auto start = Clock::now();
            t_[4] = t_[5] = {};
            Frames(1);
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            const double draw = t_[4] == Clock::time_point{} ? 0 : c_[5] - c_[4];
            const double drawWall = t_[4] == Clock::time_point{} ? 0 : Ms(t_[4], t_[5]);
            const double cpu = c_[1] - c_[0] + c_[3] - c_[2] + draw;
            if (cpu > l.cpu) l.cpu = cpu, l.update = c_[1] - c_[0], l.layout = c_[3] - c_[2], l.draw = draw;
            l.wall = std::max(l.wall, Ms(t_[0], t_[1]) + Ms(t_[2], t_[3]) + drawWall);
        };
        for (int i = 0; i < 20 * 60 && !done(); ++i) one();
        if (!done()) Fail("a first show did not come");
        for (int i = 0; i < 60; ++i) one();
        return l;
    }
    void FirstShows(int width, int height) {
        // The program's first picture (the loading screen) waits for its rasters: there is no
        // picture before it to keep showing.
        int n = 0;
        const Longest first = FirstShow([&n] { return ++n > 1; });
        const Longest quiz = FirstShow([this] { return !PanelOpen("FirstLoadingPanel") && PanelOpen("QuizPanel"); });
        InputLive();
        ui::UIMgr::GetPanel<quiz::BattlePanel>()->WinLevel();
        const Longest result = FirstShow([this] { return PanelOpen("EndPanel"); });
        ui::UIMgr::ClearAll();
        Need(common::opener::MainPanel.Open(), "no main screen");
        const Longest main = FirstShow([this] { return PanelOpen("MainPanel"); });
        ui::UIMgr::ClearAll();
        engine::SettingsStore::SetInt("EnterPrayGuide", 1);
        Role::Instance().SetCurLv(7);
        Frames(2);
        common::AppUtil::EnterBattle();
        const Longest level = FirstShow([this] { return PanelOpen("BattlePanel"); });
        std::printf("first shows at %dx%d, the longest frame, ms: CPU (update + layout + draw) / the longest by wall\n", width, height);
        auto row = [](const char* what, const Longest& l) {
            std::printf("  %-40s %7.2f (%.2f + %.2f + %.2f) / %7.2f\n", what, l.cpu, l.update, l.layout, l.draw, l.wall);
        };
        row("the first picture and a second after", first);
        row("level 1's first question (after loading)", quiz);
        row("result screen", result);
        row("main screen", main);
        row("level screen (level 7)", level);
    }

    void ReachLevel1() {
        if (!WaitForNoPanel("FirstLoadingPanel") || !WaitForPanel("QuizPanel")) Fail("the first start did not reach level 1");
        InputLive();
    }

    // One frame, timed; recorded while a window is open.
    void TimedFrame() {
        t_[4] = t_[5] = {};
        const std::vector<std::string> before = OpenPanels();
        Frames(1);
        FrameTimes f;
        f.opening = OpenPanels() != before;
        f.update = c_[1] - c_[0];
        f.layout = c_[3] - c_[2];
        f.drew = t_[4] != Clock::time_point{};
        f.draw = f.drew ? c_[5] - c_[4] : 0;
        f.wall = Ms(t_[0], t_[1]) + Ms(t_[2], t_[3]);
        auto& runtime = Ctx().Get<engine::UIRuntime>();
        const double s0 = CpuMs();
        runtime.Renderer().Collect(Ctx().Get<engine::World>(), GetApp().GetDisplay().Renderer());
        runtime.Renderer().Build();
        f.submit = CpuMs() - s0;
        if (recording_) window_->push_back(f);
        if (std::getenv("GAMEFRAMES_TRACE") && f.update + f.layout > 1.0) {
            std::fprintf(stderr, "slow frame %zu: update %.3f layout %.3f (CPU ms), open:", window_ ? window_->size() : 0, f.update, f.layout);
            for (const std::string& p : OpenPanels()) std::fprintf(stderr, " %s", p.c_str());
            std::fprintf(stderr, "\n");
        }
    }
    bool TimedWait(const std::function<bool()>& done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            TimedFrame();
        }
        return done();
    }
    void TimedSeconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) TimedFrame();
    }
    bool InputLive() {
        return TimedWait([] { return !ui::UIUtil::IsInputLocked(); });
    }
    void Need(bool ok, const char* what) {
        if (!ok) Fail(what);
    }
    [[noreturn]] void Fail(const char* what) {
        std::fprintf(stderr, "gameframes: %s (open: ", what);
        for (const std::string& p : OpenPanels()) std::fprintf(stderr, "%s ", p.c_str());
        std::fprintf(stderr, ")\n");
        std::exit(1);
    }

    void EnterLevel(int level) {
        ui::UIMgr::ClearAll();
        engine::SettingsStore::SetInt("EnterPrayGuide", 1);
        Role::Instance().SetCurLv(level);
        Frames(2);
        common::AppUtil::EnterBattle();
        Need(WaitForPanel("BattlePanel"), "the level screen did not open");
        InputLive();
    }
    void Answer(bool right) {
        std::string why;
        const std::string path = quiz::AnswerTarget(right, why);
        Need(!path.empty() && Tap(path), "no option to answer");
    }

    // The last question of a level: every question before it answered right untimed, then the
    // last one timed from Play to the closed round.
    void QuizWindow(int level, std::vector<FrameTimes>& out) {
        EnterLevel(level);
        auto* battle = ui::UIMgr::GetPanel<quiz::BattlePanel>();
        const int n = battle->QuizNum();
        for (int q = 1; q <= n; ++q) {
            const bool last = q == n;
            window_ = &out;
            recording_ = last;
            Need(Tap("BattlePanel/btnPlay"), "no Play button");
            Need(TimedWait([&] { return PanelOpen("QuizPanel"); }), "the question did not open");
            if (last) TimedSeconds(0.2);  // the options fading in
            InputLive();
            if (last && Tap("QuizPanel/btnHint")) TimedSeconds(0.3);  // the gems on their way
            InputLive();
            Answer(true);
            Need(TimedWait([&] { return !PanelOpen("QuizPanel"); }), "the round did not close");
            InputLive();
            recording_ = false;
        }
    }

    // The result screen of a won level: the box, a card flipped and claimed, the counters.
    void ResultWindow(int level, std::vector<FrameTimes>& out) {
        EnterLevel(level);
        ui::UIMgr::GetPanel<quiz::BattlePanel>()->WinLevel();
        Need(WaitForPanel("EndPanel"), "the result screen did not open");
        InputLive();
        window_ = &out;
        recording_ = true;
        const std::string cards = "EndPanel/safe/nodeChooseCard/nodeCards/";
        Need(Tap("EndPanel/btnCollect"), "no box to open");
        Need(TimedWait([&] { auto* c = Find(cards + "nodeCard1"); return c && c->ActiveInHierarchy(); }), "no cards");
        InputLive();
        Need(Tap(cards + "nodeCard1/btnCard"), "no card");  // the flip
        InputLive();
        Need(Tap(cards + "nodeCard1/btnCard"), "no claim");  // the claim: coins and faith fly
        TimedSeconds(3);
        recording_ = false;
    }

private:
    Clock::time_point t_[6];
    double c_[6] = {};
    std::vector<FrameTimes>* window_ = nullptr;
    bool recording_ = false;
};

void Report(const char* name, std::vector<FrameTimes>& frames, double updateAim, double drawAim) {
    Figures upd, lay, ul, draw, sub, opening, wall;
    for (const FrameTimes& f : frames) {
        if (f.opening) {
            opening.Add(f.update + f.layout);
            continue;
        }
        upd.Add(f.update);
        lay.Add(f.layout);
        ul.Add(f.update + f.layout);
        wall.Add(f.wall);
        if (f.drew) draw.Add(f.draw);
        sub.Add(f.submit);
    }
    std::printf("%s: %zu frames, %zu of them opening or closing a panel\n", name, frames.size(), opening.values.size());
    std::printf("  %-28s %8s %8s %8s\n", "CPU ms", "median", "p95", "max");
    auto row = [](const char* what, Figures& f) {
        std::printf("  %-28s %8.3f %8.3f %8.3f\n", what, f.Quantile(0.5), f.Quantile(0.95), f.Quantile(1.0));
    };
    row("update", upd);
    row("layout", lay);
    row("update + layout", ul);
    row("draw submission", sub);
    row("draw (software, 540x960)", draw);
    std::printf("  %zu frames drawn\n", draw.values.size());
    row("opening: update + layout", opening);
    row("update + layout, wall ms", wall);
    std::printf("  aim (frames that open no panel): update + layout <= %.1f ms", updateAim);
    if (drawAim > 0) std::printf(", draw submission <= %.1f ms", drawAim);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    int firstShows = 0;  // a size: only the first shows, at width x (width * 16 / 9)
    bool plain = false;  // the renderer's shortcuts off: every batch drawn as built, rasterised on the frame
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        if (std::strcmp(argv[i], "--first-shows") == 0 && i + 1 < argc) firstShows = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--plain") == 0) plain = true;
    }
    if (!std::getenv("GAMEFRAMES_TRACE")) engine::Log::SetEnabled(false);
    Bench bench;
    bench.plain = plain;
    if (firstShows > 0) {
        bench.Start(firstShows, firstShows * 16 / 9);
        bench.FirstShows(firstShows, firstShows * 16 / 9);
        return 0;
    }
    bench.Start(540, 960);
    bench.ReachLevel1();
    std::vector<FrameTimes> quiz, result;
    for (int r = 0; r < rounds; ++r) {
        bench.QuizWindow(5 + r, quiz);
        bench.ResultWindow(20 + r, result);
    }
    Report("quiz round, last question (options in, hint gems, confetti, loop light)", quiz, 1.0, 2.0);
    Report("result screen (box, card flip, claim, flying icons, rays)", result, 1.0, 0);
    return 0;
}
