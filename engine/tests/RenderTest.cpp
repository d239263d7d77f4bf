// Drawing and text on the headless software renderer, checked by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include "engine/platform/Files.h"
#include <random>
#include <optional>
#include <filesystem>

#include <algorithm>
#include <functional>
#include <cstring>
#include <string>

#include "engine/Context.h"
#include "engine/Display.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Fonts.h"
#include "engine/render/UIRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;

struct Headless {
    engine::Context ctx;
    std::unique_ptr<engine::Display> display;
    engine::World& world = ctx.Get<engine::World>();
    engine::UIRenderer renderer;
    engine::GameObject* canvas = nullptr;
    explicit Headless(int w = 540, int h = 960) {
        std::string error;
        display = engine::Display::OpenHeadless(w, h, error);
        EXPECT_TRUE(display) << error;
        canvas = &world.Create("Canvas");
        canvas->Rect().SetAnchors({0, 0}, {1, 1});
        canvas->Rect().SetSizeDelta({0, 0});
        canvas->AddComponent<engine::Canvas>();
    }
    engine::Image& Box(const std::string& name, engine::Color c, Vec2 pos, Vec2 size, engine::GameObject* parent = nullptr) {
        auto& o = world.Create(name, parent ? parent : canvas);
        o.Rect().SetAnchors({0, 0}, {0, 0});
        o.Rect().SetPivot({0, 0});
        o.Rect().SetAnchoredPosition(pos);
        o.Rect().SetSizeDelta(size);
        auto& img = o.AddComponent<engine::Image>();
        img.SetColor(c);
        return img;
    }
    void Draw() {
        display->Clear(0, 0, 0);
        renderer.Draw(world, display->Renderer());
        SDL_RenderFlush(display->Renderer());
    }
    // Pixel at output coordinates (y down).
    SDL_Color At(int x, int y) {
        SDL_Color c{};
        Uint32 px = 0;
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(display->Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &px, 4);
        std::memcpy(&c, &px, 4);
        return c;
    }
};

TEST(Render, ReferenceSpaceIsScaledAndLetterboxed) {
    struct Case {
        int w, h;
        float scale, offsetX, offsetY;
    };
    const Case cases[] = {{540, 960, 0.5f, 0, 0}, {1080, 1920, 1, 0, 0}, {1000, 960, 0.5f, 230, 0}, {540, 1200, 0.5f, 0, 120}};
    for (const Case& c : cases) {
        auto m = engine::ScreenMapping::For(c.w, c.h);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_FLOAT_EQ(m.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(m.offsetY, c.offsetY);
        Vec2 back = m.ToReference(m.ToScreen({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
        // The reference origin is the bottom-left of the letterboxed area.
        Vec2 origin = m.ToScreen({0, 0});
        EXPECT_FLOAT_EQ(origin.x, c.offsetX);
        EXPECT_FLOAT_EQ(origin.y, c.h - c.offsetY);
    }
}

TEST(Render, DrawsBackToFrontByCanvasOrderAndClipsToMasks) {
    Headless h;
    h.Box("Red", {1, 0, 0, 1}, {0, 0}, {400, 400});
    h.Box("Green", {0, 1, 0, 1}, {200, 0}, {400, 400});  // later sibling: on top
    auto& top = h.world.Create("Top");
    top.Rect().SetAnchors({0, 0}, {1, 1});
    top.Rect().SetSizeDelta({0, 0});
    top.AddComponent<engine::Canvas>().sortingOrder = 1;
    h.Box("Blue", {0, 0, 1, 1}, {500, 0}, {200, 200}, &top);
    h.canvas->SetAsLastSibling();  // hierarchy order loses to canvas order
    // A mask 100 wide: its child is cut at the mask's edge.
    auto& mask = h.Box("Mask", {1, 1, 1, 0}, {0, 1000}, {100, 100});
    mask.gameObject().AddComponent<engine::RectMask>();
    h.Box("Inside", {1, 1, 0, 1}, {0, 0}, {300, 100}, &mask.gameObject());
    h.Draw();
    auto px = [&](float rx, float ry) { return h.At(static_cast<int>(rx / 2), static_cast<int>((1920 - ry) / 2)); };
    EXPECT_EQ(px(100, 100).r, 255);   // red alone
    EXPECT_EQ(px(300, 100).g, 255);   // green over red
    EXPECT_EQ(px(300, 100).r, 0);
    EXPECT_EQ(px(550, 100).b, 255);   // blue canvas over green
    EXPECT_EQ(px(50, 1050).r, 255);   // yellow inside the mask
    EXPECT_EQ(px(50, 1050).g, 255);
    EXPECT_EQ(px(200, 1050).r, 0);    // cut off outside it
    EXPECT_EQ(px(200, 1050).g, 0);
}

TEST(Render, FilledImagesCoverTheirFillAmount) {
    struct Case {
        engine::Image::FillMethod method;
        int origin;
        float amount;
        Vec2 covered, uncovered;  // points relative to the 400 x 400 box
    };
    using FM = engine::Image::FillMethod;
    const Case cases[] = {
        {FM::Horizontal, 0, 0.25f, {50, 200}, {150, 200}},
        {FM::Horizontal, 1, 0.25f, {350, 200}, {250, 200}},
        {FM::Vertical, 0, 0.5f, {200, 100}, {200, 300}},
        // Radial from the top, clockwise: a quarter is the top-right quadrant.
        {FM::Radial360, 2, 0.25f, {300, 300}, {100, 300}},
        {FM::Radial360, 2, 0.75f, {100, 100}, {100, 300}},
    };
    for (const Case& c : cases) {
        Headless h;
        auto& img = h.Box("Fill", {1, 1, 1, 1}, {0, 0}, {400, 400});
        img.type = engine::Image::Type::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.SetFillAmount(c.amount);
        h.Draw();
        auto at = [&](Vec2 p) { return h.At(static_cast<int>(p.x / 2), static_cast<int>((1920 - p.y) / 2)).r; };
        EXPECT_EQ(at(c.covered), 255) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_EQ(at(c.uncovered), 0) << static_cast<int>(c.method) << " " << c.amount;
    }
}

TEST(Render, CanvasGroupAlphaFadesItsSubtree) {
    Headless h;
    auto& box = h.Box("Box", {1, 1, 1, 1}, {0, 0}, {200, 200});
    box.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    h.Draw();
    EXPECT_NEAR(h.At(50, 900).r, 128, 2);
}

TEST(Text, BestFitShrinksToTheBoxAndRichTextSetsColourAndSize) {
    engine::Context ctx;
    auto& o = ctx.Get<engine::World>().Create("Label");
    o.Rect().SetSizeDelta({400, 60});
    auto& t = o.AddComponent<engine::Text>();
    t.Style().wrap = false;
    t.Style().bestFit = true;
    t.Style().minSize = 10;
    t.Style().maxSize = 80;
    t.SetText("A sentence far too long for the box");
    auto& r = t.Layout(1);
    EXPECT_LT(r.fontSize, 40);
    EXPECT_GE(r.fontSize, 10);
    EXPECT_LE(r.extent.x, 400.5f);
    // One size up would not fit.
    auto bigger = t.Style();
    bigger.bestFit = false;
    bigger.fontSize = r.fontSize + 1;
    EXPECT_GT(engine::MeasureText(t.GetText(), bigger, 0).x, 400);

    t.Style().bestFit = false;
    t.Style().fontSize = 40;
    t.SetText("a<color=#ff0000>b</color><size=80>c</size>");
    auto& rich = t.Layout(1);
    ASSERT_EQ(rich.glyphs.size(), 3u);
    EXPECT_FALSE(rich.glyphs[0].tagged);
    EXPECT_TRUE(rich.glyphs[1].tagged);
    EXPECT_FLOAT_EQ(rich.glyphs[1].color.r, 1);
    EXPECT_FLOAT_EQ(rich.glyphs[1].color.g, 0);
    EXPECT_GT(rich.glyphs[2].quad.h, rich.glyphs[0].quad.h * 1.5f);
    EXPECT_EQ(engine::StripRichText("a<b>b</b><size=x>c"), "ab<size=x>c");

    // Per-glyph geometry: a modifier lifts the second glyph; only its corners move.
    t.glyphModifier = [](std::vector<engine::PlacedGlyph>& glyphs) {
        for (auto& c : glyphs[1].corners) c.y += 100;
    };
    t.SetText("abc");
    engine::GraphicMesh mesh;
    t.BuildMesh(mesh, {1, 1});
    float top[3] = {-1e9f, -1e9f, -1e9f};
    for (auto& b : mesh.batches)
        for (size_t v = 0; v < b.vertices.size(); ++v) top[v / 4 % 3] = std::max(top[v / 4 % 3], b.vertices[v].pos.y);
    EXPECT_GT(top[1], top[0] + 90);
    EXPECT_GT(top[1], top[2] + 90);
}

TEST(Text, WrapsAtSpacesAndAnUnchangedLabelIsNotLaidOutAgain) {
    Headless h;
    auto& o = h.world.Create("Label", h.canvas);
    o.Rect().SetSizeDelta({300, 400});
    auto& t = o.AddComponent<engine::Text>();
    t.Style().fontSize = 40;
    t.SetText("one two three four five six");
    h.Draw();
    EXPECT_GT(t.Layout().lineCount, 1);
    int layouts = t.LayoutCount();
    h.Draw();
    h.Draw();
    EXPECT_EQ(t.LayoutCount(), layouts);
    t.SetText("seven");
    h.Draw();
    EXPECT_EQ(t.LayoutCount(), layouts + 1);
    EXPECT_EQ(t.Layout().lineCount, 1);
    // Preferred sizes: unwrapped width, wrapped height.
    t.SetText("one two three four five six");
    EXPECT_GT(t.PreferredWidth(), 300);
    EXPECT_GT(t.PreferredHeight(), 80);
}

TEST(Layout, GroupsPlaceChildrenByPaddingSpacingAndSizes) {
    engine::Context ctx;
    auto& world = ctx.Get<engine::World>();
    auto& row = world.Create("Row");
    row.Rect().SetSizeDelta({1000, 200});
    auto& h = row.AddComponent<engine::HorizontalLayoutGroup>();
    h.padding = {10, 10, 20, 20};
    h.spacing = 20;
    h.childForceExpandWidth = false;
    h.childForceExpandHeight = true;
    const float widths[] = {100, 200, -1};
    for (int i = 0; i < 3; ++i) {
        auto& c = world.Create("C" + std::to_string(i), &row);
        auto& le = c.AddComponent<engine::LayoutElement>();
        le.preferredWidth = widths[i] < 0 ? 50 : widths[i];
        if (widths[i] < 0) le.flexibleWidth = 1;
    }
    engine::LayoutRebuilder::ForceRebuild(row);
    // Left edges: 10, 10 + 100 + 20, 130 + 200 + 20; the flexible one takes the rest.
    struct Expect {
        float left, width;
    };
    const Expect expect[] = {{10, 100}, {130, 200}, {350, 1000 - 10 - 350}};
    for (int i = 0; i < 3; ++i) {
        auto* c = row.Child(i);
        auto corners = c->Rect().WorldCorners();
        float rowLeft = row.Rect().WorldCorners()[0].x;
        EXPECT_NEAR(corners[0].x - rowLeft, expect[i].left, 0.01f) << i;
        EXPECT_NEAR(c->Rect().Size().x, expect[i].width, 0.01f) << i;
        EXPECT_NEAR(c->Rect().Size().y, 160, 0.01f) << i;
    }

    auto& grid = world.Create("Grid");
    grid.Rect().SetSizeDelta({400, 400});
    auto& g = grid.AddComponent<engine::GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 5};
    g.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    for (int i = 0; i < 7; ++i) world.Create("G" + std::to_string(i), &grid);
    auto& fit = grid.AddComponent<engine::ContentSizeFitter>();
    fit.verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    engine::LayoutRebuilder::ForceRebuild(grid);
    EXPECT_NEAR(grid.Rect().Size().y, 3 * 50 + 2 * 5, 0.01f);
    auto c4 = grid.Child(4)->Rect().WorldCorners()[1];  // top-left of the 5th: column 1, row 1
    auto g0 = grid.Rect().WorldCorners()[1];
    EXPECT_NEAR(c4.x - g0.x, 110, 0.01f);
    EXPECT_NEAR(g0.y - c4.y, 55, 0.01f);
}

TEST(Layout, RecyclingListFillsVisibleCellsAndScrollsToACell) {
    engine::Context ctx;
    ctx.GetClock().SetVirtual(true);
    auto& world = ctx.Get<engine::World>();
    auto& view = world.Create("List");
    view.Rect().SetSizeDelta({300, 500});
    auto& content = world.Create("Content", &view);
    auto& cell = world.Create("Cell", &content);
    cell.Rect().SetSizeDelta({300, 100});
    auto& list = view.AddComponent<engine::LoopScrollRect>();
    std::vector<int> filled;
    list.content = engine::ObjectHandle(&content);
    list.itemTemplate = engine::ObjectHandle(&cell);
    list.cellSize = {300, 100};
    list.totalCount = 20;
    list.fill = [&](engine::GameObject&, int i) { filled.push_back(i); };
    list.RefillCells(0);
    // 500 tall, 100 per cell: cells 0..5 can show.
    EXPECT_EQ(filled, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(cell.ActiveSelf());  // the template hides
    filled.clear();
    list.ScrollToCellWithinTime(10, 0.5f);
    ctx.Frame().RunFrames(40, 1.0 / 60);
    EXPECT_FALSE(list.IsScrollingToCell());
    EXPECT_EQ(list.Cells().begin()->first, 10);
    EXPECT_NEAR(content.Rect().AnchoredPosition().y, 1000, 0.01f);
    // Cells are reused, not multiplied.
    EXPECT_LE(content.ChildCount(), 1u + 7u);
    // Endless: negative indices exist.
    filled.clear();
    list.totalCount = -1;
    list.RefillCells(-3);
    EXPECT_EQ(filled.front(), -3);
}

// A screenshot that cannot be written fails with the reason and leaves no file, never an empty
// or cut-off PNG: a full disk part-way, a device that is full, a folder that is not there.
TEST(ScreenshotTest, AFailedScreenshotSaysWhyAndLeavesNoPicture) {
    Headless h(64, 64);
    h.Box("Box", {1, 0, 0, 1}, {8, 8}, {16, 16});
    h.Draw();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("lamplight-shot-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string path;
        std::optional<size_t> diskLeft;
        bool ok;
        const char* reason;
        bool fileAfter;
    };
    const Case cases[] = {
        {"room enough", (dir / "ok.png").string(), std::nullopt, true, "", true},
        {"the disk fills up part-way", (dir / "full.png").string(), 100, false, "disk full: ", false},
        {"the disk is full from the start", (dir / "empty.png").string(), 0, false, "disk full: ", false},
        {"a full device", "/dev/full", std::nullopt, false, "disk full: ", true},
        {"no such folder", (dir / "missing" / "x.png").string(), std::nullopt, false, "Cannot create", false},
        {"a folder in the way", dir.string(), std::nullopt, false, "Cannot create", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path == "/dev/full" && !std::filesystem::is_character_file("/dev/full")) continue;
        engine::platform::SetWriteLimitForTests(c.diskLeft);
        std::string error;
        EXPECT_EQ(h.display->SavePng(c.path, error), c.ok);
        engine::platform::SetWriteLimitForTests(std::nullopt);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(std::filesystem::exists(c.path), c.fileAfter);
        if (c.ok) {
            std::string bytes, why;
            ASSERT_EQ(engine::platform::ReadWholeFile(c.path, bytes, why), engine::platform::ReadStatus::Ok);
            EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
            EXPECT_GT(bytes.size(), 60u);
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A picture the size of the screen at full resolution: SDL's software rasteriser fails on such
// triangles unless they are cut; the cut pieces must leave no seam and keep the picture.
TEST(Render, LargePicturesDrawWholeAtFullResolution) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='1080' height='1920'>"
        "<rect width='1080' height='960' fill='#c86432'/><rect y='960' width='1080' height='960' fill='#3264c8'/></svg>";
    std::string error;
    auto sprite = engine::Sprite::Decode("Big.svg", engine::Bytes(svg.begin(), svg.end()), error);
    ASSERT_TRUE(sprite) << error;
    struct Case {
        float rotation;
        Vec2 size;
    };
    for (Case c : {Case{0, {1080, 1920}}, Case{30, {1400, 1400}}}) {
        Headless h(1080, 1920);
        auto& img = h.Box("Bg", {1, 1, 1, 1}, {540, 960}, c.size);
        img.rectTransform().SetPivot({0.5f, 0.5f});
        img.rectTransform().SetAnchoredPosition({540, 960});
        img.rectTransform().SetRotationZ(c.rotation);
        img.SetSprite(sprite);
        h.Draw();
        std::vector<Uint32> px(1080 * 1920);
        ASSERT_EQ(SDL_RenderReadPixels(h.display->Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), 1080 * 4), 0);
        auto at = [&](int x, int y) {
            SDL_Color col;
            std::memcpy(&col, &px[y * 1080 + x], 4);
            return col;
        };
        // The upper half orange, the lower half blue, around the centre.
        EXPECT_EQ(at(540, 900).r, 0xc8) << c.rotation;
        EXPECT_EQ(at(540, 1020).b, 0xc8) << c.rotation;
        if (c.rotation == 0) {
            // Every pixel is covered by exactly one of the pieces.
            int uncovered = 0;
            for (int y = 0; y < 1920; ++y)
                for (int x = 0; x < 1080; ++x) {
                    SDL_Color col = at(x, y);
                    bool orange = col.r == 0xc8 && col.g == 0x64 && col.b == 0x32;
                    bool blue = col.r == 0x32 && col.g == 0x64 && col.b == 0xc8;
                    if (!orange && !blue) ++uncovered;
                }
            // The raster's middle row may blend the two halves.
            EXPECT_LE(uncovered, 1080 * 2);
        }
    }
}

// Left half opaque red, right half clear: what shows through tells copy from blend.
std::shared_ptr<engine::Sprite> HalfRed(int w, int h) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                            std::to_string(h) + "\"><rect width=\"" + std::to_string(w / 2) + "\" height=\"" + std::to_string(h) +
                            "\" fill=\"#ff0000\"/></svg>";
    std::string error;
    auto sprite = engine::Sprite::Decode("half.svg", engine::Bytes(svg.begin(), svg.end()), error);
    EXPECT_TRUE(sprite) << error;
    return sprite;
}

TEST(Render, PicturesDrawTheSameAsCopiesAtAnySizeTintAndTurn) {
    struct Case {
        const char* name;
        Vec2 size;       // reference units; the target is 1080 x 1920 of them
        float alpha;
        float rotation;  // degrees
        int leftRed, rightBlue;  // expected channels at the left and right quarter of the centre row
    };
    const Case cases[] = {
        {"as it is", {800, 400}, 1, 0, 255, 255},
        {"half faded", {800, 400}, 0.5f, 0, 128, 255},
        {"far larger than the target", {5000, 5000}, 1, 0, 255, 255},
        {"turned half round", {800, 400}, 1, 180, 0, 0},
    };
    for (const Case& c : cases) {
        Headless h;
        h.Box("Under", {0, 0, 1, 1}, {0, 0}, {1080, 1920});  // blue everywhere
        auto& img = h.Box("Picture", {1, 1, 1, c.alpha}, {540 - c.size.x / 2, 960 - c.size.y / 2}, c.size);
        img.gameObject().Rect().SetPivot({0.5f, 0.5f});
        img.gameObject().Rect().SetAnchoredPosition({540, 960});
        img.gameObject().Rect().SetRotationZ(c.rotation);
        img.SetSprite(HalfRed(64, 32));
        h.Draw();
        const int quarter = static_cast<int>(std::min(c.size.x, 1080.f) / 4 / 2);  // in pixels from the centre
        SDL_Color left = h.At(270 - quarter, 480), right = h.At(270 + quarter, 480);
        EXPECT_NEAR(left.r, c.leftRed, 2) << c.name;
        EXPECT_NEAR(right.b, c.rightBlue, 2) << c.name;
        EXPECT_EQ(right.r, c.rotation == 0 ? 0 : 255) << c.name;
    }
}

TEST(Render, AnSvgKeepsItsDeclaredSizeAndItsPixelsForHitTests) {
    auto sprite = HalfRed(64, 32);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Width(), 64);
    EXPECT_EQ(sprite->Height(), 32);
    EXPECT_FLOAT_EQ(sprite->AlphaAt(0.25f, 0.5f), 1);
    EXPECT_FLOAT_EQ(sprite->AlphaAt(0.75f, 0.5f), 0);
    ASSERT_NE(sprite->Surface(), nullptr);
    EXPECT_EQ(sprite->Surface()->w, 64);
}

// A rounded rectangle as one fan from its centre over the same outline: the shape as it was
// first drawn, to hold the faster drawing to its pixels.
class OneFan : public engine::Graphic {
public:
    float radius = 0;
    std::shared_ptr<engine::Sprite> sprite;  // drawn as an Image draws an SVG picture
    const char* TypeName() const override { return "OneFan"; }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<OneFan>(*this); }
    void BuildMesh(engine::GraphicMesh& out, const engine::DrawContext& ctx) override {
        out.Clear();
        engine::Rect r = rectTransform().LocalRect();
        const float rad = std::min({radius, r.w / 2, r.h / 2});
        const Vec2 centres[4] = {{r.x + r.w - rad, r.y + r.h - rad}, {r.x + rad, r.y + r.h - rad},
                                 {r.x + rad, r.y + rad}, {r.x + r.w - rad, r.y + rad}};
        engine::MeshBatch b;
        if (sprite) {
            auto step = [](float v) { int i = std::max(4, static_cast<int>(std::ceil(v))); return std::min(4096, (i + 7) / 8 * 8); };
            b.texture.kind = engine::TextureSource::SpriteImage;
            b.texture.sprite = sprite;
            b.texture.pixelWidth = step(r.w * ctx.pixelsPerUnit);
            b.texture.pixelHeight = step(r.h * ctx.pixelsPerUnitY);
        }
        auto uv = [&](Vec2 p) { return Vec2{(p.x - r.x) / r.w, 1 - (p.y - r.y) / r.h}; };
        const engine::Color c = EffectiveColor();
        b.vertices.push_back({r.Center(), c, uv(r.Center())});
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 8; ++i) {
                float a = (k * 90.f + 90.f * i / 8) * 3.14159265f / 180.f;
                const Vec2 p{centres[k].x + std::cos(a) * rad, centres[k].y + std::sin(a) * rad};
                b.vertices.push_back({p, c, uv(p)});
            }
        for (int i = 0; i < 36; ++i) b.indices.insert(b.indices.end(), {0, 1 + i, 1 + (i + 1) % 36});
        out.batches.push_back(std::move(b));
    }
};

// Rounded rectangles cover exactly the pixels of one fan over their outline: no row or column
// left out or drawn twice where the pieces meet (a half-transparent colour would show either),
// at whole and fractional places, small and large, with the radius cut to a pill. A rounded
// picture covers the same pixels as the flat shape, each once, with the part of the picture
// that belongs there.
TEST(Render, RoundedRectanglesCoverTheirOutlineExactlyOnce) {
    // A picture of four coloured quarters: a piece drawn with the wrong part of it, or not at
    // all, differs by far more than sampling does.
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
        "<rect width='50' height='50' fill='#c86432'/><rect x='50' width='50' height='50' fill='#3264c8'/>"
        "<rect y='50' width='50' height='50' fill='#32c864'/><rect x='50' y='50' width='50' height='50' fill='#e0e020'/></svg>";
    std::string error;
    auto picture = engine::Sprite::Decode("Quarters.svg", engine::Bytes(svg.begin(), svg.end()), error);
    ASSERT_TRUE(picture) << error;
    struct Case {
        Vec2 pos, size;
        float radius;
        int w, h;
        bool textured;
    };
    const Case cases[] = {
        {{100, 100}, {600, 300}, 40, 540, 960, false},     {{101.3f, 77.7f}, {433.1f, 251.9f}, 37.5f, 540, 960, false},
        {{50, 900}, {900, 120}, 200, 540, 960, false},      {{300, 300}, {80, 400}, 60, 1080, 1920, false},
        {{10.5f, 10.25f}, {1000, 1800}, 64, 1080, 1920, false}, {{222, 444}, {7, 9}, 3, 540, 960, false},
        {{60, 1200}, {960, 420}, 30, 540, 960, true},      {{40, 100}, {1000, 1700}, 80, 1080, 1920, true},
        {{101.3f, 77.7f}, {433.1f, 251.9f}, 37.5f, 540, 960, true}, {{20, 300}, {1040, 600}, 520, 1080, 1920, true},
        // A window of another shape: letterboxed at a scale that puts the pieces' edges between pixels.
        {{190, 420}, {700, 860}, 40, 1200, 1600, true},    {{101.3f, 77.7f}, {433.1f, 251.9f}, 37.5f, 1200, 1600, false},
    };
    enum class Shape { Fan, Image, Picture, PlainPicture };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y) + " r " + std::to_string(c.radius) +
                     (c.textured ? " textured" : ""));
        auto draw = [&](Shape shape) {
            Headless h(c.w, c.h);
            auto& o = h.world.Create("Shape", h.canvas);
            o.Rect().SetAnchors({0, 0}, {0, 0});
            o.Rect().SetPivot({0, 0});
            o.Rect().SetAnchoredPosition(c.pos);
            o.Rect().SetSizeDelta(c.size);
            const engine::Color colour{0.9f, 0.6f, 0.3f, 0.5f};
            if (shape == Shape::Fan) {
                auto& fan = o.AddComponent<OneFan>();
                fan.radius = c.radius;
                fan.SetColor(colour);
            } else {
                auto& img = o.AddComponent<engine::Image>();
                img.cornerRadius = shape == Shape::PlainPicture ? 0 : c.radius;
                img.SetColor(colour);
                if (shape != Shape::Image) img.SetSprite(picture);
            }
            h.Draw();
            std::vector<Uint32> px(static_cast<size_t>(c.w) * c.h);
            EXPECT_EQ(SDL_RenderReadPixels(h.display->Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), c.w * 4), 0);
            return px;
        };
        auto most = [](Uint32 x, Uint32 y) {
            Uint8 a[4], b[4];
            std::memcpy(a, &x, 4), std::memcpy(b, &y, 4);
            int m = 0;
            for (int k = 0; k < 4; ++k) m = std::max(m, std::abs(a[k] - b[k]));
            return m;
        };
        const std::vector<Uint32> fan = draw(Shape::Fan), image = draw(Shape::Image);
        size_t differ = 0, covered = 0;
        for (size_t i = 0; i < fan.size(); ++i) {
            differ += fan[i] != image[i];
            covered += fan[i] != fan[0];
        }
        EXPECT_GT(covered, 0u);
        EXPECT_EQ(differ, 0u) << "of " << covered << " pixels";
        if (!c.textured) continue;
        // The picture: inside the flat shape's outline every pixel, once, as the picture drawn
        // square has it there (within a step of rounding), apart from the two pixels either side
        // of a line between quarters, where sampling may pick either. On the outline itself SDL
        // rounds a textured triangle's edge now and then unlike a flat one's: a few pixels there.
        const std::vector<Uint32> rounded = draw(Shape::Picture), plain = draw(Shape::PlainPicture);
        size_t missing = 0, outline = 0, outlineDiffer = 0, wrong = 0, checked = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const size_t i = static_cast<size_t>(y) * c.w + x;
                const bool inside = image[i] != image[0];
                bool nearOutline = false, nearLine = false;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = std::clamp(x + dx, 0, c.w - 1), ny = std::clamp(y + dy, 0, c.h - 1);
                        const size_t j = static_cast<size_t>(ny) * c.w + nx;
                        nearOutline = nearOutline || ((image[j] != image[0]) != inside && std::abs(dx) <= 1 && std::abs(dy) <= 1);
                        nearLine = nearLine || most(plain[j], plain[i]) > 3;
                    }
                const bool drawn = rounded[i] != rounded[0];
                if (nearOutline) {
                    ++outline;
                    outlineDiffer += drawn != inside;
                    continue;
                }
                if (inside != drawn) {
                    ++missing;
                    continue;
                }
                if (!inside || nearLine) continue;
                ++checked;
                wrong += most(rounded[i], plain[i]) > 3;
            }
        EXPECT_EQ(missing, 0u) << "pixels inside or outside the outline that the picture covers unlike the flat shape";
        EXPECT_LE(outlineDiffer, outline / 100) << "of " << outline << " pixels on the outline";
        EXPECT_GT(checked, covered / 2);
        EXPECT_EQ(wrong, 0u) << "of " << checked << " pixels";
    }
}

// A picture whose size moves from frame to frame (a card's flip, a box growing) keeps the raster
// it has while it shrinks and grows in coarse steps, instead of being rasterised every frame; once
// its size holds it gets a raster of its own size; draws frames apart start afresh.
TEST(Render, APictureInASizeAnimationReusesItsRastersAndSettlesOnItsOwnSize) {
    Headless h;
    auto& clock = h.ctx.GetClock();
    auto& img = h.Box("Card", {1, 1, 1, 1}, {0, 0}, {800, 400});
    img.SetSprite(HalfRed(64, 32));
    auto frame = [&](float scaleX) {
        clock.BeginFrame(1.0 / 60);
        img.rectTransform().SetLocalScale({scaleX, 1, 1});
        h.Draw();
    };
    frame(1);
    ASSERT_EQ(h.renderer.CachedTextures(), 1u);
    // The flip's first half: 1 -> 0 over 20 frames, all from the raster in hand.
    for (int i = 19; i >= 1; --i) {
        frame(i / 20.f);
        if (i == 10) {
            // Drawn half as wide: the red half of the picture covers a quarter of the card.
            EXPECT_EQ(h.At(90, 900).r, 255);
            EXPECT_EQ(h.At(110, 900).r, 0);
        }
    }
    EXPECT_EQ(h.renderer.CachedTextures(), 1u) << "a shrinking picture is drawn from the raster it has";
    // The second half: 0.05 -> 1 over 20 frames. One new raster a frame would be 20.
    for (int i = 1; i <= 20; ++i) frame(i / 20.f);
    const size_t grown = h.renderer.CachedTextures();
    EXPECT_LE(grown, 8u) << "a growing picture steps up coarsely";
    // Settled at a new size: one raster of exactly that size, then none.
    for (int i = 0; i < 6; ++i) frame(0.7f);
    EXPECT_EQ(h.renderer.CachedTextures(), grown + 1);
    EXPECT_EQ(h.At(100, 900).r, 255);
    EXPECT_EQ(h.At(150, 900).r, 0);
    // Two draws frames apart (a headless run draws only what is looked at) are not an animation:
    // each gets its own raster.
    const size_t before = h.renderer.CachedTextures();
    clock.BeginFrame(1.0 / 60);
    frame(0.45f);
    EXPECT_EQ(h.renderer.CachedTextures(), before + 1);
}

// Rasters outlive their screens while they fit in a dozen screens' worth of pixels: a screen shown
// again draws without rasterising. Past that, the longest unused go first, and the pictures on
// show always stay.
TEST(Render, RastersOfClosedScreensStayWhileTheyFitAndTheLongestUnusedGoFirst) {
    Headless h;  // 540 x 960: a dozen screens are about 24.9 MB
    std::vector<engine::Image*> screens;
    for (int i = 0; i < 14; ++i) {
        const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1080' height='1920'><rect width='1080' "
                                "height='1920' fill='#" + std::string(i % 2 ? "3264c8" : "c86432") + "'/></svg>";
        std::string error;
        auto sprite = engine::Sprite::Decode("Bg" + std::to_string(i) + ".svg", engine::Bytes(svg.begin(), svg.end()), error);
        ASSERT_TRUE(sprite) << error;
        auto& img = h.Box("Screen" + std::to_string(i), {1, 1, 1, 1}, {0, 0}, {1080, 1920});
        img.SetSprite(sprite);
        img.gameObject().SetActive(false);
        screens.push_back(&img);
    }
    auto& dot = h.Box("Dot", {1, 1, 1, 1}, {0, 0}, {16, 16});
    dot.SetSprite(HalfRed(8, 8));
    auto show = [&](int i) {
        for (int k = 0; k < 14; ++k) screens[k]->gameObject().SetActive(k == i);
        h.Draw();
        return h.renderer.LastStats().textureUploads;
    };
    show(-1);  // the dot, always on show
    for (int i = 0; i < 14; ++i) EXPECT_EQ(show(i), 1) << "screen " << i << " is rasterised once";
    EXPECT_EQ(h.renderer.CachedTextures(), 15u) << "over the budget, yet all drawn within the last 600 frames";
    for (int f = 0; f < 601; ++f) show(-1);
    // 15 rasters of ~2 MB are over the budget: the three shown longest ago went.
    EXPECT_EQ(h.renderer.CachedTextures(), 12u);
    EXPECT_EQ(show(3), 0) << "a screen shown again draws from its raster";
    EXPECT_EQ(show(13), 0);
    EXPECT_EQ(show(0), 1) << "the longest unused was given back";
}

// Pieces drawn as rectangle copies (a nine-slice picture's, a cut rounded picture's) meet without
// a gap at any scale: in a window letterboxed at 900 of 1080, their edges fall between pixels.
TEST(Render, SlicedPicturesHaveNoSeamsAtFractionalScales) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='90' height='90'>"
                            "<rect width='90' height='90' fill='#f0e0c0'/></svg>";
    std::string error;
    auto sprite = engine::Sprite::Decode("Panel.svg", engine::Bytes(svg.begin(), svg.end()), error);
    ASSERT_TRUE(sprite) << error;
    for (float x : {190.f, 191.3f, 192.7f, 193.9f}) {
        Headless h(1200, 1600);
        auto& img = h.Box("Panel", {1, 1, 1, 1}, {x, 420.4f}, {700.6f, 860.3f});
        img.SetSprite(sprite);
        img.type = engine::Image::Type::Sliced;
        for (float& b : img.border) b = 29;
        h.Draw();
        // Inside the panel, a pixel in from its edges: every pixel is the panel's colour.
        const engine::ScreenMapping m = engine::ScreenMapping::For(1200, 1600);
        const Vec2 lo = m.ToScreen({x, 420.4f + 860.3f}), hi = m.ToScreen({x + 700.6f, 420.4f});
        int gaps = 0;
        for (int py = static_cast<int>(lo.y) + 2; py < static_cast<int>(hi.y) - 2; py += 7)
            for (int px = static_cast<int>(lo.x) + 2; px < static_cast<int>(hi.x) - 2; ++px)
                if (h.At(px, py).r != 0xf0) ++gaps;
        EXPECT_EQ(gaps, 0) << "at x " << x;
    }
}

// A window of another shape than the reference space: the bands beside it carry what spans the
// screen (the background, a full-width bar, the dimming) as far as the window's edge; anything
// narrower, and anything a mask cuts, stays inside.
TEST(Render, TheLetterboxBandsCarryWhatSpansTheScreen) {
    struct Probe {
        int x, y;
        Uint8 r, g, b;
        const char* what;
    };
    struct Case {
        int w, h;
        std::vector<Probe> probes;
        bool covered = false;
    };
    const Case cases[] = {
        {1080, 2340,
         {{540, 100, 255, 0, 0, "the top bar above the reference space"},
          {100, 100, 255, 0, 0, "the bar, not the narrow box over it"},
          {100, 215, 0, 255, 0, "the narrow box inside"},
          {540, 2300, 0, 0, 255, "the background below"},
          {540, 2120, 255, 255, 0, "the masked strip inside"}}},
        {1200, 1600,
         {{50, 800, 0, 0, 255, "the background beside"},
          {50, 20, 255, 0, 0, "the top bar beside"},
          {160, 20, 0, 255, 0, "the narrow box inside"},
          {1150, 1590, 0, 0, 255, "the background, not the masked strip"}}},
        // Over it all, a cover larger than the screen and a bar parked just above the top.
        {1080, 2340,
         {{540, 100, 255, 0, 255, "the cover above"},
          {540, 2300, 255, 0, 255, "the cover below"},
          {540, 260, 255, 0, 255, "the cover inside"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Headless h(c.w, c.h);
        h.Box("Background", {0, 0, 1, 1}, {0, 0}, {1080, 1920});
        h.Box("Bar", {1, 0, 0, 1}, {0, 1820}, {1080, 100});
        h.Box("Narrow", {0, 1, 0, 1}, {0, 1720}, {200, 200});
        auto& mask = h.Box("Mask", {0, 0, 0, 0}, {0, 0}, {1080, 100});
        mask.gameObject().AddComponent<engine::RectMask>();
        h.Box("Strip", {1, 1, 0, 1}, {0, 0}, {1080, 100}, &mask.gameObject());
        if (c.covered) {
            h.Box("Cover", {1, 0, 1, 1}, {-1000, -1000}, {3080, 3920});
            h.Box("Parked", {0, 1, 1, 1}, {0, 1920}, {1080, 200});  // slid out above the screen
        }
        h.Draw();
        for (const Probe& p : c.probes) {
            const SDL_Color got = h.At(p.x, p.y);
            EXPECT_TRUE(got.r == p.r && got.g == p.g && got.b == p.b)
                << p.what << " at " << p.x << ", " << p.y << ": " << int(got.r) << ", " << int(got.g) << ", " << int(got.b);
        }
    }
}

}  // namespace

namespace {
std::shared_ptr<engine::Sprite> SvgSprite(const std::string& name, const std::string& body, int w, int h) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
                            std::to_string(h) + "'>" + body + "</svg>";
    std::string error;
    auto sprite = engine::Sprite::Decode(name, engine::Bytes(svg.begin(), svg.end()), error);
    EXPECT_TRUE(sprite) << error;
    return sprite;
}

std::vector<std::uint8_t> Pixels(SDL_Renderer* r, int w, int h) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    return px;
}
}  // namespace

// The renderer's shortcuts (batches hidden under opaque pictures left out, steady tints baked into
// rasters, rasters of exactly the drawn size, clear blocks skipped) leave the picture as plain
// drawing leaves it: each scene is drawn by two renderers, one with the shortcuts off, frame after
// frame, and compared pixel by pixel (within the one-step rounding of SDL's two blend routines).
TEST(Render, ShortcutsLeaveThePixelsOfPlainDrawing) {
    struct Case {
        const char* name;
        std::function<void(Headless&, std::vector<std::function<void(int)>>&)> build;
        bool fewerBatches;  // some batch is hidden and must be left out
    };
    const std::string ring = "<rect x='10' y='10' width='236' height='236' rx='30' fill='none' stroke='#fff1c1' stroke-width='12'/>";
    const std::string card = "<rect width='200' height='200' rx='24' fill='#fbf3e0'/><circle cx='100' cy='100' r='50' fill='#3264c8'/>";
    const std::string opaque = "<rect width='1080' height='1920' fill='#204080'/><circle cx='540' cy='960' r='300' fill='#c86432'/>";
    const Case cases[] = {
        {"a glow frame fading in and out (a clear middle, a new alpha every frame)",
         [&](Headless& h, auto& animate) {
             auto& img = h.Box("Glow", {1, 1, 1, 0.2f}, {100, 400}, {880, 700});
             img.SetSprite(SvgSprite("Glow.svg", ring, 256, 256));
             animate.push_back([&img](int f) { img.SetAlpha(0.2f + 0.13f * static_cast<float>(f % 6)); });
         },
         false},
        {"a shadowed card at rest (a steady tint, a square picture in a wide box)",
         [&](Headless& h, auto&) {
             auto& img = h.Box("Card", {1, 1, 1, 1}, {90, 300}, {900, 640});
             img.SetSprite(SvgSprite("Card.svg", card, 200, 200));
             img.SetMaterial(engine::MaterialPreset::Shadow);
             img.effectColor = {0.05f, 0.12f, 0.24f, 0.33f};
             img.effectDistance = {0, -20};
         },
         false},
        {"a rounded picture and a turned one at rest, and a rounded one sliding (textured triangles)",
         [&](Headless& h, auto& animate) {
             auto& rounded = h.Box("Rounded", {1, 1, 1, 1}, {60, 1200}, {960, 340});
             rounded.SetSprite(SvgSprite("Banner.svg", card, 200, 200));
             rounded.cornerRadius = 40;
             auto& turned = h.Box("Turned", {1, 1, 1, 0.8f}, {300, 300}, {500, 400});
             turned.SetSprite(SvgSprite("Turned.svg", card, 200, 200));
             turned.gameObject().Rect().SetRotationZ(12);
             auto& sliding = h.Box("Sliding", {1, 0.8f, 0.8f, 1}, {60, 800}, {400, 300});
             sliding.SetSprite(SvgSprite("Sliding.svg", card, 200, 200));
             sliding.cornerRadius = 30;
             animate.push_back([&sliding](int f) { sliding.gameObject().Rect().SetAnchoredPosition({60 + 7.3f * static_cast<float>(f), 800}); });
         },
         false},
        {"pictures under a full-screen opaque picture, and one over it",
         [&](Headless& h, auto&) {
             h.Box("Below", {1, 0, 0, 1}, {100, 100}, {500, 500});
             h.Box("Fill", {0.1f, 0.2f, 0.3f, 1}, {0, 0}, {1080, 1920});
             h.Box("Bg", {1, 1, 1, 1}, {0, 0}, {1080, 1920}).SetSprite(SvgSprite("Opaque.svg", opaque, 1080, 1920));
             h.Box("Above", {0, 1, 0, 0.5f}, {300, 300}, {400, 400});
         },
         true},
        {"a box only partly under an opaque picture, and one under a half-transparent one",
         [&](Headless& h, auto&) {
             h.Box("Across", {1, 0, 0, 1}, {100, 800}, {600, 600});
             h.Box("Half", {1, 1, 1, 1}, {0, 0}, {1080, 1024}).SetSprite(SvgSprite("Opaque.svg", opaque, 1080, 1920));
             h.Box("Under", {0, 0, 1, 1}, {100, 1300}, {300, 300});
             h.Box("Veil", {1, 1, 1, 0.5f}, {0, 1024}, {1080, 896});
         },
         false},
    };
    for (const Case& c : cases) {
        Headless h;
        std::string error;
        auto second = engine::Display::OpenHeadless(540, 960, error);
        ASSERT_TRUE(second) << error;
        engine::UIRenderer plain;
        plain.SetShortcuts(false);
        h.Box("Backdrop", {0.5f, 0.5f, 0.5f, 1}, {0, 0}, {1080, 1920});
        std::vector<std::function<void(int)>> animate;
        c.build(h, animate);
        for (int f = 0; f < 6; ++f) {
            h.ctx.GetClock().BeginFrame(1.0 / 60);
            for (auto& a : animate) a(f);
            h.Draw();
            second->Clear(0, 0, 0);
            plain.Draw(h.world, second->Renderer());
            SDL_RenderFlush(second->Renderer());
            const auto fast = Pixels(h.display->Renderer(), 540, 960), slow = Pixels(second->Renderer(), 540, 960);
            int worst = 0, off = 0;
            for (size_t i = 0; i < fast.size(); ++i) {
                if (i % 4 == 3) continue;
                const int d = std::abs(static_cast<int>(fast[i]) - static_cast<int>(slow[i]));
                worst = std::max(worst, d);
                off += d > 0 ? 1 : 0;
            }
            EXPECT_LE(worst, 2) << c.name << ", frame " << f << ": " << off << " channels differ";
            if (f == 5) {
                EXPECT_EQ(h.renderer.LastStats().batches < plain.LastStats().batches, c.fewerBatches) << c.name;
            }
        }
    }
}

// A window's frame does not rasterise: a picture never rasterised goes to the worker and the frame
// is not ready (the window keeps its last picture) until the raster has come; a picture that has a
// raster of another size draws from it at once while its own is made.
TEST(Render, AWindowFrameLeavesRasterisingToTheWorkerAndNeverDrawsHalfAPicture) {
    Headless h;
    SDL_Renderer* r = h.display->Renderer();
    auto& clock = h.ctx.GetClock();
    h.Box("Backdrop", {0, 0, 1, 1}, {0, 0}, {1080, 1920});
    auto& img = h.Box("Picture", {1, 1, 1, 1}, {0, 0}, {800, 400});
    img.SetSprite(HalfRed(64, 32));
    auto prepare = [&](int frames) {
        for (int i = 0; i < frames; ++i) clock.BeginFrame(1.0 / 60);
        h.renderer.Collect(h.world, r);
        h.renderer.Build();
        return h.renderer.PrepareTextures(r);
    };
    auto untilReady = [&](int frames) {
        for (int i = 0; i < 2000; ++i) {
            if (prepare(frames)) return true;
            SDL_Delay(1);
        }
        return false;
    };
    auto submit = [&] {
        h.display->Clear(0, 0, 0);
        h.renderer.Submit(r);
        SDL_RenderFlush(r);
    };
    EXPECT_FALSE(prepare(1)) << "a picture with no raster: the frame waits";
    EXPECT_EQ(h.renderer.CachedTextures(), 0u) << "nothing rasterised on the frame";
    ASSERT_TRUE(untilReady(1));
    submit();
    EXPECT_EQ(h.renderer.LastStats().missingTextures, 0);
    EXPECT_EQ(h.At(100, 900).r, 255);  // the picture's red half
    EXPECT_EQ(h.At(300, 900).b, 255);  // its clear half over the blue backdrop
    const size_t rasters = h.renderer.CachedTextures();

    // Drawn frames apart at another size (not an animation): ready at once, from the raster in hand.
    img.gameObject().Rect().SetSizeDelta({400, 200});
    EXPECT_TRUE(prepare(2));
    submit();
    EXPECT_EQ(h.renderer.LastStats().missingTextures, 0);
    EXPECT_EQ(h.At(50, 950).r, 255);
    EXPECT_EQ(h.At(150, 950).b, 255);
    for (int i = 0; i < 2000 && h.renderer.CachedTextures() == rasters; ++i) {
        prepare(2);
        SDL_Delay(1);
    }
    EXPECT_GT(h.renderer.CachedTextures(), rasters) << "its own raster came from the worker";

    // A new picture beside it: not ready until it is made, then both drawn.
    const std::string halfRed = "<rect width='16' height='16' fill='#ff0000'/>";
    auto& other = h.Box("Other", {1, 1, 1, 1}, {0, 1000}, {800, 400});
    other.SetSprite(SvgSprite("Other.svg", halfRed, 32, 16));
    EXPECT_FALSE(prepare(1));
    ASSERT_TRUE(untilReady(1));
    submit();
    EXPECT_EQ(h.renderer.LastStats().missingTextures, 0);
    EXPECT_EQ(h.At(100, 400).r, 255);

    // A draw without the window's preparation (headless, looked at) rasterises what it needs.
    auto& third = h.Box("Third", {1, 1, 1, 1}, {600, 1500}, {400, 200});
    third.SetSprite(SvgSprite("Third.svg", halfRed, 32, 16));
    h.Draw();
    EXPECT_EQ(h.renderer.LastStats().missingTextures, 0);
    EXPECT_EQ(h.At(320, 160).r, 255);
}

// Raster pictures are PNG (the banners, the screenshots): one decodes to its pixels; a damaged one
// and any other format are refused with the reason, not drawn as garbage or empty.
TEST(PictureDecode, PngIsReadOtherRastersAreRefused) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(picture);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 10, 20, 30, 255));
    const SDL_Rect corner{2, 1, 1, 1};
    SDL_FillRect(picture, &corner, SDL_MapRGBA(picture->format, 200, 100, 50, 128));
    auto encode = [picture](bool png) {
        engine::Bytes bytes(4096);
        SDL_RWops* rw = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
        EXPECT_EQ(png ? IMG_SavePNG_RW(picture, rw, 0) : SDL_SaveBMP_RW(picture, rw, 0), 0) << SDL_GetError();
        bytes.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
        SDL_RWclose(rw);
        return bytes;
    };
    const engine::Bytes png = encode(true), bmp = encode(false);
    SDL_FreeSurface(picture);
    const engine::Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    struct Case {
        const char* what;
        std::string path;
        engine::Bytes bytes;
        const char* error;  // empty: decoded
    };
    const Case cases[] = {
        {"a PNG", "Banner.png", png, ""},
        {"a PNG under another name", "Banner.dat", png, ""},
        {"a PNG cut short", "Cut.png", cut, "cannot decode Cut.png: "},
        {"a BMP", "Old.bmp", bmp, "cannot decode Old.bmp: neither SVG nor PNG"},
        {"text", "Notes.png", engine::Bytes{'h', 'e', 'l', 'l', 'o'}, "cannot decode Notes.png: neither SVG nor PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto sprite = engine::Sprite::Decode(c.path, c.bytes, error);
        if (*c.error) {
            EXPECT_FALSE(sprite);
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
            EXPECT_GT(error.size(), std::strlen("cannot decode ") + c.path.size() + 2) << "a reason is given";
            continue;
        }
        ASSERT_TRUE(sprite) << error;
        EXPECT_EQ(sprite->Width(), 3);
        EXPECT_EQ(sprite->Height(), 2);
        SDL_Surface* s = sprite->Surface();
        ASSERT_TRUE(s);
        ASSERT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        const auto* row = static_cast<const Uint8*>(s->pixels) + s->pitch;  // second row
        const Uint8 first[4] = {row[0], row[1], row[2], row[3]}, last[4] = {row[8], row[9], row[10], row[11]};
        EXPECT_EQ(std::vector<int>(first, first + 4), (std::vector<int>{10, 20, 30, 255}));
        EXPECT_EQ(std::vector<int>(last, last + 4), (std::vector<int>{200, 100, 50, 128}));
    }
}
