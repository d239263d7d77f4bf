// Readers of animators, frame animations, timelines and layout-defined tweens.
#include <algorithm>
#include <set>

#include "LayoutBuild.h"
#include "engine/ui/Animation.h"

namespace engine {

namespace {

// The rate check also runs when "fps" is absent, so the default has to be positive too.
SpriteAnimationClip ReadClip(LayoutFields& f) {
    SpriteAnimationClip c;
    f.Float("fps", c.fps);
    if (c.fps <= 0) f.FailAt("fps", "frames per second must be positive");
    f.Strings("frames", c.frames);
    return c;
}

void ReadAnimator(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<Animator>();
    f.String("controller", c.controllerPath);
    f.Bool("unscaledTime", c.unscaledTime);
    // An empty path is allowed and skips SetController; a path that is given must load, or the
    // read fails.
    if (!c.controllerPath.empty()) {
        auto ctl = AnimatorController::Load(c.controllerPath, f.Store());
        if (!ctl) f.FailAt("controller", "controller cannot be loaded: " + c.controllerPath);
        c.SetController(ctl);
    }
}

void ReadSkeleton(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<SkeletonAnimation>();
    // The callbacks run before Members returns, so they may capture the component and the skin's
    // name by reference.
    f.Members("animations", [&c](const std::string& name, LayoutFields& af) { c.animations[name] = ReadClip(af); });
    f.Members("skins", [&c](const std::string& skin, LayoutFields& sf) {
        // ForEachMember marks each clip name as read, so the check for unknown fields that follows
        // does not reject it. A skin without clips gets no entry, as the first clip creates it.
        sf.ForEachMember([&c, &skin](const std::string& name, LayoutFields& af) { c.skins[skin][name] = ReadClip(af); });
    });
    f.String("animation", c.startingAnimation);
    f.Bool("loop", c.startingLoop);
    f.Float("timeScale", c.timeScale);
    // This has to follow the reading of "animations": the starting name can only be found once the
    // clips are stored.
    if (!c.startingAnimation.empty() && !c.HasAnimation(c.startingAnimation))
        f.FailAt("animation", "no animation named " + c.startingAnimation);
}

void ReadTimelines(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<TimelinePlayer>();
    f.Members("timelines", [&c](const std::string& name, LayoutFields& tf) {
        Timeline tl;
        tf.Float("duration", tl.duration);
        tf.Bool("loop", tl.loop);
        tf.List("tracks", [&tl](LayoutFields& kf, size_t) {
            TimelineTrack tr;
            kf.Enum("kind", tr.kind, {"active", "tween", "signal"});
            kf.String("target", tr.target);
            kf.Float("start", tr.start);
            kf.Float("end", tr.end);
            kf.String("value", tr.value);
            kf.Bool("active", tr.active);
            // Tracks can lengthen the timeline but not shorten it: with a duration of 1, a track
            // from 0.5 to 2 makes it 2. The start counts as well, for a track whose end lies
            // before it.
            tl.duration = std::max(tl.duration, std::max(tr.start, tr.end));
            tl.tracks.push_back(tr);
        });
        c.timelines[name] = tl;
    });
    f.String("playOnAwake", c.playOnAwake);
}

void ReadTweens(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<TweenAnimation>();
    static const std::set<std::string> kinds = {"move", "moveLocal", "scale", "size", "rotate", "fade", "color", "fill", "value"};
    static const std::set<std::string> loopTypes = {"Restart", "Yoyo", "Incremental"};
    f.List("tweens", [&c](LayoutFields& tf, size_t) {
        TweenDefinition d;
        tf.String("id", d.id);
        tf.String("kind", d.kind);
        if (!kinds.count(d.kind)) tf.FailAt("kind", "unknown tween kind \"" + d.kind + "\"");
        tf.String("target", d.target);
        // Floats returns false when the key is absent, and a single number counts as a list of
        // one. The error points at the tween itself, as there is no field to point at.
        if (!tf.Floats("to", d.to)) tf.Fail(tf.Pointer(), "a tween needs \"to\"");
        tf.Floats("from", d.from);
        tf.Bool("relative", d.relative);
        tf.Float("duration", d.duration);
        tf.Float("delay", d.delay);
        if (d.duration < 0 || d.delay < 0) tf.FailAt("duration", "durations and delays are not negative");
        tf.String("ease", d.ease);
        tf.Int("loops", d.loops);
        tf.String("loopType", d.loopType);
        if (!loopTypes.count(d.loopType)) tf.FailAt("loopType", "Restart, Yoyo or Incremental expected");
        tf.Bool("autoPlay", d.autoPlay);
        tf.Bool("ignoreTimeScale", d.ignoreTimeScale);
        c.tweens.push_back(d);
    });
}

}  // namespace

// Runs inside EnsureEngineReaders, on the first use of the registry.
void RegisterAnimationReaders() {
    ComponentRegistry::Register("Animator", ReadAnimator);
    ComponentRegistry::Register("SkeletonAnimation", ReadSkeleton);
    ComponentRegistry::Register("TimelinePlayer", ReadTimelines);
    ComponentRegistry::Register("TweenAnimation", ReadTweens);
}

}  // namespace engine
