/*
 * Decides when a rewarded ad may be requested and turns what happens to it into counters,
 * analytics events and stored totals. ShowReward debounces the request, starts a fresh set of
 * analytics fields, logs the request and hands both callbacks to AdNetworkMgr, which reports back
 * through OnAdShow, OnAdHidden, OnAdFail and OnAdPaid. These share one AdState in the current
 * context, whose field map gathers details from request to payment. Init has to run first, since
 * it captures the main thread's dispatcher and reads the saved counters that later reports add to.
 */
#include "ads/AdMgr.h"

#include <cmath>

#include "ads/AdNetworkMgr.h"
#include "analytics/LogMgr.h"
#include "analytics/SEMgr.h"
#include "analytics/TDAMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {

using engine::SettingsStore;

struct AdState {
    std::function<void()> defaultFailCb;
    // Null until Init. A network callback made with a null dispatcher is dropped by PostToMain in
    // AdNetworkMgr.
    engine::MainThreadDispatcher* mainThread = nullptr;
    AdMgr::TdaMap tdaInfo;
    AdMgr::Counters counters;
    // Far enough in the past for the first request to pass the debounce: with the clock at 0 the
    // difference is already 999 s.
    double lastShowRewardTime = -999;
};

AdState& State() { return engine::Context::Current().Get<AdState>(); }

double RealNow() { return engine::Context::Current().GetClock().RealtimeSinceStartup(); }

// A missing key gives an empty string and, unlike operator[], does not add the key to the map.
std::string Get(const AdMgr::TdaMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
}

// Values in `from` win over those already in the map; a null `from` changes nothing.
void Merge(AdMgr::TdaMap& into, const AdMgr::TdaMap* from) {
    if (!from) return;
    for (const auto& [k, v] : *from) into[k] = v;
}

bool IsRewarded(const std::string& adType) { return adType == AdNetworkMgr::kAdType; }

// Thresholds counted by tenths of a cent below and above, so a total that a float holds as
// 0.6999999 still counts as 0.70. Both ends of a report go through the same rule, so the
// milestones of consecutive reports join without a gap or an overlap.
int Tenths(double usd) { return static_cast<int>(std::floor(usd * 10 + 1e-4)); }
// Half-dollar steps above the first dollar: a total of 1.60 gives floor(0.6 * 2 + 0.0001) = 1, the
// step at 1.50.
int Halves(double usdAboveOne) { return static_cast<int>(std::floor(usdAboveOne * 2 + 1e-4)); }

}  // namespace

void AdMgr::SetDefaultFailCb(std::function<void()> cb) { State().defaultFailCb = std::move(cb); }
engine::MainThreadDispatcher* AdMgr::CurMainThreadContext() { return State().mainThread; }
AdMgr::Counters AdMgr::GetCounters() { return State().counters; }
const AdMgr::TdaMap& AdMgr::TdaInfo() { return State().tdaInfo; }

void AdMgr::Init() {
    AdState& s = State();
    // Stored before AdNetworkMgr::Init below, which captures it for the answer to the network's
    // start. With a null dispatcher that answer would be dropped and the first load would not
    // begin.
    s.mainThread = &engine::Context::Current().MainThread();
    Counters& c = s.counters;
    c.adRevenue = SettingsStore::GetFloat("adRevenue");
    c.adRvShowNum = SettingsStore::GetInt("adRvShowNum");
    c.adRvHiddenNum = SettingsStore::GetInt("adRvHiddenNum");
    c.adIntShowNum = SettingsStore::GetInt("adIntShowNum");
    c.adIntHiddenNum = SettingsStore::GetInt("adIntHiddenNum");
    c.adShowNum = SettingsStore::GetInt("adShowNum");
    c.adHiddenNum = SettingsStore::GetInt("adHiddenNum");
    AdNetworkMgr::Init();
}

bool AdMgr::IsRewardReady() { return AdNetworkMgr::IsRewardReady(); }

void AdMgr::ShowReward(std::function<void()> success, std::function<void()> fail, std::optional<TdaMap> tdaInfo) {
    AdState& s = State();
    // Every failure ends with the default message, after the caller's own handling.
    auto failure = [fail = std::move(fail)] {
        if (fail) fail();
        // Looked up when the failure happens, so a default installed after the request still
        // applies.
        if (auto& def = State().defaultFailCb) def();
        else engine::Log::Warning("AdMgr: no ad could be shown");
    };
    const double now = RealNow();
    // A refused request leaves lastShowRewardTime alone, so repeated taps do not prolong the wait;
    // it runs from the last accepted request.
    if (now - s.lastShowRewardTime < AdShowDebounceSeconds) {
        engine::Log::Info("ShowReward 防抖：5秒内仅允许调用一次，本次忽略");
        failure();
        return;
    }
    s.lastShowRewardTime = now;
    // Replacing the whole map keeps the name or failure reason of an earlier ad out of this one's
    // events. It happens before OnAdRequest, which reads ad_name from it.
    s.tdaInfo = tdaInfo ? std::move(*tdaInfo) : TdaMap();
    OnAdRequest(AdNetworkMgr::kAdType);
    AdNetworkMgr::ShowRewardedAd(std::move(success), std::move(failure));
}

// Shows nothing: success runs inside the call and no counter moves.
void AdMgr::ShowInter(std::function<void()> success, std::function<void()>, std::optional<TdaMap>) {
    if (success) success();
}

void AdMgr::OnAdRequest(const std::string& adType) {
    AdState& s = State();
    s.tdaInfo["type"] = adType;
    LogMgr::AdRequest(Get(s.tdaInfo, "ad_name"));
}

void AdMgr::OnAdShow(const std::string& adType, const TdaMap* tdaInfo) {
    AdState& s = State();
    Counters& c = s.counters;
    c.adShowNum += 1;
    // An exact match on the restored running count, so the milestone goes out at the second show
    // and not at later ones.
    if (c.adShowNum == 2) LogMgr::Milestone("ad_imp_2");
    LogMgr::AdImp(c.adShowNum);  // only 5, 7, 10, 15 and 20 are sent
    s.tdaInfo["type"] = adType;
    Merge(s.tdaInfo, tdaInfo);
    LogMgr::AdView(Get(s.tdaInfo, "ad_name"));
    if (IsRewarded(adType)) {
        c.adRvShowNum += 1;
        if (c.adRvShowNum >= 1 && c.adRvShowNum <= 3) LogMgr::Milestone("ad_start_rewarded_" + std::to_string(c.adRvShowNum));
    }
    TDAMgr::UserSet({{"total_reward_ad_num", c.adRvShowNum},
                     {"total_inter_ad_num", c.adIntShowNum},
                     {"ad_showNum", c.adShowNum}});
    SettingsStore::SetInt("adRvShowNum", c.adRvShowNum);
    SettingsStore::SetInt("adIntShowNum", c.adIntShowNum);
    SettingsStore::SetInt("adShowNum", c.adShowNum);
}

void AdMgr::OnAdHidden(const std::string& adType, const TdaMap&) {
    Counters& c = State().counters;
    c.adHiddenNum += 1;
    if (IsRewarded(adType)) {
        c.adRvHiddenNum += 1;
        if (c.adRvHiddenNum >= 1 && c.adRvHiddenNum <= 3)
            LogMgr::Milestone("ad_finish_rewarded_" + std::to_string(c.adRvHiddenNum));
    }
    TDAMgr::UserSet({{"reward_num", c.adRvHiddenNum}, {"int_num", c.adIntHiddenNum}, {"ad_hiddenNum", c.adHiddenNum}});
    SettingsStore::SetInt("adRvHiddenNum", c.adRvHiddenNum);
    SettingsStore::SetInt("adIntHiddenNum", c.adIntHiddenNum);
    SettingsStore::SetInt("adHiddenNum", c.adHiddenNum);
}

void AdMgr::OnAdFail(const std::string& adType, const TdaMap& tdaInfo) {
    AdState& s = State();
    s.tdaInfo["type"] = adType;
    // Merged before the report below, because the reason arrives in tdaInfo.
    Merge(s.tdaInfo, &tdaInfo);
    LogMgr::AdFail(Get(s.tdaInfo, "ad_name"), Get(s.tdaInfo, "reason"));
}

int AdMgr::TraceRate(const std::optional<std::string>& campaign) {
    // The trace table of this game is empty: every campaign, named or not, reports in full.
    static const std::map<std::string, int> adTraceConfig;
    if (!campaign || campaign->empty()) return 100;
    auto it = adTraceConfig.find(*campaign);
    return it == adTraceConfig.end() ? 100 : it->second;
}

// Names the steps passed between two totals: every 0.10 up to 1.00, then every 0.50 up to 3.00.
// From 0.25 to 0.52 the tenths go from 2 to 5, giving ad_revenue_03, _04 and _05. From 0.95 to
// 1.60 the first loop gives ad_revenue_10 and the second ad_revenue_15.
std::vector<std::string> AdMgr::RevenueMilestones(double before, double total) {
    std::vector<std::string> names;
    if (!(total > before)) return names;
    if (before < 1) {
        for (int k = Tenths(before) + 1; k <= Tenths(std::min(total, 1.0)); ++k) {
            char name[24];
            std::snprintf(name, sizeof name, "ad_revenue_%02d", k);
            names.emplace_back(name);
        }
        // Lets one report that crosses 1.00 go on into the half-dollar steps, counted from 1.00. A
        // total of exactly 1.00 stops here, and the next report starts in the second block.
        if (total > 1) before = 1;
    }
    if (before >= 1 && before < 3) {
        for (int i = Halves(before - 1) + 1; i <= Halves(std::min(total, 3.0) - 1); ++i)
            names.push_back("ad_revenue_" + std::to_string(static_cast<int>((i * 0.5 + 1) * 10)));
    }
    return names;
}

void AdMgr::OnAdPaid(const std::string& adType, double money, const AdPaidParams& params, const TdaMap* tdaInfo) {
    if (money > 100) {
        engine::Log::Warning("AdMgr: a paid report above 100 USD is ignored");
        return;
    }
    AdState& s = State();
    LogMgr::AdPaid paid;
    paid.networkName = params.NetworkName;
    paid.adId = params.AdId;
    paid.adFormat = params.AdFormat;
    paid.precisionType = params.PrecisionType;
    paid.platform = params.Platform;
    paid.money = money;
    paid.traceRate = TraceRate(SEMgr::Campaign());
    LogMgr::AdPaidReport(paid);
    if (IsRewarded(adType)) {
        s.tdaInfo["type"] = adType;
        Merge(s.tdaInfo, tdaInfo);
        LogMgr::Revenue(Get(s.tdaInfo, "ad_name"), money);
    }
    // A report of zero is still logged above, but leaves the total and the milestones untouched.
    if (money > 0) {
        // The milestones run from the total kept before this report to the total kept after
        // it (as stored), never from a total recomputed by subtraction.
        const float before = s.counters.adRevenue;
        // Added as double, then narrowed to the float that is stored, so the next report's
        // `before` equals this `total`, also after a restart.
        const float total = static_cast<float>(static_cast<double>(before) + money);
        s.counters.adRevenue = total;
        TDAMgr::UserSet({{"ad_revenue", total}});
        for (const std::string& name : RevenueMilestones(before, total)) LogMgr::Milestone(name);
        SettingsStore::SetFloat("adRevenue", total);
    }
}
