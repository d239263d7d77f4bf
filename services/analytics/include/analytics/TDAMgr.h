#pragma once
// The event-analytics adapter: named events with typed properties, super properties and user
// properties. The kept maps grow for the whole run and every upload carries all of them.
// Calls go to the platform transport; on the desktop one JSON line per call is appended to
// "analytics-tda.jsonl" in the data folder.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/AnalyticsTransport.h"

class TDAMgr {
  public:
    // An object of int, float, double, bool or string values: {{"coin_num", 5}, {"type", "home"}}.
    using Properties = nlohmann::ordered_json;

    struct TDAConfig {
        std::string appId;
        std::string serverUrl;
        bool tdaInEditor = false;  // whether the adapter works at all inside the editor
        std::string containVersions;
    };

    static constexpr const char* kFileName = "analytics-tda.jsonl";

    static void Track(const std::string& eventName, const Properties& properties = Properties());
    static void SetSuperProperties(const Properties& map);
    static void UserSet(const Properties& map);

    static const Properties& SuperProperties();
    static const Properties& UserProperties();

    static const TDAConfig& Config();
    static void SetConfig(TDAConfig config);
    // Replaces the transport (tests use the recording one).
    static void SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport);
};
