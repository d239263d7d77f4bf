// Characters the text font lacks (Chinese) come from the fallback face, on the text's baseline.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Context.h"
#include "engine/Display.h"
#include "engine/render/Fonts.h"
#include "engine/render/UIRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {

constexpr std::uint32_t kNi = 0x4F60;  // 你, in the subset (tblanguage uses it)

TEST(FontFallback, FaceTakesMissingGlyphsFromTheFallbackOnly) {
    engine::Context ctx;
    auto& fonts = ctx.Get<engine::FontStore>();  // starts SDL_ttf
    auto& assets = ctx.Get<engine::AssetStore>();
    auto text = assets.LoadBytes(engine::FontStore::kDefaultFont);
    auto cjk = assets.LoadBytes(engine::FontStore::kFallbackFont);
    ASSERT_TRUE(text && cjk);

    engine::FontFace alone(text, 48, false);
    engine::FontFace subset(cjk, 48, false);
    engine::FontFace both(text, 48, false, cjk);
    ASSERT_TRUE(alone.Valid() && subset.Valid() && both.Valid());
    // A CJK glyph fills the em square; the text font's missing-glyph box does not.
    EXPECT_EQ(subset.Advance(kNi), 48);
    EXPECT_NE(alone.Advance(kNi), 48);
    EXPECT_EQ(both.Advance(kNi), subset.Advance(kNi));
    // Latin letters keep the text font's own shapes and metrics.
    EXPECT_EQ(both.Advance('W'), alone.Advance('W'));
    EXPECT_NE(both.Advance('W'), subset.Advance('W'));
    EXPECT_EQ(both.Ascent(), alone.Ascent());
    // Its cell hangs from the face's ascent, not the fallback's taller one.
    ASSERT_GE(both.Glyph(kNi).page, 0);
    EXPECT_EQ(both.Glyph(kNi).h, subset.Glyph(kNi).h - (subset.Ascent() - both.Ascent()));

    // The store hands every face the fallback.
    EXPECT_EQ(fonts.Face("", 48)->Advance(kNi), 48);
    EXPECT_EQ(fonts.Face("Assets/App/Font/Comfortaa-Bold.ttf", 48)->Advance(kNi), 48);
}

// Lowest and highest inked rows (y down) in columns [x0, x1) of the output.
std::pair<int, int> InkRows(SDL_Renderer* r, int x0, int x1, int h) {
    std::vector<Uint32> px(static_cast<size_t>(x1 - x0) * h);
    SDL_Rect rect{x0, 0, x1 - x0, h};
    SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, px.data(), (x1 - x0) * 4);
    int top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < x1 - x0; ++x) {
            Uint8 c[4];
            std::memcpy(c, &px[static_cast<size_t>(y) * (x1 - x0) + x], 4);
            if (c[0] > 128) top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return {top, bottom};
}

TEST(FontFallback, ChineseSitsOnTheLatinBaseline) {
    engine::Context ctx;
    std::string error;
    auto display = engine::Display::OpenHeadless(540, 960, error);
    ASSERT_TRUE(display) << error;
    auto& world = ctx.Get<engine::World>();
    auto& canvas = world.Create("Canvas");
    canvas.Rect().SetAnchors({0, 0}, {1, 1});
    canvas.Rect().SetSizeDelta({0, 0});
    canvas.AddComponent<engine::Canvas>();
    auto& o = world.Create("Label", &canvas);
    o.Rect().SetAnchors({0, 0}, {0, 0});
    o.Rect().SetPivot({0, 0});
    o.Rect().SetAnchoredPosition({0, 0});
    o.Rect().SetSizeDelta({540, 200});
    auto& t = o.AddComponent<engine::Text>();
    t.Style().fontSize = 100;
    t.Style().wrap = false;
    t.SetText("H你");
    auto& layout = t.Layout(1);
    ASSERT_EQ(layout.glyphs.size(), 2u);

    engine::UIRenderer renderer;
    display->Clear(0, 0, 0);
    renderer.Draw(world, display->Renderer());
    SDL_RenderFlush(display->Renderer());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(display->Renderer(), &w, &h);
    const auto map = engine::ScreenMapping::For(w, h);
    const int split = static_cast<int>(map.ToScreen({layout.glyphs[1].quad.x, 0}).x);
    const int end = static_cast<int>(map.ToScreen({layout.glyphs[1].quad.x + layout.glyphs[1].quad.w, 0}).x);
    auto [hTop, hBottom] = InkRows(display->Renderer(), 0, split, h);
    auto [niTop, niBottom] = InkRows(display->Renderer(), split, end, h);
    ASSERT_GE(hBottom, 0);
    ASSERT_GE(niBottom, 0) << "the Chinese character drew nothing";
    // The ideograph stands on the H's baseline and is about as tall as a capital.
    const float cap = static_cast<float>(hBottom - hTop);
    EXPECT_NEAR(niBottom, hBottom, 0.2f * cap);
    EXPECT_NEAR(niBottom - niTop, cap, 0.4f * cap);
}

}  // namespace
