#pragma once
// Loading the game's sprite pictures (SVG or PNG) the way the game sees them, for the
// contact sheet and the sprite-set test.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace spriteio {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The sprite file for a short sprite path ("Battle/box1"): the .svg when present, else the .png;
// empty when neither exists.
std::filesystem::path FindSprite(const std::filesystem::path& root, const std::string& name);

// Decodes a sprite file into an RGBA32 surface. SVGs are rasterised at width × height (keeping
// their aspect) or, with 0 × 0, at their own size; PNGs keep their own size. Null on failure,
// with SDL_GetError() telling why.
Surface Load(const std::filesystem::path& file, int width = 0, int height = 0);

// Every sprite under root as short paths without extension, in natural order ("p2" before "p10").
std::vector<std::string> List(const std::filesystem::path& root);

// Natural ordering of names with numbers in them.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace spriteio
