/*
 * Ties tweens, timers, routines and input locks to an owner so that they can be ended together.
 * Keep, Timer, StartRoutine and LockInput note the work in the owner's lists as weak pointers, ids
 * or a count per key, so the lists don't keep a tween or timer alive. KillOwnedWork empties those
 * lists and stops what they name. The owner has to call it, because the destructor here doesn't.
 */
#include "ui/UIOwnedWork.h"

#include <algorithm>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frame/Timer.h"
#include "ui/UIComponent.h"
#include "ui/UIUtil.h"

namespace ui {
namespace {

engine::Tweens& Twn() { return engine::Tweens::Current(); }

// Ids, not pointers: a kill callback may destroy objects of the tree while the list is being
// walked.
void Collect(engine::GameObject& go, std::vector<engine::ObjectId>& out) {
    out.push_back(go.Id());
    for (auto& c : go.Children()) Collect(*c, out);
}

template <class V>
void DropExpired(std::vector<std::weak_ptr<V>>& list) {
    // Short lists aren't scanned. Dead entries may stay until the list reaches 32; from then on
    // each call clears them out, so it doesn't grow with every finished tween.
    if (list.size() < 32) return;
    std::erase_if(list, [](const std::weak_ptr<V>& w) { return w.expired(); });
}

}  // namespace

UIOwnedWork::~UIOwnedWork() = default;

void UIOwnedWork::Keep(const engine::tween::TweenPtr& tween) {
    DropExpired(tweens_);
    tweens_.push_back(tween);
}

template <class T>
UIOwnedWork::TweenOf<T> UIOwnedWork::Inert(T value, float duration) {
    auto held = std::make_shared<T>(value);
    auto t = Twn().Manager().To<T>([held] { return *held; }, [held](const T& v) { *held = v; }, value, duration);
    Keep(t);
    return t;
}

UIOwnedWork::SequencePtr UIOwnedWork::Sequence() {
    auto s = Twn().NewSequence();
    Keep(s);
    return s;
}

namespace {
engine::GameObject* ObjectOf(const UIComponent& w, const char* what) {
    engine::GameObject* go = w.gameObject();
    if (!go) engine::Log::Error(std::string(what) + ": the widget's object is gone");
    return go;
}
}  // namespace

UIOwnedWork::TweenOf<engine::tween::Vec2> UIOwnedWork::TwnMove(const UIComponent& w, engine::Vec2 to, float d) {
    if (auto* go = ObjectOf(w, "TwnMove")) return Tween(Twn().MoveAnchored(*go, to, d));
    return Inert(engine::tween::Vec2{to.x, to.y}, d);
}

UIOwnedWork::TweenOf<float> UIOwnedWork::TwnMoveX(const UIComponent& w, float to, float d) {
    if (auto* go = ObjectOf(w, "TwnMoveX")) return Tween(Twn().MoveAnchoredX(*go, to, d));
    return Inert(to, d);
}

UIOwnedWork::TweenOf<float> UIOwnedWork::TwnMoveY(const UIComponent& w, float to, float d) {
    if (auto* go = ObjectOf(w, "TwnMoveY")) return Tween(Twn().MoveAnchoredY(*go, to, d));
    return Inert(to, d);
}

UIOwnedWork::TweenOf<engine::tween::Vec3> UIOwnedWork::TwnScale(const UIComponent& w, float to, float d) {
    // z stays at 1, so a uniform scale of 2 becomes (2, 2, 1).
    return TwnScale(w, engine::Vec3{to, to, 1}, d);
}

UIOwnedWork::TweenOf<engine::tween::Vec3> UIOwnedWork::TwnScale(const UIComponent& w, engine::Vec3 to, float d) {
    if (auto* go = ObjectOf(w, "TwnScale")) return Tween(Twn().Scale(*go, to, d));
    return Inert(engine::tween::Vec3{to.x, to.y, to.z}, d);
}

UIOwnedWork::TweenOf<engine::tween::Vec2> UIOwnedWork::TwnSize(const UIComponent& w, engine::Vec2 to, float d) {
    if (auto* go = ObjectOf(w, "TwnSize")) return Tween(Twn().Size(*go, to, d));
    return Inert(engine::tween::Vec2{to.x, to.y}, d);
}

UIOwnedWork::TweenOf<float> UIOwnedWork::TwnRotateZ(const UIComponent& w, float degrees, float d) {
    if (auto* go = ObjectOf(w, "TwnRotateZ")) return Tween(Twn().RotateZ(*go, degrees, d));
    return Inert(degrees, d);
}

UIOwnedWork::TweenOf<float> UIOwnedWork::TwnFade(const UIComponent& w, float alpha, float d) {
    if (auto* go = ObjectOf(w, "TwnFade")) {
        // The group is asked first; with both on the object, the graphic gets no tween.
        if (auto* cg = go->GetComponent<engine::CanvasGroup>()) return Tween(Twn().Fade(*cg, alpha, d));
        if (auto* g = go->GetComponent<engine::Graphic>()) return Tween(Twn().Fade(*g, alpha, d));
        engine::Log::Error("TwnFade: " + go->Path() + " has neither a canvas group nor a graphic");
    }
    return Inert(alpha, d);
}

UIOwnedWork::TweenOf<engine::tween::Color> UIOwnedWork::TwnColor(const UIComponent& w, engine::Color to, float d) {
    if (auto* go = ObjectOf(w, "TwnColor")) {
        if (auto* g = go->GetComponent<engine::Graphic>()) return Tween(Twn().Colour(*g, to, d));
        engine::Log::Error("TwnColor: " + go->Path() + " has no graphic");
    }
    return Inert(engine::tween::Color{to.r, to.g, to.b, to.a}, d);
}

UIOwnedWork::TweenOf<float> UIOwnedWork::TwnFill(const UIComponent& w, float amount, float d) {
    if (auto* go = ObjectOf(w, "TwnFill")) {
        if (auto* img = go->GetComponent<engine::Image>()) return Tween(Twn().Fill(*img, amount, d));
        engine::Log::Error("TwnFill: " + go->Path() + " has no image");
    }
    return Inert(amount, d);
}

UIOwnedWork::TweenOf<float> UIOwnedWork::TwnValue(float from, float to, float d, std::function<void(float)> onValue) {
    return Tween(Twn().Value(from, to, d, std::move(onValue), OwnedRoot()));
}

UIOwnedWork::TweenOf<int> UIOwnedWork::TwnValue(int from, int to, float d, std::function<void(int)> onValue) {
    return Tween(Twn().Value(from, to, d, std::move(onValue), OwnedRoot()));
}

UIOwnedWork::TimerPtr UIOwnedWork::After(float seconds, std::function<void()> fn) {
    return Timer(frame::Timer::Create(seconds, std::move(fn), false, 1));
}

// A negative delay means one interval before the first call, and loops of zero or less are passed
// on as -1. Every(2, fn, 3, -1) creates a timer with first delay 2, 3 loops and interval 2; with
// delay 0.5 only the first delay changes.
UIOwnedWork::TimerPtr UIOwnedWork::Every(float interval, std::function<void()> fn, int loops, float delay) {
    return Timer(frame::Timer::Create(delay < 0 ? interval : delay, std::move(fn), false, loops <= 0 ? -1 : loops, interval));
}

UIOwnedWork::TimerPtr UIOwnedWork::Timer(TimerPtr timer) {
    if (timer) {
        DropExpired(timers_);
        timers_.push_back(timer);
    }
    return timer;
}

engine::RoutineId UIOwnedWork::StartRoutine(engine::Routine routine) {
    auto& host = engine::Context::Current().Routines();
    // Ids of finished routines are dropped here, so the list doesn't grow with each start.
    std::erase_if(routines_, [&host](engine::RoutineId id) { return !host.IsRunning(id); });
    engine::RoutineId id = host.Start(std::move(routine));
    // A routine may end inside Start; its id is returned but not kept.
    if (id && host.IsRunning(id)) routines_.push_back(id);
    return id;
}

void UIOwnedWork::StopRoutine(engine::RoutineId id) {
    if (!id) return;
    std::erase(routines_, id);
    engine::Context::Current().Routines().Stop(id);
}

void UIOwnedWork::LockInput(const std::string& key) {
    // DisableES is called once per lock, so the count tells KillOwnedWork how many EnableES calls
    // the key is owed.
    ++locks_[key];
    UIUtil::DisableES(key);
}

void UIOwnedWork::UnlockInput(const std::string& key) {
    auto it = locks_.find(key);
    // An unlock without a lock of this owner does nothing, so it can't release one that another
    // owner holds under the same key. After two locks the count goes 2, 1, gone; a third unlock
    // returns here.
    if (it == locks_.end()) return;
    if (--it->second <= 0) locks_.erase(it);
    UIUtil::EnableES(key, false);
}

int UIOwnedWork::InputLocks(const std::string& key) const {
    auto it = locks_.find(key);
    return it == locks_.end() ? 0 : it->second;
}

void UIOwnedWork::KillOwnedWork() {
    // The flag turns away a nested call made from a callback; without a context the routine host
    // and the tweens can't be reached.
    if (killing_ || !engine::Context::HasCurrent()) return;
    killing_ = true;
    engine::Context& ctx = engine::Context::Current();
    // A callback run by a kill (OnKill) may add more work: take the lists first.
    auto tweens = std::move(tweens_);
    tweens_.clear();
    for (auto& w : tweens)
        if (auto t = w.lock()) t->Kill(false);
    // Second pass, by target: it also reaches tweens on the owner's objects that never went
    // through Keep. The ids are collected before the first kill.
    if (auto* twn = ctx.Find<engine::Tweens>())
        if (engine::GameObject* root = OwnedRoot()) {
            std::vector<engine::ObjectId> ids;
            Collect(*root, ids);
            for (engine::ObjectId id : ids) twn->Manager().KillTarget(id, false);
        }
    // Taken only now, so a timer that a tween's kill callback added is stopped as well.
    auto timers = std::move(timers_);
    timers_.clear();
    for (auto& w : timers)
        if (auto t = w.lock()) t->Stop();
    auto routines = std::move(routines_);
    routines_.clear();
    for (engine::RoutineId id : routines) ctx.Routines().Stop(id);
    auto locks = std::move(locks_);
    locks_.clear();
    // One EnableES per lock: a key locked twice needs two.
    for (auto& [key, count] : locks)
        for (int i = 0; i < count; ++i) UIUtil::EnableES(key, false);
    killing_ = false;
}

// Counts what is still live, not list entries, and each lock by its count. One active tween, one
// expired and a key locked twice give 3.
size_t UIOwnedWork::OwnedWorkCount() const {
    size_t n = 0;
    for (auto& w : tweens_)
        if (auto t = w.lock(); t && t->IsActive()) ++n;
    for (auto& w : timers_)
        if (auto t = w.lock(); t && !t->IsStopped()) ++n;
    if (engine::Context::HasCurrent())
        for (engine::RoutineId id : routines_) n += engine::Context::Current().Routines().IsRunning(id) ? 1 : 0;
    for (auto& [key, count] : locks_) n += static_cast<size_t>(count);
    return n;
}

}  // namespace ui
