#pragma once
// The ground of the measurement services' tests and of the tests of services built on them: a
// fresh context on a virtual clock, a store in a temporary folder of its own, and the
// event-analytics, attribution, marketing and app-analytics services recording their calls in
// memory instead of sending them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analytics/AppAnalyticsMgr.h"
#include "analytics/AttributionMgr.h"
#include "analytics/SEMgr.h"
#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/platform/AnalyticsTransport.h"
#include "engine/platform/DataFolder.h"

class RecordingServicesFixture : public ::testing::Test {
  protected:
    using Json = nlohmann::ordered_json;
    using Calls = std::vector<Json>;

    // `folder` names the data folder: "lamplight-<folder>-" and a random number.
    explicit RecordingServicesFixture(const std::string& folder) {
        dir = std::filesystem::temp_directory_path() /
              ("lamplight-" + folder + "-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        ctx.GetClock().SetVirtual(true);  // "now" moves only when a test moves it
        tda = Record<TDAMgr>();
        attribution = Record<AttributionMgr>();
        marketing = Record<SEMgr>();
        app = Record<AppAnalyticsMgr>();
    }
    ~RecordingServicesFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Gives the service a recording transport; its calls, in order.
    template <class Mgr>
    Calls* Record() {
        auto owned = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
        Calls* calls = &owned->calls;
        Mgr::SetTransport(std::move(owned));
        return calls;
    }

    // The names of the tracked events among the calls, in order.
    static std::vector<std::string> Events(const Calls& calls) {
        std::vector<std::string> names;
        for (const Json& c : calls)
            if (c.contains("event")) names.push_back(c["event"].get<std::string>());
        return names;
    }
    // The last call that tracked `event`, or null.
    static const Json* Last(const Calls& calls, const std::string& event) {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->contains("event") && (*it)["event"] == event) return &*it;
        return nullptr;
    }
    static int Count(const Calls& calls, const std::string& event) {
        int n = 0;
        for (const std::string& e : Events(calls)) n += e == event;
        return n;
    }

    engine::Context ctx;
    std::filesystem::path dir;
    Calls* tda = nullptr;
    Calls* attribution = nullptr;
    Calls* marketing = nullptr;
    Calls* app = nullptr;
};
