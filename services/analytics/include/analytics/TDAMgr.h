#pragma once
// The event-analytics adapter: named events with typed properties, super properties and user
// properties. The kept maps grow for the whole run and every upload carries all of them.
// Calls go to the platform transport; on the desktop one JSON line per call is appended to
// "analytics-tda.jsonl" in the data folder.
#include <memory>
#include <string>
#include <vector>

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

    // Start-up: loads the configuration, starts the service, fills the start-up user
    // properties and, on the very first start, logs `register` and uploads them.
    static void Init();

    static void Track(const std::string& eventName, const Properties& properties = Properties());
    static void SetSuperProperties(const Properties& map);
    // Merge into the kept user properties and upload all of them.
    static void UserSet(const Properties& map);
    // Only the keys not yet known are kept and uploaded; a known value never changes.
    static void UserSetOnce(const Properties& map);
    // Numeric values are added to the kept ones (a missing one counts as 0).
    static void UserAdd(const Properties& map);

    // The player's A/B bucket for the current version: 0 when the first-start version differs
    // from the current one and is not listed in containVersions, else the stored bucket.
    static int GetABTestValue();
    // The service's id of this install, kept in the store across runs.
    static std::string DistinctId();
    // Whether the adapter works: not inside the editor unless tdaInEditor.
    static bool Active();
    // A user property the game itself reports (env, coin_num, level_5_wrong_num...).
    static bool IsGameProperty(const std::string& name);

    static const Properties& SuperProperties();
    static const Properties& UserProperties();

    static const TDAConfig& Config();
    static void SetConfig(TDAConfig config);
    // Replaces the transport (tests use the recording one).
    static void SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport);
};
