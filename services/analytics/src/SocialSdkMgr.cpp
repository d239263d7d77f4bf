/*
 * Takes the social service through initialisation and activation and records both steps. Init
 * delivers the init call and posts its result, and OnInitialized then settles the flags and
 * activates on success. Once initialised, a further Init only activates again.
 */
#include "analytics/SocialSdkMgr.h"

#include "AnalyticsSettings.h"
#include "engine/Context.h"
#include "engine/Log.h"

namespace {

struct SocialState {
    analytics::ServiceChannel channel{SocialSdkMgr::kFileName};
    bool initialized = false;
    bool initializing = false;
};

SocialState& State() {
    return engine::Context::Current().Get<SocialState>();
}

void Activate() {
    State().channel.Deliver({{"call", "activate_app"}, {"appName", analytics::Setting("socialAppName")}});
}

}  // namespace

void SocialSdkMgr::Init() {
    analytics::MarkMainThread();
    SocialState& state = State();
    if (state.initialized) {
        Activate();
        return;
    }
    // A second Init before the posted result has run would otherwise deliver init twice.
    if (state.initializing) return;
    state.initializing = true;
    // Both settings must be filled in; if either is empty, the posted result is a failure.
    const bool keyed = !analytics::Setting("socialAppId").empty() && !analytics::Setting("socialClientToken").empty();
    state.channel.Deliver({{"call", "init"}, {"keyed", keyed}});
    engine::Context::Current().MainThread().Post([keyed] { SocialSdkMgr::OnInitialized(keyed); });
}

void SocialSdkMgr::OnInitialized(bool success) {
    SocialState& state = State();
    // Cleared on failure too, so a later Init can try again.
    state.initializing = false;
    if (!success) {
        engine::Log::Error("SocialSdkMgr: initialisation failed");
        return;
    }
    state.initialized = true;
    Activate();
}

bool SocialSdkMgr::Initialized() {
    return State().initialized;
}

void SocialSdkMgr::SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport) {
    State().channel.SetTransport(std::move(transport));
}
