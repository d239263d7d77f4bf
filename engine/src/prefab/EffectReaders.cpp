// Readers of the particle emitter and the picture-sequence effect.
#include "LayoutBuild.h"
#include "engine/prefab/ReaderHelpers.h"
#include "engine/ui/FrameEffect.h"
#include "engine/ui/ParticleEmitter.h"

namespace engine {

namespace {

// A range: one number, or [min, max].
void ReadRange(LayoutFields& f, const char* key, ParticleEmitter::Range& r) {
    // An absent key keeps the default range. A single number sets both ends, so 3 gives 3 to 3,
    // while [1, 2] gives 1 to 2; Floats itself refuses more than two numbers.
    std::vector<float> v;
    if (!f.Floats(key, v, 2)) return;
    if (v.empty()) f.FailAt(key, "a number or [min, max] expected");
    r.min = v[0];
    r.max = v.size() > 1 ? v[1] : v[0];
    if (r.max < r.min) f.FailAt(key, "[min, max] with min <= max expected");
}

void ReadEmitter(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<ParticleEmitter>();
    ReadGraphicFields(f, c);
    f.SpriteAt("sprite", c.sprite);
    // The sprite's own size becomes the default and "size", read further down, overrides it: a 32
    // by 16 sprite gives {32, 16} unless the layout says otherwise. Moved below that read, this
    // line would discard the layout's value.
    if (c.sprite) c.size = {static_cast<float>(c.sprite->Width()), static_cast<float>(c.sprite->Height())};
    f.Enum("mode", c.mode, {"Burst", "Loop"});
    f.Int("count", c.count);
    if (c.count < 0 || c.count > 2000) f.FailAt("count", "a count of 0 to 2000 expected");
    f.Float("rate", c.rate);
    f.Float("burstInterval", c.burstInterval);
    f.Float("duration", c.duration);
    if (c.rate < 0 || c.burstInterval < 0 || c.duration < 0) f.FailAt("rate", "rates, intervals and durations are not negative");
    ReadRange(f, "lifetime", c.lifetime);
    // Testing min is enough for a range from the layout, as ReadRange has refused a max below it.
    if (c.lifetime.min <= 0) f.FailAt("lifetime", "a lifetime must be positive");
    ReadRange(f, "speed", c.speed);
    f.Float("direction", c.direction);
    f.Float("spread", c.spread);
    f.Bool("radial", c.radial);
    f.Vector("gravity", c.gravity);
    f.Float("drag", c.drag);
    if (c.drag < 0) f.FailAt("drag", "drag is not negative");
    ReadRange(f, "startRotation", c.startRotation);
    ReadRange(f, "angularVelocity", c.angularVelocity);
    f.Vector("size", c.size);
    // Also catches a sprite with zero width or height when no "size" is given.
    if (c.size.x <= 0 || c.size.y <= 0) f.FailAt("size", "a particle needs a positive size");
    ReadRange(f, "startScale", c.startScale);
    f.Curve("scaleOverLife", c.scaleOverLife);
    f.Curve("alphaOverLife", c.alphaOverLife);
    f.Colours("colors", c.colors);
    f.Enum("shape", c.shape, {"Point", "Rect", "Edge", "Circle"});
    f.Float("radius", c.radius);
    // The unsigned seed passes through an int because that is the type Int reads. Without the
    // field the cast back restores the same bits; -1 in a layout becomes 4294967295.
    int seed = static_cast<int>(c.seed);
    f.Int("seed", seed);
    c.seed = static_cast<std::uint32_t>(seed);
    f.Bool("playOnAwake", c.playOnAwake);
    f.Bool("prewarm", c.prewarm);
    f.Bool("unscaledTime", c.unscaledTime);
}

void ReadFrameEffect(GameObject& o, LayoutFields& f) {
    auto& c = o.AddComponent<FrameEffect>();
    f.Sprites("frames", c.frames);
    f.Float("fps", c.fps);
    if (!(c.fps > 0)) f.FailAt("fps", "frames per second must be positive");
    f.Int("loops", c.loops);
    // Zero plays is refused, so loops is either a positive count or -1 from here on.
    if (c.loops == 0 || c.loops < -1) f.FailAt("loops", "a number of plays (1 or more) or -1 (endless) expected");
    f.Bool("playOnEnable", c.playOnEnable);
    f.Bool("hideOnEnd", c.hideOnEnd);
    f.Bool("unscaledTime", c.unscaledTime);
}

}  // namespace

void RegisterEffectReaders() {
    ComponentRegistry::Register("ParticleEmitter", ReadEmitter);
    ComponentRegistry::Register("FrameEffect", ReadFrameEffect);
}

}  // namespace engine
