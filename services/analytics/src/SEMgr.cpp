/*
 * Turns marketing calls into JSON records on one channel and keeps the attribution answer in the
 * settings store. InitSdk marks the main thread, delivers pre_init and then init, and posts both
 * result callbacks to the main-thread queue. The tracking calls copy their arguments and pass
 * through OnMainThread, so they reach the channel on the main thread once it is marked.
 */
#include "analytics/SEMgr.h"

#include "AnalyticsSettings.h"
#include "analytics/LogMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"
#include "frame/BaseUtil.h"

using engine::SettingsStore;

namespace {

struct SEState {
    analytics::ServiceChannel channel{SEMgr::kFileName};
    std::string distinctId;
};

SEState& State() {
    return engine::Context::Current().Get<SEState>();
}

void Deliver(const analytics::Json& call) {
    State().channel.Deliver(call);
}

// Nullopt means the key was never stored, which differs from a stored empty string: OnAttribution
// writes an empty string when a field is missing from the result.
std::optional<std::string> Stored(const char* key) {
    if (!SettingsStore::HasKey(key)) return std::nullopt;
    return SettingsStore::GetString(key);
}

}  // namespace

void SEMgr::InitSdk() {
    // Has to come before other threads report anything: until a thread is marked, OnMainThread
    // runs the work on whichever thread calls it.
    analytics::MarkMainThread();
    const std::string appKey = analytics::Setting("marketingAppKeyAndroid");
    if (appKey.empty()) engine::Log::Warning("SEMgr: no application key set");
    Deliver({{"call", "pre_init"}, {"keyed", !appKey.empty()}});
    // Passes on what an earlier attribution stored, because a new answer can only come after init.
    // Keys never stored go out as empty strings.
    LogMgr::SetTestContent({{"channelName", Network().value_or("")}, {"campaign", Campaign().value_or("")}});
    Deliver({{"call", "init"},
             {"keyed", !appKey.empty()},
             {"debug", frame::BaseUtil::IsDebug()},
             {"attributionWaitTime", 120},
             {"attributionEnabled", true}});
    // The stand-in answers on a later frame: initialised, and no attribution on this platform.
    engine::Context::Current().MainThread().Post([] {
        SEMgr::OnInitResult(0);
        // The non-zero code takes the early return in OnAttribution, so a campaign and network
        // already in the settings store are not overwritten.
        SEMgr::OnAttribution(1, analytics::Json::object());
    });
}

void SEMgr::OnInitResult(int code) {
    // An id is made only while there is none, so a repeated successful init keeps the first one.
    // It lives in the context state and is not written to the settings store; after a failed first
    // init it stays empty.
    if (code == 0 && State().distinctId.empty()) State().distinctId = analytics::NewGuid();
    engine::Log::Info("SEMgr init: code " + std::to_string(code) + ", distinct id " + DistinctId());
}

void SEMgr::OnAttribution(int code, const analytics::Json& result) {
    if (code != 0) {
        engine::Log::Info("SEMgr attribution: code " + std::to_string(code));
        return;
    }
    // Makes text of a field whatever its JSON type: a missing key gives an empty string, a string
    // comes without quotes, and anything else is dumped, so the number 42 becomes "42".
    auto text = [&result](const char* key) {
        auto it = result.find(key);
        if (it == result.end()) return std::string();
        return it->is_string() ? it->get<std::string>() : it->dump();
    };
    const std::string campaign = text("adplan_id");
    const std::string network = text("channel_name");
    SettingsStore::SetString("gl_campaign", campaign);
    SettingsStore::SetString("gl_network", network);
    LogMgr::SetTestContent({{"campaign", campaign}, {"channelName", network}});
}

std::optional<std::string> SEMgr::Network() {
    return Stored("gl_network");
}
std::optional<std::string> SEMgr::Campaign() {
    return Stored("gl_campaign");
}

void SEMgr::SetSuperProperties(const analytics::Json& properties) {
    // Captured by value because the work may run on a later frame, when the caller's object behind
    // the reference can be gone.
    analytics::OnMainThread([properties] { Deliver({{"call", "set_super_properties"}, {"properties", properties}}); });
}

void SEMgr::Track(const std::string& eventName, const analytics::Json& properties) {
    analytics::OnMainThread([eventName, properties] {
        Deliver({{"call", "track"}, {"event", eventName}, {"properties", properties}});
    });
}

void SEMgr::TrackAdImpression(const AdImpression& impression) {
    analytics::OnMainThread([impression] {
        Deliver({{"call", "ad_impression"},
                 {"adNetwork", impression.adNetwork},
                 {"mediationPlatform", impression.mediationPlatform},
                 {"adId", impression.adId},
                 {"adType", impression.adType},
                 {"currency", impression.currency},
                 {"ecpm", impression.ecpm},
                 {"rendered", impression.rendered}});
    });
}

std::string SEMgr::DistinctId() {
    return State().distinctId;
}

void SEMgr::SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport) {
    State().channel.SetTransport(std::move(transport));
}
