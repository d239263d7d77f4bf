// The UI framework's components placed by layouts: each one's settings arrive from the layout,
// bad settings are load errors naming the file and the JSON pointer, and a touch passes
// through an overlay whose picture is a child object.
#include <gmock/gmock.h>

#include <filesystem>
#include <set>

#include "TestPanels.h"
#include "engine/assets/AssetStore.h"
#include "engine/prefab/LayoutFields.h"
#include "engine/prefab/Prefab.h"
#include "engine/ui/FrameEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/Text.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/ScrollRect.h"
#include "ui/TouchComponents.h"
#include "ui/Visuals.h"

namespace uitest {
namespace {

class LayoutComponentsTest : public UiTest {
protected:
    // The layout's tree instantiated in the scene; null (with the error kept) when it does not load.
    engine::GameObject* Load(const std::string& text) {
        error.clear();
        prefab = ctx.Get<engine::PrefabLoader>().Parse(text, "Assets/Test/Layout.prefab", error);
        if (!prefab) return nullptr;
        return &prefab->Instantiate(ui::UIMgr::Layer(ui::LayerType::RootLayer)->gameObject());
    }
    std::shared_ptr<const engine::Prefab> prefab;
    std::string error;
};

TEST_F(LayoutComponentsTest, EveryVisualCarriesItsSettingsFromTheLayout) {
    engine::GameObject* root = Load(R"({
      "children": [
        {"name": "poly", "components": [{"type": "PolygonUIMesh", "color": "#ff0000", "vertPosList": [[0, 0], [100, 0, 0], [50, 80]]}]},
        {"name": "curved", "components": [{"type": "Text", "text": "Amen"},
                                          {"type": "TextOnCurveRobust", "curve": [[0, 0], [0.5, 1], [1, 0]], "curveScale": 35,
                                           "extraAngleDegrees": 5, "deltaT": 0.1}]},
        {"name": "lan", "components": [{"type": "Image"}, {"type": "ImageLan", "spritePath": "Title@En.png", "setNativeSizeOnChangeImgLan": true}]},
        {"name": "label", "active": false, "components": [{"type": "Text"}, {"type": "TMProLan", "id": "ui_play"}]},
        {"name": "frames", "components": [{"type": "Image"},
                                          {"type": "AutoPlaySprites", "image": "frames", "autoPlay": true, "loop": true, "interval": 0.1,
                                           "sprites": ["Assets/App/Sprite/Common/fxConfetti1.svg", "Assets/App/Sprite/Common/fxConfetti2.svg"]}]},
        {"name": "bg", "components": [{"type": "BgAdaptive"}]},
        {"name": "orthoCam", "components": [{"type": "CameraData", "orthographic": true, "orthographicSize": 9.6, "aspect": 0.5625}]},
        {"name": "perspCam", "components": [{"type": "CameraData", "position": [1, 2, 3]}]},
        {"name": "match", "components": [{"type": "MatchPerspectiveToOrtho", "orthographicCamera": "orthoCam", "perspectiveCamera": "perspCam", "d": 12}]},
        {"name": "spin", "components": [{"type": "Rotate", "angle": [0, 45, 0]}]},
        {"name": "list", "rect": {"size": [400, 400]}, "components": [{"type": "ScrollRect"}],
         "children": [{"name": "inner", "components": [{"type": "ScrollRectNest", "parentScrollRect": "list"}, {"type": "UITouchPass"}]}]}
      ]})");
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->Find("spin")->GetComponent<ui::Rotate>()->angle.y, 45);

    auto* poly = root->Find("poly")->GetComponent<ui::PolygonUIMesh>();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetColor(), (engine::Color{1, 0, 0, 1}));
    ASSERT_EQ(poly->vertPosList.size(), 3u);
    EXPECT_EQ(poly->vertPosList[2].x, 50);
    EXPECT_EQ(poly->vertPosList[2].y, 80);

    auto* curve = root->Find("curved")->GetComponent<ui::TextOnCurveRobust>();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->curveScale, 35);
    EXPECT_EQ(curve->extraAngleDegrees, 5);
    EXPECT_FLOAT_EQ(curve->curve.Evaluate(0.5f), 1);
    Frames(1);  // woken: the label defaults to the one on the same object
    EXPECT_EQ(curve->tmp.Get(), root->Find("curved")->GetComponent<engine::Text>());

    auto* lan = root->Find("lan")->GetComponent<ui::ImageLan>();
    ASSERT_NE(lan, nullptr);
    EXPECT_EQ(lan->spritePath, "Title@En.png");
    EXPECT_TRUE(lan->setNativeSizeOnChangeImgLan);
    EXPECT_EQ(root->Find("label")->GetComponent<ui::TMProLan>()->id, "ui_play");

    auto* frames = root->Find("frames")->GetComponent<ui::AutoPlaySprites>();
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(frames->sprites.size(), 2u);
    EXPECT_TRUE(frames->IsPlaying());
    EXPECT_TRUE(frames->IsLooping());
    EXPECT_EQ(frames->image.Get(), root->Find("frames")->GetComponent<engine::Image>());
    Seconds(0.35);
    EXPECT_EQ(root->Find("frames")->GetComponent<engine::Image>()->GetSprite(), frames->sprites[frames->idx]);

    EXPECT_NE(root->Find("bg")->GetComponent<ui::BgAdaptive>(), nullptr);
    // The match ran at start: the perspective camera frames what the orthographic one does.
    auto* persp = root->Find("perspCam")->GetComponent<ui::CameraData>();
    EXPECT_EQ(persp->position.z, -12);
    EXPECT_NEAR(persp->fieldOfView, 2 * std::atan(9.6 / 12) * 180 / 3.14159265, 1e-3);
    EXPECT_FLOAT_EQ(persp->aspect, 0.5625f);
    // The spinner turns from where it stood.
    EXPECT_GT(root->Find("spin")->Rect().LocalEulerAngles().y, 30);

    auto* nest = root->Find("list/inner")->GetComponent<ui::ScrollRectNest>();
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(nest->parentScrollRect.Get(), root->Find("list")->GetComponent<engine::ScrollRect>());
    EXPECT_NE(root->Find("list/inner")->GetComponent<ui::UITouchPass>(), nullptr);
}

TEST_F(LayoutComponentsTest, BadSettingsNameTheFileAndThePointer) {
    struct Case {
        const char* layout;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "PolygonUIMesh", "vertPosList": [[0]]}]})", "/components/0/vertPosList/0: [x, y] or [x, y, z] expected"},
        {R"({"components": [{"type": "PolygonUIMesh", "drawByChildren": true}]})", "/components/0/drawByChildren: unknown field"},
        {R"({"components": [{"type": "TextOnCurveRobust", "tmp": "."}]})", "/components/0/tmp: \".\": the object has no Text"},
        {R"({"components": [{"type": "AutoPlaySprites", "sprites": ["Assets/Nope.svg"]}]})", "/components/0/sprites/0: sprite not found"},
        {R"({"components": [{"type": "AutoPlaySprites", "interval": 0}]})", "/components/0/interval: the interval must be positive"},
        {R"({"children": [{"name": "a", "components": [{"type": "ScrollRectNest", "parentScrollRect": "b"}]}]})",
         "/children/0/components/0/parentScrollRect: no object at \"b\""},
        {R"({"components": [{"type": "MatchPerspectiveToOrtho", "orthographicCamera": "."}]})",
         "/components/0/orthographicCamera: \".\": the object has no CameraData"},
        {R"({"components": [{"type": "ImageLan", "spritePath": 3}]})", "/components/0/spritePath: a string expected"},
        {R"({"children": [{"name": "x", "components": [{"type": "Image"}, {"type": "Sparkles"}]}]})",
         "/children/0/components/1/type: unknown component type \"Sparkles\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.layout), nullptr) << c.layout;
        EXPECT_EQ(error.rfind("Assets/Test/Layout.prefab: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << "error: " << error << "\nexpected: " << c.expect;
    }
}

TEST_F(LayoutComponentsTest, AHigherLayerRegistersItsOwnComponent) {
    struct Piece : engine::ComponentOf<Piece> {
        const char* TypeName() const override { return "Piece"; }
        int stars = 0;
        engine::ComponentRef<engine::Image> target;
        void Remap(const engine::CloneMap& m) override { target.Remap(m); }
    };
    EXPECT_EQ(Load(R"({"components": [{"type": "TestPiece"}]})"), nullptr);
    engine::ComponentRegistry::Register("TestPiece", [](engine::GameObject& o, engine::LayoutFields& f) {
        auto& p = o.AddComponent<Piece>();
        f.Int("stars", p.stars);
        f.Component("target", p.target, "Image");
    });
    engine::GameObject* root =
        Load(R"({"components": [{"type": "TestPiece", "stars": 3, "target": "pic"}], "children": [{"name": "pic", "components": [{"type": "Image"}]}]})");
    ASSERT_NE(root, nullptr) << error;
    auto* piece = root->GetComponent<Piece>();
    EXPECT_EQ(piece->stars, 3);
    // The reference points into the instance, not into the template.
    EXPECT_EQ(piece->target.Get(), root->Find("pic")->GetComponent<engine::Image>());
    EXPECT_EQ(Load(R"({"components": [{"type": "TestPiece", "star": 3}]})"), nullptr);
    EXPECT_NE(error.find("/components/0/star: unknown field"), std::string::npos) << error;
}

// The gallery (lamplight --preview) shows every component type any layer registers.
TEST_F(LayoutComponentsTest, TheWidgetGalleryLoadsWithEveryComponent) {
    std::string error;
    auto p = ctx.Get<engine::PrefabLoader>().Load("Assets/App/Res/Dev/WidgetGallery.prefab", &error);
    ASSERT_NE(p, nullptr) << error;
    std::set<std::string> seen;
    std::vector<const engine::GameObject*> stack{&p->Root()};
    while (!stack.empty()) {
        const engine::GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->Components()) seen.insert(c->TypeName());
        for (auto& ch : o->Children()) stack.push_back(ch.get());
    }
    for (const std::string& type : engine::PrefabLoader::ComponentTypes()) {
        if (type.rfind("Test", 0) != 0) {
            EXPECT_TRUE(seen.count(type)) << type;
        }
    }
}

// Every ready-made effect loads from the asset tree and carries an effect.
TEST_F(LayoutComponentsTest, EveryEffectPresetLoads) {
    const std::string folder = "Assets/App/Res/Common/FX/";
    int presets = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::AssetStore::FindSourceRoot() + "/" + folder)) {
        if (entry.path().extension() != ".prefab") continue;
        ++presets;
        std::string error, path = folder + entry.path().filename().string();
        auto p = ctx.Get<engine::PrefabLoader>().Load(path, &error);
        ASSERT_NE(p, nullptr) << error;
        bool effect = false;
        std::vector<const engine::GameObject*> stack{&p->Root()};
        while (!stack.empty()) {
            const engine::GameObject* o = stack.back();
            stack.pop_back();
            effect = effect || o->GetComponent<engine::ParticleEmitter>() || o->GetComponent<engine::FrameEffect>();
            for (auto& ch : o->Children()) stack.push_back(ch.get());
        }
        EXPECT_TRUE(effect) << path;
        // Placed in a panel, it plays at once.
        engine::GameObject& o = p->Instantiate(ui::UIMgr::Layer(ui::LayerType::RootLayer)->gameObject());
        Frames(2);
        std::vector<engine::GameObject*> live{&o};
        while (!live.empty()) {
            engine::GameObject* g = live.back();
            live.pop_back();
            if (auto* emitter = g->GetComponent<engine::ParticleEmitter>()) {
                EXPECT_FALSE(emitter->Particles().empty()) << g->Path();
            }
            if (auto* frames = g->GetComponent<engine::FrameEffect>()) {
                EXPECT_TRUE(frames->IsPlaying()) << g->Path();
            }
            for (auto& ch : g->Children()) live.push_back(ch.get());
        }
    }
    EXPECT_GE(presets, 6);
}

class MaterialPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(MaterialPanel)
    void OnCreate() override {}
};

TEST_F(LayoutComponentsTest, APanelsNamedMaterialRestylesAButton) {
    auto* panel = ui::UIMgr::CreatePanel<MaterialPanel>();
    ASSERT_NE(panel, nullptr);
    auto green = panel->GetRes<engine::Material>("matOptionGreen");
    ASSERT_TRUE(green);
    auto* btn = panel->GetUI<ui::UIButton>("btnOption1");
    btn->SetMaterial(*green);
    auto* text = btn->gameObject()->GetComponent<engine::Text>();
    auto* image = btn->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(text->Preset(), engine::MaterialPreset::Outline);
    EXPECT_EQ(text->faceColor, engine::Color::White());
    EXPECT_EQ(image->Preset(), engine::MaterialPreset::Outline);
    EXPECT_EQ(image->effectColor, *engine::Color::FromHtml("#23733CCC"));
    // A preset named by the panel changes the preset only.
    auto gray = panel->GetRes<engine::Material>("matGray");
    ASSERT_TRUE(gray);
    btn->SetMaterial(*gray);
    EXPECT_EQ(image->Preset(), engine::MaterialPreset::Gray);
    EXPECT_EQ(image->effectColor, *engine::Color::FromHtml("#23733CCC"));
}

class PassChildPanel : public ui::UIPanel {
public:
    UITEST_PANEL_PATH(PassChildPanel)
    void OnCreate() override {}
};

TEST_F(LayoutComponentsTest, ATapPassesThroughAnOverlayWhosePictureIsAChild) {
    auto* panel = ui::UIMgr::CreatePanel<PassChildPanel>();
    ASSERT_NE(panel, nullptr);
    int clicks = 0;
    panel->GetUI<ui::UIButton>("btnUnder")->SetOnClick([&] { ++clicks; });
    Tap("PassChildPanel/btnUnder");
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
