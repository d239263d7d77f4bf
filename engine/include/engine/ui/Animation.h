#pragma once
// Animation components: Animator (state clips from a controller asset, used for the button
// press scale), SkeletonAnimation (a sprite-frame stand-in for skeletal animation: named
// animations on tracks, skins, completion notices), TimelinePlayer (plays a named sequence
// defined in the layout), TweenAnimation (tweens defined in the layout, played by id) and
// EventTrigger (actions per pointer event).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/AnimationCurve.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace engine {

class AssetStore;

// ---- Animator

// A controller asset (JSON, see engine/prefab/FORMAT.md): states with clips of curves.
struct AnimatorState {
    std::string name;
    float duration = 0;
    bool loop = false;
    // Property → curve; properties: "scale", "scaleX", "scaleY", "alpha", "rotation".
    std::map<std::string, AnimationCurve> curves;
};
struct AnimatorController {
    std::string path;
    std::string defaultState;
    std::map<std::string, AnimatorState> states;
    // Parses the controller text; false with the reason in error.
    static bool Parse(const std::string& text, AnimatorController& out, std::string& error);
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    // The same, from that store (any thread).
    static std::shared_ptr<const AnimatorController> Load(const std::string& path, AssetStore& store);
};

class Animator : public ComponentOf<Animator> {
public:
    const char* TypeName() const override { return "Animator"; }
    std::string controllerPath;
    bool unscaledTime = true;
    // Starts the state of that name (from the current values, so changes blend).
    void SetTrigger(const std::string& state);
    const std::string& CurrentState() const { return state_; }
    bool HasState(const std::string& state);
    float StateTime() const { return time_; }
    void SetController(std::shared_ptr<const AnimatorController> c) { controller_ = std::move(c); }
    bool WantsUpdate() const override { return true; }
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply(bool finished);
    std::shared_ptr<const AnimatorController> controller_;
    std::string state_;
    float time_ = 0;
    Vec3 startScale_{1, 1, 1};
    bool playing_ = false;
};

// ---- SkeletonAnimation

struct SpriteAnimationClip {
    float fps = 12;
    std::vector<std::string> frames;  // sprite paths
};

class SkeletonAnimation : public ComponentOf<SkeletonAnimation> {
public:
    struct TrackEntry {
        std::string animation;
        bool loop = false;
        float timeScale = 1;
        float time = 0;
        float delay = 0;
        int completions = 0;
        Event<> onComplete;
        std::shared_ptr<TrackEntry> next;
    };
    using Entry = std::shared_ptr<TrackEntry>;

    const char* TypeName() const override { return "SkeletonAnimation"; }
    // Animations by name; a skin replaces some animations' frames.
    std::map<std::string, SpriteAnimationClip> animations;
    std::map<std::string, std::map<std::string, SpriteAnimationClip>> skins;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;

    Entry SetAnimation(int track, const std::string& name, bool loop);
    Entry AddAnimation(int track, const std::string& name, bool loop, float delay);
    void SetEmptyAnimation(int track);
    void ClearTracks();
    Entry Current(int track) const;
    bool HasAnimation(const std::string& name) const { return animations.count(name) > 0; }
    bool HasSkin(const std::string& name) const { return name == "default" || skins.count(name) > 0; }
    bool SetSkin(const std::string& name);
    const std::string& Skin() const { return skin_; }
    // The frame shown now (sprite path), empty when none.
    const std::string& CurrentFrame() const { return frame_; }

    bool WantsUpdate() const override { return true; }
    void Start() override;
    void Update() override;

private:
    const SpriteAnimationClip* Clip(const std::string& name) const;
    void ShowFrame();
    std::map<int, Entry> tracks_;
    std::string skin_ = "default";
    std::string frame_;
};

// ---- TweenAnimation

// One tween written in a layout.
struct TweenDefinition {
    std::string id;
    // "move" (anchored position), "moveLocal", "scale", "size", "rotate", "fade", "color",
    // "fill", "value".
    std::string kind;
    std::string target;  // path below the object; empty = the object itself
    std::vector<float> to, from;  // from empty = from the current value
    bool relative = false;
    float duration = 0.3f, delay = 0;
    std::string ease = "OutQuad";
    int loops = 0;                // extra loops; -1 endless
    std::string loopType = "Restart";  // Restart, Yoyo, Incremental
    bool autoPlay = false;
    bool ignoreTimeScale = false;
};

// Plays layout-defined tweens; installed by the tween manager wiring.
class TweenBackend {
public:
    virtual ~TweenBackend() = default;
    virtual void Play(GameObject& target, const TweenDefinition& def, std::function<void()> onComplete) = 0;
    virtual void Kill(GameObject& target, const std::string& id, bool complete) = 0;
};

class TweenAnimation : public ComponentOf<TweenAnimation> {
public:
    const char* TypeName() const override { return "TweenAnimation"; }
    std::vector<TweenDefinition> tweens;
    // Plays every tween with that id (or all when id is empty); false when none has it or no
    // tween backend is installed.
    bool Play(const std::string& id, std::function<void()> onComplete = nullptr);
    void Kill(const std::string& id, bool complete = false);
    std::vector<std::string> Ids() const;
    void Start() override;
    bool WantsUpdate() const override { return true; }  // for Start
    static void SetBackend(TweenBackend* backend);
    static TweenBackend* Backend();
};

// ---- TimelinePlayer

struct TimelineTrack {
    enum class Kind { Active, Tween, Signal } kind = Kind::Active;
    std::string target;  // path below the player's object
    float start = 0, end = 0;
    std::string value;   // tween id or signal name
    bool active = true;  // Active tracks: the state inside [start, end)
};
struct Timeline {
    float duration = 0;
    bool loop = false;
    std::vector<TimelineTrack> tracks;
};

class TimelinePlayer : public ComponentOf<TimelinePlayer> {
public:
    const char* TypeName() const override { return "TimelinePlayer"; }
    std::map<std::string, Timeline> timelines;
    std::string playOnAwake;
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return playing_; }
    float Time() const { return time_; }
    Event<const std::string&> onSignal;
    Event<> onStopped;
    bool WantsUpdate() const override { return true; }
    void Start() override;
    void Update() override;

private:
    void Step(float from, float to);
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
};

// ---- EventTrigger

class EventTrigger : public ComponentOf<EventTrigger> {
public:
    using Callback = std::function<void(PointerEventData&)>;
    struct Entry {
        int id;
        EventKind kind;
        Callback callback;
    };
    const char* TypeName() const override { return "EventTrigger"; }
    EventTrigger() = default;
    EventTrigger(const EventTrigger&) : ComponentOf<EventTrigger>() {}  // actions are not copied
    int AddTrigger(EventKind kind, Callback cb);
    void RemoveTrigger(int id);
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::uint32_t HandledEvents() const override;
    void OnEvent(EventKind kind, PointerEventData& data) override;

private:
    std::vector<Entry> entries_;
    int next_ = 1;
};

}  // namespace engine
