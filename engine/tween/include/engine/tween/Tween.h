#pragma once
// A tween: something that moves from a start to an end over a cycle, after a delay, for a number
// of loops. Tweener<T> drives a value through a getter/setter pair, PathTween moves a point along a
// Catmull-Rom curve, and Sequence arranges other tweens on a timeline.
//
// Time is a position in seconds from 0 (start of the delay) to Delay() + Duration(); the owner
// (TweenManager or a parent Sequence) moves that position, and every callback fires from there,
// so a virtual clock gives exact, repeatable timing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"

namespace engine::tween {

class Sequence;
class TweenManager;

enum class LoopType {
    Restart,      // each cycle starts again from the start value
    Yoyo,         // every other cycle runs backwards
    Incremental,  // each cycle continues from where the last ended (value tweens only)
};

// Tags a tween with the object it animates so that object's tweens can be found or killed
// together. Any stable non-zero number works (an object id, an address); 0 is "none".
using TargetId = std::uint64_t;
using Callback = std::function<void()>;

constexpr int kEndless = -1;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Settings (chainable) ---
    Tween& SetId(std::string id);
    Tween& SetTarget(TargetId target);
    // The tween dies quietly (no completion) as soon as the owner has expired.
    Tween& SetLink(std::weak_ptr<const void> owner);
    Tween& SetDelay(float seconds);
    // loops >= 1, or kEndless. Endless loops inside a sequence play once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseFunction curve);
    // Runs on unscaled time: keeps moving while the game's time scale is 0.
    Tween& SetIndependentUpdate(bool independent = true);
    // With auto-kill off a completed tween stays with its manager and can be restarted.
    Tween& SetAutoKill(bool autoKill);
    Tween& SetTimeScale(float scale);

    // Each setter replaces the previous listener of that kind.
    Tween& OnStart(Callback callback);         // once, when the delay has passed the first time
    Tween& OnUpdate(Callback callback);        // every time the position moves while started
    Tween& OnStepComplete(Callback callback);  // at the end of every cycle
    Tween& OnComplete(Callback callback);      // at the end of the last cycle
    Tween& OnKill(Callback callback);          // when killed, for whatever reason

    // --- Control ---
    void Play();
    void Pause();
    void TogglePause();
    // Back to the beginning (with or without the delay) and playing. Start values captured on the
    // first start are kept, so a relative tween repeats the same move.
    void Restart(bool includeDelay = true);
    // Back to the beginning, paused.
    void Rewind(bool includeDelay = true);
    // Straight to the end (the end of the current cycle for an endless tween), firing callbacks.
    void Complete();
    // Stops the tween for good; with complete = true it first goes to its end.
    void Kill(bool complete = false);
    // Moves to a position in seconds (delay included), then pauses unless andPlay.
    void Goto(float position, bool andPlay = false);

    // --- State ---
    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return playing_ && !killed_; }
    bool IsStarted() const { return started_; }
    bool IsComplete() const { return complete_; }
    bool IsIndependentUpdate() const { return independent_; }
    bool IsAutoKill() const { return autoKill_; }
    float Position() const { return static_cast<float>(position_); }
    float Delay() const { return static_cast<float>(delay_); }
    // One cycle, or all loops (infinite for an endless tween). The delay is not included.
    float Duration(bool includeLoops = true) const;
    int Loops() const { return loops_; }
    int CompletedLoops() const { return completedLoops_; }
    float TimeScale() const { return timeScale_; }
    const std::string& Id() const { return id_; }
    TargetId Target() const { return target_; }
    Sequence* Parent() const { return parent_; }
    bool LinkExpired() const;

protected:
    Tween();

    void SetCycleDuration(double seconds);
    double CycleDuration() const { return cycle_; }
    // Fraction of the cycle after easing, for t in 0..cycle.
    float EasedFraction(double t) const;
    bool HasCustomEase() const { return static_cast<bool>(curve_); }
    Ease CurrentEase() const { return ease_; }
    LoopType CurrentLoopType() const { return loopType_; }

    // First start: capture start values.
    virtual void Begin() {}
    // Show the state at time t (0..cycle, already mirrored for yoyo) of the given cycle. `jump`
    // means the move is a cut (a restart of a loop, a rewind), not time passing: no callbacks
    // for what lies between.
    virtual void Render(int cycle, double t, bool jump, bool silent) = 0;
    // A full rewind (Restart): whatever fires at time 0 fires again.
    virtual void OnRewound() {}
    // Killed: a sequence kills what it holds.
    virtual void OnKilled() {}
    // True while something at time 0 has yet to fire (a rewound sequence's first callbacks).
    virtual bool PendingAtStart() const { return false; }

    bool Killed() const { return killed_; }

private:
    friend class Sequence;
    friend class TweenManager;

    double TotalLength() const;  // delay + cycle * loops, huge for endless
    bool Endless() const { return loops_ == kEndless; }
    void Locate(double pos, int& cycle, double& t) const;
    void RenderCycle(int cycle, double t, bool jump, bool silent);
    // Moves the position, running everything that lies between (a jump cuts straight there,
    // quietly). Stops early when a callback kills or re-seeks the tween.
    void SeekTo(double pos, bool silent, bool jump = false);
    void Advance(double dt);
    void Fire(const Callback& callback);
    void MarkKilled();

    std::string id_;
    TargetId target_ = 0;
    std::weak_ptr<const void> link_;
    bool linked_ = false;
    double delay_ = 0;
    double cycle_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    EaseFunction curve_;
    bool independent_ = false;
    bool autoKill_ = true;
    float timeScale_ = 1;

    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    double position_ = 0;
    int completedLoops_ = 0;
    bool started_ = false;
    bool complete_ = false;
    bool playing_ = true;
    bool killed_ = false;
    std::uint64_t seekSerial_ = 0;
    Sequence* parent_ = nullptr;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine::tween
