// Decoding a generated question table of 100,000 rows, the largest table the game loads.
// Reports rows/s (items_per_second) and MB/s (bytes_per_second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/TbQuestionConfig.h"
#include "tablegen/TableWriter.h"

namespace {

constexpr int kRows = 100000;

// Rows shaped like the real ones: a question line, four short options, a sentence of explanation.
std::vector<uint8_t> QuestionTable() {
    tablegen::ByteWriter w;
    w.WriteInt(kRows);
    for (int id = 1; id <= kRows; ++id) {
        w.WriteInt(id);
        w.WriteString("Which of these people led Israel out of Egypt? (question " + std::to_string(id) + ")");
        w.WriteInt(4);
        for (const char* option : {"Moses", "Aaron the priest", "Joshua son of Nun", "Caleb"}) w.WriteString(option);
        w.WriteString("Moses");
        w.WriteString("The LORD sent Moses to bring the children of Israel out of Egypt (Exodus 3:10).");
    }
    return w.Take();
}

void BM_DecodeQuestionTable(benchmark::State& state) {
    const std::vector<uint8_t> bytes = QuestionTable();
    for (auto _ : state) {
        state.PauseTiming();
        cfg::ByteBuf buf(bytes);
        state.ResumeTiming();
        auto table = std::make_unique<cfg::TbQuestionConfig>(buf);
        benchmark::DoNotOptimize(table->DataList().data());
        state.PauseTiming();
        if (table->DataList().size() != kRows) state.SkipWithError("wrong row count");
        table.reset();  // freeing is not decoding
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_DecodeQuestionTable)->Unit(benchmark::kMillisecond);

}  // namespace
