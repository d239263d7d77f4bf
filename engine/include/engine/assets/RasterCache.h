#pragma once
// Rasters of large SVG pictures kept between runs in the data folder, so a start shows its first
// screen without rasterising its full-screen background again (about 120 ms at 1080 x 1920; read
// back from the cache about 3 ms). An entry holds the raster's pixels compressed, under a name
// made from the picture's path, its bytes and the raster's size; the pixels carry a checksum.
// An entry that does not read back whole and checked is ignored (and made again): the cache
// can only cost the raster it would have saved. Safe from any thread.
#include <SDL.h>

#include <string>
#include <string_view>

namespace engine::raster_cache {

// Rasters of at least this many pixels are kept (smaller ones cost less to make than to read).
inline constexpr long kMinPixels = 256 * 256;

// Where entries go ("" turns the cache off). The app sets it to the data folder's
// "cache/rasters" when it opens; stale temporary files of a run that ended mid-write are removed.
void SetFolder(const std::string& folder);
std::string Folder();

// The raster of `svgBytes` (at `path`) asked for at width x height (the rasteriser keeps the
// picture's proportions, so it may be smaller one way), as RGBA32; null when the cache has none
// that reads back checked.
SDL_Surface* Load(std::string_view path, std::string_view svgBytes, int width, int height);
// Keeps a copy of `raster` (RGBA32), the raster asked for at width x height, written on a worker;
// a write that fails leaves nothing behind. Waits for nothing.
void Store(std::string_view path, std::string_view svgBytes, int width, int height, const SDL_Surface* raster);
// Waits for the writes started so far (tests, and the app before it ends).
void Flush();

}  // namespace engine::raster_cache
