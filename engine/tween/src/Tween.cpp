/*
 * Moves one tween along its time: first the delay, then loops_ cycles of cycle_ seconds. Advance,
 * Goto, Complete and the rewind of a started tween all go through SeekTo, which finds the cycle
 * and the time in it with Locate, draws it through RenderCycle and then fires the listeners. Any
 * listener may kill the tween or seek it again, so SeekTo checks killed_ and seekSerial_ after
 * each one and gives up when its own pass is out of date.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween {

namespace {
// Crossing more cycles than this in one step (a tiny endless cycle after a long pause) skips
// straight to the last ones instead of replaying each.
constexpr int kMaxCyclesPerStep = 1000;
// A finite limit, so the clamp in SeekTo works for endless tweens as well.
constexpr double kEndlessLength = 1e15;
}  // namespace

Tween::Tween() = default;
Tween::~Tween() = default;

Tween& Tween::SetId(std::string id) { id_ = std::move(id); return *this; }
Tween& Tween::SetTarget(TargetId target) { target_ = target; return *this; }
Tween& Tween::SetLink(std::weak_ptr<const void> owner) {
    link_ = std::move(owner);
    // An empty weak_ptr also reports expired, so this flag tells a tween without a link from one
    // whose owner is gone.
    linked_ = true;
    return *this;
}
Tween& Tween::SetDelay(float seconds) { delay_ = std::max(0.0, static_cast<double>(seconds)); return *this; }
Tween& Tween::SetLoops(int loops, LoopType type) {
    // A negative count means endless, and 0 is raised to 1.
    loops_ = loops < 0 ? kEndless : std::max(1, loops);
    loopType_ = type;
    return *this;
}
// A custom curve wins over ease_ in EasedFraction, so it has to be cleared here.
Tween& Tween::SetEase(Ease ease) { ease_ = ease; curve_ = nullptr; return *this; }
Tween& Tween::SetEase(EaseFunction curve) { curve_ = std::move(curve); return *this; }
Tween& Tween::SetIndependentUpdate(bool independent) { independent_ = independent; return *this; }
Tween& Tween::SetAutoKill(bool autoKill) { autoKill_ = autoKill; return *this; }
Tween& Tween::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); return *this; }
Tween& Tween::OnStart(Callback callback) { onStart_ = std::move(callback); return *this; }
Tween& Tween::OnUpdate(Callback callback) { onUpdate_ = std::move(callback); return *this; }
Tween& Tween::OnStepComplete(Callback callback) { onStepComplete_ = std::move(callback); return *this; }
Tween& Tween::OnComplete(Callback callback) { onComplete_ = std::move(callback); return *this; }
Tween& Tween::OnKill(Callback callback) { onKill_ = std::move(callback); return *this; }

void Tween::Play() {
    if (!killed_) playing_ = true;
}
void Tween::Pause() { playing_ = false; }
void Tween::TogglePause() {
    if (playing_) Pause(); else Play();
}

void Tween::Restart(bool includeDelay) {
    if (killed_) return;
    Rewind(includeDelay);
    // Set after Rewind, which leaves the tween paused.
    playing_ = true;
}

void Tween::Rewind(bool includeDelay) {
    if (killed_) return;
    const double to = includeDelay ? 0.0 : delay_;
    // A started tween jumps silently to show its start value; one that has not begun has nothing
    // to show and only changes its position.
    if (started_) {
        SeekTo(to, true, true);
    } else {
        position_ = to;
    }
    position_ = to;
    // Reset after the seek, because SeekTo writes these fields itself.
    completedLoops_ = 0;
    complete_ = false;
    OnRewound();
    playing_ = false;
}

void Tween::Complete() {
    if (killed_) return;
    double to = TotalLength();
    // An endless tween has no end, so it goes to the end of its current cycle: with 0.5 s cycles,
    // 125.125 s lies in cycle 250 and moves to 125.5 s.
    if (Endless()) {
        int cycle = 0;
        double t = 0;
        Locate(std::max(position_, delay_), cycle, t);
        to = delay_ + (static_cast<double>(cycle) + 1) * cycle_;
    }
    SeekTo(to, false);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_) Complete();
    MarkKilled();
}

void Tween::MarkKilled() {
    if (killed_) return;
    // Set before the callbacks, so a listener that kills the tween again returns at once and
    // OnKill fires once.
    killed_ = true;
    playing_ = false;
    OnKilled();
    Fire(onKill_);
}

void Tween::Goto(float position, bool andPlay) {
    if (killed_) return;
    SeekTo(std::max(0.0, static_cast<double>(position)), false);
    // The seek runs listeners, and one of them may have killed the tween.
    if (killed_) return;
    playing_ = andPlay;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(cycle_);
    if (Endless()) return std::numeric_limits<float>::infinity();
    return static_cast<float>(cycle_ * loops_);
}

bool Tween::LinkExpired() const { return linked_ && link_.expired(); }

void Tween::SetCycleDuration(double seconds) { cycle_ = std::max(0.0, seconds); }

float Tween::EasedFraction(double t) const {
    // A cycle of no length counts as finished, so it shows its end value.
    const float f = cycle_ > 0 ? static_cast<float>(std::clamp(t / cycle_, 0.0, 1.0)) : 1.0f;
    // The curve is asked only strictly between 0 and 1, so both ends are exact whatever it
    // returns.
    if (curve_) return f <= 0 ? 0.0f : (f >= 1 ? 1.0f : curve_(f));
    return Evaluate(ease_, f);
}

double Tween::TotalLength() const {
    if (Endless()) return cycle_ > 0 ? kEndlessLength : delay_;
    return delay_ + cycle_ * loops_;
}

// With no delay and three 1 s cycles, 2.5 gives cycle 2 at 0.5, while 2.0 gives cycle 1 at 1.0.
void Tween::Locate(double pos, int& cycle, double& t) const {
    // Half the int range leaves room for the cycle + 1 in the callers.
    const int last = Endless() ? std::numeric_limits<int>::max() / 2 : loops_ - 1;
    if (cycle_ <= 0) {
        cycle = Endless() ? 0 : last;
        t = 0;
        return;
    }
    const double local = std::max(0.0, pos - delay_);
    double c = std::floor(local / cycle_);
    t = local - c * cycle_;
    // A cycle boundary belongs to the end of the cycle before it.
    if (t <= 0 && c > 0) {
        c -= 1;
        t = cycle_;
    }
    if (c >= last) {
        if (c > last) t = cycle_;
        c = last;
    }
    cycle = static_cast<int>(c);
    t = std::clamp(t, 0.0, cycle_);
}

void Tween::RenderCycle(int cycle, double t, bool jump, bool silent) {
    // Odd cycles run backwards: 0.25 into a 1 s cycle is drawn at 0.75.
    if (loopType_ == LoopType::Yoyo && (cycle % 2) == 1) t = cycle_ - t;
    Render(cycle, t, jump, silent);
}

void Tween::Fire(const Callback& callback) {
    if (!callback) return;
    // A copy: the listener may replace itself (or kill this tween) while it runs.
    Callback keep = callback;
    keep();
}

void Tween::SeekTo(double pos, bool silent, bool jump) {
    if (killed_) return;
    if (LinkExpired()) {
        MarkKilled();
        return;
    }
    silent = silent || jump;
    const double total = TotalLength();
    pos = std::clamp(pos, 0.0, total);
    const double old = position_;
    // A tween without delay that has not started also stands at its target of 0, so it must get
    // past this test to begin.
    if (pos == old && (started_ || pos < delay_) && !jump && !PendingAtStart()) return;
    const std::uint64_t serial = ++seekSerial_;
    auto interrupted = [&] { return killed_ || serial != seekSerial_; };
    // Stored before any listener runs, so a seek made from one starts at the new position.
    position_ = pos;

    if (pos < delay_) {
        // Back inside the delay: show the start again.
        if (started_) RenderCycle(0, 0.0, jump, silent);
        completedLoops_ = 0;
        complete_ = false;
        return;
    }
    // Rewind leaves started_ set, so a restart neither calls Begin again nor fires OnStart.
    if (!started_) {
        started_ = true;
        Begin();
        if (!silent) {
            Fire(onStart_);
            if (interrupted()) return;
        }
    }

    int newCycle = 0;
    double newT = 0;
    Locate(pos, newCycle, newT);
    if (jump) {
        RenderCycle(newCycle, newT, true, true);
        completedLoops_ = newCycle + (newT >= cycle_ ? 1 : 0);
    } else if (pos >= old) {
        int cycle = 0;
        double t = 0;
        Locate(std::max(old, delay_), cycle, t);
        if (newCycle - cycle > kMaxCyclesPerStep) cycle = newCycle - kMaxCyclesPerStep;
        // Each crossed cycle is drawn at its end and the next at its start. A 2.5 s step over 1 s
        // cycles finishes cycles 0 and 1, then draws cycle 2 at 0.5.
        while (cycle < newCycle) {
            RenderCycle(cycle, cycle_, false, silent);
            if (interrupted()) return;
            // A step that landed exactly on the boundary has already counted this cycle below, so
            // it must not fire OnStepComplete again.
            if (completedLoops_ <= cycle) {
                completedLoops_ = cycle + 1;
                if (!silent) {
                    Fire(onStepComplete_);
                    if (interrupted()) return;
                }
            }
            ++cycle;
            // The cut to the next start is a jump, so a sequence does not take it for backward
            // play and fire its callbacks.
            RenderCycle(cycle, 0.0, true, silent);
            if (interrupted()) return;
        }
        RenderCycle(newCycle, newT, false, silent);
        if (interrupted()) return;
    } else {
        int oldCycle = 0;
        double oldT = 0;
        Locate(old, oldCycle, oldT);
        RenderCycle(newCycle, newT, newCycle != oldCycle, silent);
        if (interrupted()) return;
        // Going back can only lower the count.
        completedLoops_ = std::min(completedLoops_, newCycle + (newT >= cycle_ ? 1 : 0));
    }

    if (!silent) {
        Fire(onUpdate_);
        if (interrupted()) return;
    }
    // Landing exactly on a cycle's end counts it now instead of on the next step.
    if (!jump && newT >= cycle_ && completedLoops_ <= newCycle) {
        completedLoops_ = newCycle + 1;
        if (!silent) {
            Fire(onStepComplete_);
            if (interrupted()) return;
        }
    }
    const bool nowComplete = !Endless() && pos >= total;
    if (nowComplete && !complete_) {
        // Both flags change before the listener runs, so a Restart called from OnComplete is not
        // undone afterwards. A child keeps playing_, since its sequence moves it.
        complete_ = true;
        if (parent_ == nullptr) playing_ = false;
        if (!silent) Fire(onComplete_);
    } else if (!nowComplete) {
        complete_ = false;
    }
}

void Tween::Advance(double dt) {
    if (killed_ || !playing_) return;
    SeekTo(position_ + dt * timeScale_, false);
}

}  // namespace engine::tween
