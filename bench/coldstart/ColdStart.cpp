// The game as a player starts it (Release, built package, fresh data folder given as argv[1]),
// headless, ending at the first interactive screen: the chain has finished, the loading screen
// has closed and input is live. Prints the frames it took. bench/coldstart.py times it. With
// "--draw-every-frame" after the folder every frame is drawn, as headless runs did before they
// drew only the frames looked at. With "--steps" it also prints "main <ms of the epoch>" and
// one line per stretch of the start, "step <ms from main> <what>", the chain's steps by name (the
// log, off in Release, is then kept on for them, printing nothing). It ends its process as the
// game does (app/ProcessEnd.h).
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Game.h"
#include "ProcessEnd.h"
#include "common/scene/SceneMgr.h"
#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/App.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/UIRuntime.h"
#include "frame/GameManager.h"
#include "ui/UIUtil.h"

namespace {
double Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

int main(int argc, char** argv) {
    const auto t0 = std::chrono::steady_clock::now();
    const double epochMs = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string flag = argc == 3 ? argv[2] : "";
    const bool everyFrame = flag == "--draw-every-frame", withSteps = flag == "--steps";
    if (argc != 2 && !everyFrame && !withSteps) {
        std::fprintf(stderr, "usage: lamplight-coldstart DATA_DIR [--draw-every-frame | --steps]\n");
        return 2;
    }
    std::vector<std::pair<double, std::string>> steps;
    auto mark = [&](std::string what) { steps.emplace_back(Since(t0), std::move(what)); };
    bool loaded = false, ready = false, entered = false;
    double enteredMs = 0, readyMs = 0;
    unsigned long long frames = 0;
    int code = 0;
    {
        engine::Context context;
        const auto listener = engine::Log::AddListener([&](engine::LogLevel, std::string_view line) {
            constexpr std::string_view done = "start-up step done: ";
            if (line.substr(0, done.size()) == done) mark(std::string(line.substr(done.size())));
        });
        context.Get<engine::platform::DataFolder>().SetPath(argv[1]);
        engine::AppOptions options;
        options.headless = true;
        options.fixedDt = 1.0 / 60.0;
        options.frames = 600;  // 10 s of game time: far more than a start takes
        options.drawEvery = everyFrame ? 1 : 0;
        content::CfgMgr::BuildEarly();  // as the game does
        engine::App& app = context.Emplace<engine::App>(context, options);
        std::string error;
        if (!app.Open(error)) {
            std::fprintf(stderr, "lamplight-coldstart: %s\n", error.c_str());
            return 1;
        }
        context.Get<engine::UIRuntime>().Attach(app);
        mark("display open");
        app::Game::Boot({{frame::BaseUtil::Environment::Release, 1, false}, &app, nullptr, [&] {
                             mark("services up (profile, bag, panels, sound)");
                             if (withSteps) {
                                 engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
                                 engine::Log::SetFilter(engine::LogLevel::Log);
                                 engine::Log::SetEnabled(true);
                             }
                             common::SceneMgr::AddComplete(frame::EventCallback<common::SceneMgr::CompleteData>::Keyed(
                                 &loaded, [&loaded](const common::SceneMgr::CompleteData&) { loaded = true; }));
                         }});
        mark("chain started (its steps that need no frame)");
        context.Frame().Add(engine::FramePhase::EndOfFrame, [&] {
            if (!entered && app::Game::Chain().Finished()) {
                entered = true;
                enteredMs = Since(t0);
            }
            if (!ready && loaded && app::Game::Chain().Finished() && !ui::UIUtil::IsInputLocked() &&
                engine::EventSystem::Current().Enabled()) {
                ready = true;
                readyMs = Since(t0);
                mark("first interactive screen (loading screen closed, input live)");
                app.RequestQuit(0);
            }
        });
        code = app.Run();
        mark("run ended");
        frames = context.GetClock().FrameCount();
        frame::GameManager::Instance().OnDestroy();
        mark("game closed");
        engine::Log::RemoveListener(listener);
        engine::Log::SetSink(nullptr);
    }
    mark("services gone (the store's last write, threads joined)");
    // Milliseconds from main(): the chain done (game entry), the first interactive screen.
    std::printf("entered %.1f ready %.1f frames %llu\n", enteredMs, readyMs, frames);
    if (withSteps) {
        std::printf("main %.1f\n", epochMs);
        for (const auto& [ms, what] : steps) std::printf("step %.1f %s\n", ms, what.c_str());
    }
    return app::EndProcess(ready ? code : 3);  // as the game ends
}
