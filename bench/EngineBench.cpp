// The engine's UI per frame: a scene of 1,000 objects (images and texts on 5 canvases, rows laid
// out by layout groups) with 200 running tweens. Update, layout and draw submission are timed
// apart, then a whole frame drawn by the software renderer at 540 x 960. Text: a cached label and
// a counter whose text changes every frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Context.h"
#include "engine/Display.h"
#include "engine/render/UIRenderer.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {

// The scene shared by the UI cases: 5 canvases of 20 rows, each row with 9 items, gives 5 * 20 *
// (1 + 9) = 1000 objects. The canvases themselves are not counted. Even items are images and odd
// ones texts, which makes 500 images and 400 texts.
struct BusyScene {
    // Must stay the first member: world and tweens are references taken from it while the members
    // are initialised.
    engine::Context ctx;
    engine::World& world = ctx.Get<engine::World>();
    engine::Tweens& tweens = ctx.Get<engine::Tweens>();
    std::unique_ptr<engine::Display> display;
    engine::UIRenderer renderer;
    int objects = 0;

    BusyScene() {
        std::string error;
        display = engine::Display::OpenHeadless(540, 960, error);
        std::vector<engine::GameObject*> animated;
        for (int c = 0; c < 5; ++c) {
            auto& canvas = world.Create("Canvas" + std::to_string(c));
            canvas.Rect().SetAnchors({0, 0}, {1, 1});
            canvas.Rect().SetSizeDelta({0, 0});
            canvas.AddComponent<engine::Canvas>().sortingOrder = c;
            for (int r = 0; r < 20; ++r) {
                auto& row = world.Create("Row" + std::to_string(r), &canvas);
                row.Rect().SetAnchors({0, 1}, {1, 1});
                row.Rect().SetPivot({0.5f, 1});
                row.Rect().SetSizeDelta({-40, 80});
                // Rows are 80 high and start 94 apart, which leaves a gap of 14: row 0 sits at
                // -20, row 1 at -114. Each canvas is shifted 6 to the right of the one before it.
                row.Rect().SetAnchoredPosition({static_cast<float>(c * 6), -20.f - r * 94});
                auto& h = row.AddComponent<engine::HorizontalLayoutGroup>();
                h.spacing = 8;
                ++objects;
                for (int i = 0; i < 9; ++i) {
                    auto& o = world.Create("Item" + std::to_string(i), &row);
                    ++objects;
                    if (i % 2 == 0) {
                        auto& img = o.AddComponent<engine::Image>();
                        img.SetColor({0.2f + 0.1f * c, 0.5f, 0.8f - 0.03f * r, 0.9f});
                        // Items 0, 4 and 8 get round corners, items 2 and 6 square ones, so both
                        // kinds of image are in the figures.
                        img.cornerRadius = i % 4 == 0 ? 12.f : 0.f;
                    } else {
                        auto& t = o.AddComponent<engine::Text>();
                        t.SetText("Item " + std::to_string(r * 9 + i));
                        t.Style().fontSize = 28;
                        t.Style().alignment = engine::TextAnchor::MiddleCenter;
                    }
                    // Each canvas numbers its items 0 to 179, of which 45 are divisible by 4. Five
                    // canvases would give 225, so the limit takes effect in the last one, which
                    // adds 20.
                    if ((r * 9 + i) % 4 == 0 && animated.size() < 200) animated.push_back(&o);
                }
            }
        }
        // 200 endless tweens of three kinds.
        for (size_t k = 0; k < animated.size(); ++k) {
            engine::GameObject& o = *animated[k];
            // The duration grows with k, from 0.5 s to about 2.5 s, so the scale tweens drift
            // apart instead of turning round together. Endless loops keep the number of tweens
            // constant however many iterations are run.
            if (k % 3 == 0) tweens.Scale(o, 1.2f, 0.5f + 0.01f * k)->SetLoops(engine::tween::kEndless, engine::tween::LoopType::Yoyo);
            else if (k % 3 == 1) tweens.RotateZ(o, 30, 0.7f)->SetLoops(engine::tween::kEndless, engine::tween::LoopType::Yoyo);
            else if (auto* g = o.GetComponent<engine::Graphic>()) tweens.Fade(*g, 0.3f, 0.6f)->SetLoops(engine::tween::kEndless, engine::tween::LoopType::Yoyo);
        }
        ctx.GetClock().SetVirtual(true);
        // Warm caches: first layout, glyphs and textures.
        Frame();
    }
    // One frame of logic without layout or drawing. The clock goes first so that the components
    // see the new frame's time. The step is fixed at 1/60 s, so the animation does not depend on
    // how fast the machine is.
    void Update() {
        ctx.GetClock().BeginFrame(1.0 / 60);
        world.Update();
        world.LateUpdate();
        tweens.Manager().Update(1.f / 60, 1.f / 60);
    }
    void Layout() { engine::LayoutRebuilder::RebuildAll(world); }
    // Layout follows the update so that the drawing sees this frame's changes.
    void Frame() {
        Update();
        Layout();
        display->Clear(20, 20, 30);
        renderer.Draw(world, display->Renderer());
        // SDL queues its draw commands; without the flush the rasterising could fall outside the
        // measured frame.
        SDL_RenderFlush(display->Renderer());
    }
};

void BM_UiUpdate1000Objects200Tweens(benchmark::State& state) {
    BusyScene s;
    // The scene is built before the loop, so its construction and first frame are not timed.
    for (auto _ : state) s.Update();
    state.counters["objects"] = s.objects;
    state.counters["tweens"] = static_cast<double>(s.tweens.Manager().Count());
}
BENCHMARK(BM_UiUpdate1000Objects200Tweens)->Unit(benchmark::kMicrosecond);

void BM_UiLayout1000Objects(benchmark::State& state) {
    BusyScene s;
    // Nothing changes between iterations, so this is the cost of a layout pass over a scene at
    // rest. The next case has the tweens running in between.
    for (auto _ : state) s.Layout();
}
BENCHMARK(BM_UiLayout1000Objects)->Unit(benchmark::kMicrosecond);

void BM_UiUpdatePlusLayout(benchmark::State& state) {
    BusyScene s;
    for (auto _ : state) {
        s.Update();
        s.Layout();
    }
}
BENCHMARK(BM_UiUpdatePlusLayout)->Unit(benchmark::kMicrosecond);

// Draw order and triangles in screen pixels, without the raster.
void BM_UiDrawSubmission(benchmark::State& state) {
    BusyScene s;
    for (auto _ : state) {
        // The update is part of the measured time here; take the update case's figure off to get
        // the draw submission alone.
        s.Update();
        s.renderer.Collect(s.world, s.display->Renderer());
        s.renderer.Build();
    }
    state.counters["vertices"] = s.renderer.LastStats().vertices;
    state.counters["graphics"] = s.renderer.LastStats().graphics;
}
BENCHMARK(BM_UiDrawSubmission)->Unit(benchmark::kMicrosecond);

void BM_UiFullFrameSoftware540x960(benchmark::State& state) {
    BusyScene s;
    for (auto _ : state) s.Frame();
    state.counters["batches"] = s.renderer.LastStats().batches;
}
BENCHMARK(BM_UiFullFrameSoftware540x960)->Unit(benchmark::kMillisecond);

// One text on its own, without canvas or display. The constructor builds the mesh once, so the
// first layout is done before a case starts timing.
struct Label {
    engine::Context ctx;
    engine::Text* text;
    engine::GraphicMesh mesh;
    Label() {
        auto& o = ctx.Get<engine::World>().Create("Coins");
        o.Rect().SetSizeDelta({400, 80});
        text = &o.AddComponent<engine::Text>();
        text->Style().fontSize = 48;
        text->SetText("12345");
        text->BuildMesh(mesh, {0.5f, 0.5f});
    }
};

void BM_TextCachedLabelPerFrame(benchmark::State& state) {
    Label l;
    // Read after the constructor's own layout, so the counter shows layouts made inside the loop.
    // It stays 0 as long as the cached one is reused.
    int before = l.text->LayoutCount();
    for (auto _ : state) {
        l.text->BuildMesh(l.mesh, {0.5f, 0.5f});
        // Keeps the optimiser from dropping the mesh as an unused result.
        benchmark::DoNotOptimize(l.mesh.batches.data());
    }
    state.counters["layouts"] = l.text->LayoutCount() - before;
}
BENCHMARK(BM_TextCachedLabelPerFrame);

// The coin count-up: a new number every frame.
void BM_TextCounterChangesEveryFrame(benchmark::State& state) {
    Label l;
    int n = 1000;
    for (auto _ : state) {
        // The first number is 1001. The text has four digits until 10000, which the 9000th
        // iteration reaches.
        l.text->SetText(std::to_string(++n));
        l.text->BuildMesh(l.mesh, {0.5f, 0.5f});
        benchmark::DoNotOptimize(l.mesh.batches.data());
    }
}
BENCHMARK(BM_TextCounterChangesEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
