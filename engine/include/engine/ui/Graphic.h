#pragma once
// Things that draw: the Graphic base (colour, raycast target, material preset), its mesh in
// local space, and the layout sizes it reports to layout groups.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Material.h"

namespace engine {

class FontFace;

struct UIVertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

// What a batch of triangles is textured with.
struct TextureSource {
    enum Kind { None, SpriteImage, Glyphs } kind = None;
    std::shared_ptr<Sprite> sprite;
    int pixelWidth = 0, pixelHeight = 0;  // raster size of an SVG
    bool resizing = false;  // the drawn size is moving: any raster of the picture at least this big will do
    bool gray = false;
    FontFace* face = nullptr;
    int page = 0;
};

struct MeshBatch {
    TextureSource texture;
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    void AddQuad(Vec2 bl, Vec2 tr, Vec2 uvBl, Vec2 uvTr, Color c);
    void AddQuad(const Vec2 pos[4], const Vec2 uv[4], const Color col[4]);  // bl, tl, tr, br
};

struct GraphicMesh {
    std::vector<MeshBatch> batches;
    void Clear() { batches.clear(); }
};

struct DrawContext {
    float pixelsPerUnit = 0.5f;  // screen pixels per local unit along x and y (world scale included)
    float pixelsPerUnitY = 0.5f;
};

// Sizes a component offers to layout groups; a negative value means "no opinion".
struct LayoutSizes {
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    float minHeight = -1, preferredHeight = -1, flexibleHeight = -1;
};

class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual void GetLayoutSizes(LayoutSizes& sizes) const = 0;
    virtual int LayoutPriority() const { return 0; }
};


class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // A control's state tint (pressed, disabled…), multiplied with the colour when drawn.
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color EffectiveColor() const { return color_ * tint_; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    MaterialPreset Preset() const { return material_; }
    // The preset alone; the colours stay.
    void SetMaterial(MaterialPreset m) { material_ = m; }
    // A named material: its preset and all its colours (a bare preset: as above).
    void SetMaterial(const engine::Material& m);
    const std::string& MaterialName() const { return materialName_; }
    // Material colours: multiplied into every vertex; texts draw in the face colour.
    Color materialTint = Color::White();
    std::optional<Color> faceColor;
    // Gradient: top and bottom colours (multiplied with the colour). Outline/Shadow: the colour
    // and distance of the effect, in reference units.
    Color gradientTop = Color::White(), gradientBottom{0.8f, 0.8f, 0.8f, 1};
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, -2};

    std::uint32_t Kinds() const override { return KindGraphic; }
    Graphic* AsGraphic() override { return this; }

    // Builds the mesh in local space.
    virtual void BuildMesh(GraphicMesh& out, const DrawContext& ctx) = 0;
    // Does a local point hit this graphic (alpha threshold and the like)?
    virtual bool HitTest(Vec2 local) const { return rectTransform().LocalRect().Contains(local); }

    // Applies the material's colours and its preset's vertex effects to a built mesh.
    void ApplyMaterial(GraphicMesh& mesh) const;
    // Texts take a material's face colour; pictures do not.
    virtual bool UsesFaceColor() const { return false; }

protected:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
    MaterialPreset material_ = MaterialPreset::Default;
    std::string materialName_;
};

}  // namespace engine
