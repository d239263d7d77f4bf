// What the software renderer's copies and fills cost, per kind, on the headless target the game
// draws into (540 x 960 RGBA): a 400 x 400 picture copied at its own size or scaled from a raster
// a few pixels larger (as a picture rounded up to 8 px is), blended or plain, tinted or not; and
// a full-screen rectangle filled or blended. Figures: megapixels a second (items = pixels).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/Display.h"

namespace {

enum Mode { Exact, Scaled };

SDL_Texture* Picture(SDL_Renderer* r, int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = row + x * 4;
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[2] = 128;
            // A soft-edged picture: opaque inside, partly transparent near its border.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            p[3] = opaque || edge >= 16 ? 255 : static_cast<std::uint8_t>(edge * 16);
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// args: mode (0 exact, 1 scaled), blend (0 none, 1 blend), tint (0 none, 1 colour-modulated)
void BM_SoftwareCopy(benchmark::State& state) {
    const bool scaled = state.range(0) == Scaled, blend = state.range(1) != 0, tint = state.range(2) != 0;
    std::string error;
    auto display = engine::Display::OpenHeadless(540, 960, error);
    SDL_Renderer* r = display->Renderer();
    constexpr int kSize = 400;
    SDL_Texture* t = Picture(r, scaled ? kSize + 6 : kSize, scaled ? kSize + 6 : kSize, !blend);
    SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (tint) SDL_SetTextureColorMod(t, 200, 220, 255);
    const SDL_FRect dst{70, 280, kSize, kSize};
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) SDL_RenderCopyF(r, t, nullptr, &dst);
        SDL_RenderFlush(r);
    }
    state.SetItemsProcessed(state.iterations() * 10 * kSize * kSize);
    state.SetLabel(std::string(scaled ? "scaled" : "exact") + (blend ? " blended" : " plain") + (tint ? " tinted" : ""));
    SDL_DestroyTexture(t);
}
BENCHMARK(BM_SoftwareCopy)
    ->ArgsProduct({{Exact, Scaled}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A full-screen flat rectangle: arg 0 an opaque fill, 1 a blended (half-transparent) fill.
void BM_SoftwareFill(benchmark::State& state) {
    std::string error;
    auto display = engine::Display::OpenHeadless(540, 960, error);
    SDL_Renderer* r = display->Renderer();
    const SDL_FRect dst{0, 0, 540, 960};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 20, 40, 60, state.range(0) == 0 ? 255 : 128);
        SDL_SetRenderDrawBlendMode(r, state.range(0) == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectF(r, &dst);
        SDL_RenderFlush(r);
    }
    state.SetItemsProcessed(state.iterations() * 540 * 960);
    state.SetLabel(state.range(0) == 0 ? "fill" : "blended fill");
}
BENCHMARK(BM_SoftwareFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
