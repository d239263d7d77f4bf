#include "engine/render/UIRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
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

// Whether a raster has no transparent pixel, and which of its tile x tile blocks are clear (0),
// opaque (1) or partly transparent (2).
bool ClassifyTiles(SDL_Surface* s, int tile, std::vector<std::uint8_t>& tiles, int& tilesX) {
    tiles.clear();
    tilesX = 0;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32 || s->w <= 0 || s->h <= 0) return false;
    tilesX = (s->w + tile - 1) / tile;
    const int tilesY = (s->h + tile - 1) / tile;
    // Per block: bit 0 some pixel not clear, bit 1 some pixel not opaque.
    std::vector<std::uint8_t> seen(static_cast<size_t>(tilesX) * tilesY, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        std::uint8_t* blocks = seen.data() + static_cast<size_t>(y / tile) * tilesX;
        for (int x = 0; x < s->w; ++x) {
            const std::uint8_t a = row[x * 4 + 3];
            blocks[x / tile] |= static_cast<std::uint8_t>((a != 0 ? 1 : 0) | (a != 255 ? 2 : 0));
        }
    }
    SDL_UnlockSurface(s);
    bool opaque = true;
    tiles.resize(seen.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        tiles[i] = (seen[i] & 1) == 0 ? 0 : (seen[i] & 2) == 0 ? 1 : 2;
        opaque = opaque && tiles[i] == 1;
    }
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

// SDL cuts a rectangle's place and size to whole pixels each on its own, so neighbours whose
// shared edge falls between pixels could leave a column free; both edges rounded here, pieces meet
// exactly and cover the pixels whose centres they hold, as triangles do.
SDL_FRect Rounded(const SDL_FRect& r) {
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    return {x0, y0, std::round(r.x + r.w) - x0, std::round(r.y + r.h) - y0};
}

// A raster copied at its own size, block by block: clear blocks are left out and opaque ones
// copied without blending (both leave the same pixels as one blended copy), and rows of blocks
// alike are copied together. A glow or a frame that is mostly clear costs only its visible part.
void DrawTiles(SDL_Renderer* renderer, SDL_Texture* tex, const std::vector<std::uint8_t>& tiles, int tilesX, int tile,
               int tw, int th, float x, float y, bool opaqueAlpha) {
    struct Run {
        int x0, x1;
        std::uint8_t kind;
        bool operator==(const Run& o) const { return x0 == o.x0 && x1 == o.x1 && kind == o.kind; }
    };
    const int tilesY = (th + tile - 1) / tile;
    std::vector<Run> runs, next;
    int groupY = 0;
    auto flush = [&](int endY) {
        for (const Run& r : runs) {
            const SDL_Rect src{r.x0, groupY, r.x1 - r.x0, endY - groupY};
            const SDL_FRect dst{x + static_cast<float>(r.x0), y + static_cast<float>(groupY), static_cast<float>(src.w),
                                static_cast<float>(src.h)};
            const bool copy = r.kind == 1 && opaqueAlpha;
            if (copy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(renderer, tex, &src, &dst);
            if (copy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
    };
    for (int ty = 0; ty < tilesY; ++ty) {
        next.clear();
        const std::uint8_t* row = tiles.data() + static_cast<size_t>(ty) * tilesX;
        for (int tx = 0; tx < tilesX;) {
            const std::uint8_t kind = row[tx];
            int end = tx + 1;
            while (end < tilesX && row[end] == kind) ++end;
            if (kind != 0) next.push_back({tx * tile, std::min(end * tile, tw), kind});
            tx = end;
        }
        if (ty == 0 || next != runs) {
            flush(ty * tile);
            runs.swap(next);
            groupY = ty * tile;
        }
    }
    flush(th);
}

// Whether a part of a raster (and the texel around it, which a scaled copy may sample) is clear.
bool AllClear(const std::vector<std::uint8_t>& tiles, int tilesX, int tile, int tw, int th, const SDL_Rect& src) {
    if (tiles.empty() || tilesX <= 0) return false;
    const int x0 = std::max(0, src.x - 1) / tile, y0 = std::max(0, src.y - 1) / tile;
    const int x1 = std::min(tw - 1, src.x + src.w) / tile, y1 = std::min(th - 1, src.y + src.h) / tile;
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
            if (tiles[static_cast<size_t>(ty) * tilesX + tx] != 0) return false;
    return true;
}

void DrawRects(SDL_Renderer* renderer, SDL_Texture* tex, const std::vector<RectQuad>& quads,
               const std::vector<std::uint8_t>* tiles, int tilesX, int tile, bool baked) {
    int tw = 0, th = 0;
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    const bool opaqueTexture = tex && SDL_GetTextureUserData(tex) == &kOpaqueTag;
    for (const RectQuad& quad : quads) {
        RectQuad q = quad;
        q.dst = Rounded(q.dst);
        if (q.dst.w <= 0 || q.dst.h <= 0) continue;
        if (baked) q.colour = {255, 255, 255, 255};  // the tint is in the raster
        if (tex) {
            // A fill amount may end between texels: the nearest whole texel is as close as the
            // picture's own sampling gets.
            SDL_Rect src{static_cast<int>(std::lround(q.u0 * static_cast<float>(tw))),
                         static_cast<int>(std::lround(q.v0 * static_cast<float>(th))), 0, 0};
            src.w = static_cast<int>(std::lround(q.u1 * static_cast<float>(tw))) - src.x;
            src.h = static_cast<int>(std::lround(q.v1 * static_cast<float>(th))) - src.y;
            if (src.w <= 0 || src.h <= 0) continue;
            if (tiles && AllClear(*tiles, tilesX, tile, tw, th, src)) continue;  // leaves every pixel as it is
            SDL_SetTextureColorMod(tex, q.colour.r, q.colour.g, q.colour.b);
            SDL_SetTextureAlphaMod(tex, q.colour.a);
            if (tiles && !tiles->empty() && src.x == 0 && src.y == 0 && src.w == tw && src.h == th &&
                static_cast<int>(q.dst.w) == tw && static_cast<int>(q.dst.h) == th) {
                DrawTiles(renderer, tex, *tiles, tilesX, tile, tw, th, q.dst.x, q.dst.y, q.colour.a == 255);
                continue;
            }
            // Opaque over anything is a plain copy, far faster than a blend.
            const bool copy = opaqueTexture && q.colour.a == 255;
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

std::string KeyOf(const TextureSource& src) {
    return src.sprite->Path() + "|" + std::to_string(src.pixelWidth) + "x" + std::to_string(src.pixelHeight) + (src.gray ? "|g" : "");
}

std::string TintKey(const std::uint8_t* tint) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "|t%02x%02x%02x%02x", tint[0], tint[1], tint[2], tint[3]);
    return hex;
}
}  // namespace

// A raster to make: the picture, its size and treatment; once made, the surface and its blocks.
struct UIRenderer::RasterJob {
    std::string key;
    std::shared_ptr<Sprite> sprite;
    int width = 0, height = 0;    // as the picture asks
    int exactW = 0, exactH = 0;   // brought to this size (0: as rasterised)
    bool gray = false, tinted = false;
    bool steady = false;  // not in a size animation: worth keeping between runs
    std::uint8_t tint[4] = {255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    std::vector<std::uint8_t> tiles;
    int tilesX = 0;
    bool opaque = false;
    ~RasterJob() {
        if (surface) SDL_FreeSurface(surface);
    }
};

namespace {
// Everything a raster needs short of its texture: safe on any thread (the surface is its own).
void MakeRaster(UIRenderer::RasterJob& job, int tile);
}  // namespace

// The worker that rasterises pictures for window frames, one at a time, in the order asked.
class UIRenderer::Rasteriser {
public:
    ~Rasteriser() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Add(std::unique_ptr<RasterJob> job) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        queue_.push_back(std::move(job));
        wake_.notify_one();
    }
    std::vector<std::unique_ptr<RasterJob>> TakeDone() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(done_, {});
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            std::unique_ptr<RasterJob> job = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            MakeRaster(*job, kTile);
            lock.lock();
            done_.push_back(std::move(job));
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<RasterJob>> queue_;
    std::vector<std::unique_ptr<RasterJob>> done_;
    bool stop_ = false;
    std::thread thread_;
};

namespace {
void MakeRaster(UIRenderer::RasterJob& job, int tile) {
    SDL_Surface* s = job.sprite->Rasterise(job.width, job.height, job.steady);
    if (!s) return;
    if (job.exactW > 0 && job.exactH > 0 && (s->w != job.exactW || s->h != job.exactH)) {
        // The raster the picture asked for, brought to its drawn size once as a copy would
        // stretch it (linearly) every frame: the same pixels, drawn by a plain blit.
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, job.exactW, job.exactH, 32, SDL_PIXELFORMAT_RGBA32);
        if (stretched && SDL_SoftStretchLinear(s, nullptr, stretched, nullptr) == 0) {
            SDL_FreeSurface(s);
            s = stretched;
        } else if (stretched) {
            SDL_FreeSurface(stretched);
        }
    }
    if (job.gray || job.tinted) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                std::uint8_t* p = row + x * 4;
                if (job.gray) {
                    auto l = static_cast<std::uint8_t>(0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]);
                    p[0] = p[1] = p[2] = l;
                }
                // As the renderer modulates a copy: each channel times the tint's, over 255.
                if (job.tinted)
                    for (int c = 0; c < 4; ++c) p[c] = static_cast<std::uint8_t>(p[c] * job.tint[c] / 255);
            }
        }
        SDL_UnlockSurface(s);
    }
    job.opaque = ClassifyTiles(s, tile, job.tiles, job.tilesX);
    job.surface = s;
}
}  // namespace

UIRenderer::UIRenderer() = default;

UIRenderer::~UIRenderer() {
    rasteriser_.reset();  // joined before the textures go
    ReleaseTextures();
}

void UIRenderer::ReleaseTextures() {
    for (auto& [k, t] : textures_) SDL_DestroyTexture(t.texture);
    for (auto& [k, m] : stillMeshes_)
        if (m.texture) SDL_DestroyTexture(m.texture);
    stillMeshes_.clear();
    textures_.clear();
    cachedBytes_ = 0;
    submitted_ = {};
    failed_.clear();
    preparedFrame_ = 0;  // rasters still on the worker are installed when they come
}

size_t UIRenderer::TextureBytes() const {
    size_t bytes = 0;
    for (const auto& [key, t] : textures_) {
        int w = 0, h = 0;
        if (SDL_QueryTexture(t.texture, nullptr, nullptr, &w, &h) == 0) bytes += static_cast<size_t>(w) * h * 4;
    }
    return bytes;
}

SDL_Texture* UIRenderer::Install(SDL_Renderer* r, RasterJob& job, const CachedTexture** cachedOut) {
    auto it = textures_.find(job.key);
    if (it != textures_.end()) {  // made meanwhile on the main thread
        if (cachedOut) *cachedOut = &it->second;
        return it->second.texture;
    }
    if (!job.surface) {
        failed_.insert(job.key);
        return nullptr;
    }
    SDL_Surface* s = job.surface;
    CachedTexture entry{nullptr, frame_, job.width, job.height, job.gray, 0, job.tinted, job.opaque, std::move(job.tiles), job.tilesX};
    entry.bytes = static_cast<std::size_t>(s->w) * s->h * 4;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (!t) return nullptr;
    if (entry.opaque) SDL_SetTextureUserData(t, &kOpaqueTag);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    entry.texture = t;
    cachedBytes_ += entry.bytes;
    auto& placed = textures_[job.key] = std::move(entry);
    ++stats_.textureUploads;
    if (cachedOut) *cachedOut = &placed;
    return t;
}

void UIRenderer::TakeFinishedRasters(SDL_Renderer* r) {
    if (!rasteriser_) return;
    for (auto& job : rasteriser_->TakeDone()) {
        pending_.erase(job->key);
        Install(r, *job, nullptr);
    }
}

SDL_Texture* UIRenderer::Resolve(SDL_Renderer* r, const TextureSource& src, const CachedTexture** cachedOut,
                                 const std::uint8_t* tint, int exactW, int exactH) {
    if (cachedOut) *cachedOut = nullptr;
    if (src.kind == TextureSource::Glyphs) return src.face ? src.face->PageTexture(r, src.page) : nullptr;
    if (src.kind != TextureSource::SpriteImage || !src.sprite) return nullptr;
    const bool exact = exactW > 0 && exactH > 0;
    std::string key = KeyOf(src);
    if (exact) key += "|e" + std::to_string(exactW) + "x" + std::to_string(exactH);
    if (tint) key += TintKey(tint);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastFrame = frame_;
        if (cachedOut) *cachedOut = &it->second;
        return it->second.texture;
    }
    if (failed_.count(key)) return nullptr;
    // Another raster of the picture: in a size animation, one near the size rather than a new
    // raster every frame (the smallest that covers it, else the largest near it); while a new
    // raster is made on the worker, the nearest of any size.
    auto borrow = [&](bool nearOnly) -> CachedTexture* {
        CachedTexture* best = nullptr;
        bool bestCovers = false;
        const std::string& path = src.sprite->Path();
        for (auto& [k, cached] : textures_) {
            if (cached.gray != src.gray || cached.tinted || k.size() <= path.size() || k[path.size()] != '|' ||
                k.compare(0, path.size(), path) != 0)
                continue;
            if (nearOnly && (cached.width * 5 < src.pixelWidth * 4 || cached.height * 5 < src.pixelHeight * 4)) continue;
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
            if (cachedOut) *cachedOut = best;
        }
        return best;
    };
    if (src.resizing && !tint)
        if (CachedTexture* near = borrow(true)) return near->texture;
    auto job = std::make_unique<RasterJob>();
    job->key = key;
    job->sprite = src.sprite;
    job->width = src.pixelWidth, job->height = src.pixelHeight;
    job->exactW = exactW, job->exactH = exactH;
    job->gray = src.gray;
    job->steady = !src.resizing;
    job->tinted = tint != nullptr;
    if (tint) std::memcpy(job->tint, tint, 4);
    // A window's frame does not wait for an SVG's rasteriser (tens of ms for a full screen):
    // the worker makes it, and the frame draws the picture from a raster it has or not at all.
    // An icon's raster costs less than the frame it would hold back: made here.
    const long pixels = static_cast<long>(std::max(src.pixelWidth, exactW)) * std::max(src.pixelHeight, exactH);
    if (async_ && src.sprite->IsSvg() && pixels > kInlinePixels) {
        if (pending_.insert(key).second) {
            if (!rasteriser_) rasteriser_ = std::make_unique<Rasteriser>();
            rasteriser_->Add(std::move(job));
        }
        if (CachedTexture* other = borrow(false)) return other->texture;
        missing_ = true;
        return nullptr;
    }
    MakeRaster(*job, kTile);
    return Install(r, *job, cachedOut);
}

void UIRenderer::ResolveBatch(SDL_Renderer* r, const Prepared& p, Resolved& out) {
    out = {};
    if (p.source.kind != TextureSource::SpriteImage || !p.source.sprite || !p.asRects || !shortcuts_) {
        out.texture = p.source.kind == TextureSource::None ? nullptr : Resolve(r, p.source, &out.cached);
        return;
    }
    TextureSource src = p.source;
    int exactW = 0, exactH = 0;
    const float* xy = xy_.data() + p.first * 2;
    const float* uv = uv_.data() + p.first * 2;
    const std::uint8_t* rgba = colours_.data() + p.first * 4;
    // A whole picture at rest drawn as one copy gets its raster brought to exactly its drawn
    // pixels (the picture asks for its size rounded up to 8, and the rasteriser keeps its
    // proportions): a copy at a raster's own size is a plain blit, a scaled one many times slower.
    if (src.sprite->IsSvg() && !src.resizing && p.count == 4) {
        float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1], u0 = uv[0], u1 = uv[0], v0 = uv[1], v1 = uv[1];
        for (size_t v = 1; v < 4; ++v) {
            x0 = std::min(x0, xy[v * 2]), x1 = std::max(x1, xy[v * 2]);
            y0 = std::min(y0, xy[v * 2 + 1]), y1 = std::max(y1, xy[v * 2 + 1]);
            u0 = std::min(u0, uv[v * 2]), u1 = std::max(u1, uv[v * 2]);
            v0 = std::min(v0, uv[v * 2 + 1]), v1 = std::max(v1, uv[v * 2 + 1]);
        }
        const SDL_FRect drawn = Rounded({x0, y0, x1 - x0, y1 - y0});
        const int w = static_cast<int>(drawn.w), h = static_cast<int>(drawn.h);
        const bool whole = std::fabs(u0) < 1e-4f && std::fabs(v0) < 1e-4f && std::fabs(u1 - 1) < 1e-4f && std::fabs(v1 - 1) < 1e-4f;
        if (whole && w > 0 && h > 0 && w <= src.pixelWidth && w + 8 >= src.pixelWidth && h <= src.pixelHeight &&
            h + 8 >= src.pixelHeight)
            exactW = w, exactH = h;
    }
    // One tint over the whole batch, held for three frames: baked into a raster of its own, so
    // the copy is a plain blend (SDL's modulated copies run at a tenth of its speed).
    bool white = true, even = true;
    for (size_t v = 0; v < p.count; ++v) {
        white = white && rgba[v * 4] == 255 && rgba[v * 4 + 1] == 255 && rgba[v * 4 + 2] == 255 && rgba[v * 4 + 3] == 255;
        even = even && std::memcmp(rgba + v * 4, rgba, 4) == 0;
    }
    if (!white && even && !src.resizing && software_) {
        SeenTint& seen = tints_[KeyOf(src) + "|e" + std::to_string(exactW) + "x" + std::to_string(exactH) + TintKey(rgba)];
        if (seen.lastFrame + 1 == submits_) ++seen.frames;
        else if (seen.lastFrame != submits_) seen.frames = 1;
        seen.lastFrame = submits_;
        if (seen.frames >= 3) {
            out.texture = Resolve(r, src, &out.cached, rgba, exactW, exactH);
            // While the worker bakes it, another raster of the picture, tinted as it is drawn.
            out.baked = out.cached && out.cached->tinted;
            if (out.texture) return;
        }
    }
    out.texture = Resolve(r, src, &out.cached, nullptr, exactW, exactH);
}

void UIRenderer::Collect(const World& world, SDL_Renderer* renderer) {
    if (renderer != owner_) {
        ReleaseTextures();
        owner_ = renderer;
        // Baked tints and block-wise copies pay off where the CPU blends every pixel; a GPU
        // tints for free and prefers one copy to many.
        SDL_RendererInfo info{};
        software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
            const Bleed bleed = BleedOf(b, m, item.clipped);
            p.bleeds = bleed.covers;
            for (const UIVertex& v : b.vertices) {
                Vec2 world = m.Apply(v.pos);
                Vec2 px{mapping_.offsetX + world.x * s, mapping_.offsetY + (ReferenceSpace::Height - world.y) * s};
                if (bleed.top && std::abs(world.y - ReferenceSpace::Height) <= kEdge) px.y = 0, p.bleeds = true;
                if (bleed.bottom && std::abs(world.y) <= kEdge) px.y = static_cast<float>(mapping_.pixelHeight), p.bleeds = true;
                if (bleed.left && std::abs(world.x) <= kEdge) px.x = 0, p.bleeds = true;
                if (bleed.right && std::abs(world.x - ReferenceSpace::Width) <= kEdge) px.x = static_cast<float>(mapping_.pixelWidth), p.bleeds = true;
                xy_.push_back(px.x);
                xy_.push_back(px.y);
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

bool UIRenderer::PrepareTextures(SDL_Renderer* renderer) {
    if (!renderer) return true;
    TakeFinishedRasters(renderer);
    async_ = shortcuts_;
    missing_ = false;
    PrepareBatches(renderer);
    async_ = false;
    return !missing_;
}

// The screen's part that shows the reference space (letterboxing aside).
SDL_Rect UIRenderer::Viewport() const {
    return {static_cast<int>(std::floor(mapping_.offsetX)), static_cast<int>(std::floor(mapping_.offsetY)),
            static_cast<int>(std::ceil(ReferenceSpace::Width * mapping_.scale)),
            static_cast<int>(std::ceil(ReferenceSpace::Height * mapping_.scale))};
}

// Letterbox bands carry the screen's own edges, as a layout stretched to the screen would: a
// picture or fill that spans the reference space's whole width or height (a background, a header
// bar, a dialog's dimming) has its corners on the reference space's edges moved on to the
// output's edges, and one that covers all of it (a growing cover) is drawn beyond it too.
// Texts, clipped parts and anything smaller stay inside the reference space.
UIRenderer::Bleed UIRenderer::BleedOf(const MeshBatch& b, const Affine& m, bool clipped) const {
    Bleed bleed;
    if (clipped || b.texture.kind == TextureSource::Glyphs) return bleed;
    if (mapping_.offsetX < 0.5f && mapping_.offsetY < 0.5f) return bleed;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const UIVertex& v : b.vertices) {
        const Vec2 w = m.Apply(v.pos);
        x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
    }
    const float W = ReferenceSpace::Width, H = ReferenceSpace::Height;
    const bool wide = x0 <= kEdge && x1 >= W - kEdge, tall = y0 <= kEdge && y1 >= H - kEdge;
    bleed.covers = wide && tall;
    if (!wide && !tall) return bleed;
    // An edge of the graphic that lies on an edge of the reference space, with the graphic inside
    // (one parked just beyond the edge stays out of the band).
    const bool bandsX = mapping_.offsetX >= 0.5f, bandsY = mapping_.offsetY >= 0.5f;
    bleed.top = bandsY && std::abs(y1 - H) <= kEdge && y0 < H - kEdge;
    bleed.bottom = bandsY && std::abs(y0) <= kEdge && y1 > kEdge;
    bleed.left = bandsX && std::abs(x0) <= kEdge && x1 > kEdge;
    bleed.right = bandsX && std::abs(x1 - W) <= kEdge && x0 < W - kEdge;
    return bleed;
}

// A batch's clip on the screen within the viewport (the whole output for one that reaches into
// the bands); false when nothing of it is left.
bool UIRenderer::ClipOf(const Prepared& p, const SDL_Rect& viewport, SDL_Rect& clip) const {
    clip = p.bleeds ? SDL_Rect{0, 0, mapping_.pixelWidth, mapping_.pixelHeight} : viewport;
    if (!p.clipped) return true;
    Vec2 tl = mapping_.ToScreen({p.clip.x, p.clip.y + p.clip.h});
    Vec2 br = mapping_.ToScreen({p.clip.x + p.clip.w, p.clip.y});
    SDL_Rect c{static_cast<int>(std::lround(tl.x)), static_cast<int>(std::lround(tl.y)),
               static_cast<int>(std::lround(br.x - tl.x)), static_cast<int>(std::lround(br.y - tl.y))};
    return SDL_IntersectRect(&viewport, &c, &clip) == SDL_TRUE;
}

void UIRenderer::PrepareBatches(SDL_Renderer* renderer) {
    preparedFrame_ = frame_;
    const SDL_Rect viewport = Viewport();
    auto clipOf = [&](const Prepared& p, SDL_Rect& clip) { return ClipOf(p, viewport, clip); };
    std::vector<RectQuad> rects;
    // Back to front first: a batch wholly under opaque rectangles drawn after it (a screen under
    // a full-screen background) is left out; the others get their textures.
    resolved_.assign(prepared_.size(), {});
    std::vector<SDL_Rect> cover;
    const int large = viewport.w * viewport.h / 16;
    for (size_t i = prepared_.size(); i-- > 0;) {
        const Prepared& p = prepared_[i];
        Resolved& res = resolved_[i];
        SDL_Rect clip;
        if (!clipOf(p, clip) || p.count == 0) {
            res.skip = true;
            continue;
        }
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (size_t v = p.first; v < p.first + p.count; ++v) {
            x0 = std::min(x0, xy_[v * 2]), x1 = std::max(x1, xy_[v * 2]);
            y0 = std::min(y0, xy_[v * 2 + 1]), y1 = std::max(y1, xy_[v * 2 + 1]);
        }
        // Every pixel the batch can touch, as whole pixels (far-off or broken vertices: the clip).
        SDL_Rect box = clip;
        if (x0 > -1e6f && y0 > -1e6f && x1 < 1e6f && y1 < 1e6f) {
            const SDL_Rect bounds{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                                  static_cast<int>(std::ceil(x1)) - static_cast<int>(std::floor(x0)),
                                  static_cast<int>(std::ceil(y1)) - static_cast<int>(std::floor(y0))};
            if (!SDL_IntersectRect(&bounds, &clip, &box)) {
                res.skip = true;
                continue;
            }
        }
        bool hidden = false;
        for (const SDL_Rect& c : cover)
            hidden = hidden || (box.x >= c.x && box.y >= c.y && box.x + box.w <= c.x + c.w && box.y + box.h <= c.y + c.h);
        if (hidden) {
            res.skip = true;
            continue;
        }
        ResolveBatch(renderer, p, res);
        if (!shortcuts_ || !p.asRects || cover.size() >= 8) continue;
        const bool textured = p.source.kind != TextureSource::None;
        if (textured && (!res.texture || SDL_GetTextureUserData(res.texture) != &kOpaqueTag)) continue;
        if (!AsRects(xy_.data() + p.first * 2, colours_.data() + p.first * 4, uv_.data() + p.first * 2, p.count,
                     indices_.data() + p.firstIndex, p.indexCount, &rects))
            continue;
        for (const RectQuad& q : rects) {
            if (q.colour.a != 255 && !res.baked) continue;
            const SDL_FRect d = Rounded(q.dst);
            const SDL_Rect r{static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(d.w), static_cast<int>(d.h)};
            SDL_Rect covered;
            if (r.w * r.h >= large && SDL_IntersectRect(&r, &clip, &covered) && cover.size() < 8) cover.push_back(covered);
        }
    }
}

void UIRenderer::Submit(SDL_Renderer* renderer) {
    if (!renderer) return;
    submitted_.prepared = prepared_;
    submitted_.xy = xy_, submitted_.uv = uv_, submitted_.colours = colours_, submitted_.indices = indices_;
    submitted_.mapping = mapping_;
    submitted_.valid = true;
    ++submits_;
    const SDL_Rect viewport = Viewport();
    auto clipOf = [&](const Prepared& p, SDL_Rect& clip) { return ClipOf(p, viewport, clip); };
    if (preparedFrame_ != frame_) {
        TakeFinishedRasters(renderer);
        PrepareBatches(renderer);
    }
    std::vector<RectQuad> rects;
    for (size_t i = 0; i < prepared_.size(); ++i) {
        const Prepared& p = prepared_[i];
        const Resolved& res = resolved_[i];
        if (res.skip) continue;
        SDL_Rect clip;
        clipOf(p, clip);
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_Texture* tex = res.texture;
        if (p.source.kind != TextureSource::None && !tex) {
            ++stats_.missingTextures;
            continue;
        }
        ++stats_.batches;
        if (p.asRects && AsRects(xy_.data() + p.first * 2, colours_.data() + p.first * 4, uv_.data() + p.first * 2,
                                 p.count, indices_.data() + p.firstIndex, p.indexCount, &rects)) {
            DrawRects(renderer, tex, rects, res.cached && shortcuts_ && software_ ? &res.cached->tiles : nullptr,
                      res.cached ? res.cached->tilesX : 0, kTile, res.baked);
            continue;
        }
        if (tex && shortcuts_ && software_ && p.source.kind == TextureSource::SpriteImage && DrawStillMesh(renderer, p, tex))
            continue;
        SDL_RenderGeometryRaw(renderer, tex, xy_.data() + p.first * 2, 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(colours_.data() + p.first * 4), 4,
                              uv_.data() + p.first * 2, 2 * sizeof(float), static_cast<int>(p.count),
                              indices_.data() + p.firstIndex, static_cast<int>(p.indexCount), sizeof(int));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    for (auto it = tints_.begin(); it != tints_.end();)
        it = it->second.lastFrame + 1 < submits_ ? tints_.erase(it) : std::next(it);
    for (auto it = stillMeshes_.begin(); it != stillMeshes_.end();) {
        if (it->second.lastFrame + 1 >= submits_) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = stillMeshes_.erase(it);
    }
    TrimTextures();
}

bool UIRenderer::DrawStillMesh(SDL_Renderer* r, const Prepared& p, SDL_Texture* tex) {
    const float* xy = xy_.data() + p.first * 2;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t v = 0; v < p.count; ++v) {
        x0 = std::min(x0, xy[v * 2]), x1 = std::max(x1, xy[v * 2]);
        y0 = std::min(y0, xy[v * 2 + 1]), y1 = std::max(y1, xy[v * 2 + 1]);
    }
    if (!(x0 > -4096 && y0 > -4096 && x1 < 8192 && y1 < 8192)) return false;
    // Moved by whole pixels only, the triangles cover the same pixels and sample the same texels.
    const int ox = static_cast<int>(std::floor(x0)), oy = static_cast<int>(std::floor(y0));
    const int w = static_cast<int>(std::ceil(x1)) - ox + 1, h = static_cast<int>(std::ceil(y1)) - oy + 1;
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h > static_cast<long>(mapping_.pixelWidth) * mapping_.pixelHeight) return false;
    // The shape: where the vertices lie within their whole-pixel box, what they sample, their
    // colours and triangles, and the picture (FNV-1a).
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, size_t bytes) {
        const auto* b = static_cast<const std::uint8_t*>(data);
        for (size_t i = 0; i < bytes; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    };
    mix(&tex, sizeof tex);
    std::vector<float> local(p.count * 2);
    for (size_t v = 0; v < p.count; ++v) local[v * 2] = xy[v * 2] - static_cast<float>(ox), local[v * 2 + 1] = xy[v * 2 + 1] - static_cast<float>(oy);
    mix(local.data(), local.size() * sizeof(float));
    mix(uv_.data() + p.first * 2, p.count * 2 * sizeof(float));
    mix(colours_.data() + p.first * 4, p.count * 4);
    mix(indices_.data() + p.firstIndex, p.indexCount * sizeof(int));
    StillMesh& still = stillMeshes_[hash];
    if (still.lastFrame + 1 == submits_) ++still.frames;
    else if (still.lastFrame != submits_) still.frames = 1;
    still.lastFrame = submits_;
    if (still.frames < 3) return false;
    if (!still.texture) {
        SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) return false;
        SDL_Texture* before = SDL_GetRenderTarget(r);
        Uint8 cr, cg, cb, ca;
        SDL_BlendMode drawMode;
        SDL_GetRenderDrawColor(r, &cr, &cg, &cb, &ca);
        SDL_GetRenderDrawBlendMode(r, &drawMode);
        if (SDL_SetRenderTarget(r, target) != 0) {
            SDL_DestroyTexture(target);
            return false;
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        // Into a clear texture unblended: each pixel is what the triangles would blend.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderGeometryRaw(r, tex, local.data(), 2 * sizeof(float), reinterpret_cast<const SDL_Color*>(colours_.data() + p.first * 4), 4,
                              uv_.data() + p.first * 2, 2 * sizeof(float), static_cast<int>(p.count),
                              indices_.data() + p.firstIndex, static_cast<int>(p.indexCount), sizeof(int));
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(r, before);
        SDL_SetRenderDrawColor(r, cr, cg, cb, ca);
        SDL_SetRenderDrawBlendMode(r, drawMode);
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
        still.texture = target;
        still.x = ox, still.y = oy, still.w = w, still.h = h;
    }
    const SDL_Rect dst{still.x, still.y, still.w, still.h};
    return SDL_RenderCopy(r, still.texture, nullptr, &dst) == 0;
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
