/*
 * Keeps a rewarded ad loaded and links the ad network's events to AdMgr and to the caller's
 * callbacks. Init creates the network and starts it; its answer triggers LoadRewardedAd, and a
 * loaded ad gets its event handlers in OnRewardedLoaded. A close or a failed open leads to the
 * next load, while a failed load goes through ScheduleRetry. The state belongs to the current
 * context and is touched on the main thread, so handlers that need it go through PostToMain.
 * AdMgr::Init must have stored the dispatcher before Init runs here, because each callback
 * captures that pointer when it is created.
 */
#include "ads/AdNetworkMgr.h"

#include <utility>

#include "ads/AdMgr.h"
#include "ads/SimulatedAdNetwork.h"
#include "analytics/LogMgr.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"
#include "frame/Timer.h"

namespace {

struct AdNetworkState {
    AdNetworkMgr::NetworkMaker maker;
    std::unique_ptr<ads::AdNetwork> network;
    bool isInitialized = false;
    std::shared_ptr<ads::RewardedAd> rewardedAd;
    // The callbacks of the latest show request. Whichever outcome comes first empties both slots,
    // so one request cannot both succeed and fail.
    std::function<void()> rewardedSuccess, rewardedFail;
    std::string rewardedAdUnitId;
    // Set by the first ad that loads and not cleared afterwards, so LoadAdRewardSuccess is
    // reported once for this state and not at every reload.
    bool _adRvLoaded = false;
    // Non-null exactly while a retry is waiting; RetryPending relies on that.
    std::shared_ptr<frame::Timer> retryLoadRvTween1;
    std::uint64_t loadGeneration = 0;  // answers of an older load are dropped
    // Posted work holds this; it answers null once the adapter's state is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    // The timer goes first so that it cannot start a load during teardown, and the ad is destroyed
    // while its network still exists.
    ~AdNetworkState() {
        if (retryLoadRvTween1) retryLoadRvTween1->Stop();
        if (rewardedAd) rewardedAd->Destroy();
        network.reset();  // its thread ends before anything it could call is gone
    }
};

AdNetworkState& State() { return engine::Context::Current().Get<AdNetworkState>(); }

// The ad network's unit ids: the build's own in Release, the network's test ids elsewhere.
// Ids are settings; they are handed to the network only and never logged.
struct UnitIds {
    std::string appId;
    std::string rvId;
};

// Gives an empty string when the object or the field is missing or has another type, so a wrong
// setting does not throw here.
std::string NestedSetting(const char* object, const char* name) {
    const auto& all = frame::BuildSettings::All();
    auto it = all.find(object);
    if (it == all.end() || !it->is_object()) return {};
    auto field = it->find(name);
    return field != it->end() && field->is_string() ? field->get<std::string>() : std::string();
}

UnitIds ReadUnitIds() {
    if (frame::BaseUtil::CurEnv() == frame::BaseUtil::Environment::Release) {
        // The build's ad settings (appid_android, appid_ios, intId, rvId, bannerId); only the
        // rewarded unit matters here.
        return {NestedSetting("adNetworkSetting", "appid_android"), NestedSetting("adNetworkSetting", "rvId")};
    }
    engine::Log::Info("广告网络使用测试广告位");
    return {NestedSetting("adNetworkTestIds", "appId"), NestedSetting("adNetworkTestIds", "rvId")};
}

// Runs `work` on the main thread at its next drain; dropped (and logged) when the main thread's
// queue was never captured. Safe from any thread.
void PostToMain(engine::MainThreadDispatcher* main, std::weak_ptr<bool> alive, std::function<void()> work) {
    if (!main) {
        engine::Log::Error("Main thread context is not initialized.");
        return;
    }
    main->Post([alive = std::move(alive), work = std::move(work)] {
        if (!alive.expired()) work();
    });
}

// Takes the callback out of its slot, so it runs at most once.
std::function<void()> Take(std::function<void()>& slot) {
    auto cb = std::move(slot);
    // A moved-from std::function may still hold a target, so the slot is emptied explicitly.
    slot = nullptr;
    return cb;
}

std::string PlatformLabel() {
    const std::string label = frame::BuildSettings::GetString("adPlatform");
    return label.empty() ? "simulated" : label;
}

void OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad);

void ScheduleRetry() {
    AdNetworkState& s = State();
    // Stopping the earlier timer keeps a single retry pending, whose 30 s count from the latest
    // failure.
    if (s.retryLoadRvTween1) s.retryLoadRvTween1->Stop();
    // Real time: the retry does not wait for a paused or slowed game.
    s.retryLoadRvTween1 = frame::Timer::Create(
        AdNetworkMgr::kRetryLoadSeconds, [] {
            // Cleared before the load, so LoadRewardedAd does not stop the very timer whose
            // callback is running.
            State().retryLoadRvTween1.reset();
            AdNetworkMgr::LoadRewardedAd();
        },
        false, 1, 0, 1, true);
}

void OnRewardedLoaded(std::shared_ptr<ads::RewardedAd> ad) {
    AdNetworkState& s = State();
    s.rewardedAd = ad;
    engine::MainThreadDispatcher* main = AdMgr::CurMainThreadContext();
    std::weak_ptr<bool> alive = s.alive;
    // The handlers are stored inside the ad, so a strong pointer in them would form a cycle and
    // keep the ad alive. If it is gone when the posted work runs, the network name or response id
    // is left empty.
    std::weak_ptr<ads::RewardedAd> weakAd = ad;
    ads::RewardedAd::Events events;
    // These three handlers only write a log line on the network's thread; they touch no state and
    // are therefore not posted.
    events.onOpened = [] { engine::Log::Info("激励广告已打开"); };
    events.onImpression = [] { engine::Log::Info("激励广告展示已记录"); };
    events.onClicked = [] { engine::Log::Info("激励广告被点击"); };
    events.onPaid = [main, alive, weakAd](const ads::AdValue& value) {
        PostToMain(main, alive, [weakAd, value] {
            AdMgr::AdPaidParams params;
            auto held = weakAd.lock();
            params.NetworkName = held ? held->GetResponseInfo().adapterClassName : std::string();
            params.AdId = State().rewardedAdUnitId;
            params.AdFormat = "rewarded";
            params.PrecisionType = ads::PrecisionTypeName(value.precision);
            params.Platform = PlatformLabel();
            // Micro-units to dollars: the simulated network's default 15000 becomes 0.015 USD.
            AdMgr::OnAdPaid(AdNetworkMgr::kAdType, static_cast<double>(value.valueMicros) / 1000000.0, params, nullptr);
        });
    };
    events.onClosed = [main, alive, weakAd] {
        PostToMain(main, alive, [weakAd] {
            auto held = weakAd.lock();
            AdMgr::OnAdHidden(AdNetworkMgr::kAdType, {{"adUnitId", held ? held->GetResponseInfo().responseId : ""},
                                                      {"adType", AdNetworkMgr::kAdType},
                                                      {"adPlatform", PlatformLabel()}});
            AdNetworkState& st = State();
            // Taken out before it runs: a second close, or a close after a failed open, pays
            // nothing more.
            auto success = Take(st.rewardedSuccess);
            // Both slots are empty before success runs, so a callback that requests another ad can
            // store its own pair without it being wiped afterwards.
            st.rewardedFail = nullptr;
            if (success) success();
            // Destroys the ad that was just shown and starts loading its successor.
            AdNetworkMgr::LoadRewardedAd();
        });
    };
    events.onFailedToOpen = [main, alive](const ads::AdError& error) {
        PostToMain(main, alive, [error] {
            engine::Log::Error("激励广告展示失败: " + std::to_string(error.code) + " " + error.message);
            AdMgr::OnAdFail(AdNetworkMgr::kAdType, {{"reason", "展示广告失败"}});
            AdNetworkState& st = State();
            // Both slots are emptied before fail runs, as in onClosed, so a close that still
            // arrives finds no callback to run.
            auto fail = Take(st.rewardedFail);
            st.rewardedSuccess = nullptr;
            if (fail) fail();
            AdNetworkMgr::LoadRewardedAd();
        });
    };
    ad->SetEvents(std::move(events));
    if (!s._adRvLoaded) {
        s._adRvLoaded = true;
        LogMgr::LoadAdRewardSuccess();
    }
}

}  // namespace

void AdNetworkMgr::SetNetworkMaker(NetworkMaker maker) { State().maker = std::move(maker); }
ads::AdNetwork* AdNetworkMgr::Network() { return State().network.get(); }
bool AdNetworkMgr::IsInitialized() { return State().isInitialized; }
bool AdNetworkMgr::RetryPending() { return static_cast<bool>(State().retryLoadRvTween1); }

bool AdNetworkMgr::IsRewardReady() {
    AdNetworkState& s = State();
    return s.isInitialized && s.rewardedAd && s.rewardedAd->CanShowAd();
}

void AdNetworkMgr::Init() {
    AdNetworkState& s = State();
    // A second call does nothing once a network exists. If the maker returned null, the pointer
    // stays null and a later Init tries again.
    if (s.network) return;
    const UnitIds ids = ReadUnitIds();
    s.rewardedAdUnitId = ids.rvId;
    s.network = s.maker ? s.maker() : std::make_unique<ads::SimulatedAdNetwork>();
    if (!s.network) {
        engine::Log::Error("广告网络不可用");
        return;
    }
    engine::MainThreadDispatcher* main = AdMgr::CurMainThreadContext();
    std::weak_ptr<bool> alive = s.alive;
    // Only the flag crosses threads: the lambda runs on the network's thread and leaves everything
    // else to the posted work.
    s.network->Initialize(ids.appId, [main, alive](bool hasStatus) {
        PostToMain(main, alive, [hasStatus] {
            // Without a status isInitialized stays false, no load starts, and ShowRewardedAd takes
            // its failure path.
            if (!hasStatus) {
                engine::Log::Error("广告网络初始化失败：没有返回状态");
                return;
            }
            State().isInitialized = true;
            AdNetworkMgr::LoadRewardedAd();
        });
    });
}

// Safe to call in any state of the ad or the retry: it gives up the held ad and the waiting retry
// before asking for a new one. Until the answer arrives IsRewardReady is false.
void AdNetworkMgr::LoadRewardedAd() {
    AdNetworkState& s = State();
    if (!s.network) return;
    if (s.rewardedAd) {
        s.rewardedAd->Destroy();
        s.rewardedAd.reset();
    }
    if (s.retryLoadRvTween1) {
        s.retryLoadRvTween1->Stop();
        s.retryLoadRvTween1.reset();
    }
    // Marks this load as the current one. If load 4 is still under way when load 5 starts, the
    // answer to 4 no longer matches and its ad is destroyed, so it cannot replace the ad of load
    // 5.
    const std::uint64_t generation = ++s.loadGeneration;
    engine::MainThreadDispatcher* main = AdMgr::CurMainThreadContext();
    std::weak_ptr<bool> alive = s.alive;
    s.network->LoadRewarded(s.rewardedAdUnitId, [main, alive, generation](std::shared_ptr<ads::RewardedAd> ad,
                                                                            std::optional<ads::AdError> error) {
        PostToMain(main, alive, [generation, ad, error] {
            AdNetworkState& st = State();
            if (generation != st.loadGeneration) {
                if (ad) ad->Destroy();
                return;
            }
            if (ad) {
                OnRewardedLoaded(ad);
                return;
            }
            engine::Log::Error("激励广告加载失败: " + std::to_string(error ? error->code : -1) + " " +
                               (error ? error->message : std::string()));
            ScheduleRetry();
        });
    });
}

// Stores the pair, then either fails inside this call (network not started, or no ad that can be
// shown) or opens the ad and leaves the outcome to the handlers set in OnRewardedLoaded.
void AdNetworkMgr::ShowRewardedAd(std::function<void()> success, std::function<void()> fail) {
    AdNetworkState& s = State();
    s.rewardedSuccess = std::move(success);
    s.rewardedFail = std::move(fail);
    if (!s.isInitialized) {
        engine::Log::Warning("广告网络未初始化");
        s.rewardedSuccess = nullptr;
        if (auto cb = Take(s.rewardedFail)) cb();
        return;
    }
    if (!s.rewardedAd || !s.rewardedAd->CanShowAd()) {
        engine::Log::Warning("激励广告没准备好");
        // Taken out, with success cleared, before it is called, so that a new request made inside
        // it keeps its callbacks.
        auto cb = Take(s.rewardedFail);
        s.rewardedSuccess = nullptr;
        if (cb) cb();
        AdMgr::OnAdFail(kAdType, {{"reason", "没准备好"}});
        return;
    }
    AdMgr::OnAdShow(kAdType, nullptr);
    // The reward event is only logged; the caller's success runs from onClosed.
    s.rewardedAd->Show([](const ads::RewardItem&) { engine::Log::Info("激励广告奖励已获得"); });
}
