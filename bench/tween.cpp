// Tween update cost: 200 running tweens (values, vectors, colours, paths and small sequences),
// all endless so every frame does full work. One iteration = one frame.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/tween/TweenManager.h"

namespace {

using namespace engine::tween;

// Holds the plain values the tweens write, and times one manager stepping them all. Each tween
// reads and writes its array element through a getter and setter lambda that refers back to this
// struct, so it must stay in place while the manager updates. The array sizes set the load: 80 +
// 60 + 20 + 10 + 30 = 200 tweens.
struct Targets {
    std::array<float, 80> alpha{};
    std::array<Vec2, 60> position{};
    std::array<Color, 20> colour{};
    std::array<Vec3, 10> path{};
    std::array<Vec2, 30> scale{};
};

void BM_Tween200PerFrame(benchmark::State& state) {
    TweenManager m;
    Targets t;
    const Ease eases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::OutCubic};
    for (std::size_t i = 0; i < t.alpha.size(); ++i) {
        // Durations run from 0.30 s to 1.09 s, so these loops turn round on different frames
        // instead of all at once. The index is captured by value because the lambdas outlive the
        // loop.
        m.To([&, i] { return t.alpha[i]; }, [&, i](float v) { t.alpha[i] = v; }, 1.0f, 0.3f + 0.01f * i)
            ->SetLoops(kEndless, LoopType::Yoyo)
            .SetEase(eases[i % 5]);
    }
    for (std::size_t i = 0; i < t.position.size(); ++i) {
        m.To([&, i] { return t.position[i]; }, [&, i](const Vec2& v) { t.position[i] = v; },
             Vec2{100.0f + i, 200.0f}, 0.5f)
            ->SetLoops(kEndless, LoopType::Yoyo)
            .SetEase(eases[(i + 1) % 5]);
    }
    for (std::size_t i = 0; i < t.colour.size(); ++i) {
        m.To([&, i] { return t.colour[i]; }, [&, i](const Color& v) { t.colour[i] = v; }, Color{0.2f, 0.4f, 0.6f, 0.5f}, 0.7f)
            ->SetLoops(kEndless, LoopType::Restart);
    }
    for (std::size_t i = 0; i < t.path.size(); ++i) {
        m.Path([&, i] { return t.path[i]; }, [&, i](const Vec3& v) { t.path[i] = v; },
               {{100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}}, 2.0f)
            ->SetLoops(kEndless, LoopType::Restart);
    }
    // 10 sequences of 3 scale steps each (the button-pulse shape): 30 tweens.
    for (std::size_t i = 0; i < t.scale.size(); i += 3) {
        // With i at 0, 3, ... 27, each sequence owns scale[i] to scale[i + 2], so the array's size
        // must stay a multiple of 3. Only the sequence loops; its three steps of 0.15 s repeat
        // every 0.45 s.
        auto s = m.NewSequence();
        for (std::size_t k = 0; k < 3; ++k) {
            s->Append(m.To([&, i, k] { return t.scale[i + k]; }, [&, i, k](const Vec2& v) { t.scale[i + k] = v; },
                           Vec2{1.3f, 1.3f}, 0.15f));
        }
        s->SetLoops(kEndless, LoopType::Restart);
    }
    for (auto _ : state) {
        m.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(t);
    }
    // A fixed figure, to be changed by hand with the array sizes; "live" is the manager's own
    // count after the run.
    state.counters["tweens"] = 200;
    state.counters["live"] = static_cast<double>(m.Count());
}
BENCHMARK(BM_Tween200PerFrame);

}  // namespace
