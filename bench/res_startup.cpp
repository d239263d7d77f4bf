// The resource manager at start-up on the built package (play mode 1, beside the program): open
// the package, fetch every table file in one request (deciphering the table file) and build the
// tables; and one asset read from a package file, cold (the file read and checked) and cached.
#include <benchmark/benchmark.h>

#include "content/CfgMgr.h"
#include "content/ResMgr.h"
#include "engine/Context.h"
#include "frame/GameManager.h"

namespace {

using content::ResMgr;

// Runs frames until `done` or a frame budget runs out; false when it ran out.
bool RunUntil(engine::Context& ctx, const bool& done) {
    for (int i = 0; i < 30 && !done; ++i) ctx.Frame().RunFrame(1.0 / 60);
    return done;
}

bool Open(engine::Context& ctx) {
    ctx.GetClock().SetVirtual(true);
    frame::GameManager::Create({frame::BaseUtil::Environment::Develop, 1, false});
    bool tables = false;
    ResMgr::Initialize([&] { frame::BaseUtil::StartCoroutine(ResMgr::LoadAllLubanConfig([&] { tables = true; })); });
    return RunUntil(ctx, tables) && content::CfgMgr::Initialize();
}

void BM_ResStartUpTables(benchmark::State& state) {
    for (auto _ : state) {
        engine::Context ctx;
        if (!Open(ctx)) {
            state.SkipWithError("the built package did not open or its tables did not build");
            return;
        }
    }
}
BENCHMARK(BM_ResStartUpTables)->Unit(benchmark::kMillisecond);

void BM_ResLoadSound(benchmark::State& state) {
    const std::string path = "Assets/App/Res/Sound/bgm1.ogg";
    engine::Context ctx;
    if (!Open(ctx)) {
        state.SkipWithError("the built package did not open");
        return;
    }
    const bool cached = state.range(0) != 0;
    for (auto _ : state) {
        if (!cached) {
            // Drop the handle and the package file kept in memory, so each read starts cold.
            state.PauseTiming();
            frame::BaseUtil::StartCoroutine(ResMgr::Cleanup(true));
            ctx.Frame().RunFrames(2, 1.0 / 60);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(ResMgr::LoadSync<engine::Bytes>(path));
    }
}
BENCHMARK(BM_ResLoadSound)->Arg(0)->Arg(1)->ArgNames({"cached"})->Unit(benchmark::kMicrosecond);

}  // namespace
