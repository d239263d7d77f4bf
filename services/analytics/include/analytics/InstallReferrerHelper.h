#pragma once
// The install referrer, read once in the life of the install: the campaign parameters of the
// store's referrer become user properties of the event-analytics service.
#include <string>

#include "analytics/ServiceChannel.h"

class InstallReferrerHelper {
  public:
    // First run only (no "install_referrer" in the store): logs that it starts, stores
    // "install_referrer" = 1 before anything can fail, and connects to the platform's service.
    static void StartIfFirstRun();

    // The pairs of a referrer ("a=1&utm_source=x%20y") that are uploaded: those whose key or
    // (unescaped) value contains "utm", whatever the case, except names the game keeps itself.
    static analytics::Json CampaignProperties(const std::string& referrer);
};
