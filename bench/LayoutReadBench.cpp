// Reading the main scene's warm-up layouts (the source tree's text, already in memory): on the
// main thread one after another, and started together on the layout workers and handed over in
// the next frame, as the warm-up does. Counters: layouts and objects per iteration.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/scene/MainScene.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/Prefab.h"
#include "ui/LayoutComponents.h"

namespace {

struct WarmUpLayouts {
    engine::Context ctx;
    std::vector<std::pair<std::string, std::string>> texts;  // path, text
    WarmUpLayouts() {
        engine::Log::SetEnabled(false);
        ui::RegisterLayoutComponents();
        auto& store = ctx.Get<engine::AssetStore>();
        for (const auto& entry : common::MainScene::WarmUpList()) {
            auto bytes = store.Source().Read(entry.path);
            if (bytes) texts.emplace_back(entry.path, std::string(bytes->begin(), bytes->end()));
        }
    }
    ~WarmUpLayouts() { engine::Log::SetEnabled(true); }
};

size_t Objects(const engine::GameObject& o) {
    size_t n = 1;
    for (const auto& c : o.Children()) n += Objects(*c);
    return n;
}

void BM_WarmUpLayoutsOnTheMainThread(benchmark::State& state) {
    WarmUpLayouts w;
    auto& loader = w.ctx.Get<engine::PrefabLoader>();
    size_t objects = 0;
    for (auto _ : state) {
        objects = 0;
        for (const auto& [path, text] : w.texts) {
            std::string error;
            auto p = loader.Parse(text, path, error);
            if (!p) state.SkipWithError(error.c_str());
            else objects += Objects(p->Root());
        }
    }
    state.counters["layouts"] = static_cast<double>(w.texts.size());
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_WarmUpLayoutsOnTheMainThread)->Unit(benchmark::kMillisecond);

// From the store's source, started together and handed over in one frame; the loader's cache is
// emptied between iterations by dropping the layouts.
void BM_WarmUpLayoutsOnTheWorkers(benchmark::State& state) {
    WarmUpLayouts w;
    auto& loader = w.ctx.Get<engine::PrefabLoader>();
    for (auto _ : state) {
        std::vector<std::shared_ptr<const engine::Prefab>> got;
        for (const auto& [path, text] : w.texts) loader.LoadAsync(path, [&](auto p) { got.push_back(std::move(p)); });
        w.ctx.Frame().RunFrames(1, 1.0 / 60);
        if (got.size() != w.texts.size()) state.SkipWithError("not every layout was handed over");
    }
    state.counters["layouts"] = static_cast<double>(w.texts.size());
    state.counters["workers"] = static_cast<double>(loader.WorkerCount());
}
BENCHMARK(BM_WarmUpLayoutsOnTheWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
