#pragma once
// Draws the scene's canvases on an SDL renderer (a window's, or the software renderer of a
// headless surface): the 1080 x 1920 reference space is scaled to fit the output and centred
// (letterboxed; the bands carry whatever spans the screen: backgrounds, full-width bars, dimming);
// every graphic goes out as SDL_RenderGeometry triangles. Picture textures are
// cached per picture, raster size and material; glyphs come from the font atlases.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Graphic.h"

struct SDL_Renderer;
struct SDL_Rect;
struct SDL_Texture;

namespace engine {

// Reference space ↔ output pixels.
struct ScreenMapping {
    int pixelWidth = 540, pixelHeight = 960;
    float scale = 0.5f;             // pixels per reference unit
    float offsetX = 0, offsetY = 0; // the letterbox
    static ScreenMapping For(int pixelWidth, int pixelHeight);
    Vec2 ToScreen(Vec2 ref) const { return {offsetX + ref.x * scale, offsetY + (ReferenceSpace::Height - ref.y) * scale}; }
    Vec2 ToReference(Vec2 px) const { return {(px.x - offsetX) / scale, ReferenceSpace::Height - (px.y - offsetY) / scale}; }
};

// The current mapping, kept by the renderer and read by the input system. A Context service.
struct Screen {
    ScreenMapping mapping = ScreenMapping::For(540, 960);
};

class UIRenderer {
public:
    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // Collect + Build + Submit.
    void Draw(const World& world, SDL_Renderer* renderer);
    // The steps apart (the benchmarks time them): the draw order, the meshes in screen pixels,
    // and the hand-over to SDL.
    void Collect(const World& world, SDL_Renderer* renderer);
    void Build();
    void Submit(SDL_Renderer* renderer);

    // After Build: the meshes, textures and clips are exactly those of the last Submit, so the
    // target already shows this picture.
    bool SameAsLastSubmitted() const;
    // After Build, before Submit: finds this frame's textures. Pictures never rasterised at any
    // size are rasterised on a worker thread, and the answer is false until they all are: a
    // window then leaves the frame undrawn and keeps its last picture, never a blank or half
    // one. A picture that has a raster of another size meanwhile draws from it. Submit without
    // this call (headless: a frame looked at) rasterises what is missing before it draws.
    bool PrepareTextures(SDL_Renderer* renderer);

    struct Stats {
        int graphics = 0, batches = 0, vertices = 0, textureUploads = 0;
        int missingTextures = 0;  // batches left out for want of their texture
    };
    const Stats& LastStats() const { return stats_; }
    size_t CachedTextures() const { return textures_.size(); }
    // On (the default): batches hidden under opaque pictures drawn later are left out, a steady
    // tint is baked into a raster, a picture at rest gets a raster of exactly its drawn pixels,
    // a copy at a raster's own size skips its clear blocks, textured triangles at rest are drawn
    // once into a texture and copied, and a window's rasters are made off the frame. Off: every batch drawn as built, rasterised when drawn, to compare with.
    void SetShortcuts(bool on) { shortcuts_ = on; }
    // Bytes of the cached picture textures (four a pixel; glyph pages are the fonts').
    size_t TextureBytes() const;
    void ReleaseTextures();

    struct RasterJob;  // a raster made off the frame (UIRenderer.cpp)

private:
    struct Prepared {
        SDL_Texture* texture;
        TextureSource source;
        bool clipped;
        Rect clip;
        size_t first, count, firstIndex, indexCount;
        bool asRects;  // axis-aligned quads only: drawn as copies and fills, never cut
        bool bleeds = false;  // reaches into the letterbox bands (see Build)
    };
    // What the last Submit drew, to tell an unchanged frame.
    struct Submitted {
        std::vector<Prepared> prepared;
        std::vector<float> xy, uv;
        std::vector<std::uint8_t> colours;
        std::vector<int> indices;
        ScreenMapping mapping;
        bool valid = false;
    };
    struct CachedTexture {
        SDL_Texture* texture;
        std::uint64_t lastFrame;
        int width, height;  // of the raster (the key names the picture)
        bool gray;
        std::size_t bytes;
        bool tinted = false;  // a tint multiplied into the raster
        bool opaque = false;
        // Each kTile x kTile block of the raster: 0 clear, 1 opaque, 2 partly transparent (a
        // copy at the raster's own size skips the clear blocks and copies the opaque ones).
        std::vector<std::uint8_t> tiles;
        int tilesX = 0;
    };
    static constexpr int kTile = 16;
    static constexpr long kInlinePixels = 96 * 96;  // rasters this small are made on the frame
    void TrimTextures();
    std::size_t cachedBytes_ = 0;
    // The texture for a batch; a tint other than white is multiplied into a raster of its own.
    SDL_Texture* Resolve(SDL_Renderer* r, const TextureSource& src, const CachedTexture** cached = nullptr,
                         const std::uint8_t* tint = nullptr, int exactW = 0, int exactH = 0);
    class Rasteriser;
    SDL_Texture* Install(SDL_Renderer* r, RasterJob& job, const CachedTexture** cached);
    void TakeFinishedRasters(SDL_Renderer* r);
    // The back-to-front pass: textures, and the batches hidden under opaque ones.
    void PrepareBatches(SDL_Renderer* r);
    // Where a batch's texture comes from once the renderer has settled its raster size and tint.
    struct Resolved {
        SDL_Texture* texture = nullptr;
        const CachedTexture* cached = nullptr;
        bool baked = false;  // the batch's tint is in the raster: drawn untinted
        bool skip = false;   // hidden under opaque pictures drawn later
    };
    void ResolveBatch(SDL_Renderer* r, const Prepared& p, Resolved& out);
    SDL_Rect Viewport() const;
    // How a batch reaches into the letterbox bands (see the .cpp).
    struct Bleed {
        bool top = false, bottom = false, left = false, right = false;  // corners there move out
        bool covers = false;  // it covers the whole reference space: drawn beyond it too
    };
    static constexpr float kEdge = 0.5f;  // reference units: on the edge
    Bleed BleedOf(const MeshBatch& b, const Affine& m, bool clipped) const;
    bool ClipOf(const Prepared& p, const SDL_Rect& viewport, SDL_Rect& clip) const;
    // Tints seen on a picture raster, and for how many frames running: a tint that holds for
    // three frames is baked into a raster (an animated fade keeps modulating the one raster).
    struct SeenTint {
        std::uint64_t lastFrame = 0;  // counted in submits
        int frames = 0;
    };
    std::unordered_map<std::string, SeenTint> tints_;
    // Textured triangles that hold still (a rounded or turned picture at rest): drawn once into
    // a texture of their own and copied after three frames alike, since SDL's software
    // rasteriser walks them at a fraction of a copy's speed. Keyed by their shape.
    struct StillMesh {
        std::uint64_t lastFrame = 0;  // counted in submits
        int frames = 0;
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;  // where the texture goes, in whole pixels
    };
    std::unordered_map<std::uint64_t, StillMesh> stillMeshes_;
    bool DrawStillMesh(SDL_Renderer* r, const Prepared& p, SDL_Texture* tex);
    std::uint64_t submits_ = 0;
    bool shortcuts_ = true;
    bool software_ = false;  // the renderer blends on the CPU
    std::vector<Resolved> resolved_;
    std::uint64_t preparedFrame_ = 0;  // resolved_ belongs to this frame
    std::unique_ptr<Rasteriser> rasteriser_;
    std::unordered_set<std::string> pending_, failed_;  // rasters on the worker; rasters that failed
    bool async_ = false;    // inside PrepareTextures: missing rasters go to the worker
    bool missing_ = false;  // some picture has no raster at any size yet
    void SplitLargeTriangles(const std::vector<int>& indices, size_t first);

    std::vector<DrawItem> items_;
    GraphicMesh scratch_;
    std::vector<Prepared> prepared_;
    std::vector<float> xy_;
    std::vector<std::uint8_t> colours_;
    std::vector<float> uv_;
    std::vector<int> indices_;
    std::unordered_map<std::string, CachedTexture> textures_;
    SDL_Renderer* owner_ = nullptr;
    std::uint64_t frame_ = 0;
    Stats stats_;
    ScreenMapping mapping_;
    Submitted submitted_;
};

}  // namespace engine
