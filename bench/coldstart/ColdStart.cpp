// The game as a player starts it (Release, built package, fresh data folder given as argv[1]),
// headless, ending at the first interactive screen: the chain has finished, the loading screen
// has closed and input is live. Prints the frames it took. bench/coldstart.py times it. With
// "--draw-every-frame" after the folder every frame is drawn, as headless runs did before they
// drew only the frames looked at.
#include <chrono>
#include <cstdio>
#include <string>

#include "Game.h"
#include "common/scene/SceneMgr.h"
#include "engine/App.h"
#include "engine/Context.h"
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
    const bool everyFrame = argc == 3 && std::string(argv[2]) == "--draw-every-frame";
    if (argc != 2 && !everyFrame) {
        std::fprintf(stderr, "usage: lamplight-coldstart DATA_DIR [--draw-every-frame]\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    engine::Context context;
    context.Get<engine::platform::DataFolder>().SetPath(argv[1]);
    engine::AppOptions options;
    options.headless = true;
    options.fixedDt = 1.0 / 60.0;
    options.frames = 600;  // 10 s of game time: far more than a start takes
    options.drawEvery = everyFrame ? 1 : 0;
    engine::App& app = context.Emplace<engine::App>(context, options);
    std::string error;
    if (!app.Open(error)) {
        std::fprintf(stderr, "lamplight-coldstart: %s\n", error.c_str());
        return 1;
    }
    context.Get<engine::UIRuntime>().Attach(app);
    bool loaded = false, ready = false;
    app::Game::Boot({{frame::BaseUtil::Environment::Release, 1, false}, &app, nullptr, [&loaded] {
                         common::SceneMgr::AddComplete(frame::EventCallback<common::SceneMgr::CompleteData>::Keyed(
                             &loaded, [&loaded](const common::SceneMgr::CompleteData&) { loaded = true; }));
                     }});
    bool entered = false;
    double enteredMs = 0, readyMs = 0;
    context.Frame().Add(engine::FramePhase::EndOfFrame, [&] {
        if (!entered && app::Game::Chain().Finished()) {
            entered = true;
            enteredMs = Since(t0);
        }
        if (!ready && loaded && app::Game::Chain().Finished() && !ui::UIUtil::IsInputLocked() &&
            engine::EventSystem::Current().Enabled()) {
            ready = true;
            readyMs = Since(t0);
            app.RequestQuit(0);
        }
    });
    const int code = app.Run();
    frame::GameManager::Instance().OnDestroy();
    // Milliseconds from main(): the chain done (game entry), the first interactive screen.
    std::printf("entered %.1f ready %.1f frames %llu\n", enteredMs, readyMs,
                static_cast<unsigned long long>(context.GetClock().FrameCount()));
    return ready ? code : 3;
}
