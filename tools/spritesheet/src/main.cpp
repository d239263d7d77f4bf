// spritesheet: lays every sprite under a folder out on one PNG with its name and size, so the
// whole picture set can be reviewed at a glance.
//
//   spritesheet [--root Assets/App/Sprite] [--font Assets/App/Font/Quicksand-Bold.ttf]
//               [--only PREFIX] [--cell 220] [--cols 8] --out sheet.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "spriteio/SpriteIO.h"

namespace {

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Rect rc{x, y, w, h};
  SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
}

// Draws text centred on cx with its top at y. Text wider than maxW loses its right end: at cx 110
// and maxW 216, a 300 pixel text starts at x = 2 and shows its first 216 pixels. Without a font it
// does nothing, so callers need no check.
void Label(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int cx, int y, SDL_Color c, int maxW) {
  if (!font || text.empty()) return;
  SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), c);
  if (!t) return;
  SDL_Rect dst{cx - std::min(t->w, maxW) / 2, y, std::min(t->w, maxW), t->h};
  SDL_Rect src{0, 0, std::min(t->w, maxW), t->h};
  SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(t, &src, sheet, &dst);
  SDL_FreeSurface(t);
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = "Assets/App/Sprite", fontPath = "Assets/App/Font/Quicksand-Bold.ttf", only, out;
  int cell = 220, cols = 8;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the value after the current option and moves i onto it, so the loop does not read the
    // value as an option of its own.
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "spritesheet: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--root") root = next();
    else if (a == "--font") fontPath = next();
    else if (a == "--only") only = next();
    else if (a == "--out") out = next();
    else if (a == "--cell") cell = std::atoi(next().c_str());
    else if (a == "--cols") cols = std::atoi(next().c_str());
    else {
      std::fprintf(stderr, "spritesheet: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  // atoi gives 0 for text that is not a number, so such values are refused here too. The row count
  // and the cell positions divide by cols, and the insets taken off cell below need it to be well
  // above 40.
  if (out.empty() || cell < 64 || cols < 1) {
    std::fprintf(stderr, "usage: spritesheet [--root DIR] [--font TTF] [--only PREFIX] [--cell N] [--cols N] --out FILE\n");
    return 2;
  }
  if (SDL_Init(0) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "spritesheet: SDL start failed: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<std::string> names;
  // rfind at position 0 tests for a prefix; with no --only the empty prefix matches every name.
  for (auto& n : spriteio::List(root))
    if (n.rfind(only, 0) == 0) names.push_back(n);
  if (names.empty()) {
    std::fprintf(stderr, "spritesheet: no sprites under %s matching '%s'\n", root.c_str(), only.c_str());
    return 1;
  }
  // A font that cannot be opened costs only the labels; the pictures are still laid out.
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 15);
  TTF_Font* small = TTF_OpenFont(fontPath.c_str(), 12);
  if (!font) std::fprintf(stderr, "spritesheet: no labels (%s)\n", TTF_GetError());
  const int labelH = 40, pad = 8;
  // Rounds up so a part-filled last row gets its space: 17 names in 8 columns give (17 + 7) / 8 =
  // 3 rows.
  const int rows = (static_cast<int>(names.size()) + cols - 1) / cols;
  // The extra 56 pixels are the heading's band at the top; cy below starts after the same 56, so
  // the two must change together.
  const int W = cols * cell, H = rows * (cell + labelH) + 56;
  spriteio::Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32));
  Fill(sheet.get(), 0, 0, W, H, 0x12, 0x22, 0x44);
  Label(sheet.get(), font, "Lamplight sprites" + (only.empty() ? std::string() : " — " + only) + "  (" +
                               std::to_string(names.size()) + ")",
        W / 2, 16, {0xF7, 0xD5, 0x7A, 255}, W);
  int failures = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    // With the default sizes, sprite 9 is in column 1 of row 1: cx = 220 and cy = 56 + 260 = 316.
    int cx = static_cast<int>(i % cols) * cell, cy = 56 + static_cast<int>(i / cols) * (cell + labelH);
    // Checker so transparent parts show.
    for (int ty = 0; ty < cell; ty += 20)
      for (int tx = 0; tx < cell; tx += 20) {
        bool d = ((tx + ty) / 20) % 2;
        // The min trims the last tiles to keep a 2 pixel margin: in a 220 cell the tile at 200 is
        // 16 wide and ends at 218. For some cell sizes the last one comes out empty, and
        // SDL_FillRect then draws nothing.
        Fill(sheet.get(), cx + tx + 2, cy + ty + 2, std::min(20, cell - 4 - tx), std::min(20, cell - 4 - ty),
             d ? 0x2A : 0x24, d ? 0x3F : 0x38, d ? 0x6B : 0x60);
      }
    auto file = spriteio::FindSprite(root, names[i]);
    // Loaded at its own size first, because the label shows that size and the scale is worked out
    // from it.
    spriteio::Surface nat = spriteio::Load(file);
    std::string dims = "unreadable";
    if (nat) {
      dims = std::to_string(nat->w) + "x" + std::to_string(nat->h) + (file.extension() == ".svg" ? " svg" : " png");
      const int box = cell - 2 * pad;
      // Shrinks to fit the box but never enlarges. In a 220 cell the box is 204, so a 408x102
      // picture gets k = 0.5 and becomes 204x51, while a 64x64 one stays as it is.
      double k = std::min(1.0, std::min(static_cast<double>(box) / nat->w, static_cast<double>(box) / nat->h));
      // At least one pixel each way, since a very thin picture would otherwise round down to 0.
      int w = std::max(1, static_cast<int>(nat->w * k)), h = std::max(1, static_cast<int>(nat->h * k));
      // An SVG is rasterised again at the final size instead of having its pixels scaled. PNGs,
      // and an SVG whose second load fails, take the stretch below.
      spriteio::Surface pic = file.extension() == ".svg" ? spriteio::Load(file, w, h) : nullptr;
      if (!pic) {
        pic.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_Rect dr{0, 0, w, h};
        SDL_SoftStretchLinear(nat.get(), nullptr, pic.get(), &dr);
      }
      SDL_SetSurfaceBlendMode(pic.get(), SDL_BLENDMODE_BLEND);
      // Centres by the surface's real size, which can differ from w and h because an SVG keeps its
      // aspect.
      SDL_Rect dst{cx + (cell - pic->w) / 2, cy + (cell - pic->h) / 2, pic->w, pic->h};
      SDL_BlitSurface(pic.get(), nullptr, sheet.get(), &dst);
    } else {
      // A sprite that fails still takes its cell, as a red square, and the sheet is still written;
      // the count only turns the exit code into 1.
      ++failures;
      std::fprintf(stderr, "spritesheet: %s: %s\n", names[i].c_str(), SDL_GetError());
      Fill(sheet.get(), cx + 20, cy + 20, cell - 40, cell - 40, 0xC0, 0x30, 0x30);
    }
    Label(sheet.get(), font, names[i], cx + cell / 2, cy + cell + 2, {0xFB, 0xF3, 0xE0, 255}, cell - 4);
    Label(sheet.get(), small, dims, cx + cell / 2, cy + cell + 21, {0xBF, 0xD5, 0xEE, 255}, cell - 4);
  }
  int rc = IMG_SavePNG(sheet.get(), out.c_str());
  if (rc != 0) std::fprintf(stderr, "spritesheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
  else std::printf("spritesheet: %zu sprites -> %s\n", names.size(), out.c_str());
  if (font) TTF_CloseFont(font);
  if (small) TTF_CloseFont(small);
  TTF_Quit();
  SDL_Quit();
  return rc != 0 || failures ? 1 : 0;
}
