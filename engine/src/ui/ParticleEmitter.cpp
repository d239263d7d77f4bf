/*
 * Simulates 2D particles and draws them as one batch of quads. Play resets the state; Update
 * passes capped frame time to Simulate, which cuts it into short pieces for Step. Step moves and
 * ages the particles, drops the dead and then emits new ones, and BuildMesh turns the survivors
 * into geometry. playing_ means the simulation runs and emitting_ that new particles may still
 * appear, so an emitter stopped without clearing goes on until its last particle dies.
 */
#include "engine/ui/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Context.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// An empty curve counts as a constant 1 and leaves scale or alpha unchanged.
float Eval(const AnimationCurve& c, float t) { return c.Empty() ? 1.f : c.Evaluate(t); }

float CurveMax(const AnimationCurve& c) {
    if (c.Empty()) return 1;
    float m = 0;
    for (const CurveKey& k : c.Keys()) m = std::max(m, k.value);
    return m;
}
}  // namespace

ParticleEmitter::ParticleEmitter() { raycastTarget_ = false; }

// splitmix64: the same numbers on every platform, unlike the standard distributions.
float ParticleEmitter::Random01() {
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly, so the result stays below 1: the
    // largest is 16777215 / 16777216.
    return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

void ParticleEmitter::Play() {
    particles_.clear();
    // Restarting from seed makes each Play draw the same random sequence.
    rng_ = seed;
    emitCarry_ = 0;
    clock_ = 0;
    nextBurst_ = burstInterval;
    playing_ = emitting_ = true;
    if (mode == Mode::Burst) {
        Emit(count);
        if (burstInterval <= 0) emitting_ = false;
    } else if (prewarm) {
        float span = std::max(lifetime.min, lifetime.max);
        // Runs one longest lifetime in advance, about 60 steps for 2 seconds, so the first frame
        // already shows a filled effect. It calls Step directly, so onComplete cannot fire from
        // here.
        for (float t = 0; t < span; t += 1.f / 30) Step(1.f / 30);
    }
}

// Without clear, live particles finish and Simulate then fires onComplete. If none are left,
// playing_ drops here and onComplete is not invoked.
void ParticleEmitter::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleEmitter::Emit(int n) {
    if (n <= 0) return;
    Rect r = rectTransform().LocalRect();
    Vec2 centre = r.Center();
    for (int i = 0; i < n; ++i) {
        // Each draw advances the generator, so adding or reordering draws below changes what a
        // given seed looks like.
        Particle p;
        switch (shape) {
            case Shape::Point: p.pos = centre; break;
            case Shape::Rect: p.pos = {r.x + r.w * Random01(), r.y + r.h * Random01()}; break;
            case Shape::Edge: {
                // A point along the perimeter, each side in proportion to its length.
                float d = (2 * r.w + 2 * r.h) * Random01();
                // d is used up side by side. In a 100 by 50 rectangle, d = 120 passes the first
                // side, becomes 20 and lands 20 along the second.
                if (d < r.w) p.pos = {r.x + d, r.y};
                else if ((d -= r.w) < r.h) p.pos = {r.x + r.w, r.y + d};
                else if ((d -= r.h) < r.w) p.pos = {r.x + r.w - d, r.y + r.h};
                else p.pos = {r.x, r.y + r.h - (d - r.w)};
                break;
            }
            case Shape::Circle: {
                // The square root spreads points evenly over the area; a plain random radius would
                // crowd them at the centre. A draw of 0.5 gives about 0.71 of the radius.
                float a = 2 * kPi * Random01(), rr = radius * std::sqrt(Random01());
                p.pos = {centre.x + std::cos(a) * rr, centre.y + std::sin(a) * rr};
                break;
            }
        }
        float base = direction;
        if (radial) {
            Vec2 out = p.pos - centre;
            // A particle exactly at the centre, as with Shape::Point, has no outward direction and
            // uses the fixed one.
            base = (out.x == 0 && out.y == 0) ? direction : std::atan2(out.y, out.x) * 180 / kPi;
        }
        // spread is the full width of the cone: direction 90 with spread 30 gives angles from 75
        // to 105.
        float angle = (base + spread * (Random01() - 0.5f)) * kPi / 180;
        float v = Pick(speed);
        p.vel = {std::cos(angle) * v, std::sin(angle) * v};
        // The lower limit keeps the age / life division in BuildMesh away from zero.
        p.life = std::max(0.01f, Pick(lifetime));
        p.rotation = Pick(startRotation);
        p.spin = Pick(angularVelocity);
        p.scale = Pick(startScale);
        // The product can round up to colors.size(), so the index is capped at the last entry.
        p.color = colors.empty() ? Color::White() : colors[std::min(colors.size() - 1, static_cast<size_t>(Random01() * colors.size()))];
        particles_.push_back(p);
    }
}

void ParticleEmitter::Step(float dt) {
    clock_ += dt;
    for (Particle& p : particles_) {
        p.age += dt;
        // Exact under constant gravity; drag is applied once a step.
        p.pos += p.vel * dt + gravity * (0.5f * dt * dt);
        // Velocity changes after position, because the half dt squared term above assumes the
        // speed at the start of the step.
        p.vel += gravity * dt;
        // Strong drag may stop a particle but not reverse it: drag 40 at 1/30 s gives a factor of
        // 0, not -0.33.
        if (drag > 0) p.vel = p.vel * std::max(0.f, 1 - drag * dt);
        p.rotation += p.spin * dt;
    }
    // The dead go before emission, so their places count as free in the same step.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (emitting_) {
        if (mode == Mode::Burst) {
            while (burstInterval > 0 && clock_ >= nextBurst_) {
                Emit(count);
                nextBurst_ += burstInterval;
            }
        } else {
            // Without a rate, one is derived that keeps about count particles alive: 30 particles
            // living 1 to 2 seconds give 20 per second.
            float perSecond = rate > 0 ? rate : count / std::max(0.01f, (lifetime.min + lifetime.max) / 2);
            emitCarry_ += perSecond * dt;
            // The fraction is carried over. At 20 per second a 1/30 s step adds 0.67, which comes
            // to about two particles every three steps.
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= n;
            // Live particles are capped at count. The surplus is dropped rather than carried, and
            // Emit ignores a negative result.
            n = std::min(n, count - static_cast<int>(particles_.size()));
            Emit(n);
            if (duration > 0 && clock_ >= duration) emitting_ = false;
        }
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (!playing_ || dt <= 0) return;
    // Long frames are cut into short steps so motion and emission stay even.
    while (dt > 0) {
        float step = std::min(dt, 1.f / 30);
        Step(step);
        dt -= step;
    }
    if (!emitting_ && particles_.empty()) {
        // Cleared before the callback, so a handler that calls Play again is not undone.
        playing_ = false;
        onComplete.Invoke();
    }
}

void ParticleEmitter::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEmitter::Update() {
    const Clock& clock = Context::Current().GetClock();
    // After a stall at most a quarter of a second is simulated, which bounds the number of steps.
    Simulate(std::min(0.25f, unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime()));
}

void ParticleEmitter::BuildMesh(GraphicMesh& out, const DrawContext& ctx) {
    out.Clear();
    if (particles_.empty()) return;
    MeshBatch b;
    if (sprite) {
        b.texture.kind = TextureSource::SpriteImage;
        b.texture.sprite = sprite;
        if (sprite->IsSvg()) {
            // One raster for every particle: the largest any of them is drawn.
            float biggest = std::max(startScale.min, startScale.max) * CurveMax(scaleOverLife);
            // Rounds up to a multiple of 8, at most 1024, so 33 becomes 40. Small changes of size
            // then keep asking for the same raster.
            auto step = [](float v) { int i = std::max(4, static_cast<int>(std::ceil(v))); return std::min(1024, (i + 7) / 8 * 8); };
            b.texture.pixelWidth = step(size.x * biggest * ctx.pixelsPerUnit);
            b.texture.pixelHeight = step(size.y * biggest * ctx.pixelsPerUnitY);
        }
    }
    Color base = EffectiveColor();
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    b.vertices.reserve(particles_.size() * 4);
    b.indices.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float t = p.age / p.life;
        float s = p.scale * Eval(scaleOverLife, t);
        float a = Eval(alphaOverLife, t);
        // Invisible particles add no quad; if all are skipped, no batch is output.
        if (s <= 0 || a <= 0) continue;
        Color c = base * p.color;
        c.a *= Clamp01(a);
        float hw = size.x * s / 2, hh = size.y * s / 2;
        float rad = p.rotation * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float x, float y) { return Vec2{p.pos.x + cs * x - sn * y, p.pos.y + sn * x + cs * y}; };
        const Vec2 pos[4] = {corner(-hw, -hh), corner(-hw, hh), corner(hw, hh), corner(hw, -hh)};
        const Color col[4] = {c, c, c, c};
        b.AddQuad(pos, uv, col);
    }
    if (b.vertices.empty()) return;
    out.batches.push_back(std::move(b));
    ApplyMaterial(out);
}

}  // namespace engine
