// Effects: the particle emitter (bursts and streams, motion, life curves, seeds, one batch a
// frame) and the picture-sequence effect, and their settings read from a layout.
#include <gtest/gtest.h>

#include <map>

#include "engine/Context.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FrameEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEmitter.h"

namespace {

using engine::ParticleEmitter;
using engine::Vec2;

// Four small pictures, "Fx/f1.svg" to "Fx/f4.svg".
class Pictures : public engine::AssetSource {
public:
    std::optional<engine::Bytes> Read(const std::string& path) override {
        for (int i = 1; i <= 4; ++i)
            if (path == "Fx/f" + std::to_string(i) + ".svg") {
                // The width is 8 times the picture's number (8, 16, 24, 32), so a test can tell
                // which picture is shown from its sprite's width alone.
                std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(8 * i) +
                                  "' height='8'><rect width='8' height='8' fill='#fff'/></svg>";
                return engine::Bytes(svg.begin(), svg.end());
            }
        return std::nullopt;
    }
    bool Exists(const std::string& path) override { return Read(path).has_value(); }
};

// The context is declared before the canvas reference because members are initialised in that
// order and the canvas is created in the context's world. The clock is virtual, so effects advance
// only by the time a test gives them.
struct Fixture {
    engine::Context ctx;
    engine::GameObject& canvas;
    Fixture() : canvas(ctx.Get<engine::World>().Create("Canvas")) {
        ctx.GetClock().SetVirtual(true);
        ctx.Get<engine::AssetStore>().SetSource(std::make_unique<Pictures>());
        canvas.AddComponent<engine::Canvas>();
    }
    // An emitter on a 200 x 100 rectangle centred on its pivot, not yet playing.
    ParticleEmitter& Emitter() {
        engine::GameObject& o = canvas.CreateChild("fx");
        o.Rect().SetSizeDelta({200, 100});
        auto& e = o.AddComponent<ParticleEmitter>();  // shown at once, so it played
        e.playOnAwake = false;
        // Stopping with true also removes the particles of that first play. Each test then sets
        // its fields and calls Play itself, starting from nothing.
        e.Stop(true);
        return e;
    }
};

TEST(ParticleEmitter, ABurstLivesItsLifetimeAndReportsTheEndOnce) {
    Fixture f;
    auto& e = f.Emitter();
    e.count = 12;
    // At 0.4 s every particle is younger than the shortest life; at 0.4 + 0.7 = 1.1 s all are past
    // the longest.
    e.lifetime = {0.5f, 1.0f};
    int ends = 0;
    e.onComplete.Add([&] { ++ends; });
    e.Play();
    EXPECT_EQ(e.Particles().size(), 12u);
    e.Simulate(0.4f);
    EXPECT_EQ(e.Particles().size(), 12u);  // none is shorter-lived than 0.5 s
    e.Simulate(0.7f);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsPlaying());
    // Time goes on after the end to show that the finished effect does not report completion a
    // second time.
    e.Simulate(1.0f);
    EXPECT_EQ(ends, 1);
}

TEST(ParticleEmitter, ParticlesMoveAlongTheirDirectionAndFall) {
    struct Case {
        float direction, speed;
        Vec2 gravity;
        float seconds;
        Vec2 expect;  // from the rectangle's centre
    };
    // Directions are in degrees, with 0 to the right and 90 up, and y grows upwards. The last row
    // is 200 * 1 - 400 / 2 = 0: the particle is back at its start after one second.
    const Case cases[] = {
        {90, 100, {0, 0}, 0.5f, {0, 50}},
        {0, 100, {0, 0}, 0.5f, {50, 0}},
        {180, 40, {0, 0}, 1.0f, {-40, 0}},
        {0, 0, {0, -200}, 1.0f, {0, -100}},  // ½ g t²
        {90, 200, {0, -400}, 1.0f, {0, 0}},  // up and back down
    };
    for (const Case& c : cases) {
        Fixture f;
        auto& e = f.Emitter();
        e.count = 1;
        // A life of five seconds outlasts every case, so the one particle is still there to be
        // measured. Zero spread and equal speed limits take the randomness out of its path.
        e.lifetime = {5, 5};
        e.direction = c.direction;
        e.spread = 0;
        e.speed = {c.speed, c.speed};
        e.gravity = c.gravity;
        e.Play();
        e.Simulate(c.seconds);
        ASSERT_EQ(e.Particles().size(), 1u);
        Vec2 p = e.Particles()[0].pos;
        // Stepped integration: within a few units of the exact path.
        EXPECT_NEAR(p.x, c.expect.x, 4) << c.direction << " " << c.gravity.y;
        EXPECT_NEAR(p.y, c.expect.y, 4) << c.direction << " " << c.gravity.y;
    }
}

TEST(ParticleEmitter, ShapesPlaceParticlesWhereTheySay) {
    Fixture f;
    auto& e = f.Emitter();
    e.count = 200;
    // With no speed, and no time simulated after Play, the positions are exactly where the
    // particles were placed.
    e.speed = {0, 0};
    e.lifetime = {1, 1};
    for (auto shape : {ParticleEmitter::Shape::Point, ParticleEmitter::Shape::Rect, ParticleEmitter::Shape::Edge}) {
        e.shape = shape;
        e.Play();
        bool spreadOut = false;
        for (const auto& p : e.Particles()) {
            // The rectangle is 200 x 100 about its centre, so positions reach 100 sideways and 50
            // up or down. The extra thousandth allows for float rounding.
            EXPECT_LE(std::fabs(p.pos.x), 100.001f);
            EXPECT_LE(std::fabs(p.pos.y), 50.001f);
            if (shape == ParticleEmitter::Shape::Point) {
                EXPECT_EQ(p.pos, Vec2(0, 0));
            }
            if (shape == ParticleEmitter::Shape::Edge) {
                // On the edge means that at least one coordinate sits at its limit: x at 100
                // either way, or y at 50 either way.
                EXPECT_TRUE(std::fabs(std::fabs(p.pos.x) - 100) < 0.01f || std::fabs(std::fabs(p.pos.y) - 50) < 0.01f)
                    << p.pos.x << "," << p.pos.y;
            }
            // The bounds alone would also hold if every particle sat in the centre. This makes
            // Rect and Edge prove that they really use the width, while Point must not.
            if (std::fabs(p.pos.x) > 20) spreadOut = true;
        }
        EXPECT_EQ(spreadOut, shape != ParticleEmitter::Shape::Point);
    }
    e.shape = ParticleEmitter::Shape::Circle;
    e.radius = 30;
    e.Play();
    for (const auto& p : e.Particles()) EXPECT_LE(std::hypot(p.pos.x, p.pos.y), 30.001f);
}

TEST(ParticleEmitter, TheSameSeedGivesTheSameEffect) {
    Fixture f;
    // Each run builds a new emitter, so equal results can come only from the seed and the
    // settings, not from state left by an earlier run. The values are compared exactly, without a
    // tolerance.
    auto run = [&](std::uint32_t seed) {
        auto& e = f.Emitter();
        e.count = 30;
        e.seed = seed;
        e.shape = ParticleEmitter::Shape::Rect;
        e.angularVelocity = {-90, 90};
        e.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        e.Play();
        e.Simulate(0.3f);
        std::vector<float> out;
        for (const auto& p : e.Particles()) out.insert(out.end(), {p.pos.x, p.pos.y, p.rotation, p.color.r, p.color.g});
        return out;
    };
    auto a = run(7);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
    // Replaying starts the same effect again.
    auto& e = f.Emitter();
    e.seed = 5;
    e.shape = ParticleEmitter::Shape::Rect;
    e.Play();
    // Taken straight after Play, before any motion, so it is the particle's random starting place.
    // Play must start the random sequence again from the seed for the second one to match.
    Vec2 first = e.Particles()[3].pos;
    e.Simulate(0.5f);
    e.Play();
    EXPECT_EQ(e.Particles()[3].pos, first);
}

TEST(ParticleEmitter, ALoopKeepsItsRateUnderItsCountAndEndsAfterItsDuration) {
    Fixture f;
    auto& e = f.Emitter();
    e.mode = ParticleEmitter::Mode::Loop;
    e.rate = 10;
    e.count = 100;
    e.lifetime = {3, 3};
    e.Play();
    // A loop without prewarm starts empty; its particles come only as time passes.
    EXPECT_TRUE(e.Particles().empty());
    e.Simulate(1.0f);
    EXPECT_NEAR(static_cast<int>(e.Particles().size()), 10, 1);
    // Two more seconds at 10 a second would bring the total to about 30, so it is now the count of
    // 15 that holds it down. The first particles reach their life of 3 s at about this moment,
    // which is why 14 is accepted too.
    e.count = 15;
    e.Simulate(2.0f);
    EXPECT_LE(e.Particles().size(), 15u);
    EXPECT_GE(e.Particles().size(), 14u);
    EXPECT_TRUE(e.IsPlaying());

    auto& d = f.Emitter();
    d.mode = ParticleEmitter::Mode::Loop;
    d.rate = 20;
    d.count = 100;
    // Emission stops at 1 s, but the particles already out live on. At 1.2 s those born after 0.7
    // s are still there, and by 1.7 s even the last, born at about 1 s, is gone; only then is the
    // end reported.
    d.duration = 1;
    d.lifetime = {0.5f, 0.5f};
    int ends = 0;
    d.onComplete.Add([&] { ++ends; });
    d.Play();
    d.Simulate(1.2f);
    EXPECT_FALSE(d.IsEmitting());
    EXPECT_FALSE(d.Particles().empty());
    d.Simulate(0.5f);
    EXPECT_EQ(ends, 1);

    // A prewarmed loop is full at once.
    auto& w = f.Emitter();
    w.mode = ParticleEmitter::Mode::Loop;
    w.count = 40;
    w.lifetime = {1, 1};
    w.prewarm = true;
    w.Play();
    // No time has been simulated, so these particles come from Play itself. The bound is a little
    // under 40 because a steady loop need not stand exactly at its count.
    EXPECT_GE(w.Particles().size(), 35u);
}

TEST(ParticleEmitter, RepeatedBurstsComeAtTheirInterval) {
    Fixture f;
    auto& e = f.Emitter();
    e.count = 5;
    // Lives of ten seconds keep every burst alive through the whole test, so the particle count
    // shows how many bursts have come.
    e.lifetime = {10, 10};
    e.burstInterval = 0.5f;
    e.Play();
    e.Simulate(0.45f);
    EXPECT_EQ(e.Particles().size(), 5u);
    // Now at 0.55 s, just past the second burst due at 0.5 s: 5 + 5 = 10.
    e.Simulate(0.1f);
    EXPECT_EQ(e.Particles().size(), 10u);
    // Without an argument, Stop ends the emission but leaves the particles. The bursts that would
    // have come at 1.0 and 1.5 s do not, so the number stays at 10.
    e.Stop();
    e.Simulate(1.0f);
    EXPECT_EQ(e.Particles().size(), 10u);
    e.Stop(true);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_FALSE(e.IsPlaying());
}

TEST(ParticleEmitter, EveryParticleIsOneQuadOfOneBatchScaledAndFadedOverItsLife) {
    Fixture f;
    auto& e = f.Emitter();
    e.count = 8;
    e.speed = {0, 0};
    e.lifetime = {2, 2};
    e.size = {40, 20};
    // The curves run over a life counted from 0 to 1, not over seconds, so the values at 1 s of a
    // 2 s life are those at 0.5.
    e.scaleOverLife = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);
    e.alphaOverLife = engine::AnimationCurve::Linear(0, 1, 1, 0);
    e.SetColor({1, 1, 1, 0.8f});
    e.Play();
    e.Simulate(1.0f);  // half of each life
    engine::GraphicMesh mesh;
    e.BuildMesh(mesh, {});
    ASSERT_EQ(mesh.batches.size(), 1u);
    const auto& b = mesh.batches[0];
    // Four vertices and six indices for each of the 8 particles: 32 and 48.
    EXPECT_EQ(b.vertices.size(), 32u);
    EXPECT_EQ(b.indices.size(), 48u);
    // Half way: scale 0.75 (30 x 15), alpha 0.5 of 0.8.
    EXPECT_NEAR(b.vertices[2].pos.x - b.vertices[0].pos.x, 30, 1e-3);
    EXPECT_NEAR(b.vertices[2].pos.y - b.vertices[0].pos.y, 15, 1e-3);
    EXPECT_NEAR(b.vertices[0].color.a, 0.4f, 1e-3);
    // At 2.5 s every life of 2 s is over. The same mesh is filled again, so the check also shows
    // that the earlier batch does not stay behind to be drawn.
    e.Simulate(1.5f);
    e.BuildMesh(mesh, {});
    EXPECT_TRUE(mesh.batches.empty());
}

TEST(ParticleEmitter, ShowingTheObjectPlaysTheEffectAgain) {
    Fixture f;
    auto& e = f.Emitter();
    e.playOnAwake = true;
    e.count = 6;
    e.lifetime = {0.2f, 0.2f};
    int ends = 0;
    e.onComplete.Add([&] { ++ends; });
    e.gameObject().SetActive(false);
    EXPECT_TRUE(e.Particles().empty());
    e.gameObject().SetActive(true);
    EXPECT_EQ(e.Particles().size(), 6u);
    // Thirty frames make 0.5 s, well past the life of 0.2 s. Here the frame driver advances the
    // effect, where the other tests call Simulate themselves.
    f.ctx.Frame().RunFrames(30, 1.0 / 60);
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_EQ(ends, 1);
    // The burst has already ended by now, so the six new particles show that a finished effect
    // also starts over when its object is shown.
    e.gameObject().SetActive(false);
    e.gameObject().SetActive(true);
    EXPECT_EQ(e.Particles().size(), 6u);
}

TEST(ParticleEmitter, ALayoutPlacesAnEmitterWithItsSettings) {
    Fixture f;
    std::string error;
    auto prefab = f.ctx.Get<engine::PrefabLoader>().Parse(R"({"components": [{"type": "ParticleEmitter",
        "mode": "Loop", "count": 30, "rate": 12, "lifetime": [1, 2], "speed": 80, "direction": 270, "spread": 40,
        "gravity": [0, -300], "drag": 0.5, "startRotation": [0, 360], "angularVelocity": [-60, 60], "size": [24, 40],
        "startScale": [0.5, 1], "scaleOverLife": [[0, 1], [1, 0.2]], "alphaOverLife": [[0, 1], [0.8, 1], [1, 0]],
        "colors": ["#E8B03A", [1, 1, 1]], "shape": "Edge", "seed": 42, "prewarm": true, "color": "#ffffffcc"}]})",
                                                        "fx.prefab", error);
    ASSERT_NE(prefab, nullptr) << error;
    auto& o = prefab->Instantiate(&f.canvas);
    auto* e = o.GetComponent<ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mode, ParticleEmitter::Mode::Loop);
    EXPECT_EQ(e->count, 30);
    EXPECT_EQ(e->lifetime.max, 2);
    EXPECT_EQ(e->speed.min, 80);
    // A single number in the layout stands for a range with equal ends, so a speed of 80 gives 80
    // as both min and max.
    EXPECT_EQ(e->speed.max, 80);
    EXPECT_EQ(e->gravity.y, -300);
    EXPECT_EQ(e->shape, ParticleEmitter::Shape::Edge);
    EXPECT_EQ(e->seed, 42u);
    EXPECT_EQ(e->colors.size(), 2u);
    // The curve falls from 1 at 0.8 to 0 at 1, so 0.9 lies half way down that last stretch.
    EXPECT_FLOAT_EQ(e->alphaOverLife.Evaluate(0.9f), 0.5f);
    EXPECT_FALSE(e->RaycastTarget());  // effects never take taps unless asked
    f.ctx.Frame().RunFrames(1, 1.0 / 60);
    EXPECT_TRUE(e->IsPlaying());  // shown, so playing
    // At a rate of 12 a second, one frame of 1/60 s is worth only 0.2 of a particle; it is prewarm
    // that makes some visible already.
    EXPECT_FALSE(e->Particles().empty());

    struct Bad {
        const char* fields;
        const char* expect;
    };
    // Each message begins with the path of the value at fault inside the layout, down to the list
    // index where there is one, as in colors/0. A misspelt field is an error as well, not
    // something skipped.
    const Bad bad[] = {
        {R"("lifetime": 0)", "/components/0/lifetime: a lifetime must be positive"},
        {R"("speed": [5, 1])", "/components/0/speed: [min, max] with min <= max expected"},
        {R"("speed": [1, 2, 3])", "/components/0/speed: a number or a list of up to 2 numbers expected"},
        {R"("shape": "Star")", "/components/0/shape: unknown value \"Star\""},
        {R"("colors": ["blue"])", "/components/0/colors/0: a colour"},
        {R"("count": 100000)", "/components/0/count: a count of 0 to 2000 expected"},
        {R"("sprite": "Assets/Nope.svg")", "/components/0/sprite: sprite not found"},
        {R"("sized": [1, 1])", "/components/0/sized: unknown field"},
    };
    for (const Bad& b : bad) {
        // The fields go into the only component of the layout, hence index 0 in every expected
        // path.
        std::string text = std::string(R"({"components": [{"type": "ParticleEmitter", )") + b.fields + "}]}";
        EXPECT_EQ(f.ctx.Get<engine::PrefabLoader>().Parse(text, "fx.prefab", error), nullptr) << b.fields;
        EXPECT_NE(error.find(b.expect), std::string::npos) << "error: " << error << "\nexpected: " << b.expect;
    }
}

TEST(FrameEffect, PlaysItsFramesAtItsRateTheGivenNumberOfTimes) {
    struct Case {
        int loops;
        bool hideOnEnd;
        std::vector<int> widths;  // the picture shown every 0.1 s, by its width
    };
    // At 10 frames a second each step of 0.1 s is one picture. One play shows the four widths and
    // then holds the last; two plays do the same after eight steps; -1 goes round without an end.
    const std::vector<Case> cases = {
        {1, false, {8, 16, 24, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
        {2, true, {8, 16, 24, 32, 8, 16, 24, 32, 32, 32, 32, 32}},
        {-1, false, {8, 16, 24, 32, 8, 16, 24, 32, 8, 16, 24, 32}},
    };
    for (const Case& c : cases) {
        Fixture f;
        std::string error;
        std::string text = R"({"components": [{"type": "Image"}, {"type": "FrameEffect", "fps": 10, "loops": )" + std::to_string(c.loops) +
                           R"(, "hideOnEnd": )" + (c.hideOnEnd ? "true" : "false") +
                           R"(, "frames": ["Fx/f1.svg", "Fx/f2.svg", "Fx/f3.svg", "Fx/f4.svg"]}]})";
        auto prefab = f.ctx.Get<engine::PrefabLoader>().Parse(text, "frames.prefab", error);
        ASSERT_NE(prefab, nullptr) << error;
        auto& o = prefab->Instantiate(&f.canvas);
        auto* fx = o.GetComponent<engine::FrameEffect>();
        auto* img = o.GetComponent<engine::Image>();
        int ends = 0;
        fx->onComplete.Add([&] { ++ends; });
        ASSERT_TRUE(fx->IsPlaying());  // shown, so playing
        std::vector<int> widths;
        for (int i = 0; i < 12; ++i) {
            // The picture is read before time advances, so the first entry is the one shown at the
            // start.
            widths.push_back(img->GetSprite()->Width());
            fx->Advance(0.1f);
        }
        EXPECT_EQ(widths, c.widths) << c.loops;
        // An effect that repeats for ever never completes. The others report once, though time
        // runs on after their last picture.
        EXPECT_EQ(ends, c.loops < 0 ? 0 : 1) << c.loops;
        EXPECT_EQ(o.ActiveSelf(), !c.hideOnEnd);
        // Shown again, it starts over.
        o.SetActive(false);
        // This holds from each state the cases leave behind: ended and visible, ended and hidden,
        // or still running.
        o.SetActive(true);
        EXPECT_TRUE(fx->IsPlaying());
        EXPECT_EQ(fx->Frame(), 0);
        EXPECT_EQ(img->GetSprite()->Width(), 8);
    }
}

TEST(FrameEffect, BadSettingsAreLoadErrors) {
    Fixture f;
    std::string error;
    // The rate must be above zero, and zero plays is refused too, while a negative number of plays
    // is valid. The picture named in the last row is one the Pictures source does not have.
    for (auto [fields, expect] : std::vector<std::pair<std::string, std::string>>{
             {R"("fps": 0)", "/components/0/fps: frames per second must be positive"},
             {R"("loops": 0)", "/components/0/loops: a number of plays"},
             {R"("frames": ["Fx/none.svg"])", "/components/0/frames/0: sprite not found"}}) {
        EXPECT_EQ(f.ctx.Get<engine::PrefabLoader>().Parse(R"({"components": [{"type": "FrameEffect", )" + fields + "}]}", "fx.prefab", error),
                  nullptr);
        EXPECT_NE(error.find(expect), std::string::npos) << error;
    }
}

}  // namespace
