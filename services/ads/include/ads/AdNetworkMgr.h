#pragma once
// The adapter to the ad network: starts it with the unit ids of the build, keeps at most one
// rewarded ad loaded, reloads after each close or failed open, retries failed loads every 30 s
// of real time, and shows the loaded ad.
//
// The network may call back on any thread. Each callback is posted whole to the main thread
// (AdMgr::CurMainThreadContext()), where the counters, the analytics and the caller's callbacks
// run, in the order the network sent them.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdNetwork.h"

class AdNetworkMgr {
public:
    static constexpr float kRetryLoadSeconds = 30.f;
    static constexpr const char* kAdType = "激励";

    // The network comes from the maker (by default the simulated desktop network); a test
    // installs its own before AdMgr::Init.
    using NetworkMaker = std::function<std::unique_ptr<ads::AdNetwork>()>;
    static void SetNetworkMaker(NetworkMaker maker);

    // Takes the unit ids (the build's own in Release, the test ids elsewhere) and starts the
    // network; the first load follows its start.
    static void Init();
    static void LoadRewardedAd();
    // Stores both callbacks (a new request replaces them); each runs at most once.
    static void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);
    static bool IsRewardReady();
    static bool IsInitialized();
    // A reload is waiting for its 30 s.
    static bool RetryPending();
    static ads::AdNetwork* Network();
};
