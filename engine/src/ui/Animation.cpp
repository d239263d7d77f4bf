/*
 * Drives UI motion in several separate ways: keyed curves applied to a transform, sprite frames
 * picked by time, tweens handed to a shared backend, and timelines that trigger other objects,
 * with a small event dispatcher at the end. Controllers are parsed from JSON into named states
 * whose curves an animator samples as its clock advances. The players keep their own time, move it
 * in Update and write the result to components of their object. Callbacks may change the player
 * that calls them, so several methods update their state, or take a copy, before calling out.
 */
#include "engine/ui/Animation.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

namespace engine {

// ---- AnimationCurve

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // Evaluate searches by time and needs ascending keys. A stable sort keeps keys of equal time
    // in the order given, so two keys at the same inner time form a step that takes the later
    // one's value.
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // One slope on both ends makes the cubic a straight line: from (0, 0) to (2, 10) the slope is
    // 5 and time 1 gives 5. Equal times would divide by zero, so they get slope 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float t) const {
    // An empty curve evaluates to 0; times outside the keys hold the nearest end value.
    if (keys_.empty()) return 0;
    if (!(t > keys_.front().time)) return keys_.front().value;  // also a NaN time
    if (t >= keys_.back().time) return keys_.back().value;
    // Here t lies strictly between the first and last key, so the search can return neither begin
    // nor end, and stepping back one key is valid.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights. Tangents are value per unit of time while s runs from 0 to 1, hence
    // the factor dt on both tangent terms.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// ---- Animator

namespace {
// Writes out only on success. The error text carries no location; Parse puts the state and curve
// name in front of it.
bool ParseCurve(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    if (!j.is_array()) {
        error = "a curve is a list of [time, value] or [time, value, inTangent, outTangent] keys";
        return false;
    }
    std::vector<CurveKey> keys;
    for (auto& k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
            error = "a curve key is [time, value] or [time, value, inTangent, outTangent]";
            return false;
        }
        for (auto& n : k)
            if (!n.is_number()) {
                error = "curve keys hold numbers";
                return false;
            }
        // In a list that mixes both forms, keys with two numbers keep these zero tangents and are
        // flat at that point; the straight-line pass below runs only if no key has tangents.
        CurveKey c{k[0].get<float>(), k[1].get<float>(), 0, 0};
        if (k.size() == 4) c.inTangent = k[2].get<float>(), c.outTangent = k[3].get<float>();
        keys.push_back(c);
    }
    // Keys given without tangents are joined by straight lines.
    bool anyTangent = false;
    for (auto& k : j) anyTangent |= k.size() == 4;
    if (!anyTangent)
        for (size_t i = 0; i < keys.size(); ++i) {
            // Slopes are taken between neighbours in listed order, before the constructor sorts.
            // Keys (0, 0), (1, 10), (3, 10) give the middle key 10 coming in and 0 going out, a
            // sharp corner.
            float in = 0, out = 0;
            if (i > 0 && keys[i].time > keys[i - 1].time) in = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
            if (i + 1 < keys.size() && keys[i + 1].time > keys[i].time) out = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
            // The first and last key have one neighbour, so they use its slope on both sides; a
            // lone key gets 0.
            keys[i].inTangent = i > 0 ? in : out;
            keys[i].outTangent = i + 1 < keys.size() ? out : in;
        }
    out = AnimationCurve(std::move(keys));
    return true;
}
}  // namespace

// May leave out partly filled when it fails, so the caller has to drop it, as Load does.
bool AnimatorController::Parse(const std::string& text, AnimatorController& out, std::string& error) {
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (!j.contains("states") || !j["states"].is_object()) {
        error = "/states: an object of states is required";
        return false;
    }
    for (auto& [name, s] : j["states"].items()) {
        AnimatorState st;
        st.name = name;
        if (!s.is_object()) {
            error = "/states/" + name + ": a state is an object";
            return false;
        }
        st.duration = s.value("duration", 0.f);
        st.loop = s.value("loop", false);
        if (s.contains("curves")) {
            for (auto& [prop, c] : s["curves"].items()) {
                AnimationCurve curve;
                if (!ParseCurve(c, curve, error)) {
                    error = "/states/" + name + "/curves/" + prop + ": " + error;
                    return false;
                }
                // A state lasts at least as long as its longest curve, so no curve is cut short: a
                // duration of 0.5 with a last key at 0.8 becomes 0.8.
                st.duration = std::max(st.duration, curve.Keys().empty() ? 0.f : curve.Keys().back().time);
                st.curves[prop] = std::move(curve);
            }
        }
        out.states[name] = std::move(st);
    }
    // Without a "default" entry the first state in the container is used. The name isn't checked
    // against the states, so later lookups handle a miss.
    out.defaultState = j.value("default", out.states.empty() ? std::string() : out.states.begin()->first);
    return true;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    return Load(path, Context::Current().Get<AssetStore>());
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path, AssetStore& store) {
    // The builder returns null for unreadable bytes or a parse error. The result is const because
    // playback position lives in each Animator, not in the controller.
    return store.Derived<AnimatorController>(path, [&]() -> std::shared_ptr<const AnimatorController> {
        auto bytes = store.LoadBytes(path);
        if (!bytes) return nullptr;
        auto c = std::make_shared<AnimatorController>();
        c->path = path;
        std::string error;
        if (!Parse(std::string(bytes->begin(), bytes->end()), *c, error)) {
            Log::Error(path + ": " + error);
            return nullptr;
        }
        return c;
    });
}

void Animator::Awake() {
    if (!controller_ && !controllerPath.empty()) controller_ = AnimatorController::Load(controllerPath);
    // A state already chosen by SetTrigger before Awake is kept.
    if (controller_ && state_.empty()) state_ = controller_->defaultState;
}

// Loads the controller on demand, so the question can be asked before Awake has run.
bool Animator::HasState(const std::string& state) {
    if (!controller_ && !controllerPath.empty()) controller_ = AnimatorController::Load(controllerPath);
    return controller_ && controller_->states.count(state) > 0;
}

void Animator::SetTrigger(const std::string& state) {
    if (!controller_ && !controllerPath.empty()) controller_ = AnimatorController::Load(controllerPath);
    if (!controller_ || !controller_->states.count(state)) return;
    // Asking again for the running state doesn't restart it, while a finished one starts over.
    if (state == state_ && playing_) return;
    state_ = state;
    time_ = 0;
    // Taken from the current scale, even halfway through another state, so that Apply can ease out
    // of it without a jump.
    startScale_ = rectTransform().LocalScale();
    playing_ = true;
    Apply(false);
}

// Needs a non-null controller_. Poses the object for state_ at time_; finished drops what is left
// of the starting scale.
void Animator::Apply(bool finished) {
    auto it = controller_->states.find(state_);
    if (it == controller_->states.end()) return;
    const AnimatorState& s = it->second;
    float t = s.duration > 0 ? std::min(time_, s.duration) : 0;
    // Falls from 1 to 0 over the state. With a start scale of 1.2 and a curve that stays at 1,
    // halfway gives 1 + 0.2 * 0.5 = 1.1. A state without duration has no blend and snaps to its
    // curve.
    float blend = s.duration > 0 && !finished ? 1 - t / s.duration : 0;
    Vec3 scale = rectTransform().LocalScale();
    auto curve = [&](const char* name, float start, float& outValue) {
        auto c = s.curves.find(name);
        if (c == s.curves.end() || c->second.Empty()) return;
        float v = c->second.Evaluate(t);
        // Blend in from where the object was when the state began.
        outValue = v + (start - c->second.Evaluate(0)) * blend;
    };
    // The order matters: "scale" sets both axes, then "scaleX" or "scaleY" overrides its own axis.
    // An axis with no curve keeps its present scale.
    curve("scale", startScale_.x, scale.x);
    curve("scale", startScale_.y, scale.y);
    curve("scaleX", startScale_.x, scale.x);
    curve("scaleY", startScale_.y, scale.y);
    rectTransform().SetLocalScale(scale);
    // Rotation and alpha follow their curves directly, without the blend used for scale.
    if (auto c = s.curves.find("rotation"); c != s.curves.end()) rectTransform().SetRotationZ(c->second.Evaluate(t));
    if (auto c = s.curves.find("alpha"); c != s.curves.end())
        if (Graphic* g = gameObject().GetComponent<Graphic>()) g->SetAlpha(c->second.Evaluate(t));
}

void Animator::Update() {
    if (!playing_ || !controller_) return;
    Clock& clock = Context::Current().GetClock();
    time_ += unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    auto it = controller_->states.find(state_);
    if (it == controller_->states.end()) return;
    if (time_ >= it->second.duration) {
        // The overshoot carries into the next round: 0.6 in a 0.5 loop continues at 0.1. A loop of
        // zero length can't be wrapped and ends like a single run.
        if (it->second.loop && it->second.duration > 0) time_ = std::fmod(time_, it->second.duration);
        else {
            // Time is pinned to the end and applied once more, so the final pose is exact however
            // long the last frame was.
            time_ = it->second.duration;
            playing_ = false;
            Apply(true);
            return;
        }
    }
    Apply(false);
}

void Animator::OnDisable() {
    // Like the original: a disabled animator leaves the object at rest.
    if (playing_) {
        // Update stays idle after this until SetTrigger starts a state again.
        playing_ = false;
        time_ = 0;
    }
}

// ---- SkeletonAnimation

const SpriteAnimationClip* SkeletonAnimation::Clip(const std::string& name) const {
    // The current skin is asked first and the common animations second, so a skin needs to list
    // only the clips it replaces.
    if (auto s = skins.find(skin_); s != skins.end())
        if (auto c = s->second.find(name); c != s->second.end()) return &c->second;
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

// Replaces the track's current entry and with it the queue chained behind it. An unknown name
// leaves the track as it was. The returned entry lets the caller attach to onComplete.
SkeletonAnimation::Entry SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (!Clip(name)) {
        Log::Error("animation not found: " + name);
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation = name;
    e->loop = loop;
    tracks_[track] = e;
    ShowFrame();
    return e;
}

// Appends to the end of the track's chain. Update advances only the current entry of a track, so
// the delay starts to count once this entry has become current.
SkeletonAnimation::Entry SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!Clip(name)) {
        Log::Error("animation not found: " + name);
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation = name;
    e->loop = loop;
    e->delay = delay;
    auto& cur = tracks_[track];
    // On an idle track the entry becomes current at once, and the next Update shows its frame.
    if (!cur) {
        cur = e;
        return e;
    }
    TrackEntry* last = cur.get();
    while (last->next) last = last->next.get();
    last->next = e;
    return e;
}

// Also drops the entries queued on the track; whatever another track shows can then come through.
void SkeletonAnimation::SetEmptyAnimation(int track) {
    tracks_.erase(track);
    ShowFrame();
}

void SkeletonAnimation::ClearTracks() {
    tracks_.clear();
    ShowFrame();
}

SkeletonAnimation::Entry SkeletonAnimation::Current(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second;
}

bool SkeletonAnimation::SetSkin(const std::string& name) {
    if (!HasSkin(name)) return false;
    // Times are untouched, so the new skin goes on at the same point of the animation.
    skin_ = name;
    ShowFrame();
    return true;
}

void SkeletonAnimation::Start() {
    // Tracks set before Start win over the configured animation.
    if (!startingAnimation.empty() && tracks_.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::ShowFrame() {
    std::string frame;
    // The highest track with an animation shows.
    for (auto& [track, e] : tracks_) {
        // Waiting entries, and below those without a usable clip, leave the frame chosen by an
        // earlier track in place.
        if (!e || e->delay > 0) continue;
        const SpriteAnimationClip* c = Clip(e->animation);
        if (!c || c->frames.empty()) continue;
        int n = static_cast<int>(c->frames.size());
        // At 10 fps, time 0.35 is frame 3. In a clip of three frames a loop wraps that to 0, while
        // a single run stays on 2.
        int i = static_cast<int>(std::floor(e->time * c->fps));
        // The remainder of a negative number is negative, so n is added and the remainder taken
        // again: -1 of 4 becomes 3.
        i = e->loop ? ((i % n) + n) % n : std::min(i, n - 1);
        frame = c->frames[static_cast<size_t>(std::max(0, i))];
    }
    // The image is written only when the frame name changes, which also leaves a sprite set from
    // elsewhere alone until then.
    if (frame == frame_) return;
    frame_ = frame;
    if (Image* img = gameObject().GetComponent<Image>()) {
        if (frame.empty()) img->ClearSprite();
        else img->SetSprite(frame);
    }
}

void SkeletonAnimation::Update() {
    float dt = Context::Current().GetClock().DeltaTime() * timeScale;
    // Completions are collected first and reported after the loop, because a listener may set or
    // clear tracks while tracks_ is being walked. The shared pointer keeps each entry alive until
    // then.
    std::vector<std::pair<Entry, int>> completed;
    for (auto& [track, e] : tracks_) {
        if (!e) continue;
        if (e->delay > 0) {
            e->delay -= dt;
            if (e->delay > 0) continue;
            dt = -e->delay;
            e->delay = 0;
        }
        const SpriteAnimationClip* c = Clip(e->animation);
        // 12 frames at 24 fps last 0.5. A missing clip or one without a frame rate gives 0: its
        // time still runs but it never completes.
        float duration = c && c->fps > 0 ? c->frames.size() / c->fps : 0;
        float before = e->time;
        e->time += dt * e->timeScale;
        if (duration <= 0) continue;
        // Counts the ends crossed in this frame: with duration 0.5, going from 0.4 to 1.1 moves
        // from 0 to 2, so a loop reports two completions.
        int loopsBefore = static_cast<int>(std::floor(before / duration));
        int loopsAfter = static_cast<int>(std::floor(e->time / duration));
        if (loopsAfter > loopsBefore) {
            if (e->loop) {
                for (int k = loopsBefore; k < loopsAfter; ++k) completed.push_back({e, track});
            } else if (e->completions == 0) {
                e->time = duration;
                completed.push_back({e, track});
            }
        }
    }
    // The track is looked up again after each callback and moves on only if e is still its current
    // entry, so an animation set by the listener isn't overwritten.
    for (auto& [e, track] : completed) {
        ++e->completions;
        e->onComplete.Invoke();
        // A finished entry hands over to the queued one.
        auto it = tracks_.find(track);
        if (it != tracks_.end() && it->second == e && e->next && (!e->loop || true)) {
            if (!e->loop || e->next->delay <= 0) it->second = e->next;
        }
    }
    ShowFrame();
}

// ---- TweenAnimation

namespace {
// Shared by all tween components and not owned here; whoever sets it must keep it alive or reset
// it to null. While it is null, Play warns and Kill does nothing.
TweenBackend* g_backend = nullptr;
}

void TweenAnimation::SetBackend(TweenBackend* backend) { g_backend = backend; }
TweenBackend* TweenAnimation::Backend() { return g_backend; }

std::vector<std::string> TweenAnimation::Ids() const {
    std::vector<std::string> ids;
    for (auto& t : tweens)
        if (std::find(ids.begin(), ids.end(), t.id) == ids.end()) ids.push_back(t.id);
    return ids;
}

// An empty id plays every tween. True means that at least one definition matched, even if its
// target was missing; on false onComplete is never called.
bool TweenAnimation::Play(const std::string& id, std::function<void()> onComplete) {
    if (!g_backend) {
        Log::Warning("no tween backend: " + gameObject().Path() + " cannot play " + id);
        return false;
    }
    std::vector<const TweenDefinition*> defs;
    for (auto& t : tweens)
        if (id.empty() || t.id == id) defs.push_back(&t);
    if (defs.empty()) return false;
    // The completion runs once, after the last of them.
    auto remaining = std::make_shared<int>(static_cast<int>(defs.size()));
    // The counter holds the full number before the first tween starts, so one that ends inside the
    // backend's Play can't trigger the completion early.
    for (const TweenDefinition* d : defs) {
        GameObject* target = d->target.empty() ? &gameObject() : gameObject().Find(d->target);
        if (!target) {
            Log::Error(gameObject().Path() + ": tween target not found: " + d->target);
            // A missing target counts as finished; otherwise the count would never reach zero and
            // onComplete would not run.
            if (--*remaining == 0 && onComplete) onComplete();
            continue;
        }
        // The counter and callback are captured by value, so they outlive this call and don't
        // depend on this component.
        g_backend->Play(*target, *d, [remaining, onComplete] {
            if (--*remaining == 0 && onComplete) onComplete();
        });
    }
    return true;
}

// Matches ids as Play does, with an empty id meaning all, and silently skips targets that no
// longer resolve.
void TweenAnimation::Kill(const std::string& id, bool complete) {
    if (!g_backend) return;
    for (auto& t : tweens)
        if (id.empty() || t.id == id) {
            GameObject* target = t.target.empty() ? &gameObject() : gameObject().Find(t.target);
            if (target) g_backend->Kill(*target, t.id, complete);
        }
}

void TweenAnimation::Start() {
    for (auto& t : tweens)
        if (t.autoPlay) Play(t.id);
}

// ---- TimelinePlayer

bool TimelinePlayer::Play(const std::string& name) {
    if (!timelines.count(name)) {
        Log::Error(gameObject().Path() + ": no timeline " + name);
        return false;
    }
    // Starting over a running timeline simply replaces it; onStopped isn't raised for the old one.
    current_ = name;
    time_ = 0;
    playing_ = true;
    // Step leaves out its lower bound, so -1 lets tracks that start at 0 fire right away.
    Step(-1, 0);
    return true;
}

void TimelinePlayer::Stop() {
    if (!playing_) return;
    // Cleared before the listeners run, so one that calls Stop again returns at once and one that
    // calls Play isn't undone.
    playing_ = false;
    onStopped.Invoke();
}

void TimelinePlayer::Start() {
    if (!playOnAwake.empty() && !playing_) Play(playOnAwake);
}

// Fires what lies after from and up to and including to. Adjoining steps neither miss nor repeat
// an event: a start at 1.0 fires in 0.9 to 1.0, not in 1.0 to 1.1.
void TimelinePlayer::Step(float from, float to) {
    auto it = timelines.find(current_);
    if (it == timelines.end()) return;
    ObjectHandle self(&gameObject());
    for (const TimelineTrack& t : it->second.tracks) {
        // Resolved anew for each track, since an earlier track or listener may have destroyed this
        // object.
        GameObject* me = self.Get();
        if (!me) return;
        GameObject* target = t.target.empty() ? me : me->Find(t.target);
        switch (t.kind) {
            case TimelineTrack::Kind::Active:
                if (target && to >= t.start && from < t.start) target->SetActive(t.active);
                // Undoes the switch at the end of the span. An end that isn't after the start
                // makes the change permanent.
                if (target && to >= t.end && from < t.end && t.end > t.start) target->SetActive(!t.active);
                break;
            case TimelineTrack::Kind::Tween:
                if (target && to >= t.start && from < t.start)
                    if (auto* ta = target->GetComponent<TweenAnimation>()) ta->Play(t.value);
                break;
            case TimelineTrack::Kind::Signal:
                // Signals need no target, so they fire even if the named object can't be found.
                if (to >= t.start && from < t.start) onSignal.Invoke(t.value);
                break;
        }
    }
}

void TimelinePlayer::Update() {
    if (!playing_) return;
    auto it = timelines.find(current_);
    if (it == timelines.end()) return;
    float dt = Context::Current().GetClock().DeltaTime();
    float from = time_, to = time_ + dt;
    // Capped at the duration so nothing beyond the end fires. With duration 2, time 1.9 and a
    // delta of 0.3 this covers 1.9 to 2; a loop then covers the start up to 0.2.
    Step(from, std::min(to, it->second.duration));
    time_ = to;
    if (time_ >= it->second.duration) {
        if (it->second.loop && it->second.duration > 0) {
            time_ = std::fmod(time_, it->second.duration);
            Step(-1, time_);
        } else {
            // Set before Stop, because a listener may call Play, which resets the time to 0.
            time_ = it->second.duration;
            Stop();
        }
    }
}

// ---- EventTrigger

int EventTrigger::AddTrigger(EventKind kind, Callback cb) {
    // Ids only count up and aren't given out again after a removal, so an old id can't remove a
    // newer trigger.
    entries_.push_back({next_, kind, std::move(cb)});
    return next_++;
}

void EventTrigger::RemoveTrigger(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

std::uint32_t EventTrigger::HandledEvents() const {
    std::uint32_t m = 0;
    for (auto& e : entries_) m |= EventBit(e.kind);
    return m;
}

void EventTrigger::OnEvent(EventKind kind, PointerEventData& data) {
    // Callbacks may add or remove triggers, so the loop runs over a copy; a trigger removed during
    // the round is still called in it.
    auto copy = entries_;
    for (auto& e : copy)
        if (e.kind == kind && e.callback) e.callback(data);
}

}  // namespace engine
