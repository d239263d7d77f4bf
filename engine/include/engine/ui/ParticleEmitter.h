#pragma once
// A small particle emitter drawn as one batch of textured quads: bursts or a steady stream of
// one sprite, each particle with its own lifetime, speed, direction, spin, size and colour,
// pulled by gravity and scaled and faded over its life. A seed makes every run the same.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/AnimationCurve.h"
#include "engine/scene/Event.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleEmitter : public ComponentOf<ParticleEmitter, Graphic> {
public:
    enum class Mode : int { Burst, Loop };
    // Where particles are born: the rectangle's centre, anywhere inside it, on its edge, or
    // inside a circle of `radius` about its centre.
    enum class Shape : int { Point, Rect, Edge, Circle };
    struct Range {
        float min = 0, max = 0;
    };
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1, rotation = 0, spin = 0, scale = 1;
        Color color;
    };

    ParticleEmitter();
    const char* TypeName() const override { return "ParticleEmitter"; }

    std::shared_ptr<Sprite> sprite;     // none: plain squares of the colour
    Mode mode = Mode::Burst;
    int count = 20;                     // a burst's particles; in a loop, the most alive at once
    float rate = 0;                     // loop: particles a second (0: count over the mean lifetime)
    float burstInterval = 0;            // burst: again every so many seconds (0: once)
    float duration = 0;                 // loop: stops emitting after this (0: endless)
    Range lifetime{1, 1};               // seconds
    Range speed{100, 200};              // reference units a second
    float direction = 90;               // degrees, 90 = up
    float spread = 360;                 // degrees across the cone around `direction`
    bool radial = false;                // direction points away from the centre instead
    Vec2 gravity{0, 0};                 // units a second², y up
    float drag = 0;                     // velocity lost a second (0..)
    Range startRotation{0, 0};          // degrees
    Range angularVelocity{0, 0};        // degrees a second
    Vec2 size{64, 64};                  // a particle's size in reference units
    Range startScale{1, 1};
    AnimationCurve scaleOverLife;       // over 0..1 of each life; empty: 1
    AnimationCurve alphaOverLife;       // empty: 1
    std::vector<Color> colors;          // each particle takes one at random (times the colour)
    Shape shape = Shape::Point;
    float radius = 0;
    std::uint32_t seed = 1;
    bool playOnAwake = true;            // plays each time the object is shown
    bool prewarm = false;               // a loop starts as if it had run a whole lifetime
    bool unscaledTime = false;

    Event<> onComplete;                 // a finished effect: no more emission, the last particle gone

    void Play();
    // Stops emitting; `clear` also removes the live particles.
    void Stop(bool clear = false);
    void Emit(int n);
    // Advances the effect by `dt` seconds (Update does it with the frame time).
    void Simulate(float dt);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    const std::vector<Particle>& Particles() const { return particles_; }

    void OnEnable() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void BuildMesh(GraphicMesh& out, const DrawContext& ctx) override;
    bool HitTest(Vec2) const override { return false; }

private:
    float Random01();
    float Pick(const Range& r) { return r.min + (r.max - r.min) * Random01(); }
    void Step(float dt);
    std::vector<Particle> particles_;
    std::uint64_t rng_ = 1;
    float emitCarry_ = 0, clock_ = 0, nextBurst_ = 0;
    bool playing_ = false, emitting_ = false;
};

}  // namespace engine
