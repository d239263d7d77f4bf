/*
 * Turns a styled string into lines and textured glyph quads in reference units, with y pointing
 * up. Parse decodes UTF-8 and takes the tags out, Measure gives the remaining characters their
 * faces and advances, and Break cuts them into lines. MeasureText stops there with a size, while
 * LayoutText may repeat the last two steps to find a best-fit size and then places the glyphs. The
 * steps share character indices, so the character list must not change once it is measured. Faces
 * come from the FontStore of the current Context.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Context.h"
#include "engine/render/Fonts.h"

namespace engine {
namespace {

struct Char {
    std::uint32_t cp;
    float size;  // reference units before best-fit scaling
    Color color;
    bool bold;
    bool tagged;  // inside a colour tag
};

// Expects i below s.size() and moves it past one code point. Malformed input gives U+FFFD, and i
// still moves by at least one byte, so the loop in Parse ends.
std::uint32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1 and C3 & 1F is 3;
    // the loop then makes (3 << 6) | 29 hex, which is U+00E9.
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size()) {
            i = s.size();
            return 0xFFFD;
        }
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc >> 6) != 2) {
            // Stops at the byte that broke the sequence without consuming it, so a plain letter
            // after a cut-off sequence is still read.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Tags that are not of the subset stay as text.
std::vector<Char> Parse(const std::string& text, const TextStyle& style) {
    std::vector<Char> out;
    // The bottom entry of this stack and of the colour stack is the style's own value and is not
    // popped, so back() stays valid after surplus closing tags.
    std::vector<float> sizes{static_cast<float>(style.fontSize)};
    std::vector<Color> colors{style.color};
    // A depth rather than a flag: nested bold tags need as many closing ones.
    int bold = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") ++bold;
                else if (tag == "/b") bold = std::max(0, bold - 1);
                else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    double v = std::strtod(tag.c_str() + 5, &end);
                    // The number must fill the rest of the tag, so "size=20px" stays as text, as
                    // does a zero or negative size.
                    if (end && *end == 0 && v > 0 && v < 1000) sizes.push_back(static_cast<float>(v));
                    else known = false;
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag.rfind("color=", 0) == 0) {
                    auto c = Color::FromHtml(tag.substr(6));
                    // Multiplied by the style's alpha so that a faded label fades its tagged parts
                    // too: 0.5 in the tag and 0.5 in the style give 0.25.
                    if (c) colors.push_back(Color{c->r, c->g, c->b, c->a * style.color.a});
                    else known = false;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else known = false;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unknown tag only the '<' is taken here; the loop goes on right after it, so a
        // known tag further along is still found.
        std::uint32_t cp = NextCodePoint(text, i);
        if (cp == '\r') continue;
        out.push_back({cp, sizes.back(), colors.back(), bold > 0, colors.size() > 1});
    }
    return out;
}

// The newline that ends a line is outside its range. Trailing spaces are inside it but not counted
// in width.
struct Line {
    size_t begin, end;  // chars [begin, end)
    float width = 0, ascent = 0, height = 0;
};

// Both vectors run parallel to the characters. A newline has advance 0 but keeps its face, from
// which Break takes the height of an empty line.
struct Metrics {
    std::vector<float> advance;  // per char, reference units
    std::vector<FontFace*> face;
};

Metrics Measure(const std::vector<Char>& chars, const TextStyle& style, float scale) {
    Metrics m;
    m.advance.resize(chars.size());
    m.face.resize(chars.size());
    FontStore& fonts = Context::Current().Get<FontStore>();
    for (size_t k = 0; k < chars.size(); ++k) {
        int px = std::max(1, static_cast<int>(std::lround(chars[k].size * scale)));
        FontFace* f = fonts.Face(style.font, px, chars[k].bold);
        m.face[k] = f;
        if (!f || chars[k].cp == '\n') continue;
        float adv = static_cast<float>(f->Advance(chars[k].cp));
        if (k > 0 && m.face[k - 1] == f) adv += static_cast<float>(f->Kerning(chars[k - 1].cp, chars[k].cp));
        // Faces exist at whole pixel sizes, so the advance is scaled back to the exact size: 12.5
        // units are measured at 13 px and multiplied by 12.5 / 13. Without this, widths would jump
        // as best-fit changes the scale.
        m.advance[k] = adv * (chars[k].size * scale) / static_cast<float>(px);
    }
    return m;
}

std::vector<Line> Break(const std::vector<Char>& chars, const Metrics& m, const TextStyle& style, float scale, float maxWidth) {
    std::vector<Line> lines;
    auto finish = [&](size_t b, size_t e) {
        Line l{b, e};
        float w = 0;
        for (size_t k = b; k < e; ++k) w += m.advance[k];
        // Trailing spaces do not count for alignment.
        for (size_t k = e; k > b && chars[k - 1].cp == ' '; --k) w -= m.advance[k - 1];
        l.width = w;
        float asc = 0, h = 0;
        float baseSize = static_cast<float>(style.fontSize) * scale;
        // An empty line still runs once to get a height: from its newline's size, or from the
        // style's size when it lies at the end of the text. Empty text thus yields one line of
        // normal height.
        for (size_t k = b; k < e || (k == b && b == e); ++k) {
            FontFace* f = k < chars.size() ? m.face[k] : nullptr;
            float sz = k < chars.size() ? chars[k].size * scale : baseSize;
            if (!f) {
                f = Context::Current().Get<FontStore>().Face(style.font, std::max(1, static_cast<int>(std::lround(sz))));
                if (!f) break;
            }
            float ratio = sz / static_cast<float>(f->PixelSize());
            asc = std::max(asc, f->Ascent() * ratio);
            h = std::max(h, f->LineSkip() * ratio);
            if (b == e) break;
        }
        l.ascent = asc;
        l.height = h;
        lines.push_back(l);
    };
    size_t begin = 0, lastSpace = SIZE_MAX;
    float width = 0;
    for (size_t k = 0; k < chars.size(); ++k) {
        if (chars[k].cp == '\n') {
            finish(begin, k);
            begin = k + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        width += m.advance[k];
        if (chars[k].cp == ' ') {
            lastSpace = k;
            continue;
        }
        // Spaces never reach this test, so they may hang over the edge. The k > begin condition
        // leaves at least one character on a line, however narrow the width.
        if (maxWidth > 0 && width > maxWidth + 0.01f && k > begin) {
            // Cuts after the last space, or inside the word if there is none. With advances of 10
            // and a width of 45, "ab cd" overflows at d (50), is cut at index 3, and the next line
            // starts with "cd" at width 20.
            size_t cut = lastSpace != SIZE_MAX && lastSpace > begin ? lastSpace + 1 : k;
            finish(begin, cut);
            begin = cut;
            width = 0;
            for (size_t j = begin; j <= k; ++j) width += m.advance[j];
            lastSpace = SIZE_MAX;
        }
    }
    finish(begin, chars.size());
    return lines;
}

// Spacing applies between lines, not below the last: three lines of 20 at spacing 1.5 give 30 + 30
// + 20 = 80.
float TotalHeight(const std::vector<Line>& lines, float spacing) {
    float h = 0;
    for (size_t i = 0; i < lines.size(); ++i) h += i + 1 < lines.size() ? lines[i].height * spacing : lines[i].height;
    return h;
}

}  // namespace

// Goes through Parse and encodes the result again, so carriage returns vanish and malformed bytes
// come out as U+FFFD.
std::string StripRichText(const std::string& text) {
    TextStyle s;
    std::string out;
    for (const Char& c : Parse(text, s)) {
        std::uint32_t cp = c.cp;
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) out += static_cast<char>(0xC0 | (cp >> 6)), out += static_cast<char>(0x80 | (cp & 0x3F));
        else if (cp < 0x10000)
            out += static_cast<char>(0xE0 | (cp >> 12)), out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (cp & 0x3F));
        else
            out += static_cast<char>(0xF0 | (cp >> 18)), out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// With wrapping on and a positive width, the returned height is that of the wrapped lines but the
// width is that of the text unwrapped. Best-fit plays no part here.
Vec2 MeasureText(const std::string& text, const TextStyle& style, float width) {
    auto chars = Parse(text, style);
    Metrics m = Measure(chars, style, 1);
    auto lines = Break(chars, m, style, 1, style.wrap ? width : 0);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    if (width > 0 && style.wrap) {
        // Preferred width is the unwrapped width.
        auto unwrapped = Break(chars, m, style, 1, 0);
        w = 0;
        for (auto& l : unwrapped) w = std::max(w, l.width);
    }
    return {w, TotalHeight(lines, style.lineSpacing)};
}

TextLayoutResult LayoutText(const std::string& text, const TextStyle& style, const Rect& rect, float pixelScale) {
    TextLayoutResult result;
    auto chars = Parse(text, style);
    float maxWidth = style.wrap ? rect.w : 0;
    float scale = 1;
    Metrics m;
    std::vector<Line> lines;
    if (style.bestFit && style.fontSize > 0) {
        // Largest size between min and max at which the text fits the rectangle.
        int lo = std::max(1, style.minSize), hi = std::max(lo, style.maxSize), best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            // Everything scales relative to fontSize, size tags included: trying 30 for a style of
            // 20 gives 1.5, and a run tagged 10 becomes 15.
            float s = static_cast<float>(mid) / static_cast<float>(style.fontSize);
            Metrics mm = Measure(chars, style, s);
            auto ll = Break(chars, mm, style, s, maxWidth);
            float w = 0;
            for (auto& l : ll) w = std::max(w, l.width);
            // Wrapped text is judged by height alone, since Break already keeps to the width.
            bool fits = TotalHeight(ll, style.lineSpacing) <= rect.h + 0.5f && (style.wrap || w <= rect.w + 0.5f);
            if (!style.wrap && ll.size() == 1 && w > rect.w + 0.5f) fits = false;
            // Halving relies on smaller sizes fitting whenever a larger one does. If none fits,
            // best keeps the minimum it started with.
            if (fits) best = mid, lo = mid + 1;
            else hi = mid - 1;
        }
        scale = static_cast<float>(best) / static_cast<float>(style.fontSize);
        result.fontSize = best;
    } else {
        result.fontSize = style.fontSize;
    }
    m = Measure(chars, style, scale);
    lines = Break(chars, m, style, scale, maxWidth);

    float total = TotalHeight(lines, style.lineSpacing);
    int a = static_cast<int>(style.alignment);
    // Alignment counts row by row through a 3 x 3 grid: 5 gives 5 % 3 = 2 (right) and 5 / 3 = 1
    // (middle).
    int hAlign = a % 3, vAlign = a / 3;
    float top = rect.y + rect.h;
    if (vAlign == 1) top = rect.y + rect.h / 2 + total / 2;
    if (vAlign == 2) top = rect.y + total;
    FontStore& fonts = Context::Current().Get<FontStore>();
    float y = top;
    int visible = 0;
    float widest = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // The first line is placed even if it is too tall, so truncation cannot empty the text.
        if (style.truncate && li > 0 && (top - y) + l.height > rect.h + 0.5f) break;
        widest = std::max(widest, l.width);
        float baseline = y - l.ascent;
        float x = rect.x;
        if (hAlign == 1) x = rect.x + (rect.w - l.width) / 2;
        if (hAlign == 2) x = rect.x + rect.w - l.width;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Char& c = chars[k];
            float refSize = c.size * scale;
            // Glyphs are rastered at output pixels, but the pen moves by the advances from
            // Measure, so line breaks do not depend on pixelScale. Size 20 at pixelScale 1.5 uses
            // a 30 px face, and f = 20 / 30 brings it back.
            int px = std::max(1, static_cast<int>(std::lround(refSize * pixelScale)));
            FontFace* raster = fonts.Face(style.font, px, c.bold);
            if (raster && c.cp != ' ' && c.cp != '\t') {
                const GlyphInfo& g = raster->Glyph(c.cp);
                if (g.page >= 0) {
                    float f = refSize / static_cast<float>(px);  // raster pixels → reference units
                    float cellTop = baseline + raster->Ascent() * f;
                    PlacedGlyph pg;
                    pg.quad = {x + g.offsetX * f, cellTop - g.h * f, g.w * f, g.h * f};
                    // The corners go round the quad: bottom left, top left, top right, bottom
                    // right.
                    pg.corners[0] = pg.quad.Min();
                    pg.corners[1] = {pg.quad.x, pg.quad.y + pg.quad.h};
                    pg.corners[2] = pg.quad.Max();
                    pg.corners[3] = {pg.quad.x + pg.quad.w, pg.quad.y};
                    // In atlas texels: the page may grow before it is drawn (the renderer divides).
                    pg.u0 = static_cast<float>(g.x), pg.v0 = static_cast<float>(g.y);
                    pg.u1 = static_cast<float>(g.x + g.w), pg.v1 = static_cast<float>(g.y + g.h);
                    pg.face = raster;
                    pg.page = g.page;
                    pg.color = c.color;
                    pg.tagged = c.tagged;
                    pg.charIndex = visible;
                    pg.baseline = baseline;
                    result.glyphs.push_back(pg);
                }
                // Counted even when the glyph has no atlas page, so charIndex may skip numbers;
                // spaces and tabs take none.
                ++visible;
            }
            x += m.advance[k];
        }
        y -= l.height * style.lineSpacing;
        ++result.lineCount;
    }
    result.extent = {widest, total};
    return result;
}

}  // namespace engine
