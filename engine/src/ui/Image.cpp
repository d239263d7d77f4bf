#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Context.h"

namespace engine {

bool Image::SetSprite(const std::string& path) {
    auto s = Context::Current().Get<AssetStore>().LoadSprite(path);
    if (!s) return false;
    sprite_ = std::move(s);
    spritePath_ = path;
    return true;
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    spritePath_ = sprite_ ? sprite_->Path() : std::string();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform& rt = rectTransform();
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta({sprite_->Width() / pixelsPerUnitMultiplier, sprite_->Height() / pixelsPerUnitMultiplier});
}

void Image::GetLayoutSizes(LayoutSizes& s) const {
    if (!sprite_) {
        s.preferredWidth = s.preferredHeight = 0;
        return;
    }
    s.preferredWidth = sprite_->Width() / pixelsPerUnitMultiplier;
    s.preferredHeight = sprite_->Height() / pixelsPerUnitMultiplier;
}

Rect Image::DrawRect() const {
    Rect r = rectTransform().LocalRect();
    if (preserveAspect && sprite_ && type != Type::Sliced && sprite_->Width() > 0 && sprite_->Height() > 0 && r.w > 0 && r.h > 0) {
        float aspect = static_cast<float>(sprite_->Width()) / sprite_->Height();
        if (r.w / r.h > aspect) {
            float w = r.h * aspect;
            r.x += (r.w - w) * rectTransform().Pivot().x;
            r.w = w;
        } else {
            float h = r.w / aspect;
            r.y += (r.h - h) * rectTransform().Pivot().y;
            r.h = h;
        }
    }
    return r;
}

namespace {

// Texture coordinates: u left to right, v top to bottom (the texture's rows).
Vec2 UvOf(const Rect& r, Vec2 p) {
    return {r.w > 0 ? (p.x - r.x) / r.w : 0, r.h > 0 ? 1 - (p.y - r.y) / r.h : 0};
}

void AddFan(MeshBatch& b, const Rect& r, Vec2 centre, const std::vector<Vec2>& ring, Color c, bool closed) {
    int base = static_cast<int>(b.vertices.size());
    b.vertices.push_back({centre, c, UvOf(r, centre)});
    for (Vec2 p : ring) b.vertices.push_back({p, c, UvOf(r, p)});
    int n = static_cast<int>(ring.size());
    for (int i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
        b.indices.push_back(base);
        b.indices.push_back(base + 1 + i);
        b.indices.push_back(base + 1 + (i + 1) % n);
    }
}

std::vector<Vec2> RoundedRing(const Rect& r, float radius) {
    radius = std::min({radius, r.w / 2, r.h / 2});
    std::vector<Vec2> ring;
    const int seg = 8;
    Vec2 centres[4] = {{r.x + r.w - radius, r.y + r.h - radius}, {r.x + radius, r.y + r.h - radius},
                       {r.x + radius, r.y + radius}, {r.x + r.w - radius, r.y + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= seg; ++i) {
            float a = (c * 90.f + 90.f * i / seg) * 3.14159265f / 180.f;
            ring.push_back({centres[c].x + std::cos(a) * radius, centres[c].y + std::sin(a) * radius});
        }
    return ring;
}

// A rounded rectangle in pieces whose bounding boxes hug their pixels (a software rasteriser walks
// every pixel of a triangle's box): three bands and two side strips between the corner centres,
// and a small fan in each corner. The outline is the ring's, and neighbouring pieces share their
// vertices exactly, so every pixel is covered once, as by a single fan.
void AddRoundedRect(MeshBatch& b, const Rect& r, float radius, Color c) {
    const std::vector<Vec2> ring = RoundedRing(r, radius);
    radius = std::min({radius, r.w / 2, r.h / 2});
    // The corner centres, as RoundedRing places them: top-right, top-left, bottom-left, bottom-right.
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + r.h - radius}, {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}, {r.x + r.w - radius, r.y + radius}};
    const int base = static_cast<int>(b.vertices.size());
    for (Vec2 p : ring) b.vertices.push_back({p, c, UvOf(r, p)});
    for (Vec2 p : centres) b.vertices.push_back({p, c, UvOf(r, p)});
    constexpr int kPerCorner = 9;
    const int centre = base + static_cast<int>(ring.size());
    auto ringAt = [&](int corner, int i) { return base + corner * kPerCorner + i; };
    // The pieces' triangles, each quad's two apart: SDL's software renderer draws two adjacent
    // triangles that make an axis-aligned rectangle as a filled rectangle, whose edges round
    // unlike the triangles' beside it (a row of pixels would be left out).
    std::vector<std::array<int, 3>> quads, fans;
    auto quad = [&](int p0, int p1, int p2, int p3) {
        quads.push_back({p0, p1, p2});
        quads.push_back({p0, p2, p3});
    };
    quad(ringAt(1, 0), ringAt(0, 8), centre + 0, centre + 1);  // top band
    quad(centre + 1, centre + 0, centre + 3, centre + 2);      // middle
    quad(centre + 2, centre + 3, ringAt(3, 0), ringAt(2, 8));  // bottom band
    quad(ringAt(1, 8), centre + 1, centre + 2, ringAt(2, 0));  // left strip
    quad(centre + 0, ringAt(0, 0), ringAt(3, 8), centre + 3);  // right strip
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i + 1 < kPerCorner; ++i) fans.push_back({centre + k, ringAt(k, i), ringAt(k, i + 1)});
    for (size_t i = 0; i < quads.size() || i < fans.size(); ++i) {
        if (i < quads.size()) b.indices.insert(b.indices.end(), quads[i].begin(), quads[i].end());
        if (i < fans.size()) b.indices.insert(b.indices.end(), fans[i].begin(), fans[i].end());
    }
}

// A rounded picture in pieces whose triangles stay small on the screen, so the renderer never
// has to cut them (its cuts put vertices on one side of a shared edge only, and the software
// rasteriser then leaves pixels along that edge to neither side): the bands and strips between
// the corner centres are cut into cells of at most `maxW` x `maxH` units on lines shared by
// every piece they cross, and each corner is a fan, cut into rings when it is large. Pieces
// share the vertices of every edge they share, so every pixel is covered once, as by a single
// fan, and the picture maps as one plane over all of them.
void AddRoundedPicture(MeshBatch& b, const Rect& r, float radius, Color c, float maxW, float maxH) {
    const std::vector<Vec2> ring = RoundedRing(r, radius);
    radius = std::min({radius, r.w / 2, r.h / 2});
    constexpr int kPerCorner = 9;
    const int base = static_cast<int>(b.vertices.size());
    for (Vec2 p : ring) b.vertices.push_back({p, c, UvOf(r, p)});
    auto ringAt = [&](int corner, int i) { return base + corner * kPerCorner + i; };
    auto add = [&](Vec2 p) {
        b.vertices.push_back({p, c, UvOf(r, p)});
        return static_cast<int>(b.vertices.size()) - 1;
    };
    auto pos = [&](int v) { return b.vertices[static_cast<size_t>(v)].pos; };
    auto lerp = [](Vec2 a, Vec2 z, float t) { return Vec2{a.x + (z.x - a.x) * t, a.y + (z.y - a.y) * t}; };
    auto pieces = [](float length, float most) {
        return std::clamp(static_cast<int>(std::ceil(length / std::max(most, 1e-3f))), 1, 64);
    };
    // Lines between the corner centres (as RoundedRing places them), evenly cut.
    auto cuts = [&](float from, float to, float most) {
        const int n = pieces(to - from, most);
        std::vector<float> at{from};
        for (int i = 1; i < n; ++i) at.push_back(from + (to - from) * static_cast<float>(i) / static_cast<float>(n));
        at.push_back(to);
        return at;
    };
    const std::vector<float> xs = cuts(r.x + radius, r.x + r.w - radius, maxW);
    const std::vector<float> ys = cuts(r.y + radius, r.y + r.h - radius, maxH);
    const int nx = static_cast<int>(xs.size()), ny = static_cast<int>(ys.size());
    const int rings = pieces(radius, std::min(maxW, maxH));  // steps from a corner's centre out
    std::vector<int> inner(static_cast<size_t>(nx * ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) inner[static_cast<size_t>(j * nx + i)] = add({xs[i], ys[j]});
    auto in = [&](int i, int j) { return inner[static_cast<size_t>(j * nx + i)]; };
    // Corners: 0 top-right, 1 top-left, 2 bottom-left, 3 bottom-right (y grows upwards). A
    // corner's spokes run from its centre to its ring's vertices, `rings` steps each.
    const int centres[4] = {in(nx - 1, ny - 1), in(0, ny - 1), in(0, 0), in(nx - 1, 0)};
    std::vector<int> spokes(static_cast<size_t>(4 * kPerCorner * (rings + 1)));
    auto spoke = [&](int k, int i, int m) -> int& { return spokes[static_cast<size_t>((k * kPerCorner + i) * (rings + 1) + m)]; };
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < kPerCorner; ++i) {
            spoke(k, i, 0) = centres[k];
            spoke(k, i, rings) = ringAt(k, i);
            for (int m = 1; m < rings; ++m)
                spoke(k, i, m) = add(lerp(pos(centres[k]), pos(ringAt(k, i)), static_cast<float>(m) / static_cast<float>(rings)));
        }
    // A band or strip: `count` lines across it from the inner lattice outwards, each ending in
    // the spokes of the corners at its two ends.
    auto band = [&](auto innerAt, int count, int startCorner, int startSpoke, int endCorner, int endSpoke) {
        std::vector<std::vector<int>> at(static_cast<size_t>(rings + 1), std::vector<int>(static_cast<size_t>(count)));
        for (int m = 0; m <= rings; ++m) {
            const int first = spoke(startCorner, startSpoke, m), last = spoke(endCorner, endSpoke, m);
            for (int i = 0; i < count; ++i) {
                if (m == 0) {
                    at[0][static_cast<size_t>(i)] = innerAt(i);
                } else if (i == 0 || i == count - 1) {
                    at[static_cast<size_t>(m)][static_cast<size_t>(i)] = i == 0 ? first : last;
                } else {
                    // Over the inner lattice's point, on the straight line between the ends.
                    const Vec2 a = pos(first), z = pos(last), p = pos(innerAt(i));
                    const bool across = std::fabs(z.x - a.x) >= std::fabs(z.y - a.y);
                    const float t = across ? (p.x - a.x) / (z.x - a.x) : (p.y - a.y) / (z.y - a.y);
                    at[static_cast<size_t>(m)][static_cast<size_t>(i)] = add(lerp(a, z, t));
                }
            }
        }
        return at;
    };
    // Each cell's two triangles go to two lists, so no two triangles in a row make an
    // axis-aligned rectangle (SDL's software renderer draws such a pair as a copy, whose edges
    // round unlike the triangles' beside it).
    std::vector<int> first, second;
    auto cell = [&](int p00, int p10, int p11, int p01) {
        first.insert(first.end(), {p00, p10, p11});
        second.insert(second.end(), {p00, p11, p01});
    };
    for (int i = 0; i + 1 < nx; ++i)
        for (int j = 0; j + 1 < ny; ++j) cell(in(i, j), in(i + 1, j), in(i + 1, j + 1), in(i, j + 1));
    const auto top = band([&](int i) { return in(i, ny - 1); }, nx, 1, 0, 0, 8);
    const auto bottom = band([&](int i) { return in(i, 0); }, nx, 2, 8, 3, 0);
    const auto left = band([&](int j) { return in(0, j); }, ny, 2, 0, 1, 8);
    const auto right = band([&](int j) { return in(nx - 1, j); }, ny, 3, 8, 0, 0);
    for (int m = 0; m < rings; ++m) {
        for (int i = 0; i + 1 < nx; ++i) {
            cell(top[m][i], top[m][i + 1], top[m + 1][i + 1], top[m + 1][i]);
            cell(bottom[m][i], bottom[m][i + 1], bottom[m + 1][i + 1], bottom[m + 1][i]);
        }
        for (int j = 0; j + 1 < ny; ++j) {
            cell(left[m][j], left[m][j + 1], left[m + 1][j + 1], left[m + 1][j]);
            cell(right[m][j], right[m][j + 1], right[m + 1][j + 1], right[m + 1][j]);
        }
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i + 1 < kPerCorner; ++i) {
                if (m == 0) {
                    first.insert(first.end(), {centres[k], spoke(k, i, 1), spoke(k, i + 1, 1)});
                } else {
                    cell(spoke(k, i, m), spoke(k, i + 1, m), spoke(k, i + 1, m + 1), spoke(k, i, m + 1));
                }
            }
    }
    b.indices.insert(b.indices.end(), first.begin(), first.end());
    b.indices.insert(b.indices.end(), second.begin(), second.end());
}

}  // namespace

int Image::RasterSize(float pixels, bool changing) {
    // While the size changes (a scale tween, a card's flip) a picture keeps the raster it has and
    // draws it smaller, and grows by quarter octaves: the animation uses a handful of rasters
    // instead of rasterising the picture every frame. A size that holds gets its own raster again.
    if (changing && pixels > 8) pixels = std::exp2(std::ceil(std::log2(pixels) * 4 - 1e-4f) / 4);
    const int i = std::max(4, static_cast<int>(std::ceil(pixels)));
    return std::min(4096, (i + 7) / 8 * 8);
}

void Image::BuildMesh(GraphicMesh& out, const DrawContext& ctx) {
    out.Clear();
    Rect r = DrawRect();
    if (r.w <= 0 || r.h <= 0) return;
    MeshBatch b;
    if (sprite_) {
        b.texture.kind = TextureSource::SpriteImage;
        b.texture.sprite = sprite_;
        if (sprite_->IsSvg()) {
            // Rasterised at the drawn size, rounded up so small changes reuse the raster.
            float pw = type == Type::Sliced ? sprite_->Width() / pixelsPerUnitMultiplier * ctx.pixelsPerUnit : r.w * ctx.pixelsPerUnit;
            float ph = type == Type::Sliced ? sprite_->Height() / pixelsPerUnitMultiplier * ctx.pixelsPerUnitY : r.h * ctx.pixelsPerUnitY;
            // Only a change from one frame to the next is an animation: builds frames apart
            // (headless runs draw only the frames looked at) start afresh.
            const std::uint64_t frame = Context::HasCurrent() ? Context::Current().GetClock().FrameCount() : 0;
            const bool first = lastPixelW_ < 0 || frame != lastBuildFrame_ + 1;
            lastBuildFrame_ = frame;
            const bool resized = std::abs(pw - lastPixelW_) > 0.5f || std::abs(ph - lastPixelH_) > 0.5f;
            lastPixelW_ = pw;
            lastPixelH_ = ph;
            steadyBuilds_ = first ? kSteadyBuilds : resized ? 0 : std::min(steadyBuilds_ + 1, kSteadyBuilds);
            if (steadyBuilds_ >= kSteadyBuilds) {
                rasterW_ = RasterSize(pw, false);
                rasterH_ = RasterSize(ph, false);
            } else if (pw > rasterW_ || ph > rasterH_) {
                // Growing past the raster in hand: a coarse step up, kept while the size moves.
                rasterW_ = std::max(rasterW_, RasterSize(pw, true));
                rasterH_ = std::max(rasterH_, RasterSize(ph, true));
            }  // shrinking or moving inside it: the raster in hand, drawn smaller
            b.texture.pixelWidth = rasterW_;
            b.texture.pixelHeight = rasterH_;
            b.texture.resizing = steadyBuilds_ < kSteadyBuilds;
        }
    }
    Color c = EffectiveColor();
    if (type == Type::Sliced && sprite_) {
        float sw = static_cast<float>(sprite_->Width()), sh = static_cast<float>(sprite_->Height());
        float L = border[0] / pixelsPerUnitMultiplier, B = border[1] / pixelsPerUnitMultiplier;
        float R = border[2] / pixelsPerUnitMultiplier, T = border[3] / pixelsPerUnitMultiplier;
        // Borders larger than the rectangle shrink in proportion.
        if (L + R > r.w && L + R > 0) { float k = r.w / (L + R); L *= k, R *= k; }
        if (B + T > r.h && B + T > 0) { float k = r.h / (B + T); B *= k, T *= k; }
        float xs[4] = {r.x, r.x + L, r.x + r.w - R, r.x + r.w};
        float ys[4] = {r.y, r.y + B, r.y + r.h - T, r.y + r.h};
        float us[4] = {0, border[0] / sw, 1 - border[2] / sw, 1};
        float vs[4] = {1, 1 - border[1] / sh, border[3] / sh, 0};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
                b.AddQuad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}, c);
            }
    } else if (type == Type::Filled && fillMethod != FillMethod::Radial360) {
        if (fillAmount_ <= 0) return;
        Rect f = r;
        if (fillMethod == FillMethod::Horizontal) {
            f.w = r.w * fillAmount_;
            if (fillOrigin == 1) f.x = r.x + r.w - f.w;
        } else {
            f.h = r.h * fillAmount_;
            if (fillOrigin == 1) f.y = r.y + r.h - f.h;
        }
        if (cornerRadius > 0) {
            auto ring = RoundedRing(r, cornerRadius);
            for (auto& p : ring) p = {std::clamp(p.x, f.x, f.x + f.w), std::clamp(p.y, f.y, f.y + f.h)};
            AddFan(b, r, f.Center(), ring, c, true);
        } else {
            b.AddQuad(f.Min(), f.Max(), UvOf(r, f.Min()), UvOf(r, f.Max()), c);
        }
    } else if (type == Type::Filled) {
        if (fillAmount_ <= 0) return;
        Vec2 centre = r.Center();
        float hw = r.w / 2, hh = r.h / 2;
        const float starts[4] = {-90, 0, 90, 180};
        float start = starts[std::clamp(fillOrigin, 0, 3)];
        float sweep = 360.f * fillAmount_ * (fillClockwise ? -1.f : 1.f);
        auto onEdge = [&](float deg) {
            float a = deg * 3.14159265f / 180.f;
            float cx = std::cos(a), sy = std::sin(a);
            float t = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e9f, std::fabs(sy) > 1e-6f ? hh / std::fabs(sy) : 1e9f);
            return Vec2{centre.x + cx * t, centre.y + sy * t};
        };
        std::vector<float> angles{start};
        float cornerDeg = std::atan2(hh, hw) * 180.f / 3.14159265f;
        float corners[4] = {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg};
        float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
        std::vector<float> inner;
        for (int k = -2; k <= 2; ++k)
            for (float cd : corners) {
                float a = cd + 360.f * k;
                if (a > lo && a < hi) inner.push_back(a);
            }
        std::sort(inner.begin(), inner.end());
        if (sweep < 0) std::reverse(inner.begin(), inner.end());
        for (float a : inner) angles.push_back(a);
        angles.push_back(start + sweep);
        std::vector<Vec2> ring;
        for (float a : angles) ring.push_back(onEdge(a));
        AddFan(b, r, centre, ring, c, fillAmount_ >= 1);
    } else if (cornerRadius > 0 && !sprite_) {
        AddRoundedRect(b, r, cornerRadius, c);
    } else if (cornerRadius > 0) {
        // Cells of at most 128 pixels a side: no triangle the renderer would cut, even turned.
        AddRoundedPicture(b, r, cornerRadius, c, 128 / ctx.pixelsPerUnit, 128 / ctx.pixelsPerUnitY);
    } else {
        b.AddQuad(r.Min(), r.Max(), {0, 1}, {1, 0}, c);
    }
    out.batches.push_back(std::move(b));
    ApplyMaterial(out);
}

bool Image::HitTest(Vec2 local) const {
    Rect r = DrawRect();
    if (!r.Contains(local)) return false;
    if (alphaHitThreshold <= 0 || !sprite_) return true;
    Vec2 uv = UvOf(r, local);
    return sprite_->AlphaAt(uv.x, 1 - uv.y) >= alphaHitThreshold;
}

}  // namespace engine
