#pragma once
// A label: font, size, colour, alignment, wrapping, best fit, line spacing and the rich-text
// subset. The layout is cached and redone only when the text, style, size or raster scale
// changes, so an unchanged label costs nothing per frame.
#include <functional>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public ComponentOf<Text, Graphic>, public LayoutSource {
public:
    bool UsesFaceColor() const override { return true; }
    const char* TypeName() const override { return "Text"; }
    std::uint32_t Kinds() const override { return KindGraphic | KindLayoutSource; }
    const LayoutSource* AsLayoutSource() const override { return this; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    TextStyle& Style() { return style_; }
    const TextStyle& Style() const { return style_; }
    void SetFont(std::string path) { style_.font = std::move(path); }
    // With best fit the size is also the largest size.
    void SetFontSize(int size);
    void SetAlignment(TextAnchor a) { style_.alignment = a; }

    float PreferredWidth() const;
    float PreferredHeight() const;
    void GetLayoutSizes(LayoutSizes& sizes) const override;

    // The glyphs of the last layout (local space), for effects that move characters.
    const TextLayoutResult& Layout(float pixelScale = 0);
    // Runs over the glyphs after each layout; it may move each glyph's corners.
    std::function<void(std::vector<PlacedGlyph>&)> glyphModifier;
    // Number of layouts done (a cached label does none per frame).
    int LayoutCount() const { return layoutCount_; }

    void BuildMesh(GraphicMesh& out, const DrawContext& ctx) override;

private:
    std::string text_;
    TextStyle style_;
    // Cache key and result.
    std::string cachedText_;
    TextStyle cachedStyle_;
    Rect cachedRect_{};
    float cachedScale_ = -1;
    Color cachedColor_{};
    bool cachedValid_ = false;
    TextLayoutResult layout_;
    GraphicMesh mesh_;
    int layoutCount_ = 0;
    // Preferred sizes are asked for every layout pass; measured again only on change.
    mutable std::string measuredText_;
    mutable TextStyle measuredStyle_;
    mutable float measuredWidthFor_ = -1;
    mutable Vec2 measured_{-1, -1};  // unwrapped width, height at measuredWidthFor_
};

}  // namespace engine
