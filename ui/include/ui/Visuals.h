#pragma once
// Components that layouts attach for custom drawing and language-bound visuals: a polygon
// fan, text bent along a curve, pictures and texts in the current language, a picture
// sequence, a background that covers the screen, the camera match of the card flip, a spinner.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ui {

// A UI graphic whose geometry is a triangle fan over its children's positions or a point list.
class PolygonUIMesh : public engine::ComponentOf<PolygonUIMesh, engine::Graphic> {
public:
    const char* TypeName() const override { return "PolygonUIMesh"; }
    bool drawByChilds = false;
    std::vector<engine::Vec3> vertPosList;

    // Rebuilds the geometry now (logging why there is none) and keeps it for drawing.
    void Refresh();
    const engine::MeshBatch& Mesh() const { return mesh_; }
    // The fan: one vertex per point in order, triangles (i + 1, i + 2, 0). False (and empty)
    // with fewer than 3 points; `error` says why.
    bool Build(engine::MeshBatch& out, std::string* error) const;

    void Start() override { Refresh(); }
    bool WantsUpdate() const override { return true; }  // for Start
    void BuildMesh(engine::GraphicMesh& out, const engine::DrawContext& ctx) override;

private:
    engine::MeshBatch mesh_;
};

// Bends the label on the same object along `curve` (over 0..1 of its width) after each layout.
class TextOnCurveRobust : public engine::ComponentOf<TextOnCurveRobust> {
public:
    const char* TypeName() const override { return "TextOnCurveRobust"; }
    TextOnCurveRobust();
    engine::ComponentRef<engine::Text> tmp;
    engine::AnimationCurve curve;
    float curveScale = 20;
    float extraAngleDegrees = 0;
    float deltaT = 0;  // kept for layouts that set it; not used

    void Awake() override;
    void OnDestroy() override;
    // Stands every glyph upright on the curve with its baseline at the curve's height.
    static void Bend(std::vector<engine::PlacedGlyph>& glyphs, const engine::AnimationCurve& curve, float curveScale,
                     float extraAngleDegrees);
    void Remap(const engine::CloneMap& m) override { tmp.Remap(m); }

private:
    void Hook();
};

// Switches the image to the picture of the current language: "name@En.png" becomes
// "name@Fr.png" under French when that asset exists.
class ImageLan : public engine::ComponentOf<ImageLan> {
public:
    const char* TypeName() const override { return "ImageLan"; }
    std::string spritePath;
    bool setNativeSizeOnChangeImgLan = false;
    void Start() override { SetImgLan(nullptr); }
    bool WantsUpdate() const override { return true; }  // for Start
    void SetImgLan(std::function<void()> callback);
    // The path for a language code, or none when the path is not language-tagged or already
    // of that language.
    static std::optional<std::string> LocalizedPath(const std::string& spritePath, const std::string& code);
};

// Sets the label on the same object to the display text of `id` when it is created.
class TMProLan : public engine::ComponentOf<TMProLan> {
public:
    const char* TypeName() const override { return "TMProLan"; }
    std::string id;
    void Start() override;
    bool WantsUpdate() const override { return true; }  // for Start
};

class AutoPlaySprites : public engine::ComponentOf<AutoPlaySprites> {
public:
    const char* TypeName() const override { return "AutoPlaySprites"; }
    engine::ComponentRef<engine::Image> image;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    bool autoPlay = false;
    bool loop = false;
    bool resetOnEnable = false;
    float interval = 0.2f;
    int idx = 0;
    float timer = 0;

    void Play();
    void Play(bool loopMode);
    void Stop();
    void Reset();
    bool IsPlaying() const { return autoPlay; }
    bool IsLooping() const { return loop; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void Remap(const engine::CloneMap& m) override { image.Remap(m); }

private:
    void ShowCurrent();
};

// Scales the object's size so it covers the whole UI root, keeping its proportions.
class BgAdaptive : public engine::ComponentOf<BgAdaptive> {
public:
    const char* TypeName() const override { return "BgAdaptive"; }
    void Start() override;
    bool WantsUpdate() const override { return true; }  // for Start
    static float CoverFactor(engine::Vec2 size, engine::Vec2 root);
};

// What a camera is, as data: our renderer is 2-D, so the card flip is drawn by foreshortening
// (a rotation about y scales x by its cosine), and these numbers only have to be right.
class CameraData : public engine::ComponentOf<CameraData> {
public:
    const char* TypeName() const override { return "CameraData"; }
    bool orthographic = false;
    float orthographicSize = 5;
    float aspect = 1080.f / 1920.f;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f, farClipPlane = 1000;
    engine::Vec3 position{};
    engine::Vec3 eulerAngles{};
};

class MatchPerspectiveToOrtho : public engine::ComponentOf<MatchPerspectiveToOrtho> {
public:
    const char* TypeName() const override { return "MatchPerspectiveToOrtho"; }
    engine::ComponentRef<CameraData> orthographicCamera, perspectiveCamera;
    float d = 10;
    void Start() override;
    bool WantsUpdate() const override { return true; }  // for Start
    // Places the perspective camera so that at distance d it frames what the orthographic one does.
    void MatchInEditor();
    void Remap(const engine::CloneMap& m) override { orthographicCamera.Remap(m), perspectiveCamera.Remap(m); }
};

// Spins the object about y at 100 degrees a second.
class Rotate : public engine::ComponentOf<Rotate> {
public:
    const char* TypeName() const override { return "Rotate"; }
    engine::Vec3 angle{};
    void Start() override;
    void Update() override;
    bool WantsUpdate() const override { return true; }
};

}  // namespace ui
