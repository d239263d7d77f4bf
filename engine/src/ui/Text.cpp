/*
 * Measures, lays out and draws a text label, with a cache for each of these jobs. The preferred
 * sizes are kept per text and style, Layout keeps placed glyphs for a rectangle and pixel scale,
 * and BuildMesh reuses its mesh while layout and colour stay the same. The measuring and layout
 * caches compare stored inputs with current ones, so changing the text or style needs no explicit
 * reset.
 */
#include "engine/ui/Text.h"

#include "engine/Context.h"
#include "engine/render/Fonts.h"

namespace engine {

void Text::SetFontSize(int size) {
    style_.fontSize = size;
    if (style_.bestFit) style_.maxSize = size;
}

float Text::PreferredWidth() const {
    if (measured_.x < 0 || measuredText_ != text_ || !(measuredStyle_ == style_)) {
        measuredText_ = text_;
        measuredStyle_ = style_;
        // A width of 0 measures without wrapping. The -1 marks the height as out of date for
        // PreferredHeight.
        measured_ = {MeasureText(text_, style_, 0).x, -1};
        measuredWidthFor_ = -1;
    }
    return measured_.x;
}

float Text::PreferredHeight() const {
    PreferredWidth();  // refreshes the cache key
    // Wrapped height depends on the rectangle's width, so that width is part of the cache key.
    float width = style_.wrap ? rectTransform().Size().x : 0;
    if (measured_.y < 0 || measuredWidthFor_ != width) {
        measured_.y = MeasureText(text_, style_, width).y;
        measuredWidthFor_ = width;
    }
    return measured_.y;
}

void Text::GetLayoutSizes(LayoutSizes& s) const {
    s.preferredWidth = PreferredWidth();
    s.preferredHeight = PreferredHeight();
}

const TextLayoutResult& Text::Layout(float pixelScale) {
    // A caller without a scale reuses the last one, which avoids a needless new layout.
    if (pixelScale <= 0) pixelScale = cachedScale_ > 0 ? cachedScale_ : 1;
    Rect r = rectTransform().LocalRect();
    if (!cachedValid_ || cachedText_ != text_ || !(cachedStyle_ == style_) || !(cachedRect_ == r) || cachedScale_ != pixelScale) {
        layout_ = LayoutText(text_, style_, r, pixelScale);
        // Edits the placed glyphs in place, once per new layout.
        if (glyphModifier) glyphModifier(layout_.glyphs);
        cachedText_ = text_;
        cachedStyle_ = style_;
        cachedRect_ = r;
        cachedScale_ = pixelScale;
        cachedValid_ = true;
        // A layout made outside BuildMesh does not show in its before and after count, so this
        // impossible colour forces the rebuild.
        cachedColor_ = Color{-1, -1, -1, -1};  // the mesh must follow
        ++layoutCount_;
    }
    return layout_;
}

void Text::BuildMesh(GraphicMesh& out, const DrawContext& ctx) {
    int before = layoutCount_;
    Layout(std::max(0.05f, ctx.pixelsPerUnitY));
    const Color col = EffectiveColor();
    if (before == layoutCount_ && cachedColor_ == col && !glyphModifier) {
        out = mesh_;
        return;
    }
    mesh_.Clear();
    for (const PlacedGlyph& g : layout_.glyphs) {
        MeshBatch* batch = nullptr;
        // A batch has one texture, so glyphs are grouped by font face and page.
        for (auto& b : mesh_.batches)
            if (b.texture.face == g.face && b.texture.page == g.page) batch = &b;
        if (!batch) {
            mesh_.batches.emplace_back();
            batch = &mesh_.batches.back();
            batch->texture.kind = TextureSource::Glyphs;
            batch->texture.face = g.face;
            batch->texture.page = g.page;
        }
        // Colour tags replace the label's colour but keep its alpha.
        Color c = g.tagged ? Color{g.color.r, g.color.g, g.color.b, g.color.a * col.a} : col;
        const Vec2 uv[4] = {{g.u0, g.v1}, {g.u0, g.v0}, {g.u1, g.v0}, {g.u1, g.v1}};
        const Color col[4] = {c, c, c, c};
        batch->AddQuad(g.corners, uv, col);
    }
    // Applied to the stored mesh, so a reused copy already includes it.
    ApplyMaterial(mesh_);
    cachedColor_ = col;
    out = mesh_;
}

}  // namespace engine
