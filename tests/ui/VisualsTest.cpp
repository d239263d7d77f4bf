// The polygon fan, text on a curve, language-bound pictures, picture sequences and the rest.
#include <gmock/gmock.h>

#include <cmath>

#include "TestPanels.h"
#include "content/CfgMgr.h"
#include "engine/scene/World.h"
#include "ui/Visuals.h"

namespace uitest {
namespace {

// Checks the visual components one by one, from polygon meshes and bent text to language-bound
// pictures, sequences, cameras and spinning. The fixture tests create an object below the root
// layer, set the component's fields, run frames or call the component directly, and then read back
// the mesh, glyphs, sprite or transform. The bending and the language path rule are also checked
// as static functions, with no UI at all. The language is a setting of CfgMgr shared by all
// components, so a test sets it before creating the objects that read it.
class VisualsTest : public UiTest {
protected:
    engine::GameObject& NewObject(const std::string& name) {
        return ctx.Get<engine::World>().Create(name, ui::UIMgr::Layer(ui::LayerType::RootLayer)->gameObject());
    }
};

TEST_F(VisualsTest, PolygonFromChildrenIsAFanAroundTheFirst) {
    auto& go = NewObject("poly");
    auto& mesh = go.AddComponent<ui::PolygonUIMesh>();
    mesh.drawByChilds = true;
    mesh.SetColor({1, 0, 0, 1});
    std::vector<engine::Vec2> points = {{0, 0}, {100, 0}, {150, 80}, {50, 140}, {-40, 70}};
    // The order of the children is the order of the vertices, with the first child as the hub of
    // the fan.
    for (size_t i = 0; i < points.size(); ++i)
        go.CreateChild("p" + std::to_string(i)).Rect().SetLocalPosition(engine::Vec3(points[i]));
    mesh.Refresh();
    const auto& batch = mesh.Mesh();
    ASSERT_EQ(batch.vertices.size(), 5u);
    EXPECT_EQ(batch.vertices[2].pos, points[2]);
    EXPECT_EQ(batch.vertices[3].color, (engine::Color{1, 0, 0, 1}));
    // Five points make 5 - 2 = 3 triangles. Each takes two neighbouring points of the rim and ends
    // on vertex 0.
    EXPECT_THAT(batch.indices, ::testing::ElementsAre(1, 2, 0, 2, 3, 0, 3, 4, 0));
}

TEST_F(VisualsTest, PolygonNeedsThreePoints) {
    struct Case {
        bool byChildren;
        int points;
        const char* error;
    };
    // The flag decides which source is counted and which message is logged: that there must be
    // more than 2 children, or more than 2 entries in the vertex array. Children and list are
    // filled with the same number of points, so only the flag makes the difference.
    for (Case c : std::vector<Case>{{true, 2, "子物体数量需要大于2"}, {false, 2, "顶点数组数量需要大于2"}, {false, 0, "顶点数组数量需要大于2"}}) {
        auto& go = NewObject("poly");
        auto& mesh = go.AddComponent<ui::PolygonUIMesh>();
        mesh.drawByChilds = c.byChildren;
        for (int i = 0; i < c.points; ++i) {
            go.CreateChild("p");
            mesh.vertPosList.push_back({float(i), 0, 0});
        }
        // The last two cases expect the same text, so a message from the case before must not
        // count.
        log.Clear();
        mesh.Refresh();
        EXPECT_TRUE(mesh.Mesh().vertices.empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.error;
    }
    // Three points are the smallest accepted number and give a single triangle.
    auto& ok = NewObject("tri");
    auto& mesh = ok.AddComponent<ui::PolygonUIMesh>();
    mesh.vertPosList = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    mesh.Refresh();
    EXPECT_THAT(mesh.Mesh().indices, ::testing::ElementsAre(1, 2, 0));
}

// Lays out boxes 16 wide and 30 high, one every 20 units, reaching from 5 below the baseline to 25
// above it. The corners run bottom left, top left, top right, bottom right, so 0 and 3 form the
// bottom edge. The centre of glyph i lies at x = 20 * i + 8, which the expected values in the
// curve tests build on.
std::vector<engine::PlacedGlyph> Word(int letters, float baseline = 30) {
    std::vector<engine::PlacedGlyph> glyphs;
    for (int i = 0; i < letters; ++i) {
        engine::PlacedGlyph g{};
        float x0 = i * 20.f, y0 = baseline - 5, x1 = x0 + 16, y1 = baseline + 25;
        g.quad = {x0, y0, 16, 30};
        g.corners[0] = {x0, y0}, g.corners[1] = {x0, y1}, g.corners[2] = {x1, y1}, g.corners[3] = {x1, y0};
        g.baseline = baseline;
        g.charIndex = i;
        glyphs.push_back(g);
    }
    return glyphs;
}

TEST(TextOnCurve, SingleCharacterStaysStraight) {
    auto glyphs = Word(1);
    auto before = glyphs;
    // With one glyph the first and last centres coincide, so there is no span to measure a
    // position along the curve. The glyph must come back unchanged, although this curve rises.
    ui::TextOnCurveRobust::Bend(glyphs, engine::AnimationCurve::Linear(0, 0, 1, 1), 20, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(glyphs[0].corners[k], before[0].corners[k]);
}

TEST(TextOnCurve, FlatCurvePutsTheBaselineAtZeroKeepingTheShape) {
    auto glyphs = Word(4, 30);
    auto before = glyphs;
    ui::TextOnCurveRobust::Bend(glyphs, engine::AnimationCurve::Linear(0, 0, 1, 0), 20, 0);
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(glyphs[i].corners[k].x, before[i].corners[k].x, 1e-4);
            // The curve is 0 throughout, so the baseline moves from 30 to 0 and corners at y 25
            // and 55 end at -5 and 25. A slope of 0 turns nothing, which is why x stays.
            EXPECT_NEAR(glyphs[i].corners[k].y, before[i].corners[k].y - 30, 1e-4);
        }
}

TEST(TextOnCurve, SlopeLiftsAndTiltsEachGlyph) {
    auto glyphs = Word(3, 0);
    // Rising by 1 over the width, scaled by 20: the last glyph stands 20 higher, all tilted by
    // atan(20 / width).
    ui::TextOnCurveRobust::Bend(glyphs, engine::AnimationCurve::Linear(0, 0, 1, 1), 20, 0);
    // The middle glyph: pivot x 28, t 0.5, lifted to 10 and turned by atan(20 / 40), the
    // slope over the centres' span (8 to 48). Its bottom-left corner sits 8 left of and 5
    // below the pivot.
    float angle = std::atan2(20.f, 40.f);
    auto bl = glyphs[1].corners[0];
    // The offset (-8, -5) is rotated about the pivot (28, 10). With cos 0.894 and sin 0.447 the
    // corner lands at about x 28 - 7.16 + 2.24 = 23.08 and y 10 - 3.58 - 4.47 = 1.95.
    EXPECT_NEAR(bl.x, 28 + std::cos(angle) * -8 - std::sin(angle) * -5, 1e-3);
    EXPECT_NEAR(bl.y, 10 + std::sin(angle) * -8 + std::cos(angle) * -5, 1e-3);
    // The ends stand at the curve's ends.
    auto pivotY = [](const engine::PlacedGlyph& g) { return (g.corners[0].y + g.corners[3].y) / 2; };
    EXPECT_LT(pivotY(glyphs[0]), 0);
    EXPECT_GT(pivotY(glyphs[2]), 15);
    auto extra = Word(3, 0);
    // The curve is flat here, so the turn comes from the last argument alone. At 90 degrees the
    // offset (-8, -5) becomes (5, -8), which puts the corner at x 8 + 5.
    ui::TextOnCurveRobust::Bend(extra, engine::AnimationCurve::Linear(0, 0, 1, 0), 20, 90);
    EXPECT_NEAR(extra[0].corners[0].x, 8 + 5, 1e-3);  // turned a quarter: below becomes right
}

TEST_F(VisualsTest, CurveComponentBendsItsLabelAfterLayout) {
    auto& go = NewObject("curved");
    go.Rect().SetSizeDelta({600, 100});
    auto& text = go.AddComponent<engine::Text>();
    text.SetText("Grace");
    auto& curve = go.AddComponent<ui::TextOnCurveRobust>();
    curve.curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // The bending works on finished glyph positions, so a frame has to run before the layout is
    // read.
    Frames(1);
    const auto& layout = text.Layout();
    // The first and last glyph must be two different ones for the comparison to mean anything.
    ASSERT_GE(layout.glyphs.size(), 2u);
    const auto& first = layout.glyphs.front();
    const auto& last = layout.glyphs.back();
    EXPECT_GT(last.corners[0].y, first.corners[0].y + 15);  // lifted along the slope
    EXPECT_LT(last.corners[0].y, last.corners[3].y);        // and tilted up with it
}

TEST(ImageLanPath, SwitchesOnlyTaggedPathsOfAnotherLanguage) {
    struct Case {
        const char* path;
        const char* code;
        std::optional<std::string> expected;
    };
    // The tag is what stands between the "@" and the extension. A new path results only when there
    // is exactly one "@" and its tag differs from the wanted code. The same language, no tag, two
    // "@" signs and an empty path all give nullopt.
    std::vector<Case> cases = {
        {"Assets/App/Sprite/Main/title@En.png", "Fr", "Assets/App/Sprite/Main/title@Fr.png"},
        {"Assets/App/Sprite/Main/title@En.png", "En", std::nullopt},
        {"Assets/App/Sprite/Main/title.png", "Fr", std::nullopt},
        {"Assets/App/Sprite/Main/a@b@En.png", "Fr", std::nullopt},
        {"", "Fr", std::nullopt},
    };
    for (auto& c : cases) EXPECT_EQ(ui::ImageLan::LocalizedPath(c.path, c.code), c.expected) << c.path;
}

TEST_F(VisualsTest, ImageLanLoadsTheCurrentLanguageOrKeepsThePicture) {
    AddPicture("Assets/App/Sprite/Main/title@En.svg", 300, 100);
    AddPicture("Assets/App/Sprite/Main/title@Fr.svg", 320, 110);
    // Set before the object exists, so the component finds French on its first frame.
    content::CfgMgr::SetLan(14);  // French
    // Image and component start from the same English path, so a different path afterwards can
    // only come from the language switch.
    auto make = [&](const std::string& path) -> engine::Image& {
        auto& go = NewObject("title");
        auto& img = go.AddComponent<engine::Image>();
        img.SetSprite(path);
        auto& lan = go.AddComponent<ui::ImageLan>();
        lan.spritePath = path;
        lan.setNativeSizeOnChangeImgLan = true;
        return img;
    };
    engine::Image& switched = make("Assets/App/Sprite/Main/title@En.svg");
    Frames(1);
    EXPECT_EQ(switched.GetSprite()->Path(), "Assets/App/Sprite/Main/title@Fr.svg");
    // The rectangle takes the French picture's own 320 x 110, because native sizing on a change
    // was asked for.
    EXPECT_EQ(switched.rectTransform().Size(), engine::Vec2(320, 110));

    content::CfgMgr::SetLan(15);  // German: no such picture, the English one stays
    AddPicture("Assets/App/Sprite/Main/logo@En.svg");
    engine::Image& kept = make("Assets/App/Sprite/Main/logo@En.svg");
    Frames(1);
    EXPECT_EQ(kept.GetSprite()->Path(), "Assets/App/Sprite/Main/logo@En.svg");
    int called = 0;
    kept.gameObject().GetComponent<ui::ImageLan>()->SetImgLan([&] { ++called; });
    // The callback has run by the time SetImgLan returns, even though there is no German picture
    // to switch to.
    EXPECT_EQ(called, 1);
}

TEST_F(VisualsTest, SequenceOfFourStopsOnTheLastWithoutLoop) {
    auto& go = NewObject("seq");
    auto& img = go.AddComponent<engine::Image>();
    auto& seq = go.AddComponent<ui::AutoPlaySprites>();
    for (int i = 0; i < 4; ++i) {
        std::string path = "Assets/App/Sprite/Test/f" + std::to_string(i) + ".svg";
        AddPicture(path);
        seq.sprites.push_back(ctx.Get<engine::AssetStore>().LoadSprite(path));
    }
    seq.Play(false);
    Seconds(0.6, 0.1);
    EXPECT_EQ(seq.idx, 3);
    EXPECT_EQ(img.GetSprite(), seq.sprites[3]);
    Seconds(0.6, 0.1);
    // The sequence ends by itself and leaves the last picture on, neither hiding nor rewinding it.
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_EQ(img.GetSprite(), seq.sprites[3]);

    seq.Play(true);
    // Starting from the last picture, a single advance is enough to show the wrap.
    seq.idx = 3;
    Seconds(0.2, 0.1);
    EXPECT_EQ(seq.idx, 0);  // looping wraps
    go.SetActive(false);    // hidden: no time passes for it
    Seconds(1, 0.1);
    EXPECT_EQ(seq.idx, 0);
    seq.resetOnEnable = true;
    // Set to 2 while hidden, so the 0 seen after activation can only come from the reset.
    seq.idx = 2;
    go.SetActive(true);
    EXPECT_EQ(seq.idx, 0);
    seq.Stop();
    EXPECT_FALSE(seq.IsPlaying());
    EXPECT_EQ(img.GetSprite(), seq.sprites[0]);
}

TEST_F(VisualsTest, BackgroundCoversTheRoot) {
    // The factor is the larger of the two ratios of root to picture. For 1000 x 1000 they are 1.08
    // and 1.92, and for 2160 x 1920 they are 0.5 and 1.
    EXPECT_FLOAT_EQ(ui::BgAdaptive::CoverFactor({1000, 1000}, {1080, 1920}), 1.92f);
    EXPECT_FLOAT_EQ(ui::BgAdaptive::CoverFactor({2160, 1920}, {1080, 1920}), 1.f);
    auto& go = NewObject("bg");
    go.Rect().SetSizeDelta({540, 1920});
    go.AddComponent<ui::BgAdaptive>();
    Frames(1);
    // The root is 1080 x 1920, so the ratios are 2 and 1. Both sides are doubled to keep the
    // shape, and the height reaches beyond the root.
    EXPECT_EQ(go.Rect().Size(), engine::Vec2(1080, 3840));
    auto& small = NewObject("bg2");
    small.Rect().SetSizeDelta({540, 480});
    small.AddComponent<ui::BgAdaptive>();
    Frames(1);
    // Here the ratios are 2 and 4, so the height decides.
    EXPECT_EQ(small.Rect().Size(), engine::Vec2(2160, 1920));
}

TEST_F(VisualsTest, PerspectiveCameraMatchesTheOrthographicOne) {
    auto& go = NewObject("cams");
    auto& ortho = go.CreateChild("ortho").AddComponent<ui::CameraData>();
    auto& persp = go.CreateChild("persp").AddComponent<ui::CameraData>();
    ortho.orthographic = true;
    ortho.orthographicSize = 5;
    ortho.aspect = 0.5f;
    auto& match = go.AddComponent<ui::MatchPerspectiveToOrtho>();
    match.orthographicCamera = &ortho;
    match.perspectiveCamera = &persp;
    match.MatchInEditor();
    // From 10 units away the perspective view has to show the same half height of 5. Half the
    // angle is atan(5 / 10), and the whole is about 53.13 degrees.
    EXPECT_NEAR(persp.fieldOfView, 2 * std::atan(0.5) * 180 / M_PI, 1e-4);
    EXPECT_EQ(persp.position, engine::Vec3(0, 0, -10));
    EXPECT_FLOAT_EQ(persp.aspect, 0.5f);
    EXPECT_FLOAT_EQ(persp.nearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(persp.farClipPlane, 100.f);

    ortho.orthographic = false;
    // An unlikely value that must survive: a source camera that is not orthographic is reported,
    // and the other camera is left untouched.
    persp.fieldOfView = 1;
    match.MatchInEditor();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "指定的正交相机未设置为正交投影模式"));
    EXPECT_FLOAT_EQ(persp.fieldOfView, 1);
    // A missing camera is only a warning, and has to be noticed before either camera is used.
    match.perspectiveCamera = nullptr;
    match.MatchInEditor();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "请先分配两个相机"));
}

TEST_F(VisualsTest, RotateSpinsAHundredDegreesASecond) {
    auto& go = NewObject("spin");
    go.Rect().SetLocalEulerAngles({0, 10, 5});
    go.AddComponent<ui::Rotate>();
    // Ten frames of 0.05 s at 5 degrees each add 50 to y. The start of 10 shows that the spin adds
    // to the existing angle, and z keeps its 5.
    Seconds(0.5, 0.05);
    auto e = go.Rect().LocalEulerAngles();
    EXPECT_NEAR(e.y, 10 + 50, 0.2);
    EXPECT_FLOAT_EQ(e.z, 5);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

TEST_F(VisualsTest, TMProLanShowsTheTextOfItsKey) {
    // The loader has to be in place before Initialize, which reads the tables through it.
    content::CfgMgr::SetLoader(content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR));
    ASSERT_TRUE(content::CfgMgr::Initialize());
    content::CfgMgr::SetLan(content::CfgMgr::kEnglish);
    struct Case {
        const char* id;
        const char* expected;
    };
    // Only a key that is found replaces the text. An empty id and an unknown key both leave the
    // words the label already had.
    for (Case c : std::vector<Case>{{"common_confirm", "OK"}, {"", "unchanged"}, {"no_such_key", "unchanged"}}) {
        auto& go = NewObject("label");
        auto& text = go.AddComponent<engine::Text>();
        text.SetText("unchanged");
        go.AddComponent<ui::TMProLan>().id = c.id;
        Frames(1);
        EXPECT_EQ(text.GetText(), c.expected) << c.id;
    }
    content::CfgMgr::SetLan(content::CfgMgr::kChinese);
    // A new label is made after the language change and reads its text under the new setting.
    auto& go = NewObject("label");
    auto& text = go.AddComponent<engine::Text>();
    go.AddComponent<ui::TMProLan>().id = "common_confirm";
    Frames(1);
    EXPECT_EQ(text.GetText(), "确定");
}

}  // namespace
}  // namespace uitest
