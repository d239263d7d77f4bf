// Named materials: the file format, what a material does to a picture and to a text, the
// shipped answer-option materials, and materials named by layouts.
#include <gtest/gtest.h>

#include "engine/Context.h"
#include "engine/prefab/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialPreset;

TEST(Material, FilesCarryThePresetAndItsColours) {
    std::string error;
    auto m = Material::Parse(R"({"preset": "Gradient", "tint": "#ff000080", "faceColor": "#00ff00", "gradientTop": "#0000ff",
                                "gradientBottom": "#000000", "outline": "#ffffff", "outlineWidth": 3})",
                             "Assets/m.mat", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->name, "Assets/m.mat");
    EXPECT_EQ(m->preset, MaterialPreset::Gradient);
    // The last two hex digits are alpha: 80 is 128, so the tint's alpha is 128 / 255, about 0.502.
    // Six-digit colours get alpha 1.
    EXPECT_EQ(m->tint, (Color{1, 0, 0, 128 / 255.f}));
    EXPECT_EQ(*m->faceColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(m->gradientTop, (Color{0, 0, 1, 1}));
    // One width serves both axes: outlineWidth 3 becomes (3, 3). The shadow below fills the same
    // field from its offset, where the axes differ and may be negative.
    EXPECT_EQ(m->effectDistance, engine::Vec2(3, 3));
    auto shadow = Material::Parse(R"({"preset": "Shadow", "shadow": "#00000080", "shadowOffset": [4, -6]})", "s.mat", error);
    ASSERT_TRUE(shadow) << error;
    EXPECT_EQ(shadow->effectDistance, engine::Vec2(4, -6));
    // The face colour is optional, and a file that leaves it out must yield an empty value rather
    // than a default colour, or every text using the material would lose its own colour.
    EXPECT_FALSE(shadow->faceColor);

    struct Bad {
        const char* text;
        const char* expect;
    };
    // Each expected text is only the start of the message: file name, pointer to the field, then
    // the reason. Problems with the file as a whole, such as an array or broken JSON, carry no
    // pointer.
    for (Bad b : {Bad{R"({"preset": "Glow"})", "m.mat: /preset: Default, Gray"}, Bad{R"({"tint": "red"})", "m.mat: /tint: a colour"},
                  Bad{R"({"outlineWidth": -1})", "m.mat: /outlineWidth: a width is not negative"},
                  Bad{R"({"shadowOffset": [1]})", "m.mat: /shadowOffset: [x, y] expected"},
                  Bad{R"({"colour": "#ffffff"})", "m.mat: /colour: unknown field"}, Bad{R"([1])", "m.mat: a material is a JSON object"},
                  Bad{"{", "m.mat: not valid JSON"}}) {
        EXPECT_FALSE(Material::Parse(b.text, "m.mat", error)) << b.text;
        EXPECT_NE(error.find(b.expect), std::string::npos) << error;
    }
}

// A world with one canvas to hang graphics on. The context must stay declared before the canvas
// reference, because members are initialised in that order and the canvas is created in the
// context's world.
struct Scene {
    engine::Context ctx;
    engine::GameObject& canvas = ctx.Get<engine::World>().Create("Canvas");
    Scene() { canvas.AddComponent<engine::Canvas>(); }
    // G is the component type to add. Each graphic gets its own child object with a size delta of
    // 300 by 100, so that it has an area to build a mesh in.
    template <class G>
    G& Add(const std::string& name) {
        auto& o = canvas.CreateChild(name);
        o.Rect().SetSizeDelta({300, 100});
        return o.AddComponent<G>();
    }
};

// The colour of the last batch's first vertex: the face itself, after any outline copies.
Color FaceColour(engine::Graphic& g) {
    engine::GraphicMesh mesh;
    g.BuildMesh(mesh, {});
    EXPECT_FALSE(mesh.batches.empty());
    // The expectation above records a failure but does not stop, so the empty cases return a
    // default colour here instead of indexing into nothing.
    if (mesh.batches.empty() || mesh.batches.back().vertices.empty()) return {};
    return mesh.batches.back().vertices[0].color;
}

TEST(Material, TextsTakeTheFaceColourAndEveryGraphicTheTint) {
    Scene s;
    auto& text = s.Add<engine::Text>("label");
    text.SetText("Amen");
    text.SetColor({0.2f, 0.2f, 0.2f, 0.5f});
    auto& image = s.Add<engine::Image>("picture");
    image.SetColor({0.5f, 0.5f, 0.5f, 1});
    Material m;
    m.name = "Assets/x.mat";
    m.faceColor = Color{1, 1, 1, 1};
    m.tint = {1, 0.5f, 1, 1};
    text.SetMaterial(m);
    image.SetMaterial(m);
    // The face colour (1, 1, 1) replaces the text's 0.2 grey, the text's alpha 0.5 is kept, and
    // the tint halves green. The image keeps its own 0.5 grey, so its green becomes 0.5 * 0.5 =
    // 0.25.
    EXPECT_EQ(FaceColour(text), (Color{1, 0.5f, 1, 0.5f}));   // face colour, own alpha, tinted
    EXPECT_EQ(FaceColour(image), (Color{0.5f, 0.25f, 0.5f, 1}));  // no face colour on pictures
    // A bare preset keeps the colours the graphic has.
    text.SetMaterial(MaterialPreset::Gray);
    EXPECT_EQ(text.Preset(), MaterialPreset::Gray);
    EXPECT_EQ(text.materialTint, m.tint);
    // A nameless Material built from a preset behaves like the bare preset: the tint and the name
    // set earlier must survive it.
    text.SetMaterial(Material(MaterialPreset::Default));
    EXPECT_EQ(text.materialTint, m.tint);
    EXPECT_EQ(text.MaterialName(), "Assets/x.mat");
}

TEST(Material, TheAnswerOptionMaterialsLookDifferent) {
    Scene s;
    const char* names[] = {"matOptionBlue", "matOptionGreen", "matOptionRed"};
    std::vector<std::vector<Color>> looks;
    for (const char* n : names) {
        auto m = Material::Load(std::string("Assets/App/Res/Common/Material/") + n + ".mat");
        ASSERT_TRUE(m) << n;
        auto& text = s.Add<engine::Text>(n);
        text.SetText("Noah");
        text.SetColor({1, 1, 1, 1});
        text.SetMaterial(*m);
        engine::GraphicMesh mesh;
        text.BuildMesh(mesh, {});
        std::vector<Color> colours;
        // One colour per batch, in drawing order, so two looks differ when their colours or their
        // number of copies differ, and back() is the face.
        for (auto& b : mesh.batches) colours.push_back(b.vertices.at(0).color);
        looks.push_back(colours);
    }
    EXPECT_NE(looks[0], looks[1]);
    EXPECT_NE(looks[1], looks[2]);
    EXPECT_NE(looks[0], looks[2]);
    // Neutral: question ink; right and wrong: white faces over their edges.
    EXPECT_EQ(looks[0].back(), *Color::FromHtml("#185494"));
    EXPECT_EQ(looks[1].back(), Color::White());
    EXPECT_EQ(looks[1].size(), 5u);  // four outline copies and the face
}

TEST(Material, LayoutsNameAMaterialByPresetOrPath) {
    Scene s;
    std::string error;
    auto prefab = s.ctx.Get<engine::PrefabLoader>().Parse(
        R"({"components": [{"type": "Text", "text": "A", "material": "Assets/App/Res/Common/Material/matOptionRed.mat"}],
            "children": [{"name": "p", "components": [{"type": "Image", "material": "Gray"}]}]})",
        "m.prefab", error);
    ASSERT_TRUE(prefab) << error;
    auto* text = prefab->Root().GetComponent<engine::Text>();
    // The layout gives only a path; the Outline preset and the effect colour checked next come out
    // of the material file it names.
    EXPECT_EQ(text->Preset(), MaterialPreset::Outline);
    EXPECT_EQ(text->effectColor, *Color::FromHtml("#9B2F2ACC"));
    EXPECT_EQ(text->MaterialName(), "Assets/App/Res/Common/Material/matOptionRed.mat");
    EXPECT_EQ(prefab->Root().Find("p")->GetComponent<engine::Image>()->Preset(), MaterialPreset::Gray);
    // The first value of each pair is raw JSON spliced into the layout, which is why the strings
    // carry their own quotes. A .mat path that cannot be loaded, an unknown preset name and a
    // number outside the presets each get a different message.
    for (auto [material, expect] : std::vector<std::pair<std::string, std::string>>{
             {R"("Assets/None.mat")", "/components/0/material: Assets/None.mat: material not found"},
             {R"("Glow")", "/components/0/material: unknown value \"Glow\""},
             {"9", "/components/0/material: value out of range"}}) {
        EXPECT_FALSE(s.ctx.Get<engine::PrefabLoader>().Parse(R"({"components": [{"type": "Image", "material": )" + material + "}]}",
                                                             "m.prefab", error));
        EXPECT_NE(error.find(expect), std::string::npos) << error;
    }
}

}  // namespace
