// Logs COUNT events into DATA_DIR, prints "ready" and uploads them to URL until it is killed.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "analytics/LogMgr.h"
#include "engine/Context.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/DataFolder.h"

// Logs the events first, starts the uploader next and prints the ready line last, so a parent that
// has read it knows the events were logged before any upload began. Nothing leads out of the final
// loop, so the process ends only from outside.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: analytics_upload_child DATA_DIR URL COUNT\n");
        return 2;
    }
    engine::Context ctx;
    ctx.Get<engine::platform::DataFolder>().SetPath(argv[1]);
    const int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) LogMgr::PrayPass(i);
    engine::platform::AnalyticsUploadOptions options;
    options.url = argv[2];
    options.flushSeconds = 0.05;
    // Two minutes, so that a request left unanswered is still open when the parent kills the
    // process.
    options.timeoutMs = 120000;
    engine::platform::AnalyticsUploader uploader(ctx.Get<engine::platform::AnalyticsJournals>(), options);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
