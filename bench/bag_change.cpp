// One Bag.Change: encipher the record and replace its file durably (write, fsync, rename, fsync
// of the folder). Runs in a fresh folder under the system's temporary directory, so the figure
// depends on that file system.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"
#include "player/Bag.h"

namespace {

struct Discard : engine::platform::AnalyticsTransport {
    void Deliver(const nlohmann::ordered_json&) override {}
};

void BM_BagChange(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("lamplight-bench-" + std::to_string(std::random_device{}()));
    {
        engine::Context ctx;
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        TDAMgr::SetTransport(std::make_unique<Discard>());
        Bag& bag = Bag::Instance();
        bag.Change({{1, 2000}, {2, 900}, {3, 0}});
        for (auto _ : state) bag.Change(1, 1);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_BagChange)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
