#pragma once
// The attribution service adapter. On this platform the service is our own stand-in: each call
// is one JSON line in "analytics-attribution.jsonl" in the data folder. Developer keys are
// settings; they are handed to the service only and never written, logged or sent as values.
#include <map>
#include <memory>
#include <string>

#include "analytics/ServiceChannel.h"

class AttributionMgr {
  public:
    static constexpr const char* kFileName = "analytics-attribution.jsonl";

    struct AttributionConfig {
        std::string devKeyIOS;
        std::string devKeyAndroid;
        std::string appIdIOS;
        std::string appId;         // the platform's package identifier
        std::string entryDevKey;   // the game entry's own key: 22 ASCII letters and digits
    };

    // Start-up: debug mode in debug builds, start with the Android key and the package id,
    // customer user id = the event-analytics distinct id.
    static void Init();
    // Game entry: start once more with the entry key, debug off, the in-app response callback
    // subscribed (it writes the response's status code to the service's log).
    static void StartAtGameEntry();
    // The service's answer to one of its requests (the stand-in answers 200 on a later frame).
    static void OnRequestResponse(int statusCode);

    static void SetCustomerUserId(const std::string& id);
    // A string-valued event.
    static void SendEvent(const std::string& name, const std::map<std::string, std::string>& values = {});
    // An ad revenue record of one paid impression.
    static void LogAdRevenue(const std::string& monetizationNetwork, const std::string& currency, double revenue,
                             const std::map<std::string, std::string>& additional);
    // The service's mediation-network code for a serving network's name (trimmed, lower-cased);
    // an empty or unknown name gives the default code.
    static int MediationNetworkCode(const std::string& networkName);
    static constexpr int kDefaultMediationCode = 0;

    static int StartCount();  // how often the service was started this run
    static const AttributionConfig& Config();
    static void SetTransport(std::unique_ptr<engine::platform::AnalyticsTransport> transport);
};
