#pragma once
// The marketing-analytics service adapter. On this platform the service is our own stand-in:
// each call is one JSON line in "analytics-marketing.jsonl" in the data folder. Its callbacks
// (initialisation, attribution) arrive on a later frame on the main thread.
#include <memory>
#include <optional>
#include <string>

#include "analytics/ServiceChannel.h"

class SEMgr {
  public:
    static constexpr const char* kFileName = "analytics-marketing.jsonl";

    static void InitSdk();
    // The SDK's callbacks. Attribution with code 0 stores adplan_id as "gl_campaign" and
    // channel_name as "gl_network" and copies them into the LogMgr record; other codes change
    // nothing.
    static void OnInitResult(int code);
    static void OnAttribution(int code, const analytics::Json& result);

    // The stored "gl_network" / "gl_campaign", none when not stored.
    static std::optional<std::string> Network();
    static std::optional<std::string> Campaign();

    static void SetSuperProperties(const analytics::Json& properties);
    static void Track(const std::string& eventName, const analytics::Json& properties = analytics::Json::object());
    // An ad impression record: network, mediation platform, ad id, ad type code (1 = rewarded),
    // currency, eCPM, rendered.
    struct AdImpression {
        std::string adNetwork;
        std::string mediationPlatform;
        std::string adId;
        int adType = 1;
        std::string currency = "USD";
        double ecpm = 0;
        bool rendered = true;
    };
    static void TrackAdImpression(const AdImpression& impression);
    // The service's own id of this install (known after initialisation).
    static std::string DistinctId();

    static void SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport);
};
