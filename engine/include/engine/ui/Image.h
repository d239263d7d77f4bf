#pragma once
// A picture (PNG or SVG asset) or, without one, a plain colour: simple, sliced (nine-patch) or
// filled (horizontal, vertical, radial), optionally with rounded corners drawn as geometry.
#include <cstdint>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ComponentOf<Image, Graphic>, public LayoutSource {
public:
    enum class Type : int { Simple, Sliced, Filled };
    enum class FillMethod : int { Horizontal, Vertical, Radial360 };

    const char* TypeName() const override { return "Image"; }
    std::uint32_t Kinds() const override { return KindGraphic | KindLayoutSource; }
    const LayoutSource* AsLayoutSource() const override { return this; }

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    const std::string& SpritePath() const { return spritePath_; }
    // Loads the picture through the asset store; false (picture unchanged) when it cannot.
    bool SetSprite(const std::string& path);
    void SetSprite(std::shared_ptr<Sprite> sprite);
    void ClearSprite() { sprite_.reset(), spritePath_.clear(); }
    void SetNativeSize();

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Nine-patch borders (left, bottom, right, top) in the picture's pixels.
    float border[4] = {0, 0, 0, 0};
    float pixelsPerUnitMultiplier = 1;
    // Rounded corners (reference units) for pictures and plain colours alike.
    float cornerRadius = 0;
    // Minimum alpha of the picture under the pointer that counts as a hit (0: the rectangle).
    float alphaHitThreshold = 0;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

    void BuildMesh(GraphicMesh& out, const DrawContext& ctx) override;
    bool HitTest(Vec2 local) const override;
    void GetLayoutSizes(LayoutSizes& sizes) const override;

    // The raster size for a picture drawn `pixels` wide (or high): rounded up to 8, and while its
    // size keeps changing, to a quarter octave.
    static int RasterSize(float pixels, bool changing);
    static constexpr int kSteadyBuilds = 3;

private:
    Rect DrawRect() const;
    std::shared_ptr<Sprite> sprite_;
    std::string spritePath_;
    float fillAmount_ = 1;
    // The drawn size in pixels at the last mesh build, and for how many builds it has held:
    // a picture whose size keeps changing is rasterised at coarse sizes (see BuildMesh).
    float lastPixelW_ = -1, lastPixelH_ = -1;
    int steadyBuilds_ = 0;
    int rasterW_ = 0, rasterH_ = 0;  // the raster size in use
    std::uint64_t lastBuildFrame_ = 0;
};

}  // namespace engine
