#pragma once
// The recorded measurement services (RecordingServicesFixture), the social service recording
// too, and a bag of 120 coins and 7 gems.
#include <gtest/gtest.h>

#include "RecordingServicesFixture.h"
#include "analytics/LogMgr.h"
#include "analytics/SocialSdkMgr.h"

class AnalyticsFixture : public RecordingServicesFixture {
  protected:
    AnalyticsFixture() : RecordingServicesFixture("analytics") {
        social = Record<SocialSdkMgr>();
        LogMgr::SetBalanceSource([] { return std::pair<int, int>{120, 7}; });
    }
    // Runs what the services posted for a later frame.
    void NextFrame() { ctx.MainThread().Drain(); }

    Calls* social = nullptr;
};
