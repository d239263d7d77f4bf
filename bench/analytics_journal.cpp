// The analytics journal on the main thread (one append per event, the trim at the cap) and the
// uploader's side (reading a batch, a whole backlog to a loopback collector).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/AnalyticsUploader.h"

namespace {

namespace fs = std::filesystem;
using engine::platform::AnalyticsJournal;

// One fixed event feeds every benchmark here, so the cost per append and the growth of the file
// stay nearly constant; the fill loops of the trim benchmark rely on that. The ordered type keeps
// the keys in the order written, and a braced list of pairs that start with a string becomes an
// object. Each benchmark works on a journal in its own temporary folder.
const nlohmann::ordered_json kEvent = {
    {"time", "2026-12-30T04:02:49.7257899+00:00"},
    {"call", "track"},
    {"event", "pop_click"},
    {"properties", {{"type", "quizstart"}, {"coin_num", 2140}, {"gem_num", 905}}},
    {"superProperties", {{"level_id", 12}, {"question_id", 118}}},
};

// A random suffix gives each call its own folder, so no journal starts with another's events. The
// caller removes it.
fs::path Folder() {
    fs::path dir = fs::temp_directory_path() / ("lamplight-bench-journal-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

void BM_JournalAppend(benchmark::State& state) {
    const fs::path dir = Folder();
    // The cap of 2^40 bytes is far beyond what the loop can write, so no trim falls into the
    // measured appends.
    AnalyticsJournal journal((dir / "analytics-bench.jsonl").string(), "bench", 1ull << 40);
    for (auto _ : state) benchmark::DoNotOptimize(journal.Append(kEvent));
    state.SetItemsProcessed(state.iterations());
    fs::remove_all(dir);
}
BENCHMARK(BM_JournalAppend);

// The one append that finds the file over its cap and trims it to three quarters.
void BM_JournalTrimAtCap(benchmark::State& state) {
    const fs::path dir = Folder();
    const std::uint64_t cap = static_cast<std::uint64_t>(state.range(0)) << 20;
    engine::LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        // Both the journal and its acknowledgement file go before the journal is opened, so each
        // iteration starts empty.
        fs::remove(dir / "analytics-bench.jsonl");
        fs::remove(dir / "analytics-bench.jsonl.ack");
        AnalyticsJournal journal((dir / "analytics-bench.jsonl").string(), "bench", cap);
        journal.Append(kEvent);
        std::uint64_t seq = 1;
        while (fs::file_size(dir / "analytics-bench.jsonl") + 400 < cap) {
            journal.Append(kEvent);
            ++seq;
        }
        // Acknowledges the first half of the events written so far, so the trim meets acknowledged
        // and unacknowledged ones.
        journal.Acknowledge(seq / 2);
        while (fs::file_size(dir / "analytics-bench.jsonl") + 300 < cap) journal.Append(kEvent);
        state.ResumeTiming();
        // The fill leaves at most 300 bytes below the cap. The event is about 195 characters as
        // compact JSON, so two appends are enough to cross it.
        journal.Append(kEvent);
        journal.Append(kEvent);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_JournalTrimAtCap)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_JournalReadBatch(benchmark::State& state) {
    const fs::path dir = Folder();
    AnalyticsJournal journal((dir / "analytics-bench.jsonl").string(), "bench", 1ull << 40);
    for (int i = 0; i < 300; ++i) journal.Append(kEvent);
    // Nothing is acknowledged here, so each iteration reads the same 300 events.
    for (auto _ : state) benchmark::DoNotOptimize(journal.Pending(300).count);
    state.SetItemsProcessed(state.iterations() * 300);
    fs::remove_all(dir);
}
BENCHMARK(BM_JournalReadBatch)->Unit(benchmark::kMicrosecond);

// A backlog of 30 000 events sent to a collector on loopback, until all are acknowledged.
void BM_UploadBacklog(benchmark::State& state) {
    httplib::Server server;
    server.Post("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    // The system picks a free port. Binding before the thread starts makes the number known here.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    constexpr int kEvents = 30000;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = Folder();
        engine::Context ctx;
        auto& journals = ctx.Get<engine::platform::AnalyticsJournals>();
        journals.SetMaxBytes(1ull << 40);
        auto journal = journals.Open((dir / "analytics-bench.jsonl").string());
        for (int i = 0; i < kEvents; ++i) journal->Append(kEvent);
        engine::platform::AnalyticsUploadOptions options;
        options.url = "http://127.0.0.1:" + std::to_string(port) + "/";
        state.ResumeTiming();
        {
            // The inner scope destroys the uploader while the clock still runs and before its
            // journal's folder is removed.
            engine::platform::AnalyticsUploader uploader(journals, options);
            while (journal->Unacknowledged() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    // Must come before the join, since the serving thread returns only once the server is stopped.
    server.stop();
    serving.join();
}
// Real time is used because the sending happens on other threads while this one mostly sleeps.
BENCHMARK(BM_UploadBacklog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
