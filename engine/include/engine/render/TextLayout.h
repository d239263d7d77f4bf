#pragma once
// Lays a label's text out into glyph quads: rich-text runs (<size=N>, <color=#rrggbb[aa]>, <b>),
// wrapping at spaces, line spacing, nine-way alignment and best fit between a minimum and a
// maximum size. Positions are in the label's own reference units; glyphs are rasterised at
// `pixelScale` times their size so they stay sharp at the drawn size.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class FontFace;

enum class TextAnchor : int { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextStyle {
    std::string font;  // asset path; empty = the default font
    int fontSize = 40;
    Color color = Color::White();  // colour of untagged text (a label draws it in its own colour)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;            // wrap at the rectangle's width
    bool truncate = false;       // drop lines below the rectangle
    float lineSpacing = 1;
    bool richText = true;
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
    Rect quad;              // local space, y up, as laid out
    Vec2 corners[4];        // what is drawn: bottom-left, top-left, top-right, bottom-right
                            // (effects such as text on a curve move these)
    float u0, v0, u1, v1;   // the cell in the atlas page, in texels
    FontFace* face;
    int page;
    Color color;
    bool tagged;            // coloured by a tag rather than by the label
    int charIndex;          // index among the visible characters
    float baseline;         // local y of the glyph's baseline
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int fontSize = 0;       // the size used (best fit may shrink it)
    Vec2 extent;            // width of the widest line, height of all lines
    int lineCount = 0;
};

// `rect`: the label's local rectangle.
TextLayoutResult LayoutText(const std::string& text, const TextStyle& style, const Rect& rect, float pixelScale);
// Size the text needs: width unwrapped, height wrapped at `width` (≤ 0: unwrapped).
Vec2 MeasureText(const std::string& text, const TextStyle& style, float width);
// The text without rich-text tags.
std::string StripRichText(const std::string& text);

}  // namespace engine
