#pragma once
// Owns the running tweens and moves them once per frame. The owner calls
// Update(scaledDt, unscaledDt) from its update phase; tweens marked independent take the
// unscaled time. Tweens made or killed by a callback during Update are safe: new ones start
// moving on the next Update, killed ones are dropped after the pass.
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace engine::tween {

class TweenManager {
public:
    TweenManager() = default;
    // Tweens still running die quietly (no callbacks): their targets may be gone already.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    void Update(float scaledDt, float unscaledDt);

    // A value tween from the current value (read when it starts) to `end`. T is taken from `end`:
    // To(get, set, 1.0f, 0.3f) tweens a float, To<int>(...) a counter.
    template <class T>
    std::shared_ptr<Tweener<T>> To(std::type_identity_t<typename Tweener<T>::Getter> getter,
                                   std::type_identity_t<typename Tweener<T>::Setter> setter, T end,
                                   float duration) {
        auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), std::move(end), duration);
        Add(tween);
        return tween;
    }

    std::shared_ptr<PathTween> Path(PathTween::Getter getter, PathTween::Setter setter,
                                    std::vector<Vec3> waypoints, float duration,
                                    PathType type = PathType::CatmullRom);
    // The same in the plane.
    std::shared_ptr<PathTween> Path2D(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
                                      const std::vector<Vec2>& waypoints, float duration,
                                      PathType type = PathType::CatmullRom);

    std::shared_ptr<Sequence> NewSequence();
    // Runs `callback` after `delay` seconds (a sequence holding only that callback).
    std::shared_ptr<Sequence> DelayedCall(float delay, Callback callback);

    // Takes over a tween made elsewhere (for instance from a layout description).
    void Add(const TweenPtr& tween);

    // Top-level tweens by id or target (killed ones excluded).
    std::vector<TweenPtr> FindById(std::string_view id) const;
    std::vector<TweenPtr> FindByTarget(TargetId target) const;
    bool IsTweening(TargetId target) const;

    // Each returns how many tweens it touched.
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(TargetId target, bool complete = false);
    int KillAll(bool complete = false);
    int Pause(std::string_view id);
    int Play(std::string_view id);
    int Restart(std::string_view id, bool includeDelay = true);
    int Complete(std::string_view id);
    int PauseTarget(TargetId target);
    int PlayTarget(TargetId target);

    // Live top-level tweens (playing or not).
    std::size_t Count() const;

private:
    template <class Pred, class Fn>
    int Each(Pred pred, Fn fn);
    void Sweep();

    std::vector<TweenPtr> tweens_;
    std::vector<TweenPtr> pending_;  // added during Update
    bool updating_ = false;
};

}  // namespace engine::tween
