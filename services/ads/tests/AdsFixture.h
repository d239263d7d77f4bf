#pragma once
// The recorded measurement services (RecordingServicesFixture) with the game manager made, the
// app-analytics dependency check passed, and frames that drive the timers.
#include <gtest/gtest.h>

#include "RecordingServicesFixture.h"
#include "analytics/ServiceChannel.h"
#include "engine/Log.h"
#include "frame/GameManager.h"

class AdsFixture : public RecordingServicesFixture {
protected:
    static constexpr double kDt = 1.0 / 60;

    AdsFixture() : RecordingServicesFixture("ads") {
        frame::GameManager::Create({});
        analytics::MarkMainThread();
        AppAnalyticsMgr::OnDependencies(true, "Available");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) ctx.Frame().RunFrame(kDt);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5)); }

    engine::LogCapture log;
};
