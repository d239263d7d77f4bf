#include "engine/render/UIRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Context.h"
#include "engine/render/Fonts.h"

namespace engine {

ScreenMapping ScreenMapping::For(int w, int h) {
    ScreenMapping m;
    m.pixelWidth = std::max(1, w);
    m.pixelHeight = std::max(1, h);
    m.scale = std::min(m.pixelWidth / ReferenceSpace::Width, m.pixelHeight / ReferenceSpace::Height);
    m.offsetX = (m.pixelWidth - ReferenceSpace::Width * m.scale) / 2;
    m.offsetY = (m.pixelHeight - ReferenceSpace::Height * m.scale) / 2;
    return m;
}

namespace {
// Marks a picture texture without a single transparent pixel: drawn untinted-opaque, it is
// copied instead of blended.
char kOpaqueTag;

bool FullyOpaque(SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// One quad of a batch that draws as a copy or a fill: its screen rectangle, the picture's
// rectangle in texture coordinates and its tint.
struct RectQuad {
    SDL_FRect dst;
    float u0, v0, u1, v1;
    SDL_Color colour;
};

// A batch made only of axis-aligned, evenly tinted, unflipped quads (pictures, glyphs, plain
// rectangles) is drawn as copies and fills: the software renderer blits those many times faster
// than it rasterises the same triangles, and a copy is sound at any size, so such a batch needs
// no cutting. Null `out` only checks.
bool AsRects(const float* xy, const std::uint8_t* rgba, const float* uv, size_t count, const int* indices,
             size_t indexCount, std::vector<RectQuad>* out) {
    if (count == 0 || count % 4 != 0 || indexCount != count / 4 * 6) return false;
    if (out) out->clear();
    for (size_t q = 0; q < count / 4; ++q) {
        const size_t base = q * 4;
        const int* idx = indices + q * 6;
        for (int k = 0; k < 6; ++k)
            if (idx[k] < static_cast<int>(base) || idx[k] >= static_cast<int>(base + 4)) return false;
        float minX = xy[base * 2], maxX = minX, minY = xy[base * 2 + 1], maxY = minY;
        for (size_t v = base; v < base + 4; ++v) {
            minX = std::min(minX, xy[v * 2]), maxX = std::max(maxX, xy[v * 2]);
            minY = std::min(minY, xy[v * 2 + 1]), maxY = std::max(maxY, xy[v * 2 + 1]);
            if (std::memcmp(rgba + v * 4, rgba + base * 4, 4) != 0) return false;
        }
        if (!(maxX - minX >= 1e-3f) || !(maxY - minY >= 1e-3f)) return false;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int corners = 0;
        for (size_t v = base; v < base + 4; ++v) {
            const bool left = std::fabs(xy[v * 2] - minX) < 1e-3f, right = std::fabs(xy[v * 2] - maxX) < 1e-3f;
            const bool top = std::fabs(xy[v * 2 + 1] - minY) < 1e-3f, bottom = std::fabs(xy[v * 2 + 1] - maxY) < 1e-3f;
            if (!(left || right) || !(top || bottom)) return false;  // rotated or skewed
            corners |= 1 << ((right ? 1 : 0) | (bottom ? 2 : 0));
            if (left && top) u0 = uv[v * 2], v0 = uv[v * 2 + 1];
            if (right && bottom) u1 = uv[v * 2], v1 = uv[v * 2 + 1];
        }
        if (corners != 0xF) return false;
        // The other two corners must carry the same edges of the picture (no shear of the uvs).
        for (size_t v = base; v < base + 4; ++v) {
            const bool right = std::fabs(xy[v * 2] - maxX) < 1e-3f, bottom = std::fabs(xy[v * 2 + 1] - maxY) < 1e-3f;
            if (std::fabs(uv[v * 2] - (right ? u1 : u0)) > 1e-4f || std::fabs(uv[v * 2 + 1] - (bottom ? v1 : v0)) > 1e-4f)
                return false;
        }
        if (u1 < u0 || v1 < v0) return false;  // flipped: the triangles handle it
        if (out)
            out->push_back({{minX, minY, maxX - minX, maxY - minY}, u0, v0, u1, v1,
                            {rgba[base * 4], rgba[base * 4 + 1], rgba[base * 4 + 2], rgba[base * 4 + 3]}});
    }
    return true;
}

void DrawRects(SDL_Renderer* renderer, SDL_Texture* tex, const std::vector<RectQuad>& quads) {
    int tw = 0, th = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const bool opaqueTexture = tex && SDL_GetTextureUserData(tex) == &kOpaqueTag;
    for (const RectQuad& quad : quads) {
        // SDL cuts a rectangle's place and size to whole pixels each on its own, so neighbours
        // whose shared edge falls between pixels could leave a column free; both edges rounded
        // here, pieces meet exactly and cover the pixels whose centres they hold, as triangles do.
        RectQuad q = quad;
        const float x0 = std::round(q.dst.x), y0 = std::round(q.dst.y);
        q.dst = {x0, y0, std::round(q.dst.x + q.dst.w) - x0, std::round(q.dst.y + q.dst.h) - y0};
        if (q.dst.w <= 0 || q.dst.h <= 0) continue;
        if (tex) {
            // A fill amount may end between texels: the nearest whole texel is as close as the
            // picture's own sampling gets.
            SDL_Rect src{static_cast<int>(std::lround(q.u0 * static_cast<float>(tw))),
                         static_cast<int>(std::lround(q.v0 * static_cast<float>(th))), 0, 0};
            src.w = static_cast<int>(std::lround(q.u1 * static_cast<float>(tw))) - src.x;
            src.h = static_cast<int>(std::lround(q.v1 * static_cast<float>(th))) - src.y;
            if (src.w <= 0 || src.h <= 0) continue;
            // Opaque over anything is a plain copy, far faster than a blend.
            const bool copy = opaqueTexture && q.colour.a == 255;
            SDL_SetTextureColorMod(tex, q.colour.r, q.colour.g, q.colour.b);
            SDL_SetTextureAlphaMod(tex, q.colour.a);
            if (copy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(renderer, tex, &src, &q.dst);
            if (copy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        } else {
            SDL_SetRenderDrawColor(renderer, q.colour.r, q.colour.g, q.colour.b, q.colour.a);
            if (q.colour.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer, &q.dst);
            if (q.colour.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        }
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
}
}  // namespace

UIRenderer::UIRenderer() = default;

UIRenderer::~UIRenderer() { ReleaseTextures(); }

void UIRenderer::ReleaseTextures() {
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
    textures_.clear();
    cachedBytes_ = 0;
    submitted_ = {};
}

size_t UIRenderer::TextureBytes() const {
    size_t bytes = 0;
    for (const auto& [key, t] : textures_) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h) == 0) bytes += static_cast<size_t>(w) * h * 4;
    }
    return bytes;
}

SDL_Texture* UIRenderer::Resolve(SDL_Renderer* r, const TextureSource& src) {
    if (src.kind == TextureSource::Glyphs) return src.face ? src.face->PageTexture(r, src.page) : nullptr;
    if (src.kind != TextureSource::SpriteImage || !src.sprite) return nullptr;
    std::string key = src.sprite->Path() + "|" + std::to_string(src.pixelWidth) + "x" + std::to_string(src.pixelHeight) + (src.gray ? "|g" : "");
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    if (src.resizing) {
        // A picture in a size animation takes a raster of it in hand, drawn smaller or up to a
        // quarter larger, rather than a new raster every frame: the smallest that covers the
        // size, else the largest near it.
        CachedTexture* best = nullptr;
        bool bestCovers = false;
        const std::string& path = src.sprite->Path();
        for (auto& [k, cached] : textures_) {
            if (cached.gray != src.gray || k.size() <= path.size() || k[path.size()] != '|' || k.compare(0, path.size(), path) != 0) continue;
            if (cached.width * 5 < src.pixelWidth * 4 || cached.height * 5 < src.pixelHeight * 4) continue;
            const bool covers = cached.width >= src.pixelWidth && cached.height >= src.pixelHeight;
            const int area = cached.width * cached.height;
            if (!best || (covers && (!bestCovers || area < best->width * best->height)) ||
                (!covers && !bestCovers && area > best->width * best->height)) {
                best = &cached;
                bestCovers = covers;
            }
        }
        if (best) {
            best->lastFrame = frame_;
            return best->texture;
        }
    }
    SDL_Surface* s = src.sprite->Rasterise(src.pixelWidth, src.pixelHeight);
    if (!s) return nullptr;
    if (src.gray) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                std::uint8_t* p = row + x * 4;
                auto l = static_cast<std::uint8_t>(0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]);
                p[0] = p[1] = p[2] = l;
            }
        }
        SDL_UnlockSurface(s);
    }
    const bool opaque = FullyOpaque(s);
    const std::size_t bytes = static_cast<std::size_t>(s->w) * s->h * 4;  // read before the surface goes
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    if (opaque) SDL_SetTextureUserData(t, &kOpaqueTag);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_[key] = {t, frame_, src.pixelWidth, src.pixelHeight, src.gray, bytes};
    cachedBytes_ += bytes;
    ++stats_.textureUploads;
    return t;
}

void UIRenderer::Collect(const World& world, SDL_Renderer* renderer) {
    if (renderer != owner_) {
        ReleaseTextures();
        owner_ = renderer;
    }
    ++frame_;
    stats_ = {};
    int w = 540, h = 960;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    mapping_ = ScreenMapping::For(w, h);
    if (Context::HasCurrent()) Context::Current().Get<Screen>().mapping = mapping_;
    CollectDrawItems(world, items_);
}

void UIRenderer::Build() {
    prepared_.clear();
    xy_.clear();
    colours_.clear();
    uv_.clear();
    indices_.clear();
    const float s = mapping_.scale;
    for (const DrawItem& item : items_) {
        if (item.alpha <= 0.001f) continue;
        const Affine& m = item.world;
        DrawContext ctx;
        ctx.pixelsPerUnit = std::sqrt(m.a * m.a + m.b * m.b) * s;
        ctx.pixelsPerUnitY = std::sqrt(m.c * m.c + m.d * m.d) * s;
        if (ctx.pixelsPerUnit <= 1e-5f || ctx.pixelsPerUnitY <= 1e-5f) continue;
        item.graphic->BuildMesh(scratch_, ctx);
        ++stats_.graphics;
        for (const MeshBatch& b : scratch_.batches) {
            if (b.vertices.empty() || b.indices.empty()) continue;
            Prepared p{nullptr, b.texture, item.clipped, item.clip, xy_.size() / 2, b.vertices.size(), indices_.size(), b.indices.size(), false};
            for (const UIVertex& v : b.vertices) {
                Vec2 world = m.Apply(v.pos);
                xy_.push_back(mapping_.offsetX + world.x * s);
                xy_.push_back(mapping_.offsetY + (ReferenceSpace::Height - world.y) * s);
                float a = Clamp01(v.color.a * item.alpha);
                colours_.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(v.color.r) * 255)));
                colours_.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(v.color.g) * 255)));
                colours_.push_back(static_cast<std::uint8_t>(std::lround(Clamp01(v.color.b) * 255)));
                colours_.push_back(static_cast<std::uint8_t>(std::lround(a * 255)));
                uv_.push_back(v.uv.x);
                uv_.push_back(v.uv.y);
            }
            p.asRects = AsRects(xy_.data() + p.first * 2, colours_.data() + p.first * 4, uv_.data() + p.first * 2,
                                b.vertices.size(), b.indices.data(), b.indices.size(), nullptr);
            if (b.texture.kind == TextureSource::None || p.asRects) {
                for (int i : b.indices) indices_.push_back(i);
            } else {
                SplitLargeTriangles(b.indices, p.first);
                p.count = xy_.size() / 2 - p.first;
            }
            p.indexCount = indices_.size() - p.firstIndex;
            prepared_.push_back(std::move(p));
            stats_.vertices += static_cast<int>(b.vertices.size());
        }
    }
    // Glyph coordinates are atlas texels: divided by the page's size once every mesh is built,
    // since a label built later in the frame may have grown the page.
    for (const Prepared& p : prepared_) {
        if (p.source.kind != TextureSource::Glyphs || !p.source.face) continue;
        const GlyphAtlas& atlas = p.source.face->Atlas();
        const float su = 1.f / static_cast<float>(atlas.PageWidth(p.source.page));
        const float sv = 1.f / static_cast<float>(atlas.PageHeight(p.source.page));
        for (size_t v = p.first; v < p.first + p.count; ++v) uv_[v * 2] *= su, uv_[v * 2 + 1] *= sv;
    }
}

// SDL's software rasteriser overflows (and crashes) on textured triangles that are large on the
// screen and in texels at once (a full-screen background at 1080 x 1920). Quads are cut into a
// grid of cells no wider or taller than kMaxSpan pixels (cells share their corners exactly, so no
// seams); other large triangles are halved at their longest edge. Coordinates and colours are
// interpolated, so the picture is unchanged.
void UIRenderer::SplitLargeTriangles(const std::vector<int>& indices, size_t first) {
    constexpr float kMaxSpan = 256;
    auto x = [&](int i) { return xy_[(first + i) * 2]; };
    auto y = [&](int i) { return xy_[(first + i) * 2 + 1]; };
    auto span = [&](std::initializer_list<int> vs, bool vertical) {
        float lo = 1e30f, hi = -1e30f;
        for (int v : vs) lo = std::min(lo, vertical ? y(v) : x(v)), hi = std::max(hi, vertical ? y(v) : x(v));
        return hi - lo;
    };
    // A new vertex: the weighted sum of existing ones.
    auto blend = [&](std::initializer_list<std::pair<int, float>> parts) {
        int m = static_cast<int>(xy_.size() / 2 - first);
        float px = 0, py = 0, u = 0, v = 0, c[4] = {0, 0, 0, 0};
        for (auto [i, w] : parts) {
            size_t k = first + i;
            px += xy_[k * 2] * w, py += xy_[k * 2 + 1] * w;
            u += uv_[k * 2] * w, v += uv_[k * 2 + 1] * w;
            for (int n = 0; n < 4; ++n) c[n] += colours_[k * 4 + n] * w;
        }
        xy_.push_back(px), xy_.push_back(py), uv_.push_back(u), uv_.push_back(v);
        for (float cn : c) colours_.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(cn), 0L, 255L)));
        return m;
    };
    std::vector<std::array<int, 4>> pending;  // three corners and the depth of cutting
    size_t t = 0;
    while (t + 2 < indices.size()) {
        const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // A quad as built by MeshBatch::AddQuad: (a, b, c), (a, c, d).
        if (t + 5 < indices.size() && indices[t + 3] == a && indices[t + 4] == c && indices[t + 5] != b) {
            const int d = indices[t + 5];
            int cols = static_cast<int>(std::ceil(span({a, b, c, d}, false) / kMaxSpan));
            int rows = static_cast<int>(std::ceil(span({a, b, c, d}, true) / kMaxSpan));
            if (cols > 1 || rows > 1) {
                cols = std::clamp(cols, 1, 64), rows = std::clamp(rows, 1, 64);
                std::vector<int> grid;
                for (int r = 0; r <= rows; ++r)
                    for (int k = 0; k <= cols; ++k) {
                        float s = static_cast<float>(k) / cols, q = static_cast<float>(r) / rows;
                        grid.push_back(blend({{a, (1 - s) * (1 - q)}, {d, s * (1 - q)}, {b, (1 - s) * q}, {c, s * q}}));
                    }
                auto at = [&](int r, int k) { return grid[r * (cols + 1) + k]; };
                for (int r = 0; r < rows; ++r)
                    for (int k = 0; k < cols; ++k)
                        indices_.insert(indices_.end(), {at(r, k), at(r + 1, k), at(r + 1, k + 1), at(r, k), at(r + 1, k + 1), at(r, k + 1)});
                t += 6;
                continue;
            }
        }
        pending.push_back({a, b, c, 0});
        t += 3;
        while (!pending.empty()) {
            auto [p, q, r, depth] = pending.back();
            pending.pop_back();
            // Past 14 cuts a triangle is far outside any screen (or not a number): drawn as it is.
            if ((span({p, q, r}, false) <= kMaxSpan && span({p, q, r}, true) <= kMaxSpan) || depth >= 14) {
                indices_.insert(indices_.end(), {p, q, r});
                continue;
            }
            auto len = [&](int i, int j) { return std::hypot(x(i) - x(j), y(i) - y(j)); };
            float pq = len(p, q), qr = len(q, r), rp = len(r, p);
            if (pq >= qr && pq >= rp) {
                int m = blend({{p, 0.5f}, {q, 0.5f}});
                pending.push_back({p, m, r, depth + 1}), pending.push_back({m, q, r, depth + 1});
            } else if (qr >= rp) {
                int m = blend({{q, 0.5f}, {r, 0.5f}});
                pending.push_back({p, q, m, depth + 1}), pending.push_back({p, m, r, depth + 1});
            } else {
                int m = blend({{r, 0.5f}, {p, 0.5f}});
                pending.push_back({p, q, m, depth + 1}), pending.push_back({m, q, r, depth + 1});
            }
        }
    }
}

namespace {
bool SameSource(const TextureSource& a, const TextureSource& b) {
    return a.kind == b.kind && a.sprite == b.sprite && a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight &&
           a.resizing == b.resizing && a.gray == b.gray && a.face == b.face && a.page == b.page;
}
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
}  // namespace

bool UIRenderer::SameAsLastSubmitted() const {
    const Submitted& s = submitted_;
    if (!s.valid || s.prepared.size() != prepared_.size()) return false;
    if (s.mapping.pixelWidth != mapping_.pixelWidth || s.mapping.pixelHeight != mapping_.pixelHeight) return false;
    for (size_t i = 0; i < prepared_.size(); ++i) {
        const Prepared &a = prepared_[i], &b = s.prepared[i];
        if (!SameSource(a.source, b.source) || a.clipped != b.clipped || a.first != b.first || a.count != b.count ||
            a.firstIndex != b.firstIndex || a.indexCount != b.indexCount || a.asRects != b.asRects)
            return false;
        if (a.clipped && (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w || a.clip.h != b.clip.h))
            return false;
    }
    return SameBytes(xy_, s.xy) && SameBytes(colours_, s.colours) && SameBytes(uv_, s.uv) && SameBytes(indices_, s.indices);
}

void UIRenderer::Submit(SDL_Renderer* renderer) {
    if (!renderer) return;
    submitted_.prepared = prepared_;
    submitted_.xy = xy_, submitted_.uv = uv_, submitted_.colours = colours_, submitted_.indices = indices_;
    submitted_.mapping = mapping_;
    submitted_.valid = true;
    SDL_Rect viewport{static_cast<int>(std::floor(mapping_.offsetX)), static_cast<int>(std::floor(mapping_.offsetY)),
                      static_cast<int>(std::ceil(ReferenceSpace::Width * mapping_.scale)),
                      static_cast<int>(std::ceil(ReferenceSpace::Height * mapping_.scale))};
    std::vector<RectQuad> rects;
    for (Prepared& p : prepared_) {
        SDL_Rect clip = viewport;
        if (p.clipped) {
            Vec2 tl = mapping_.ToScreen({p.clip.x, p.clip.y + p.clip.h});
            Vec2 br = mapping_.ToScreen({p.clip.x + p.clip.w, p.clip.y});
            SDL_Rect c{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
                       static_cast<int>(std::lround(br.x - tl.x)), static_cast<int>(std::lround(br.y - tl.y))};
            if (!SDL_IntersectRect(&viewport, &c, &clip)) continue;
        }
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_Texture* tex = p.source.kind == TextureSource::None ? nullptr : Resolve(renderer, p.source);
        if (p.source.kind != TextureSource::None && !tex) continue;
        ++stats_.batches;
        if (p.asRects && AsRects(xy_.data() + p.first * 2, colours_.data() + p.first * 4, uv_.data() + p.first * 2,
                                 p.count, indices_.data() + p.firstIndex, p.indexCount, &rects)) {
            DrawRects(renderer, tex, rects);
            continue;
        }
        SDL_RenderGeometryRaw(renderer, tex, xy_.data() + p.first * 2, 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(colours_.data() + p.first * 4), 4,
                              uv_.data() + p.first * 2, 2 * sizeof(float), static_cast<int>(p.count),
                              indices_.data() + p.firstIndex, static_cast<int>(p.indexCount), sizeof(int));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    TrimTextures();
}

void UIRenderer::TrimTextures() {
    // Rasters are kept while they fit in a dozen screens' worth of pixels, so a screen opened
    // again (home after a level, the result screen's panel) draws at once instead of rasterising
    // its pictures anew. Past that, the longest unused go first; never one drawn in the last
    // 600 frames (the screens on show).
    const std::size_t budget = static_cast<std::size_t>(mapping_.pixelWidth) * mapping_.pixelHeight * 4 * 12;
    if (cachedBytes_ <= budget) return;
    std::vector<std::pair<std::uint64_t, std::string>> idle;
    for (const auto& [key, t] : textures_)
        if (t.lastFrame + 600 < frame_) idle.emplace_back(t.lastFrame, key);
    std::sort(idle.begin(), idle.end());
    for (const auto& [lastFrame, key] : idle) {
        if (cachedBytes_ <= budget) break;
        auto it = textures_.find(key);
        cachedBytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
}

void UIRenderer::Draw(const World& world, SDL_Renderer* renderer) {
    Collect(world, renderer);
    Build();
    Submit(renderer);
}

}  // namespace engine
