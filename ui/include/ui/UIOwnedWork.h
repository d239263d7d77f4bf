#pragma once
// Work that belongs to a panel or a sub-component: tweens, sequences, timers, routines and
// input-lock keys made through these helpers end when their owner closes (Close, ClearAll,
// ClearLayer, or the panel's own close for its sub-components). The owner's OnDestroy has run
// by then; nothing made here fires afterwards, and every lock key still held is given back.
//
//   Sequence()->Append(TwnScale(*imgBox, 1.2f, 0.2f)).AppendCallback([this] { ShowPrize(); });
//   After(1.5f, [this] { Close(); });
//   countdown = Every(1.f, [this] { Refresh(); });
//   StartRoutine(FlyCoins());               // engine::Routine FlyCoins() { co_await ...; }
//   LockInput("BoxOpening"); ... UnlockInput("BoxOpening");
//
// Closing also kills any tween still aimed at one of the owner's objects (layout tweens played
// by GetDoTwnFunc or TweenAnimation, tweens made on engine::Tweens directly), since the objects
// themselves only go at the end of the frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/scene/Tweens.h"

namespace frame {
class Timer;
}

namespace ui {

class UIComponent;

class UIOwnedWork {
public:
    template <class T>
    using TweenOf = std::shared_ptr<engine::tween::Tweener<T>>;
    using SequencePtr = std::shared_ptr<engine::tween::Sequence>;
    using TimerPtr = std::shared_ptr<frame::Timer>;

    UIOwnedWork() = default;
    virtual ~UIOwnedWork();
    UIOwnedWork(const UIOwnedWork&) = delete;
    UIOwnedWork& operator=(const UIOwnedWork&) = delete;

    // ---- tweens
    // Takes a tween made anywhere (engine::Tweens, a tween manager) into the owner's keeping
    // and hands it back, so calls chain: Tween(engine::Tweens::Current().Size(go, s, 0.3f)).
    template <class P>
    P Tween(P tween) {
        if (tween) Keep(tween);
        return tween;
    }
    // A new, owned, playing sequence.
    SequencePtr Sequence();
    // Owned shortcuts on a wrapper's object. A wrapper without its object (or without what the
    // tween drives) logs an error and gets a tween that changes nothing but still completes
    // after `duration`, so a sequence built on it keeps its timing and its callbacks.
    TweenOf<engine::tween::Vec2> TwnMove(const UIComponent& w, engine::Vec2 to, float duration);  // anchored
    TweenOf<float> TwnMoveX(const UIComponent& w, float to, float duration);
    TweenOf<float> TwnMoveY(const UIComponent& w, float to, float duration);
    TweenOf<engine::tween::Vec3> TwnScale(const UIComponent& w, float to, float duration);
    TweenOf<engine::tween::Vec3> TwnScale(const UIComponent& w, engine::Vec3 to, float duration);
    TweenOf<engine::tween::Vec2> TwnSize(const UIComponent& w, engine::Vec2 to, float duration);
    TweenOf<float> TwnRotateZ(const UIComponent& w, float degrees, float duration);
    // The object's canvas group when it has one, else its graphic (image or text).
    TweenOf<float> TwnFade(const UIComponent& w, float alpha, float duration);
    TweenOf<engine::tween::Color> TwnColor(const UIComponent& w, engine::Color to, float duration);
    TweenOf<float> TwnFill(const UIComponent& w, float amount, float duration);
    // A number rolling from one value to another (coin counters).
    TweenOf<float> TwnValue(float from, float to, float duration, std::function<void(float)> onValue);
    TweenOf<int> TwnValue(int from, int to, float duration, std::function<void(int)> onValue);

    // ---- timers (frame::Timer, counted in frame time)
    // Once, `seconds` from now.
    TimerPtr After(float seconds, std::function<void()> fn);
    // Every `interval` seconds; `loops` firings (0: until stopped); the first after `delay`
    // (negative: after one interval).
    TimerPtr Every(float interval, std::function<void()> fn, int loops = 0, float delay = -1);
    // Takes a timer made with frame::Timer::Create (manual recovery, unscaled time, ...).
    TimerPtr Timer(TimerPtr timer);

    // ---- routines (engine::Routine coroutines)
    engine::RoutineId StartRoutine(engine::Routine routine);
    void StopRoutine(engine::RoutineId id);

    // ---- input lock (UIUtil::DisableES / EnableES under the key, counted per owner)
    void LockInput(const std::string& key);
    // Gives back one hold of the key this owner took; a key it does not hold changes nothing.
    void UnlockInput(const std::string& key);
    // How many holds of the key this owner has.
    int InputLocks(const std::string& key) const;

    // Ends everything above. Closing does it; calling it earlier is allowed (it can be reused).
    void KillOwnedWork();
    // Live work still owned (tweens, timers, routines, lock holds), for checks and tests.
    size_t OwnedWorkCount() const;

protected:
    // The objects whose tweens die with the owner: the owner's own object tree.
    virtual engine::GameObject* OwnedRoot() const = 0;

private:
    void Keep(const engine::tween::TweenPtr& tween);
    template <class T>
    TweenOf<T> Inert(T value, float duration);

    std::vector<std::weak_ptr<engine::tween::Tween>> tweens_;
    std::vector<std::weak_ptr<frame::Timer>> timers_;
    std::vector<engine::RoutineId> routines_;
    std::map<std::string, int> locks_;
    bool killing_ = false;
};

}  // namespace ui
