/*
 * Renders glyphs with SDL_ttf, packs them into atlas pages and uploads those to SDL textures. The
 * store keeps one face per path, size and boldness; a face caches advances and cells, turns to a
 * fallback font for characters its own lacks, and places its glyphs in the store's shared atlas. A
 * page's surface is the master copy, and its texture is updated only when asked for, so look up
 * the glyphs of a text before fetching the page's texture. Growing a page leaves cells in place,
 * but clearing the atlas voids them, so faces are dropped along with it.
 */
#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/Context.h"
#include "engine/Log.h"

namespace engine {

GlyphAtlas::~GlyphAtlas() { Clear(); }

void GlyphAtlas::Clear() {
    for (Page& p : pages_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.surface) SDL_FreeSurface(p.surface);
    }
    pages_.clear();
}

// A page may grow after a glyph was placed, so work out texture coordinates from the size at the
// time of drawing. An unknown page answers with the starting size.
int GlyphAtlas::PageWidth(int page) const {
    return page >= 0 && page < PageCount() ? pages_[page].surface->w : kStartSize;
}

int GlyphAtlas::PageHeight(int page) const {
    return page >= 0 && page < PageCount() ? pages_[page].surface->h : kStartSize;
}

// Counts the surfaces only, by pitch, so padding at the row ends is included; textures are not.
size_t GlyphAtlas::Bytes() const {
    size_t bytes = 0;
    for (const Page& p : pages_) bytes += static_cast<size_t>(p.surface->pitch) * static_cast<size_t>(p.surface->h);
    return bytes;
}

// Shelves: cells left to right in rows, a new row below when one is full; a 1-pixel gap keeps
// linear sampling from bleeding between cells.
bool GlyphAtlas::Fits(const Page& p, int w, int h) const {
    const int width = p.surface->w, height = p.surface->h;
    // The row takes the height of its tallest cell, hence the max. On a page 256 wide with the pen
    // at 250, a glyph 10 wide needs 261 and fails here; the next test tries a new row below.
    if (p.penX + w + 1 <= width && p.penY + std::max(p.rowH, h) + 1 <= height) return true;
    return p.penY + p.rowH + 1 + h + 1 <= height && w + 1 <= width;
}

// Taller first, then wider: each step doubles the memory, never more.
bool GlyphAtlas::Grow(Page& p) {
    int width = p.surface->w, height = p.surface->h;
    // A square page gets taller, a tall one wider: 256 by 256 becomes 256 by 512, then 512 by 512.
    // At the limit, or without memory for the new surface, the page stays unchanged.
    if (height <= width && height < kMaxSize) height *= 2;
    else if (width < kMaxSize) width *= 2;
    else return false;
    SDL_Surface* bigger = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!bigger) return false;
    SDL_FillRect(bigger, nullptr, 0);
    // Without blending, the copy takes colour and alpha exactly as they are.
    SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(p.surface, nullptr, bigger, nullptr);  // every cell keeps its place
    SDL_FreeSurface(p.surface);
    p.surface = bigger;
    // The old texture has the old size; PageTexture makes a new one and uploads it whole.
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.whole = true;
    return true;
}

// Copies the glyph in and returns its page and corner; the caller still owns the surface. A cell
// with a negative page means there was no room or no memory.
GlyphAtlas::Cell GlyphAtlas::Place(SDL_Surface* glyph) {
    const int w = glyph->w, h = glyph->h;
    if (w + 1 > kMaxSize || h + 1 > kMaxSize) return {};
    // Only the last page takes new glyphs. It grows until the glyph fits, and a new page is opened
    // once it cannot grow.
    Page* page = pages_.empty() ? nullptr : &pages_.back();
    while (page && !Fits(*page, w, h))
        if (!Grow(*page)) page = nullptr;
    if (!page) {
        int size = kStartSize;
        while (size < kMaxSize && (w + 1 > size || h + 1 > size)) size *= 2;
        Page p;
        p.surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
        if (!p.surface) return {};
        SDL_FillRect(p.surface, nullptr, 0);
        pages_.push_back(p);
        page = &pages_.back();
    }
    // Fits has already approved either this row or a new one below it, so once the width fails
    // here the height of the next row is known to do.
    if (page->penX + w + 1 > page->surface->w) {
        page->penX = 0;
        page->penY += page->rowH + 1;
        page->rowH = 0;
    }
    SDL_Rect dst{page->penX, page->penY, w, h};
    SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(glyph, nullptr, page->surface, &dst);
    page->penX += w + 1;
    page->rowH = std::max(page->rowH, h);
    // An empty span in x means nothing is waiting for upload. Otherwise the rectangle widens to
    // cover both: cells at 0 to 10 and 30 to 40 give 0 to 40.
    if (page->dirtyX0 >= page->dirtyX1) {
        page->dirtyX0 = dst.x, page->dirtyY0 = dst.y, page->dirtyX1 = dst.x + w, page->dirtyY1 = dst.y + h;
    } else {
        page->dirtyX0 = std::min(page->dirtyX0, dst.x), page->dirtyY0 = std::min(page->dirtyY0, dst.y);
        page->dirtyX1 = std::max(page->dirtyX1, dst.x + w), page->dirtyY1 = std::max(page->dirtyY1, dst.y + h);
    }
    return {static_cast<int>(page - pages_.data()), dst.x, dst.y};
}

SDL_Texture* GlyphAtlas::PageTexture(SDL_Renderer* renderer, int page) {
    if (page < 0 || page >= PageCount()) return nullptr;
    Page& p = pages_[page];
    // A texture belongs to the renderer that made it, so another renderer needs its own, filled
    // from the surface.
    if (p.texture && p.owner != renderer) {
        SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
    }
    if (!p.texture) {
        p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p.surface->w, p.surface->h);
        if (!p.texture) return nullptr;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
        p.owner = renderer;
        p.whole = true;
    }
    if (p.whole) {
        SDL_UpdateTexture(p.texture, nullptr, p.surface->pixels, p.surface->pitch);
        uploaded_ += static_cast<std::uint64_t>(p.surface->w) * static_cast<std::uint64_t>(p.surface->h);
    } else if (p.dirtyX0 < p.dirtyX1) {
        SDL_Rect r{p.dirtyX0, p.dirtyY0, p.dirtyX1 - p.dirtyX0, p.dirtyY1 - p.dirtyY0};
        // The address of the rectangle's first pixel at 4 bytes each: row 2, column 3 with a pitch
        // of 1024 starts at byte 2060.
        const auto* from = static_cast<const std::uint8_t*>(p.surface->pixels) + r.y * p.surface->pitch + r.x * 4;
        SDL_UpdateTexture(p.texture, &r, from, p.surface->pitch);
        uploaded_ += static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
    }
    p.whole = false;
    // Equal x values are enough to mark the rectangle empty, since both tests look at x only.
    p.dirtyX0 = p.dirtyX1 = 0;
    return p.texture;
}

// Without an atlas from outside the face makes its own. atlas_ is initialised from ownAtlas_, so
// ownAtlas_ must stay declared before it.
FontFace::FontFace(std::shared_ptr<const Bytes> bytes, int pixelSize, bool synthBold, std::shared_ptr<const Bytes> fallback,
                   bool fallbackBold, GlyphAtlas* atlas)
    : ownAtlas_(atlas ? nullptr : std::make_unique<GlyphAtlas>()),
      atlas_(atlas ? atlas : ownAtlas_.get()),
      bytes_(std::move(bytes)),
      fallbackBytes_(std::move(fallback)),
      fallbackBold_(fallbackBold),
      size_(pixelSize) {
    // SDL reads from this memory without copying it, so bytes_ must live as long as the font. The
    // 1 in the next call makes SDL_ttf close the stream, even on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_->data(), static_cast<int>(bytes_->size()));
    font_ = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!font_) return;
    if (synthBold) TTF_SetFontStyle(font_, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    ascent_ = TTF_FontAscent(font_);
    descent_ = TTF_FontDescent(font_);
    lineSkip_ = TTF_FontLineSkip(font_);
    height_ = TTF_FontHeight(font_);
}

// Fonts are closed here in the body, before the members holding their bytes are released.
FontFace::~FontFace() {
    if (fallback_) TTF_CloseFont(fallback_);
    if (font_) TTF_CloseFont(font_);
}

// Picks the font that draws a character. ASCII stays with the face's own font; the fallback is
// opened at the first character that needs it. When neither has the character, the own font draws
// its missing-glyph sign.
TTF_Font* FontFace::FontFor(std::uint32_t cp) {
    if (!fallbackBytes_ || cp < 0x80 || TTF_GlyphIsProvided32(font_, cp)) return font_;
    if (!fallback_) {
        SDL_RWops* rw = SDL_RWFromConstMem(fallbackBytes_->data(), static_cast<int>(fallbackBytes_->size()));
        fallback_ = TTF_OpenFontRW(rw, 1, size_);
        if (!fallback_) {
            Log::Error(std::string("cannot open the fallback font: ") + TTF_GetError());
            // Dropping the bytes stops further attempts, so the error is logged once per face.
            fallbackBytes_.reset();
            return font_;
        }
        if (fallbackBold_) TTF_SetFontStyle(fallback_, TTF_STYLE_BOLD);
        TTF_SetFontHinting(fallback_, TTF_HINTING_LIGHT);
    }
    return TTF_GlyphIsProvided32(fallback_, cp) ? fallback_ : font_;
}

// A failed lookup is cached as 0 too, so it is not repeated.
int FontFace::Advance(std::uint32_t cp) {
    auto it = advances_.find(cp);
    if (it != advances_.end()) return it->second;
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(FontFor(cp), cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    advances_[cp] = adv;
    return adv;
}

// Kerning tables hold within one font, so a pair drawn from two different fonts gets none.
int FontFace::Kerning(std::uint32_t a, std::uint32_t b) {
    TTF_Font* font = FontFor(a);
    return font == FontFor(b) ? TTF_GetFontKerningSizeGlyphs32(font, a, b) : 0;
}

// Renders a character on first use and caches the outcome, even when no cell could be had; the
// advance is still right then, so the text keeps its spacing.
const GlyphInfo& FontFace::Glyph(std::uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    GlyphInfo g;
    g.advance = Advance(cp);
    int minx = 0, maxx = 0, miny, maxy, adv;
    TTF_Font* font = FontFor(cp);
    TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv);
    SDL_Surface* s = (cp == ' ' || cp == '\t') ? nullptr : TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (s && font != font_) {
        // Cells hang from the face's ascent: move the fallback's glyph so both share the baseline.
        const int dy = ascent_ - TTF_FontAscent(font);
        // With an ascent of 30 here and 26 in the fallback, dy is 4 and the glyph moves down 4
        // rows in a taller cell. A negative dy cuts rows off the top instead.
        SDL_Surface* cell = SDL_CreateRGBSurfaceWithFormat(0, s->w, std::max(1, s->h + dy), 32, SDL_PIXELFORMAT_RGBA32);
        if (cell) {
            SDL_FillRect(cell, nullptr, 0);
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect at{0, dy, s->w, s->h};
            SDL_BlitSurface(s, nullptr, cell, &at);
        }
        SDL_FreeSurface(s);
        s = cell;
    }
    if (s) {
        const GlyphAtlas::Cell cell = atlas_->Place(s);
        if (cell.page >= 0) {
            g.page = cell.page;
            g.x = cell.x, g.y = cell.y, g.w = s->w, g.h = s->h;
            // SDL_ttf shifts a glyph with a negative left bearing right by that much.
            g.offsetX = minx < 0 ? minx : 0;
        }
        SDL_FreeSurface(s);
    }
    return glyphs_.emplace(cp, g).first->second;
}

FontStore::FontStore() {
    if (!TTF_WasInit()) {
        if (TTF_Init() == 0) ttfStarted_ = true;
        else Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());
    }
}

// The faces must close their fonts before SDL_ttf shuts down, and it is shut down only if this
// store started it.
FontStore::~FontStore() {
    faces_.clear();
    if (ttfStarted_) TTF_Quit();
}

// Pointers from Face end here and must be fetched again.
void FontStore::ReleaseTextures() {
    faces_.clear();
    atlas_.Clear();  // the cells belonged to the faces
}

// Swaps the weight in the file name: "Body-Regular.ttf" gives "Body-Bold.ttf" if that exists. An
// empty result, cached as well, tells Face to embolden the regular font.
std::string FontStore::BoldPath(const std::string& path) {
    auto it = boldPaths_.find(path);
    if (it != boldPaths_.end()) return it->second;
    std::string result;
    for (const char* weight : {"-Regular", "-Medium", "-Light", "-SemiBold"}) {
        auto at = path.rfind(weight);
        if (at == std::string::npos) continue;
        std::string candidate = path.substr(0, at) + "-Bold" + path.substr(at + std::strlen(weight));
        if (Context::Current().Get<AssetStore>().Exists(candidate)) result = candidate;
        break;
    }
    boldPaths_[path] = result;
    return result;
}

FontFace* FontStore::Face(const std::string& pathIn, int pixelSize, bool bold) {
    const std::string& path = pathIn.empty() ? std::string(kDefaultFont) : pathIn;
    // Clamped before the key is made, so sizes 0 and 1 share one face.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_tuple(path, pixelSize, bold);
    auto it = faces_.find(key);
    // Failures are cached too: a null or invalid entry returns null without trying the file again.
    if (it != faces_.end()) return it->second && it->second->Valid() ? it->second.get() : nullptr;
    std::string file = path;
    bool synth = false;
    if (bold) {
        std::string b = BoldPath(path);
        if (b.empty()) synth = true;
        else file = b;
    }
    auto bytes = Context::Current().Get<AssetStore>().LoadBytes(file);
    if (!bytes && file != kDefaultFont) bytes = Context::Current().Get<AssetStore>().LoadBytes(kDefaultFont);
    if (!bytes) {
        faces_[key] = nullptr;
        return nullptr;
    }
    // The flag is set whether or not the file exists, so the store is asked once and all later
    // faces share the bytes.
    if (!fallbackLoaded_) {
        fallbackLoaded_ = true;
        auto& store = Context::Current().Get<AssetStore>();
        if (store.Exists(kFallbackFont)) fallback_ = store.LoadBytes(kFallbackFont);
    }
    auto face = std::make_unique<FontFace>(bytes, pixelSize, synth, fallback_, bold, &atlas_);
    if (!face->Valid()) Log::Error("cannot open font " + file + ": " + TTF_GetError());
    FontFace* raw = face.get();
    faces_[key] = std::move(face);
    return raw->Valid() ? raw : nullptr;
}

}  // namespace engine
