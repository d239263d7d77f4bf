// The shared glyph atlas: cells never overlap and keep their pixels while a page grows, a page's
// texture gets only what changed, and every face of a store (the CJK fallback too) shares pages.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Context.h"
#include "engine/Display.h"
#include "engine/render/Fonts.h"
#include "engine/render/UIRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {

using engine::GlyphAtlas;

// A glyph-like surface of one colour that tells cells apart.
std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> Cell(int w, int h, Uint32 colour) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32),
                                                                &SDL_FreeSurface);
    SDL_FillRect(s.get(), nullptr, colour);
    return s;
}

Uint32 PixelAt(const SDL_Surface* s, int x, int y) {
    Uint32 p;
    std::memcpy(&p, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    return p;
}

TEST(GlyphAtlas, CellsNeverOverlapAndKeepTheirPixelsAsPagesGrow) {
    GlyphAtlas atlas;
    struct Placed {
        GlyphAtlas::Cell cell;
        int w, h;
        Uint32 colour;
    };
    std::vector<Placed> placed;
    std::mt19937 random(3);
    std::vector<int> sizesSeen;
    // Small text glyphs, then large ones, up to several full pages.
    for (int i = 0; i < 3000; ++i) {
        const int w = 4 + static_cast<int>(random() % (i < 2000 ? 30 : 140));
        const int h = 8 + static_cast<int>(random() % (i < 2000 ? 40 : 160));
        const Uint32 colour = 0xFF000000u | (static_cast<Uint32>(i) * 2654435761u >> 8);
        auto s = Cell(w, h, colour);
        GlyphAtlas::Cell c = atlas.Place(s.get());
        ASSERT_GE(c.page, 0) << i;
        placed.push_back({c, w, h, colour});
        const int size = atlas.PageWidth(c.page) * atlas.PageHeight(c.page);
        if (sizesSeen.empty() || sizesSeen.back() != size) sizesSeen.push_back(size);
    }
    // A page's area doubles (once or more for one large glyph) from the smallest to the largest,
    // then a new page starts small.
    const int start = GlyphAtlas::kStartSize * GlyphAtlas::kStartSize;
    EXPECT_EQ(sizesSeen.front(), start);
    for (size_t i = 1; i < sizesSeen.size(); ++i) {
        const int a = sizesSeen[i - 1], b = sizesSeen[i];
        EXPECT_TRUE(b == start || (b > a && b % a == 0 && ((b / a) & (b / a - 1)) == 0)) << a << " -> " << b;
    }
    EXPECT_GT(atlas.PageCount(), 1);
    for (int p = 0; p < atlas.PageCount(); ++p) {
        const int w = atlas.PageWidth(p), h = atlas.PageHeight(p);
        EXPECT_TRUE(h == w || h == 2 * w) << w << "x" << h;
        EXPECT_LE(std::max(w, h), GlyphAtlas::kMaxSize);
    }
    for (const Placed& a : placed) {
        const SDL_Surface* page = atlas.PageSurface(a.cell.page);
        ASSERT_LE(a.cell.x + a.w, page->w);
        ASSERT_LE(a.cell.y + a.h, page->h);
        // Every corner of every cell still holds its own colour: nothing later drew over it and
        // the growth copied it to the same place.
        for (auto [x, y] : {std::pair{0, 0}, {a.w - 1, 0}, {0, a.h - 1}, {a.w - 1, a.h - 1}})
            ASSERT_EQ(PixelAt(page, a.cell.x + x, a.cell.y + y), a.colour) << a.cell.page << " " << a.cell.x << "," << a.cell.y;
    }
    // Larger than any page: refused, nothing placed.
    auto huge = Cell(GlyphAtlas::kMaxSize, 10, 0xFFFFFFFFu);
    EXPECT_EQ(atlas.Place(huge.get()).page, -1);
}

TEST(GlyphAtlas, ATextureGetsOnlyTheRectangleThatChanged) {
    engine::Context ctx;
    std::string error;
    auto display = engine::Display::OpenHeadless(64, 64, error);
    ASSERT_TRUE(display) << error;
    SDL_Renderer* r = display->Renderer();
    GlyphAtlas atlas;
    auto first = Cell(10, 12, 0xFF0000FFu);
    ASSERT_EQ(atlas.Place(first.get()).page, 0);
    const std::uint64_t start = GlyphAtlas::kStartSize * GlyphAtlas::kStartSize;
    struct Step {
        const char* what;
        std::vector<std::pair<int, int>> cells;  // placed before the texture is asked for
        std::uint64_t texels;                    // sent to the texture by that
    };
    const Step steps[] = {
        {"a new page goes whole", {}, start},
        {"nothing changed", {}, 0},
        {"one cell", {{7, 9}}, 7 * 9},
        // Two cells on one row, beside the last: their bounding rectangle.
        {"two cells", {{5, 8}, {6, 11}}, (5 + 1 + 6) * 11},
        {"nothing again", {}, 0},
    };
    std::uint64_t before = atlas.UploadedTexels();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (auto [w, h] : s.cells) {
            auto c = Cell(w, h, 0xFF00FF00u);
            ASSERT_EQ(atlas.Place(c.get()).page, 0);
        }
        ASSERT_NE(atlas.PageTexture(r, 0), nullptr);
        EXPECT_EQ(atlas.UploadedTexels() - before, s.texels);
        before = atlas.UploadedTexels();
    }
    // A grown page is a new, larger texture: sent whole once, then by change again.
    while (atlas.PageHeight(0) == GlyphAtlas::kStartSize) {
        auto c = Cell(60, 60, 0xFFFFFF00u);
        ASSERT_EQ(atlas.Place(c.get()).page, 0);
    }
    ASSERT_NE(atlas.PageTexture(r, 0), nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(atlas.PageTexture(r, 0), nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, GlyphAtlas::kStartSize);
    EXPECT_EQ(h, 2 * GlyphAtlas::kStartSize);
    EXPECT_EQ(atlas.UploadedTexels() - before, static_cast<std::uint64_t>(w) * h);
}

// Every face and size of a store, and the CJK fallback inside them, fill the same first page.
TEST(GlyphAtlas, FacesAndSizesShareOnePage) {
    engine::Context ctx;
    auto& fonts = ctx.Get<engine::FontStore>();
    const std::uint32_t kNi = 0x4F60;  // 你, from the CJK fallback
    std::vector<int> pages;
    for (const char* font : {"", "Assets/App/Font/Comfortaa-Bold.ttf"})
        for (int size : {18, 28, 44})
            for (bool bold : {false, true}) {
                engine::FontFace* face = fonts.Face(font, size, bold);
                ASSERT_NE(face, nullptr);
                EXPECT_EQ(&face->Atlas(), &fonts.Atlas());
                for (std::uint32_t cp : {std::uint32_t{'A'}, std::uint32_t{'g'}, kNi}) pages.push_back(face->Glyph(cp).page);
            }
    for (int p : pages) EXPECT_EQ(p, 0);
    EXPECT_EQ(fonts.Atlas().PageCount(), 1);
    EXPECT_EQ(fonts.AtlasBytes(), static_cast<size_t>(GlyphAtlas::kStartSize) * GlyphAtlas::kStartSize * 4);
}

// A label drawn in the same frame as one whose glyphs grow the page (built after it) reads its
// glyphs at the grown size: its pixels are those it has drawn alone.
TEST(GlyphAtlas, ALabelKeepsItsPixelsWhenALaterOneGrowsThePage) {
    auto picture = [](bool withBigLabel) {
        engine::Context ctx;
        std::string error;
        auto display = engine::Display::OpenHeadless(540, 960, error);
        EXPECT_TRUE(display) << error;
        engine::World& world = ctx.Get<engine::World>();
        auto& canvas = world.Create("Canvas");
        canvas.Rect().SetAnchors({0, 0}, {1, 1});
        canvas.Rect().SetSizeDelta({0, 0});
        canvas.AddComponent<engine::Canvas>();
        auto label = [&](const std::string& text, engine::Vec2 pos, int size) {
            auto& o = world.Create("Label", &canvas);
            o.Rect().SetAnchors({0, 0}, {0, 0});
            o.Rect().SetPivot({0, 0});
            o.Rect().SetAnchoredPosition(pos);
            o.Rect().SetSizeDelta({1000, 400});
            auto& t = o.AddComponent<engine::Text>();
            t.SetFontSize(size);
            t.SetText(text);
        };
        label("In the beginning", {40, 1500}, 60);
        if (withBigLabel) label("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", {40, 100}, 190);
        display->Clear(0, 0, 0);
        engine::UIRenderer renderer;
        renderer.Draw(world, display->Renderer());
        EXPECT_EQ(ctx.Get<engine::FontStore>().Atlas().PageHeight(0) > GlyphAtlas::kStartSize, withBigLabel);
        std::vector<Uint32> px(540 * 300);
        SDL_Rect top{0, 0, 540, 300};  // the first label's part of the screen
        EXPECT_EQ(SDL_RenderReadPixels(display->Renderer(), &top, SDL_PIXELFORMAT_RGBA32, px.data(), 540 * 4), 0);
        return px;
    };
    const auto alone = picture(false), beside = picture(true);
    size_t ink = 0, differ = 0;
    for (size_t i = 0; i < alone.size(); ++i) ink += alone[i] != alone[0], differ += alone[i] != beside[i];
    EXPECT_GT(ink, 0u);
    EXPECT_EQ(differ, 0u);
}

}  // namespace
