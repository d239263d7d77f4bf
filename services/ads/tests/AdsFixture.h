#pragma once
// A fresh context on a virtual clock with recording analytics, a store in a temporary folder,
// and the application object (its frame broadcasts drive the timers).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "analytics/AppAnalyticsMgr.h"
#include "analytics/AttributionMgr.h"
#include "analytics/SEMgr.h"
#include "analytics/ServiceChannel.h"
#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/AnalyticsTransport.h"
#include "engine/platform/DataFolder.h"
#include "frame/GameManager.h"

class AdsFixture : public ::testing::Test {
protected:
    using Json = nlohmann::ordered_json;
    using Calls = std::vector<Json>;
    static constexpr double kDt = 1.0 / 60;

    AdsFixture() {
        dir = std::filesystem::temp_directory_path() /
              ("lamplight-ads-" + std::to_string(std::random_device{}()) + std::to_string(std::random_device{}()));
        ctx.Get<engine::platform::DataFolder>().SetPath(dir.string());
        ctx.GetClock().SetVirtual(true);
        frame::GameManager::Create({});
        tda = Record<TDAMgr>();
        app = Record<AppAnalyticsMgr>();
        marketing = Record<SEMgr>();
        attribution = Record<AttributionMgr>();
        analytics::MarkMainThread();
        AppAnalyticsMgr::OnDependencies(true, "Available");
    }
    ~AdsFixture() override {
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
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ctx.Frame().RunFrame(kDt);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

    // The tracked events' names of the event-analytics service (or of another service's calls).
    static std::vector<std::string> Events(const Calls& calls) {
        std::vector<std::string> names;
        for (const Json& c : calls)
            if (c.contains("event")) names.push_back(c["event"].get<std::string>());
        return names;
    }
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
    engine::LogCapture log;
    Calls* tda = nullptr;
    Calls* app = nullptr;
    Calls* marketing = nullptr;
    Calls* attribution = nullptr;
};
