// The widget gallery (Assets/App/Res/Dev/WidgetGallery.prefab: rounded panels, buttons, bars,
// labels in several faces) drawn by the software renderer, beside the reference of the same
// process: 140 textured, blended quads tiling the same output (a bare SDL_RenderGeometry frame).
// Both at 540 x 960 and 1080 x 1920; read the ratio gallery / reference. The gallery cases also
// report the font atlas memory (atlas_MiB) and the textures they hold.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/prefab/Prefab.h"
#include "engine/render/Fonts.h"
#include "engine/render/UIRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "ui/LayoutComponents.h"

namespace {

constexpr const char* kGallery = "Assets/App/Res/Dev/WidgetGallery.prefab";

// Loads the prefab and draws it once, or leaves display null with the reason in error. Frame uses
// display unchecked, so a caller has to test it first.
struct Gallery {
    engine::Context ctx;
    std::unique_ptr<engine::Display> display;
    engine::UIRenderer renderer;
    std::string error;
    Gallery(int w, int h) {
        display = engine::Display::OpenHeadless(w, h, error);
        if (!display) return;
        ui::RegisterLayoutComponents();
        // Logging is off just for the load and is switched on again before the result is checked,
        // so a failed load does not leave it off for the rest of the process.
        engine::Log::SetEnabled(false);
        auto layout = ctx.Get<engine::PrefabLoader>().Load(kGallery, &error);
        engine::Log::SetEnabled(true);
        if (!layout) {
            // Giving up the display turns a failed load into the same sign as a failed open, so
            // callers need one check for both.
            display.reset();
            return;
        }
        engine::World& world = ctx.Get<engine::World>();
        // A prefab whose root has a canvas stands by itself. Any other is put under a canvas made
        // here, stretched over its whole parent area.
        if (layout->Root().GetComponent<engine::Canvas>()) {
            layout->Instantiate(nullptr);
        } else {
            engine::GameObject& root = world.Create("Gallery");
            root.Rect().SetAnchors({0, 0}, {1, 1});
            root.Rect().SetSizeDelta({0, 0});
            root.AddComponent<engine::Canvas>();
            layout->Instantiate(&root);
        }
        // Done once here, because Frame neither updates nor lays out: the gallery figures are for
        // drawing alone.
        engine::LayoutRebuilder::RebuildAll(world);
        Frame();  // glyphs, rasters and textures are made once
    }
    void Frame() {
        display->Clear(18, 28, 58);
        renderer.Draw(ctx.Get<engine::World>(), display->Renderer());
        SDL_RenderFlush(display->Renderer());
    }
};

void BM_GalleryFrame(benchmark::State& state) {
    Gallery g(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!g.display) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    for (auto _ : state) g.Frame();
    const auto& stats = g.renderer.LastStats();
    state.counters["graphics"] = stats.graphics;
    state.counters["batches"] = stats.batches;
    state.counters["vertices"] = stats.vertices;
    // Bytes to MiB: 4,194,304 bytes are reported as 4.
    state.counters["atlas_MiB"] = static_cast<double>(g.ctx.Get<engine::FontStore>().AtlasBytes()) / (1 << 20);
    state.counters["textures"] = static_cast<double>(g.renderer.CachedTextures());
}
BENCHMARK(BM_GalleryFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// 140 quads (10 x 14) of a 128 x 128 half-transparent picture, blended over the whole output.
void BM_ReferenceTexturedQuads(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::string error;
    auto display = engine::Display::OpenHeadless(w, h, error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Renderer* r = display->Renderer();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
    // The pitch is in bytes, so a quarter of it is the row length in pixels. Alpha is 128 + (x ^
    // y) / 2, which runs from 128 to 191: no pixel is opaque or fully clear, so every one has to
    // be blended.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, x * 2, y * 2, 200, 128 + (x ^ y) / 2);
    // The texture gets its own copy of the pixels, which is why the surface can be freed straight
    // away.
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const int cols = 10, rows = 14;
    // Kept as floats because 960 / 14 is about 68.57; whole-number tiles would leave part of the
    // output uncovered.
    const float cw = static_cast<float>(w) / cols, ch = static_cast<float>(h) / rows;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // The index of this quad's first corner. The second quad starts at 4 and gives the
            // triangles 4, 5, 6 and 4, 6, 7, which share a diagonal. In all there are 560 vertices
            // and 840 indices.
            const int base = static_cast<int>(vertices.size());
            const float x0 = col * cw, y0 = row * ch, x1 = x0 + cw, y1 = y0 + ch;
            const SDL_Color c{255, 255, 255, 255};
            vertices.push_back({{x0, y0}, c, {0, 0}});
            vertices.push_back({{x1, y0}, c, {1, 0}});
            vertices.push_back({{x1, y1}, c, {1, 1}});
            vertices.push_back({{x0, y1}, c, {0, 1}});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    // Clears and flushes just as Gallery::Frame does, so the ratio of the two cases compares the
    // drawing in between.
    for (auto _ : state) {
        display->Clear(18, 28, 58);
        SDL_RenderGeometry(r, t, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(r);
    }
    // Has to come before display goes out of scope, since the texture belongs to its renderer.
    SDL_DestroyTexture(t);
}
BENCHMARK(BM_ReferenceTexturedQuads)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The whole CJK subset font (every character it holds) at three label sizes, as the fallback of
// the text font: how much of the shared atlas it takes (atlas_MiB, pages) and how fast.
void BM_CjkSubsetInTheAtlas(benchmark::State& state) {
    size_t glyphs = 0, bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        // A new context for every iteration starts with an empty atlas; with a shared one the
        // later iterations would find their glyphs already made. Loading and probing the font are
        // therefore part of the time.
        engine::Context ctx;
        auto& fonts = ctx.Get<engine::FontStore>();
        auto cjk = ctx.Get<engine::AssetStore>().LoadBytes(engine::FontStore::kFallbackFont);
        if (!cjk) {
            state.SkipWithError("no CJK subset font");
            return;
        }
        // SDL reads from this memory without copying it, so cjk has to outlive the probe. The 1 in
        // the next call hands the stream to the font, and TTF_CloseFont frees it.
        SDL_RWops* rw = SDL_RWFromConstMem(cjk->data(), static_cast<int>(cjk->size()));
        TTF_Font* probe = TTF_OpenFontRW(rw, 1, 20);
        std::vector<std::uint32_t> held;
        // Asks the font about each code point in this range and keeps those it has. The probe's
        // size of 20 does not affect the answer.
        for (std::uint32_t cp = 0x3000; cp <= 0xFFEF; ++cp)
            if (TTF_GlyphIsProvided32(probe, cp)) held.push_back(cp);
        TTF_CloseFont(probe);
        // Reset in each iteration, so the counter shows the glyphs of one pass and not the sum of
        // all three.
        glyphs = 0;
        // Adds 1 for each glyph that was given an atlas page; a negative page is not counted. The
        // total can reach three times the number of characters held, once per size.
        for (int size : {28, 40, 56})
            for (std::uint32_t cp : held) glyphs += fonts.Face("", size)->Glyph(cp).page >= 0;
        bytes = fonts.AtlasBytes();
        pages = fonts.Atlas().PageCount();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["atlas_MiB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CjkSubsetInTheAtlas)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
