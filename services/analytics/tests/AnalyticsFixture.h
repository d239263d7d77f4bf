#pragma once
// A fresh context whose services record their calls in memory, a store in a temporary folder,
// a virtual clock, and a bag of 120 coins and 7 gems.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "analytics/AppAnalyticsMgr.h"
#include "analytics/AttributionMgr.h"
#include "analytics/LogMgr.h"
#include "analytics/SEMgr.h"
#include "analytics/SocialSdkMgr.h"
#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/platform/DataFolder.h"

class AnalyticsFixture : public ::testing::Test {
  protected:
    using Json = nlohmann::ordered_json;
    using Calls = std::vector<Json>;

    AnalyticsFixture() {
        dir = std::filesystem::temp_directory_path() /
              ("lamplight-analytics-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        ctx.GetClock().SetVirtual(true);  // "now" moves only when a test moves it
        tda = Record<TDAMgr>();
        attribution = Record<AttributionMgr>();
        marketing = Record<SEMgr>();
        app = Record<AppAnalyticsMgr>();
        social = Record<SocialSdkMgr>();
        LogMgr::SetBalanceSource([] { return std::pair<int, int>{120, 7}; });
    }
    ~AnalyticsFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    template <class Mgr>
    Calls* Record() {
        auto owned = std::make_unique<engine::platform::RecordingAnalyticsTransport>();
        Calls* calls = &owned->calls;
        Mgr::SetTransport(std::move(owned));
        return calls;
    }
    // Runs what the services posted for a later frame.
    void NextFrame() { ctx.MainThread().Drain(); }

    static std::vector<std::string> Events(const Calls& calls) {
        std::vector<std::string> names;
        for (const Json& c : calls)
            if (c.contains("event")) names.push_back(c["event"].get<std::string>());
        return names;
    }

    engine::Context ctx;
    std::filesystem::path dir;
    Calls* tda = nullptr;
    Calls* attribution = nullptr;
    Calls* marketing = nullptr;
    Calls* app = nullptr;
    Calls* social = nullptr;
};
