/*
 * Simulates an ad network with a schedule on the main thread and a separate thread that delivers
 * events. Loads, shows and delays become timed actions in Core; Tick runs those that are due once
 * per frame, and their events pass through Deliver to the worker thread. SimRewardedAd plays one
 * ad through opening, countdown, reward and close, or a failed open, and sends its events by way
 * of the same schedule. The network must be created and used on the main thread, since the
 * schedule has no lock; the job queue and an ad's event handlers and flags are guarded by mutexes.
 */
#include "ads/SimulatedAdNetwork.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/Context.h"
#include "engine/Log.h"
#include "frame/BaseUtil.h"
#include "frame/BuildSettings.h"

namespace ads {

const char* PrecisionTypeName(PrecisionType type) {
    switch (type) {
        case PrecisionType::Unknown: return "UNKNOWN";
        case PrecisionType::Estimated: return "ESTIMATED";
        case PrecisionType::PublisherProvided: return "PUBLISHER_PROVIDED";
        case PrecisionType::Precise: return "PRECISE";
    }
    // Reached for a value outside the enumerators, so the caller still gets a valid string.
    return "UNKNOWN";
}

const char* SimModeName(SimMode mode) {
    switch (mode) {
        case SimMode::Fill: return "fill";
        case SimMode::NoFill: return "nofill";
        case SimMode::Fail: return "fail";
        case SimMode::Slow: return "slow";
        case SimMode::Skip: return "skip";
    }
    return "fill";
}

// Compares with the SimModeName strings, so the match is exact and case-sensitive. A new mode has
// to be added to this list as well as to SimModeName, or its text is not recognised.
std::optional<SimMode> ParseSimMode(const std::string& text) {
    for (SimMode m : {SimMode::Fill, SimMode::NoFill, SimMode::Fail, SimMode::Slow, SimMode::Skip})
        if (text == SimModeName(m)) return m;
    return std::nullopt;
}

namespace {

struct SimContext {
    std::optional<SimMode> runMode;
    std::shared_ptr<AdCardPresenter> presenter;
};
SimContext& Ctx() { return engine::Context::Current().Get<SimContext>(); }

// A setting that is missing or is not a number gives the fallback, so the defaults of SimSettings
// hold for what the build leaves out.
double NumberSetting(const char* name, double fallback) {
    const auto& all = frame::BuildSettings::All();
    auto it = all.find(name);
    return it != all.end() && it->is_number() ? it->get<double>() : fallback;
}

}  // namespace

void SetRunMode(SimMode mode) { Ctx().runMode = mode; }
std::optional<SimMode> RunMode() { return Ctx().runMode; }
void SetAdCardPresenter(std::shared_ptr<AdCardPresenter> presenter) { Ctx().presenter = std::move(presenter); }

SimSettings SimSettings::FromBuildSettings() {
    SimSettings s;
    const std::string mode = frame::BuildSettings::GetString("adSimMode");
    if (!mode.empty()) {
        if (auto parsed = ParseSimMode(mode)) s.mode = *parsed;
        else engine::Log::Warning("adSimMode: unknown mode '" + mode + "', using fill");
    }
    s.initDelay = NumberSetting("adSimInitDelay", s.initDelay);
    s.loadDelay = NumberSetting("adSimLoadDelay", s.loadDelay);
    s.slowLoadDelay = NumberSetting("adSimSlowLoadDelay", s.slowLoadDelay);
    // The cast drops the fraction: a setting of 4.9 counts down from 4.
    s.countdown = static_cast<int>(NumberSetting("adSimCountdown", s.countdown));
    s.revenueMicros = static_cast<std::int64_t>(NumberSetting("adSimRevenueMicros", static_cast<double>(s.revenueMicros)));
    // Applied last, so the run's mode replaces the one from the settings.
    if (auto run = RunMode()) s.mode = *run;
    return s;
}

// ---- the network's core: its schedule (main thread) and its event thread -------------------

class SimRewardedAd;

struct SimulatedAdNetwork::Core : std::enable_shared_from_this<SimulatedAdNetwork::Core> {
    explicit Core(SimSettings s) : settings(std::move(s)) {}

    SimSettings settings;

    // Main thread only.
    struct Due {
        double at;
        // Rises with each scheduled action and breaks ties in `at`, so actions due at the same
        // moment run in the order they were added.
        std::uint64_t seq;
        std::function<void()> action;
    };
    std::vector<Due> schedule;
    std::uint64_t nextSeq = 0;
    double now = 0;           // the network's time
    // Clock reading at the previous tick; Tick adds the difference to `now`.
    double lastClock = 0;
    bool paused = false;
    int nextAdId = 1;
    engine::FrameDriver::HandlerId tickId = 0;

    // Shared with the event thread.
    std::mutex mutex;
    std::condition_variable wake, drained;
    std::deque<std::function<void()>> jobs;
    // Count the jobs queued and the jobs whose callback has returned. When they are equal the
    // event thread has nothing left to do.
    std::uint64_t submitted = 0, delivered = 0;
    bool stopping = false;
    std::thread worker;

    // The thread uses the raw `this`, so Stop has to join it before the Core is destroyed;
    // destroying a joinable std::thread would also terminate the program.
    void Start() {
        worker = std::thread([this] { Run(); });
    }
    void Stop() {
        {
            // The flag changes under the mutex. Otherwise the worker could test it, miss the
            // notification before it starts to wait, and leave join hanging.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;  // the network is going: nothing more is delivered
            auto job = std::move(jobs.front());
            jobs.pop_front();
            // The job runs without the queue's lock, so a callback may take its time or call back
            // into Deliver without locking the same mutex twice.
            lock.unlock();
            job();
            lock.lock();
            // Counted after the job returns, so the wait in Tick covers the whole callback and not
            // just its removal from the queue.
            ++delivered;
            drained.notify_all();
        }
    }

    // Runs `work` on the event thread (main thread: called from the schedule).
    void Deliver(std::function<void()> work) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(work));
            ++submitted;
        }
        wake.notify_one();
    }

    // Schedules an action on the main thread, `delay` seconds of network time from now. A delay of
    // 0 runs at the next tick, or later in the current one when called from an action.
    void At(double delay, std::function<void()> action) {
        schedule.push_back({now + delay, nextSeq++, std::move(action)});
    }

    void Tick(double clockNow) {
        if (!paused) now += clockNow - lastClock;
        // Moves on during a pause too, so the paused stretch is not added on return. After ticks
        // at 10 s and, paused, up to 70 s, a tick at 70.5 s adds 0.5 s, not 60.5 s.
        lastClock = clockNow;
        // Actions may schedule more; those due at once run in this same tick, in order.
        for (;;) {
            // Picks the due action with the smallest time, then the smallest seq; `best` equal to
            // the size means none is due. The search starts over after each action, because that
            // action may have added others.
            size_t best = schedule.size();
            for (size_t i = 0; i < schedule.size(); ++i) {
                if (schedule[i].at > now) continue;
                if (best == schedule.size() || schedule[i].at < schedule[best].at ||
                    (schedule[i].at == schedule[best].at && schedule[i].seq < schedule[best].seq))
                    best = i;
            }
            if (best == schedule.size()) break;
            // Moved out and erased before it runs: the action may push to the schedule, which can
            // reallocate the vector and invalidate anything pointing into it.
            auto action = std::move(schedule[best].action);
            schedule.erase(schedule.begin() + static_cast<std::ptrdiff_t>(best));
            action();
        }
        std::unique_lock lock(mutex);
        // Holds the frame until the worker has finished the submitted jobs, or for 2 s at most,
        // after which it logs and goes on. A callback that waits for the main thread would
        // therefore stall the frame for those 2 s.
        if (!drained.wait_for(lock, std::chrono::seconds(2), [this] { return delivered == submitted; }))
            engine::Log::Warning("simulated ad network: its thread is late delivering events");
    }

    void OnPause(const frame::BaseUtil::ApplicationPauseData& data) { paused = data.pause; }
};

// One simulated ad, good for a single show. mutex_ guards the handlers and the two flags, which
// both threads use; deliverMutex_ is held for the length of an event callback. Where both are
// taken, deliverMutex_ comes first, and keeping that order avoids a deadlock.
class SimRewardedAd final : public RewardedAd, public std::enable_shared_from_this<SimRewardedAd> {
public:
    SimRewardedAd(std::weak_ptr<SimulatedAdNetwork::Core> core, int id) : core_(std::move(core)), id_(id) {}

    void SetEvents(Events events) override {
        std::lock_guard lock(mutex_);
        events_ = std::move(events);
    }
    bool CanShowAd() const override {
        std::lock_guard lock(mutex_);
        return !shown_ && !destroyed_;
    }
    ResponseInfo GetResponseInfo() const override {
        return {"sim-response-" + std::to_string(id_), SimulatedAdNetwork::kAdapterName};
    }
    void Destroy() override {
        // Waits for an event callback in progress, so once Destroy returns no handler from events_
        // runs any more. An event handler must not call Destroy on its own ad, as it would lock
        // this non-recursive mutex a second time.
        std::lock_guard delivering(deliverMutex_);
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        // Releases whatever the handlers captured, even if someone still holds the ad.
        events_ = {};
    }

    void Show(std::function<void(const RewardItem&)> onReward) override;
    bool IsDestroyed() const {
        std::lock_guard lock(mutex_);
        return destroyed_;
    }

private:
    // Calls one event on the network's thread at the network's next tick (or in this one),
    // unless the ad was destroyed by then.
    template <class Pick>
    void Fire(Pick pick) {
        auto core = core_.lock();
        if (!core) return;
        std::weak_ptr<SimulatedAdNetwork::Core> weakCore = core;
        // The action holds the ad strongly, so it survives until the event is delivered. The core
        // is held weakly because the action sits in the core's own schedule, where a strong
        // pointer would keep the core alive.
        core->At(0, [weakCore, self = shared_from_this(), pick] {
            auto held = weakCore.lock();
            if (held) held->Deliver([self, pick] {
            std::lock_guard delivering(self->deliverMutex_);
            Events copy;
            {
                // The lock covers the check and the copy only, so a handler can call CanShowAd or
                // other methods that lock mutex_.
                std::lock_guard lock(self->mutex_);
                if (self->destroyed_) return;
                copy = self->events_;
            }
            pick(copy);
            });
        });
    }
    void Close();

    std::weak_ptr<SimulatedAdNetwork::Core> core_;
    int id_;
    mutable std::mutex mutex_;
    std::mutex deliverMutex_;
    Events events_;
    bool shown_ = false, destroyed_ = false;
    // Main thread only.
    bool open_ = false, closed_ = false;
    // Non-empty from a successful Show until the reward is earned or the ad closes.
    std::function<void(const RewardItem&)> onReward_;
    // The card that was installed when the ad opened; a presenter set later does not affect this
    // ad.
    std::shared_ptr<AdCardPresenter> presenter_;
};

// Opens the ad and puts its whole course on the schedule at once. Later steps check for themselves
// whether the ad has been closed or destroyed, so nothing has to be taken off the schedule again.
void SimRewardedAd::Show(std::function<void(const RewardItem&)> onReward) {
    auto core = core_.lock();
    if (!core) return;
    bool canShow;
    {
        std::lock_guard lock(mutex_);
        // Read before shown_ is set, so the first call may show the ad and a second one finds it
        // used. The flag stays set even if the open then fails, which is why a failed ad has to be
        // replaced by a new load.
        canShow = !shown_ && !destroyed_;
        shown_ = true;
    }
    if (!canShow) {
        Fire([](const Events& e) {
            if (e.onFailedToOpen) e.onFailedToOpen({1, "The ad has already been shown or is gone."});
        });
        return;
    }
    if (core->settings.mode == SimMode::Fail) {
        // After failDelay the action calls Fire, whose own entry is due at once, so the error goes
        // out in that same tick.
        core->At(core->settings.failDelay, [self = shared_from_this()] {
            self->Fire([](const Events& e) {
                if (e.onFailedToOpen) e.onFailedToOpen({3, "The simulated network could not open the ad."});
            });
        });
        return;
    }
    onReward_ = std::move(onReward);
    open_ = true;
    presenter_ = Ctx().presenter;
    const int seconds = std::max(0, core->settings.countdown);
    if (presenter_) {
        // The card keeps this callback and the ad keeps the card, so a strong pointer here would
        // make a cycle.
        std::weak_ptr<SimRewardedAd> weak = shared_from_this();
        presenter_->Open(seconds, [weak] {
            if (auto self = weak.lock()) self->Close();
        });
    } else {
        engine::Log::Info("simulated ad: no ad card on screen, the ad closes itself after its countdown");
    }
    const std::int64_t micros = core->settings.revenueMicros;
    // The three events share one due time, and their rising seq delivers them as opened,
    // impression, paid.
    Fire([](const Events& e) {
        if (e.onOpened) e.onOpened();
    });
    Fire([](const Events& e) {
        if (e.onImpression) e.onImpression();
    });
    Fire([micros](const Events& e) {
        if (e.onPaid) e.onPaid({micros, "USD", PrecisionType::Estimated});
    });
    std::weak_ptr<SimRewardedAd> weak = shared_from_this();
    // One step per second: with the default 5, the card is told 4 after 1 s, 3 after 2 s, and so
    // on to 0 after 5 s, when the reward is earned.
    for (int left = seconds - 1; left >= 0; --left) {
        core->At(seconds - left, [weak, left] {
            auto self = weak.lock();
            if (!self || self->closed_ || self->IsDestroyed()) return;
            if (self->presenter_) self->presenter_->Countdown(left);
            if (left > 0) return;
            // Moved out of the member so that the reward is delivered at most once.
            if (auto reward = std::move(self->onReward_)) {
                self->onReward_ = nullptr;
                // Inside a tick: delivered before this frame ends.
                auto keep = self->core_.lock();
                // Queued straight to the event thread, ahead of the closed event: Close goes
                // through Fire and so adds its job later, and the worker runs jobs in queue order.
                if (keep) keep->Deliver([weak, reward] {
                    auto held = weak.lock();
                    if (held && !held->IsDestroyed()) reward({"reward", 1});
                });
            }
            if (!self->presenter_) self->Close();
        });
    }
    // The player closes the card before the reward (after the countdown step of the same moment).
    if (core->settings.mode == SimMode::Skip) {
        // With the defaults this is 2 s into a 5 s countdown, right after the card was told 3. The
        // minimum keeps the close from falling later than the end of the countdown.
        core->At(std::min(core->settings.skipAfter, static_cast<double>(seconds)), [weak] {
            auto self = weak.lock();
            if (!self || self->closed_ || self->IsDestroyed()) return;
            // The card is shut while presenter_ still points to it, since Close releases it. If
            // the card answers by calling its close callback, the second Close has no effect.
            if (self->presenter_) self->presenter_->Shut();
            self->Close();
        });
    }
}

// Every way of closing ends here: the player, the end of an unseen countdown and skip mode. The
// closed_ flag makes sure the event is fired once.
void SimRewardedAd::Close() {
    if (!open_ || closed_) return;
    closed_ = true;
    // An ad closed before its countdown ends gives no reward, because the step at 0 finds nothing
    // to deliver.
    onReward_ = nullptr;
    presenter_.reset();
    Fire([](const Events& e) {
        if (e.onClosed) e.onClosed();
    });
}

// ---- the network ----------------------------------------------------------------------------

SimulatedAdNetwork::SimulatedAdNetwork(SimSettings settings) : core_(std::make_shared<Core>(std::move(settings))) {
    engine::Context& ctx = engine::Context::Current();
    // Starts from the present clock, so time that passed before the network existed is not
    // counted. Created at 30 s with a first tick at 30.02 s, `now` becomes 0.02.
    core_->lastClock = ctx.GetClock().RealtimeSinceStartup();
    core_->Start();
    std::weak_ptr<Core> weak = core_;
    // Holds the core weakly, so the frame handler does not extend its life. The id is kept for
    // removal in the destructor.
    core_->tickId = ctx.Frame().Add(engine::FramePhase::Update, [weak] {
        if (auto core = weak.lock()) core->Tick(engine::Context::Current().GetClock().RealtimeSinceStartup());
    });
    // Registered with a raw pointer to the core, so the destructor has to remove it with the same
    // pair before the core is released.
    frame::BaseUtil::EventCenter().AddListener<frame::BaseUtil::ApplicationPauseData>(
        {core_.get(), &Core::OnPause});
    engine::Log::Info(std::string("simulated ad network, mode ") + SimModeName(core_->settings.mode));
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The handlers belong to the context, so they are removed only while one exists. This comes
    // before Stop, so that no later tick waits for a thread that has ended.
    if (engine::Context::HasCurrent()) {
        engine::Context::Current().Frame().Remove(core_->tickId);
        frame::BaseUtil::EventCenter().RemoveListener<frame::BaseUtil::ApplicationPauseData>(
            {core_.get(), &Core::OnPause});
    }
    // Joins the thread in either case; events still in the queue are discarded.
    core_->Stop();
}

const SimSettings& SimulatedAdNetwork::Settings() const { return core_->settings; }
std::thread::id SimulatedAdNetwork::EventThread() const { return core_->worker.get_id(); }
double SimulatedAdNetwork::Now() const { return core_->now; }

// Reports a status in every mode after initDelay; the app id plays no part in the simulation, and
// `done` may be empty.
void SimulatedAdNetwork::Initialize(const std::string&, std::function<void(bool hasStatus)> done) {
    std::weak_ptr<Core> weak = core_;
    core_->At(core_->settings.initDelay, [weak, done = std::move(done)] {
        if (auto core = weak.lock()) core->Deliver([done] {
            if (done) done(true);
        });
    });
}

void SimulatedAdNetwork::LoadRewarded(const std::string& unitId, LoadDone done) {
    // Fixed when the load is requested. Slow mode differs from fill in this delay alone: 45 s
    // instead of 2 s by default.
    const double delay = core_->settings.mode == SimMode::Slow ? core_->settings.slowLoadDelay : core_->settings.loadDelay;
    std::weak_ptr<Core> weak = core_;
    core_->At(delay, [weak, unitId, done = std::move(done)] {
        auto core = weak.lock();
        if (!core) return;
        // Tested before the mode, so a missing unit id is reported as an invalid request even in
        // nofill mode. The error comes after the load delay, like any other answer.
        if (unitId.empty()) {
            core->Deliver([done] { done(nullptr, AdError{1, "Invalid request: no ad unit id."}); });
            return;
        }
        if (core->settings.mode == SimMode::NoFill) {
            core->Deliver([done] { done(nullptr, AdError{3, "No fill."}); });
            return;
        }
        // Created on the main thread when the answer falls due, so nextAdId needs no lock and
        // failed loads use up no number.
        auto ad = std::make_shared<SimRewardedAd>(core, core->nextAdId++);
        core->Deliver([done, ad] { done(ad, std::nullopt); });
    });
}

}  // namespace ads
