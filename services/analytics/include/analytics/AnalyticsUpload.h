#pragma once
// The upload of the services' event files to a collector. The address is the "analyticsUrl"
// setting, or the one given for this run; empty (the development default) sends nothing.
#include <string>

namespace engine::platform {
class AnalyticsUploader;
}

namespace analytics {

// Replaces the settings file's collector address for this run (--analytics-url).
void SetCollectorUrl(std::string url);
std::string CollectorUrl();
// Opens the event files left by earlier runs and, when an address is set, starts the uploader's
// thread. It lives as long as the context.
void StartUpload();
// The running uploader, or null.
engine::platform::AnalyticsUploader* Uploader();

}  // namespace analytics
