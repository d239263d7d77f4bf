#pragma once
// The game's front for rewarded ads: the 5 s guard against repeated requests, the default
// failure message, the lifetime ad counters, the analytics of every ad and the revenue reports.
// Interstitials and banners are never shown: an interstitial request succeeds at once.
//
// Everything here runs on the main thread: the adapter posts the network's events here.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class MainThreadDispatcher;
}

class AdMgr {
public:
    static constexpr double AdShowDebounceSeconds = 5;
    // A property map of one ad request (ad_name, type, reason...).
    using TdaMap = std::map<std::string, std::string>;

    // The revenue report of one paid impression.
    struct AdPaidParams {
        std::string NetworkName;    // the adapter that served the ad
        std::string AdId;           // ad unit id
        std::string AdFormat = "rewarded";
        std::string PrecisionType;  // the network's precision name
        std::string Platform;       // the ad network's platform label (a setting)
    };

    struct Counters {
        float adRevenue = 0;
        int adRvShowNum = 0, adRvHiddenNum = 0;
        int adIntShowNum = 0, adIntHiddenNum = 0;
        int adShowNum = 0, adHiddenNum = 0;
    };

    // Start-up: captures the main thread's queue, reads the counters, starts the adapter.
    static void Init();
    static bool IsRewardReady();
    // Whether the player allowed tracking: never asked here.
    static bool GetATT() { return false; }

    // A rewarded ad. success runs once when the shown ad closes (closed early too); fail (may be
    // empty) runs when no ad can be shown or it fails to open, and is always followed by the
    // default failure message.
    static void ShowReward(std::function<void()> success, std::function<void()> fail,
                           std::optional<TdaMap> tdaInfo = std::nullopt);
    static void ShowInter(std::function<void()> success, std::function<void()> fail = nullptr,
                          std::optional<TdaMap> tdaInfo = std::nullopt);
    static void ShowBanner() {}
    static void HideBanner() {}

    // From the adapter (main thread).
    static void OnAdRequest(const std::string& adType);
    static void OnAdShow(const std::string& adType, const TdaMap* tdaInfo);
    static void OnAdFail(const std::string& adType, const TdaMap& tdaInfo);
    static void OnAdHidden(const std::string& adType, const TdaMap& content);
    static void OnAdPaid(const std::string& adType, double money, const AdPaidParams& params, const TdaMap* tdaInfo);

    // Percent of the eCPM reported to marketing for a campaign: 100 unless the (empty) trace
    // table names it.
    static int TraceRate(const std::optional<std::string>& campaign);
    // The revenue milestones crossed going from `before` to `total` USD, in order
    // ("ad_revenue_01" ... "ad_revenue_10", "ad_revenue_15" ... "ad_revenue_30").
    static std::vector<std::string> RevenueMilestones(double before, double total);

    // What every failure ends with (the game installs the "common_noAd" tip); logs by default.
    static void SetDefaultFailCb(std::function<void()> cb);
    // Null until Init.
    static engine::MainThreadDispatcher* CurMainThreadContext();
    static Counters GetCounters();
    static const TdaMap& TdaInfo();
};
