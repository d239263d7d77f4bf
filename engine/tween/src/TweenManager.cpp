/*
 * Holds the tweens and moves the top-level ones once per Update. Tweens added during a pass wait
 * in pending_; after the pass Sweep takes them in and drops those that were killed or joined a
 * sequence. The operations by id or target go through Each, which collects its matches before
 * acting on them. Code here skips tweens that have a parent, because their sequence moves them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine::tween {

TweenManager::~TweenManager() {
    for (auto* list : {&tweens_, &pending_}) {
        for (const TweenPtr& t : *list) {
            // The flags are set directly, not through MarkKilled, so no kill callbacks run while
            // the manager is going away. Anyone still holding a tween sees it as dead.
            t->killed_ = true;
            t->playing_ = false;
        }
    }
}

void TweenManager::Add(const TweenPtr& tween) {
    // A tween added during Update first moves on the next one.
    if (!tween || tween->killed_ || tween->parent_ != nullptr) return;
    (updating_ ? pending_ : tweens_).push_back(tween);
}

std::shared_ptr<PathTween> TweenManager::Path(PathTween::Getter getter, PathTween::Setter setter,
                                              std::vector<Vec3> waypoints, float duration, PathType type) {
    auto tween = std::make_shared<PathTween>(std::move(getter), std::move(setter), std::move(waypoints), duration, type);
    Add(tween);
    return tween;
}

// Runs as a 3D path with z held at 0: the wrapped getter adds the coordinate and the wrapped
// setter drops it.
std::shared_ptr<PathTween> TweenManager::Path2D(std::function<Vec2()> getter, std::function<void(const Vec2&)> setter,
                                                const std::vector<Vec2>& waypoints, float duration, PathType type) {
    std::vector<Vec3> points;
    points.reserve(waypoints.size());
    for (const Vec2& w : waypoints) points.push_back({w.x, w.y, 0});
    return Path([get = std::move(getter)] { const Vec2 p = get(); return Vec3{p.x, p.y, 0}; },
                [set = std::move(setter)](const Vec3& p) { set(Vec2{p.x, p.y}); }, std::move(points), duration, type);
}

std::shared_ptr<Sequence> TweenManager::NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    Add(sequence);
    return sequence;
}

std::shared_ptr<Sequence> TweenManager::DelayedCall(float delay, Callback callback) {
    auto sequence = NewSequence();
    // The gap makes the sequence as long as the delay and puts the callback at its very end.
    // Killing the returned sequence before then cancels the call.
    sequence->AppendInterval(delay).AppendCallback(std::move(callback));
    return sequence;
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
    if (updating_) return;  // a callback driving the manager again would tick tweens twice
    updating_ = true;
    // tweens_ does not change during the pass (additions wait in pending_), so plain indices
    // and raw pointers stay valid whatever the callbacks do.
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        // Checked at each tween's turn, since a callback earlier in the same pass may have killed
        // it or put it in a sequence.
        if (t->killed_ || t->parent_ != nullptr) continue;
        // Comes before the playing_ test, so a paused tween also dies with its owner.
        if (t->LinkExpired()) {
            t->MarkKilled();
            continue;
        }
        if (!t->playing_) continue;
        t->Advance(t->independent_ ? unscaledDt : scaledDt);
        // A completion callback that restarted the tween has set playing_ again, which spares it
        // here.
        if (t->complete_ && !t->playing_ && t->autoKill_ && !t->killed_) t->MarkKilled();
    }
    updating_ = false;
    Sweep();
}

void TweenManager::Sweep() {
    // An adopted tween lives on through the sequence's entry, so dropping it here does not end it.
    std::erase_if(tweens_, [](const TweenPtr& t) { return t->killed_ || t->parent_ != nullptr; });
    for (TweenPtr& t : pending_) {
        if (!t->killed_ && t->parent_ == nullptr) tweens_.push_back(std::move(t));
    }
    pending_.clear();
}

// Returns how many tweens matched, not how many changed.
template <class Pred, class Fn>
int TweenManager::Each(Pred pred, Fn fn) {
    // Copy first: fn may run callbacks that add or kill tweens.
    std::vector<TweenPtr> hits;
    for (auto* list : {&tweens_, &pending_}) {
        for (const TweenPtr& t : *list) {
            if (!t->killed_ && t->parent_ == nullptr && pred(*t)) hits.push_back(t);
        }
    }
    // An earlier callback may already have killed one of these; Kill, Play, Restart and Complete
    // then do nothing.
    for (const TweenPtr& t : hits) fn(*t);
    // During Update the lists must stay as they are, since erasing would shift the indices it is
    // walking; its own Sweep follows.
    if (!updating_) Sweep();
    return static_cast<int>(hits.size());
}

std::vector<TweenPtr> TweenManager::FindById(std::string_view id) const {
    std::vector<TweenPtr> found;
    for (auto* list : {&tweens_, &pending_}) {
        for (const TweenPtr& t : *list) {
            if (!t->killed_ && t->parent_ == nullptr && t->id_ == id) found.push_back(t);
        }
    }
    return found;
}

std::vector<TweenPtr> TweenManager::FindByTarget(TargetId target) const {
    std::vector<TweenPtr> found;
    // Target 0 matches nothing, here and in the target operations below.
    if (target == 0) return found;
    for (auto* list : {&tweens_, &pending_}) {
        for (const TweenPtr& t : *list) {
            if (!t->killed_ && t->parent_ == nullptr && t->target_ == target) found.push_back(t);
        }
    }
    return found;
}

bool TweenManager::IsTweening(TargetId target) const {
    for (const TweenPtr& t : FindByTarget(target)) {
        // A paused tween does not count.
        if (t->IsPlaying()) return true;
    }
    return false;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    return Each([&](const Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.Kill(complete); });
}
int TweenManager::KillTarget(TargetId target, bool complete) {
    if (target == 0) return 0;
    return Each([&](const Tween& t) { return t.target_ == target; }, [&](Tween& t) { t.Kill(complete); });
}
int TweenManager::KillAll(bool complete) {
    return Each([](const Tween&) { return true; }, [&](Tween& t) { t.Kill(complete); });
}
int TweenManager::Pause(std::string_view id) {
    return Each([&](const Tween& t) { return t.id_ == id; }, [](Tween& t) { t.Pause(); });
}
int TweenManager::Play(std::string_view id) {
    return Each([&](const Tween& t) { return t.id_ == id; }, [](Tween& t) { t.Play(); });
}
// A finished tween can be restarted this way only if auto-kill is off; otherwise it is already
// dead and not matched.
int TweenManager::Restart(std::string_view id, bool includeDelay) {
    return Each([&](const Tween& t) { return t.id_ == id; }, [&](Tween& t) { t.Restart(includeDelay); });
}
int TweenManager::Complete(std::string_view id) {
    return Each([&](const Tween& t) { return t.id_ == id; }, [](Tween& t) { t.Complete(); });
}
int TweenManager::PauseTarget(TargetId target) {
    if (target == 0) return 0;
    return Each([&](const Tween& t) { return t.target_ == target; }, [](Tween& t) { t.Pause(); });
}
int TweenManager::PlayTarget(TargetId target) {
    if (target == 0) return 0;
    return Each([&](const Tween& t) { return t.target_ == target; }, [](Tween& t) { t.Play(); });
}

// Counts by flags rather than list sizes, because killed or adopted tweens stay in the lists until
// the next Sweep.
std::size_t TweenManager::Count() const {
    std::size_t n = 0;
    for (auto* list : {&tweens_, &pending_}) {
        for (const TweenPtr& t : *list) {
            if (!t->killed_ && t->parent_ == nullptr) ++n;
        }
    }
    return n;
}

}  // namespace engine::tween
