#pragma once
// Fonts by asset path and pixel size, their glyphs in one shared atlas: glyphs are rasterised once
// by SDL_ttf into atlas pages and drawn as textured quads, so changing a label's text costs a
// layout, not a raster. A Context service.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetStore.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct GlyphInfo {
    int page = -1;        // atlas page; -1 for glyphs with no pixels (space)
    int x = 0, y = 0;     // cell in the page, in pixels (a cell keeps its place as the page grows)
    int w = 0, h = 0;     // the cell: advance wide (or more), line height tall
    int advance = 0;
    int offsetX = 0;      // where the cell starts relative to the pen
};

// Glyph cells of every face and size on shared RGBA pages. A page starts small and grows, twice
// as tall, then twice as wide (keeping every cell where it is), until it reaches the largest
// size; then the next page starts.
// a page's texture gets only the rectangle changed since its last upload.
class GlyphAtlas {
public:
    static constexpr int kStartSize = 256;
    static constexpr int kMaxSize = 1024;  // 4 MiB
    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    struct Cell {
        int page = -1, x = 0, y = 0;
    };
    // Copies the glyph's pixels into a free cell; page -1 when it can never fit.
    Cell Place(SDL_Surface* glyph);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    int PageWidth(int page) const;
    int PageHeight(int page) const;
    SDL_Texture* PageTexture(SDL_Renderer* renderer, int page);
    const SDL_Surface* PageSurface(int page) const { return page >= 0 && page < PageCount() ? pages_[page].surface : nullptr; }
    size_t Bytes() const;
    // Texels sent to textures so far (the benchmarks and tests read it).
    std::uint64_t UploadedTexels() const { return uploaded_; }
    void Clear();

private:
    struct Page {
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        SDL_Renderer* owner = nullptr;
        int penX = 0, penY = 0, rowH = 0;
        bool whole = true;  // the texture must get the whole page (new, or grown)
        int dirtyX0 = 0, dirtyY0 = 0, dirtyX1 = 0, dirtyY1 = 0;  // empty when x0 >= x1
    };
    bool Fits(const Page& p, int w, int h) const;
    bool Grow(Page& p);
    std::vector<Page> pages_;
    std::uint64_t uploaded_ = 0;
};

class FontFace {
public:
    // `fallback` (may be null) draws the code points the font lacks, e.g. Chinese; `fallbackBold`
    // emboldens it to match a bold face.
    // Glyphs go to `atlas` (shared by the faces of a store), or to an atlas of the face's own.
    FontFace(std::shared_ptr<const Bytes> bytes, int pixelSize, bool synthBold,
             std::shared_ptr<const Bytes> fallback = nullptr, bool fallbackBold = false, GlyphAtlas* atlas = nullptr);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool Valid() const { return font_ != nullptr; }
    int PixelSize() const { return size_; }
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }  // negative
    int LineSkip() const { return lineSkip_; }
    int Height() const { return height_; }
    // Advance of a code point (cached), without rasterising it.
    int Advance(std::uint32_t cp);
    int Kerning(std::uint32_t a, std::uint32_t b);
    // The glyph's atlas cell, rasterised on first use.
    const GlyphInfo& Glyph(std::uint32_t cp);

    // The texture of an atlas page for this renderer (its changed part uploaded first).
    SDL_Texture* PageTexture(SDL_Renderer* renderer, int page) { return atlas_->PageTexture(renderer, page); }
    GlyphAtlas& Atlas() { return *atlas_; }
    size_t GlyphCount() const { return glyphs_.size(); }

private:
    // The font that draws `cp`: the face's own, or the fallback when only it has the glyph.
    TTF_Font* FontFor(std::uint32_t cp);
    std::unique_ptr<GlyphAtlas> ownAtlas_;
    GlyphAtlas* atlas_;
    std::shared_ptr<const Bytes> bytes_;
    TTF_Font* font_ = nullptr;
    std::shared_ptr<const Bytes> fallbackBytes_;
    TTF_Font* fallback_ = nullptr;  // opened on the first code point the face lacks
    bool fallbackBold_ = false;
    int size_;
    int ascent_ = 0, descent_ = 0, lineSkip_ = 0, height_ = 0;
    std::unordered_map<std::uint32_t, GlyphInfo> glyphs_;
    std::unordered_map<std::uint32_t, int> advances_;
};

class FontStore {
public:
    FontStore();
    ~FontStore();
    FontStore(const FontStore&) = delete;
    FontStore& operator=(const FontStore&) = delete;

    // The face of the font at `path` (an asset path) at a pixel size; bold picks the family's
    // "-Bold" file when there is one, else emboldens. Null when the font cannot be loaded.
    FontFace* Face(const std::string& path, int pixelSize, bool bold = false);
    // The font used when a label names none.
    static constexpr const char* kDefaultFont = "Assets/App/Font/Quicksand-Medium.ttf";
    // Every face falls back to it for the characters it lacks (the CJK subset of the tables).
    static constexpr const char* kFallbackFont = "Assets/App/Font/NotoSansCJKsc-Subset.otf";
    // Frees every texture (the renderer is going away).
    void ReleaseTextures();
    // Memory of the glyph atlas in bytes.
    size_t AtlasBytes() const { return atlas_.Bytes(); }
    GlyphAtlas& Atlas() { return atlas_; }

private:
    std::string BoldPath(const std::string& path);
    GlyphAtlas atlas_;  // before the faces: they place glyphs in it until they go
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<FontFace>> faces_;
    std::unordered_map<std::string, std::string> boldPaths_;
    std::shared_ptr<const Bytes> fallback_;
    bool fallbackLoaded_ = false;
    bool ttfStarted_ = false;
};

}  // namespace engine
