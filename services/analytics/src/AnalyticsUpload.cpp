#include "analytics/AnalyticsUpload.h"

#include <memory>
#include <optional>

#include "AnalyticsSettings.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/AnalyticsJournal.h"
#include "engine/platform/AnalyticsUploader.h"
#include "engine/platform/DataFolder.h"

namespace analytics {
namespace {

struct UploadState {
    // The journals are made first, so they outlive the uploader's thread.
    engine::platform::AnalyticsJournals& journals = engine::Context::Current().Get<engine::platform::AnalyticsJournals>();
    std::optional<std::string> url;
    std::unique_ptr<engine::platform::AnalyticsUploader> uploader;

    // The end of the run (the last events, app_end among them, are in): a short chance to
    // send them now rather than at the next start.
    ~UploadState() {
        if (uploader) uploader->Drain(kDrainSeconds);
    }
    static constexpr double kDrainSeconds = 2;
};

UploadState& State() {
    return engine::Context::Current().Get<UploadState>();
}

}  // namespace

void SetCollectorUrl(std::string url) {
    State().url = std::move(url);
}

std::string CollectorUrl() {
    const UploadState& state = State();
    return state.url ? *state.url : Setting("analyticsUrl");
}

void StartUpload() {
    UploadState& state = State();
    if (state.uploader) return;
    state.journals.OpenFolder(engine::platform::PersistentDataPath());
    engine::platform::AnalyticsUploadOptions options;
    options.url = CollectorUrl();
    if (options.url.empty()) return;  // nothing leaves the device
    options.token = Setting("analyticsToken");
    state.uploader = std::make_unique<engine::platform::AnalyticsUploader>(state.journals, options);
    engine::Log::Info("Analytics upload started");
}

engine::platform::AnalyticsUploader* Uploader() {
    return State().uploader.get();
}

}  // namespace analytics
