#pragma once
// Composing and rasterising one question banner.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bannergen/Theme.h"

namespace bannergen {

inline constexpr int kBannerWidth = 964;
inline constexpr int kBannerHeight = 340;
inline constexpr int kPackagedMax = 200;  // ids up to this ship inside the game package

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The banner of question id as SVG markup (shapes and gradients only; no text).
std::string BannerSvg(int id, const Theme& theme);

// Rasterises markup at width × height into an RGBA32 surface with rounded, transparent corners
// and colour channels kept to 6 bits (smaller PNGs).
// Null on failure (SDL_GetError() says why).
Surface Rasterise(const std::string& svg, int width = kBannerWidth, int height = kBannerHeight, int cornerRadius = 36);

// Where the banner of question id goes: packagedDir/{id}.png for the packaged ids, else
// archiveDir/{k}/{id}.png with k = ceil(id / 100), the archive that holds it.
std::filesystem::path BannerPath(int id, const std::filesystem::path& packagedDir, const std::filesystem::path& archiveDir);

}  // namespace bannergen
