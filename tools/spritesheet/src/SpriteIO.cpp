/*
 * Finds sprite files by short name, decodes them through SDL_image and lists a folder's sprites in
 * natural order. List gives extensionless names that FindSprite turns back into a path under the
 * same root, and Load decodes that path. No state is kept between calls, and the caller owns each
 * returned surface through its unique_ptr.
 */
#include "spriteio/SpriteIO.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace spriteio {
namespace fs = std::filesystem;

fs::path FindSprite(const fs::path& root, const std::string& name) {
  for (const char* ext : {".svg", ".png"}) {
    fs::path p = root / (name + ext);
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

Surface Load(const fs::path& file, int width, int height) {
  SDL_Surface* raw = nullptr;
  if (file.extension() == ".svg") {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return nullptr;
    raw = IMG_LoadSizedSVG_RW(rw, width, height);
    // IMG_LoadSizedSVG_RW leaves its stream open, so it is closed here whether decoding worked or
    // not.
    SDL_RWclose(rw);
  } else {
    raw = IMG_Load(file.string().c_str());
  }
  if (!raw) return nullptr;
  if (raw->w <= 0 || raw->h <= 0) {
    SDL_FreeSurface(raw);
    SDL_SetError("%s decodes to an empty picture", file.string().c_str());
    return nullptr;
  }
  Surface s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  return s;
}

bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t i2 = i, j2 = j;
      while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
      while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
      std::string na = a.substr(i, i2 - i), nb = b.substr(j, j2 - j);
      // For a run of zeros only, find_first_not_of gives npos; the min turns that into "erase it
      // all", so "000" becomes "".
      na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
      nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
      // Without leading zeros the longer run is the larger number, so runs too long for an integer
      // still compare correctly.
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = i2;
      j = j2;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

std::vector<std::string> List(const fs::path& root) {
  std::set<std::string> names;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    auto ext = it->path().extension();
    if (ext != ".svg" && ext != ".png") continue;
    fs::path rel = fs::relative(it->path(), root);
    rel.replace_extension();
    // The set keeps one entry for a sprite that has both an .svg and a .png.
    names.insert(rel.generic_string());
  }
  std::vector<std::string> out(names.begin(), names.end());
  std::sort(out.begin(), out.end(), NaturalLess);
  return out;
}

}  // namespace spriteio
