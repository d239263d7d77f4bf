#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/Context.h"
#include "engine/Log.h"

namespace engine {

FontFace::FontFace(std::shared_ptr<const Bytes> bytes, int pixelSize, bool synthBold, std::shared_ptr<const Bytes> fallback,
                   bool fallbackBold)
    : bytes_(std::move(bytes)), fallbackBytes_(std::move(fallback)), fallbackBold_(fallbackBold), size_(pixelSize) {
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

FontFace::~FontFace() {
    for (auto& p : pages_) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.surface) SDL_FreeSurface(p.surface);
    }
    if (fallback_) TTF_CloseFont(fallback_);
    if (font_) TTF_CloseFont(font_);
}

TTF_Font* FontFace::FontFor(std::uint32_t cp) {
    if (!fallbackBytes_ || cp < 0x80 || TTF_GlyphIsProvided32(font_, cp)) return font_;
    if (!fallback_) {
        SDL_RWops* rw = SDL_RWFromConstMem(fallbackBytes_->data(), static_cast<int>(fallbackBytes_->size()));
        fallback_ = TTF_OpenFontRW(rw, 1, size_);
        if (!fallback_) {
            Log::Error(std::string("cannot open the fallback font: ") + TTF_GetError());
            fallbackBytes_.reset();
            return font_;
        }
        if (fallbackBold_) TTF_SetFontStyle(fallback_, TTF_STYLE_BOLD);
        TTF_SetFontHinting(fallback_, TTF_HINTING_LIGHT);
    }
    return TTF_GlyphIsProvided32(fallback_, cp) ? fallback_ : font_;
}

int FontFace::Advance(std::uint32_t cp) {
    auto it = advances_.find(cp);
    if (it != advances_.end()) return it->second;
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(FontFor(cp), cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
    advances_[cp] = adv;
    return adv;
}

int FontFace::Kerning(std::uint32_t a, std::uint32_t b) {
    TTF_Font* font = FontFor(a);
    return font == FontFor(b) ? TTF_GetFontKerningSizeGlyphs32(font, a, b) : 0;
}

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
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        if (pages_.empty() || pages_.back().penY + std::max(pages_.back().rowH, s->h) + 1 > kPage) {
            Page p;
            p.surface = SDL_CreateRGBSurfaceWithFormat(0, kPage, kPage, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(p.surface, nullptr, 0);
            pages_.push_back(p);
        }
        Page* page = &pages_.back();
        if (page->penX + s->w + 1 > kPage) {
            page->penX = 0;
            page->penY += page->rowH + 1;
            page->rowH = 0;
            if (page->penY + s->h + 1 > kPage) {
                Page p;
                p.surface = SDL_CreateRGBSurfaceWithFormat(0, kPage, kPage, 32, SDL_PIXELFORMAT_RGBA32);
                SDL_FillRect(p.surface, nullptr, 0);
                pages_.push_back(p);
                page = &pages_.back();
            }
        }
        SDL_Rect dst{page->penX, page->penY, s->w, s->h};
        SDL_BlitSurface(s, nullptr, page->surface, &dst);
        g.page = static_cast<int>(pages_.size()) - 1;
        g.x = dst.x, g.y = dst.y, g.w = s->w, g.h = s->h;
        // SDL_ttf shifts a glyph with a negative left bearing right by that much.
        g.offsetX = minx < 0 ? minx : 0;
        page->penX += s->w + 1;
        page->rowH = std::max(page->rowH, s->h);
        page->dirty = true;
        SDL_FreeSurface(s);
    }
    return glyphs_.emplace(cp, g).first->second;
}

size_t FontFace::AtlasBytes() const {
    size_t bytes = 0;
    for (const Page& p : pages_)
        if (p.surface) bytes += static_cast<size_t>(p.surface->pitch) * static_cast<size_t>(p.surface->h);
    return bytes;
}

size_t FontStore::AtlasBytes() const {
    size_t bytes = 0;
    for (const auto& [key, face] : faces_)
        if (face) bytes += face->AtlasBytes();
    return bytes;
}

SDL_Texture* FontFace::PageTexture(SDL_Renderer* renderer, int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return nullptr;
    Page& p = pages_[page];
    if (p.texture && p.owner != renderer) {
        SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
    }
    if (!p.texture) {
        p.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kPage, kPage);
        if (!p.texture) return nullptr;
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
        p.owner = renderer;
        p.dirty = true;
    }
    if (p.dirty) {
        SDL_UpdateTexture(p.texture, nullptr, p.surface->pixels, p.surface->pitch);
        p.dirty = false;
    }
    return p.texture;
}

FontStore::FontStore() {
    if (!TTF_WasInit()) {
        if (TTF_Init() == 0) ttfStarted_ = true;
        else Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());
    }
}

FontStore::~FontStore() {
    faces_.clear();
    if (ttfStarted_) TTF_Quit();
}

void FontStore::ReleaseTextures() { faces_.clear(); }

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
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_tuple(path, pixelSize, bold);
    auto it = faces_.find(key);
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
    if (!fallbackLoaded_) {
        fallbackLoaded_ = true;
        auto& store = Context::Current().Get<AssetStore>();
        if (store.Exists(kFallbackFont)) fallback_ = store.LoadBytes(kFallbackFont);
    }
    auto face = std::make_unique<FontFace>(bytes, pixelSize, synth, fallback_, bold);
    if (!face->Valid()) Log::Error("cannot open font " + file + ": " + TTF_GetError());
    FontFace* raw = face.get();
    faces_[key] = std::move(face);
    return raw->Valid() ? raw : nullptr;
}

}  // namespace engine
