/*
 * Composes a question's banner as SVG text, turns SVG text into pixels and works out where the
 * image file belongs. BannerSvg seeds one Rng, picks a palette and appends shapes to one Svg from
 * back to front: sky, stars or clouds, sun, far hills, motif, near hills, sparkles, shade and rim.
 * The drawing helpers share that generator, so adding or removing one random draw changes what
 * later draws produce for existing ids. Rasterise is independent of this and accepts other markup,
 * cutting the corners after rendering. BannerPath only computes a path and touches no file.
 */
#include "bannergen/Banner.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace bannergen {
namespace {

// Small deterministic generator (splitmix64): the same id always draws the same banner, on
// every platform and standard library.
struct Rng {
  // The whole generator state; each Next call moves it on by one step.
  uint64_t s;
  // The added constant keeps seed 0 from starting at state 0. Overflow in these unsigned products
  // simply wraps, which is well defined.
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  // The state itself advances by a fixed odd step, and the shifts and multiplications scramble a
  // copy of it, so neighbouring states give unrelated outputs.
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them to a fraction from 0
  // to just under 1. A raw value of 2^63 becomes 2^52 after the shift and 0.5 after scaling, so
  // Uniform(40, 924) gives 482.
  double Uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Gives 0 to n - 1. n must be above zero because it is the divisor; the bias of the remainder is
  // negligible for the small counts used here.
  int Pick(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

// Collects markup in two strings, gradient definitions and shapes, so that a gradient can be
// created in the middle of drawing and still end up in the defs block. Shapes are painted in the
// order they are added, so later ones cover earlier ones.
class Svg {
 public:
  Svg(int w, int h) : w_(w), h_(h) {}
  // The attribute lets the compiler check arguments against the format. Its indices are 2 and 3
  // because the hidden this pointer counts as the first parameter.
  void Add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    // vsnprintf returns the length the full text would need, not the length written. Clipping it
    // to 2047 keeps append inside the buffer, and a negative result, meaning a formatting error,
    // adds nothing. One piece of markup therefore has to fit in 2047 characters.
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n > 0) body_.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
  }
  // Gradient ids; box fractions are written as percentages, the only form the rasteriser reads
  // correctly for bounding-box units.
  std::string Lin(const char* c0, const char* c1, double o0 = 1, double o1 = 1, bool horizontal = false) {
    // The three gradient makers share this counter, so ids run g1, g2, g3 across kinds and cannot
    // collide within one document.
    std::string id = "g" + std::to_string(++n_);
    char buf[512];
    // The gradient runs from the top edge to the bottom edge unless horizontal is set, when it
    // runs from left to right. A doubled percent sign prints a single one.
    std::snprintf(buf, sizeof buf,
                  "<linearGradient id=\"%s\" x1=\"0%%\" y1=\"0%%\" x2=\"%s\" y2=\"%s\"><stop offset=\"0\" "
                  "stop-color=\"%s\" stop-opacity=\"%.2f\"/><stop offset=\"1\" stop-color=\"%s\" "
                  "stop-opacity=\"%.2f\"/></linearGradient>",
                  id.c_str(), horizontal ? "100%" : "0%", horizontal ? "0%" : "100%", c0, o0, c1, o1);
    defs_ += buf;
    // The result goes straight into a fill or stroke attribute. It is a new string, so callers
    // that take c_str() from it inline rely on the temporary living until the end of the whole Add
    // statement.
    return "url(#" + id + ")";
  }
  // A top-to-bottom gradient of three opaque colours, with the middle one placed slightly below
  // halfway, at 0.55.
  std::string Lin3(const char* c0, const char* c1, const char* c2) {
    std::string id = "g" + std::to_string(++n_);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "<linearGradient id=\"%s\" x1=\"0%%\" y1=\"0%%\" x2=\"0%%\" y2=\"100%%\"><stop offset=\"0\" "
                  "stop-color=\"%s\"/><stop offset=\"0.55\" stop-color=\"%s\"/><stop offset=\"1\" "
                  "stop-color=\"%s\"/></linearGradient>",
                  id.c_str(), c0, c1, c2);
    defs_ += buf;
    return "url(#" + id + ")";
  }
  // Fades from alpha at the centre to nothing at the edge through a stop at 45 % of the radius,
  // which carries 45 % of the alpha. With alpha 0.6 the stops are 0.60, 0.27 and 0, so the light
  // falls off softly instead of ending in a visible ring.
  std::string Glow(const char* c, double alpha) {
    std::string id = "g" + std::to_string(++n_);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "<radialGradient id=\"%s\" cx=\"50%%\" cy=\"50%%\" r=\"50%%\"><stop offset=\"0\" stop-color=\"%s\" "
                  "stop-opacity=\"%.2f\"/><stop offset=\"0.45\" stop-color=\"%s\" stop-opacity=\"%.2f\"/><stop "
                  "offset=\"1\" stop-color=\"%s\" stop-opacity=\"0\"/></radialGradient>",
                  id.c_str(), c, alpha, c, alpha * 0.45, c);
    defs_ += buf;
    return "url(#" + id + ")";
  }
  // The gradient is measured on the circle's bounding box, so its 50 % radius is exactly r and the
  // glow reaches zero at the circle's rim. Each call defines a new gradient, even for a colour
  // used before.
  void GlowAt(double x, double y, double r, const char* c, double alpha) {
    std::string g = Glow(c, alpha);
    Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>", x, y, r, g.c_str());
  }
  // Joins the parts with the definitions ahead of the shapes that refer to them. The viewBox
  // equals the size, so one drawing unit is one pixel when rendered at the native size.
  std::string Str() const {
    char head[256];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">", w_,
                  h_, w_, h_);
    return std::string(head) + "<defs>" + defs_ + "</defs>" + body_ + "</svg>";
  }

 private:
  int w_, h_, n_ = 0;
  std::string defs_, body_;
};

// Palettes: the Old Testament in warm earth and evening light, the New in blue dawn and gold.
struct Palette {
  // Colours as SVG hex strings. The three sky colours run from top to bottom, far, mid and near
  // fill the hill layers in that order, and light colours the sun and several glows.
  const char *skyTop, *skyMid, *skyBot, *far, *mid, *near, *light;
  // Selects stars instead of clouds and a smaller sun disc, of radius 20 instead of 30.
  bool night;
};
// BannerSvg indexes this table with Pick(4), so a change in the number of rows needs the same
// change there.
constexpr Palette kOld[] = {
    {"#3B2E5A", "#B9677A", "#F2B07A", "#8A5A6E", "#6B4456", "#4A2E3E", "#FFD9A0", false},  // evening
    {"#7A4A2A", "#D98A4A", "#F6D39A", "#B97A4A", "#9C6238", "#6E4226", "#FFE6A8", false},  // desert
    {"#2A2550", "#5A3E6E", "#C98A7A", "#4A3658", "#3A2A48", "#2A1E36", "#FFD08A", true},   // dusk
    {"#6B8FB9", "#E8C890", "#F6E2B8", "#C9A06A", "#A8804E", "#7E5E38", "#FFF1C1", false},  // noon
};
// Tied to Pick(4) in BannerSvg in the same way as the table above.
constexpr Palette kNew[] = {
    {"#0B1836", "#1F3D73", "#4F6FA8", "#233E72", "#1A3060", "#122448", "#FFF1C1", true},   // night
    {"#2C4A85", "#8FA8D6", "#F2C38A", "#6A7EA8", "#4F628C", "#34466E", "#FFE6A8", false},  // dawn
    {"#3A78C0", "#8FC0E8", "#DDEEF8", "#8FB46A", "#6E9B55", "#4F7A3E", "#FFF6D6", false},  // day
    {"#1F4E8C", "#5E9BDB", "#F6D9A0", "#5E7FA8", "#3E5E88", "#2A4468", "#FFF1C1", false},  // gold
};

constexpr const char* kGold = "#E8B03A";
constexpr const char* kGoldL = "#F7D57A";
constexpr const char* kGoldD = "#A8700F";
constexpr const char* kParch = "#FBF3E0";
constexpr const char* kInk = "#5B1E00";

// Fills everything below a wavy line down to the bottom of the canvas. base is the line's mean
// height in pixels, amp its main swing and n the number of main waves across the width.
void Hills(Svg& s, Rng& r, double base, double amp, const char* colour, double n) {
  const int W = kBannerWidth, H = kBannerHeight, steps = 16;
  // Two random phases shift the waves sideways, so layers with similar settings do not run
  // parallel. They are drawn here, before the outline, and so add two draws to each call.
  double ph = r.Uniform(0, 6.28), ph2 = r.Uniform(0, 6.28);
  std::string d = "M0," + std::to_string(H);
  double px = 0, py = 0;
  // Seventeen points span the width, 964 / 16 = 60.25 pixels apart.
  for (int i = 0; i <= steps; ++i) {
    double x = W * i / static_cast<double>(steps);
    // A second wave, 2.3 times as frequent and 0.3 times as high, breaks the regular rhythm.
    // Together they stay within 1.3 * amp of base: for base 210.8 and amp 30 that is 171.8 to
    // 249.8.
    double y = base - amp * std::sin(ph + n * 6.2832 * i / steps) - amp * 0.3 * std::sin(ph2 + n * 2.3 * 6.2832 * i / steps);
    char buf[96];
    if (i == 0) std::snprintf(buf, sizeof buf, "L%.1f,%.1f", x, y);
    else std::snprintf(buf, sizeof buf, "Q%.1f,%.1f %.1f,%.1f", px, py, (px + x) / 2, (py + y) / 2);
    // Every point after the first acts through a curve whose control is the previous point and
    // whose end is the midpoint between the two. Neighbouring curves share a tangent at the
    // midpoints, so the ridge has no corners.
    d += buf;
    px = x;
    py = y;
  }
  char tail[64];
  // The midpoint scheme stops half a step short of the edge, at about x = 933.9. The first line
  // carries the ridge to the right edge at the last height, and the second drops to the bottom
  // corner before the path closes.
  std::snprintf(tail, sizeof tail, "L%d,%.1fL%d,%dZ", W, py, W, H);
  d += tail;
  // The complete outline passes through Add's fixed buffer. Seventeen points of some 27 characters
  // come to under 500, well within it; many more steps would need that limit checked.
  s.Add("<path d=\"%s\" fill=\"%s\"/>", d.c_str(), colour);
}

// A four-pointed star with r as the distance from centre to tip. The control points lie at only
// 0.12 r from the centre, which pulls the sides inward and makes the points thin.
void Sparkle(Svg& s, double x, double y, double r, double alpha = 0.9) {
  s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fZ\" "
        "fill=\"#FFFFFF\" opacity=\"%.2f\"/>",
        x, y - r, x + r * 0.12, y - r * 0.12, x + r, y, x + r * 0.12, y + r * 0.12, x, y + r, x - r * 0.12,
        y + r * 0.12, x - r, y, x - r * 0.12, y - r * 0.12, x, y - r, alpha);
}

// A teardrop standing on base, h high, with its outline points w / 2 to either side at a quarter
// of the height. The path goes down the right side and returns up the left with mirrored numbers,
// so an edit on one side needs its twin on the other.
void Flame(Svg& s, double cx, double base, double h, double w, const std::string& fill) {
  s.Add("<path d=\"M%.1f,%.1fC%.1f,%.1f %.1f,%.1f %.1f,%.1fC%.1f,%.1f %.1f,%.1f %.1f,%.1fC%.1f,%.1f %.1f,%.1f "
        "%.1f,%.1fC%.1f,%.1f %.1f,%.1f %.1f,%.1fZ\" fill=\"%s\"/>",
        cx, base - h, cx + w * 0.2, base - h * 0.7, cx + w * 0.55, base - h * 0.5, cx + w * 0.5, base - h * 0.25,
        cx + w * 0.48, base - h * 0.05, cx + w * 0.25, base, cx, base, cx - w * 0.25, base, cx - w * 0.48,
        base - h * 0.05, cx - w * 0.5, base - h * 0.25, cx - w * 0.55, base - h * 0.5, cx - w * 0.2,
        base - h * 0.7, cx, base - h, fill.c_str());
}

// A motif drawn centred on (x, y) at scale k (1 = about 220 px tall).
void DrawMotif(Svg& s, Rng& r, Motif m, double x, double y, double k, const Palette& p) {
  // Created before the switch because five of the cases use it for a fill or a stroke. The offsets
  // below are written for scale 1 and multiplied by k, with smaller y being higher on the canvas.
  auto gold = s.Lin(kGoldL, "#C98B1A");
  switch (m) {
    case Motif::Ark: {
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fQ%.1f,%.1f %.1f,%.1fL%.1f,%.1fQ%.1f,%.1f %.1f,%.1fZ\" fill=\"#8A5A34\" "
            "stroke=\"#5E3A1E\" stroke-width=\"%.1f\"/>",
            x - 130 * k, y + 10 * k, x + 130 * k, y + 10 * k, x + 110 * k, y + 70 * k, x + 80 * k, y + 70 * k,
            x - 80 * k, y + 70 * k, x - 110 * k, y + 70 * k, x - 130 * k, y + 10 * k, 4 * k);
      // The cabin ends at y + 12k, 2k below the hull's top edge at y + 10k, so no gap shows
      // between them.
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"#A8703A\" stroke=\"#5E3A1E\" "
            "stroke-width=\"%.1f\"/>",
            x - 70 * k, y - 40 * k, 140 * k, 52 * k, 6 * k, 4 * k);
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"#6B4A2A\"/>", x - 85 * k, y - 38 * k, x, y - 80 * k,
            x + 85 * k, y - 38 * k);
      for (int i = 0; i < 3; ++i)
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"#FFD36B\"/>",
              x - 50 * k + i * 40 * k, y - 25 * k, 20 * k, 18 * k, 4 * k);
      const char* bands[] = {"#E0484F", "#F2A24A", "#F7D57A", "#8FD694", "#5C93D6", "#8A6FD0"};
      // Six nested arcs stand on the line y - 40k. The radii shrink by 12k per band while the
      // stroke is 11k, leaving a hairline between colours. The innermost is 140k wide to each side
      // and 110k high, so it clears the roof tip at y - 80k.
      for (int i = 0; i < 6; ++i)
        s.Add("<path d=\"M%.1f,%.1fA%.1f,%.1f 0 0 1 %.1f,%.1f\" fill=\"none\" stroke=\"%s\" stroke-width=\"%.1f\" "
              "opacity=\"0.7\"/>",
              x - (200 - i * 12) * k, y - 40 * k, (200 - i * 12) * k, (170 - i * 12) * k, x + (200 - i * 12) * k,
              y - 40 * k, bands[i], 11 * k);
      break;
    }
    case Motif::Star: {
      s.GlowAt(x, y - 20 * k, 170 * k, "#FFF1C1", 0.7);
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" "
            "fill=\"#FFF6D6\"/>",
            x, y - 110 * k, x + 14 * k, y - 34 * k, x + 70 * k, y - 20 * k, x + 14 * k, y - 6 * k, x, y + 70 * k,
            x - 14 * k, y - 6 * k, x - 70 * k, y - 20 * k, x - 14 * k, y - 34 * k);
      for (int i = 0; i < 4; ++i) {
        // The boxes stand 90k apart and alternate between 40k and 62k in height. Subtracting hh
        // from the shared ground line y + 110k makes them grow upward from it.
        double hx = x - 150 * k + i * 90 * k, hh = (40 + (i % 2) * 22) * k;
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>", hx, y + 110 * k - hh, 70 * k,
              hh, p.near);
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"#FFD36B\" opacity=\"0.9\"/>",
              hx + 26 * k, y + 110 * k - hh * 0.7, 16 * k, 18 * k, 6 * k);
      }
      break;
    }
    case Motif::Sheep: {
      for (int i = 0; i < 3; ++i) {
        // The middle animal is drawn larger, at 1.2 against 0.95, and 25k higher than its
        // neighbours. q replaces k for its parts so that they keep their proportions.
        double sx = x - 100 * k + i * 100 * k, sy = y + 60 * k - (i % 2) * 25 * k, q = (i == 1 ? 1.2 : 0.95) * k;
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#4A3B35\"/>", sx - 26 * q, sy, 8 * q, 30 * q);
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#4A3B35\"/>", sx + 18 * q, sy, 8 * q, 30 * q);
        // Circles of radius 22q only 14q apart merge into one body, and raising every second one
        // by 10q makes its outline lumpy. They come after the legs to hide the leg tops.
        for (int j = 0; j < 5; ++j)
          s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#F4EEE2\"/>", sx + (j - 2) * 14 * q,
                sy - 10 * q - (j % 2) * 10 * q, 22 * q);
        s.Add("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"#4A3B35\"/>", sx + 44 * q, sy - 14 * q,
              14 * q, 11 * q);
      }
      // The V command draws the straight shaft, and the relative curve after it bends up and to
      // the left into the hook.
      s.Add("<path d=\"M%.1f,%.1fV%.1fq0,%.1f %.1f,%.1f\" fill=\"none\" stroke=\"#6B4E34\" stroke-width=\"%.1f\" "
            "stroke-linecap=\"round\"/>",
            x + 170 * k, y + 90 * k, y - 60 * k, -26 * k, -22 * k, -20 * k, 7 * k);
      break;
    }
    case Motif::Boat:
    case Motif::GreatFish: {
      // The two motifs share this sea. It spans the full canvas width whatever x is, and its
      // height is deliberately generous, since the canvas cuts off whatever runs past the bottom.
      s.Add("<rect x=\"0\" y=\"%.1f\" width=\"%d\" height=\"%d\" fill=\"%s\"/>", y + 50 * k, kBannerWidth,
            kBannerHeight, s.Lin("#4F86C6", "#1F4E8C").c_str());
      // Eight ripples at random places take sixteen draws from the shared generator. The t command
      // mirrors the preceding curve, so each ripple is a crest followed by a trough, 80k long in
      // total.
      for (int i = 0; i < 8; ++i) {
        double wx = r.Uniform(0, kBannerWidth), wy = y + r.Uniform(65, 120) * k;
        s.Add("<path d=\"M%.1f,%.1fq%.1f,%.1f %.1f,0t%.1f,0\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3\" "
              "opacity=\"0.45\" stroke-linecap=\"round\"/>",
              wx, wy, 20 * k, -12 * k, 40 * k, 40 * k);
      }
      if (m == Motif::GreatFish) {
        s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fZ\" fill=\"#3E6E9C\"/>", x - 160 * k, y + 60 * k,
              x - 20 * k, y - 70 * k, x + 120 * k, y + 40 * k, x - 20 * k, y + 110 * k, x - 160 * k, y + 60 * k);
        // The tail starts at x + 110k, inside the body that ends at x + 120k, so the two shapes of
        // equal colour join without a seam.
        s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"#3E6E9C\"/>", x + 110 * k, y + 40 * k, x + 170 * k,
              y - 10 * k, x + 165 * k, y + 80 * k);
        s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#FFFFFF\"/>", x - 105 * k, y + 30 * k, 9 * k);
        s.Add("<path d=\"M%.1f,%.1fq%.1f,%.1f 0,%.1f\" fill=\"none\" stroke=\"#BFD5EE\" stroke-width=\"%.1f\" "
              "stroke-linecap=\"round\"/>",
              x - 60 * k, y - 20 * k, -10 * k, -30 * k, -60 * k, 6 * k);
      } else {
        s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fQ%.1f,%.1f %.1f,%.1fL%.1f,%.1fQ%.1f,%.1f %.1f,%.1fZ\" fill=\"#8A5A34\"/>",
              x - 120 * k, y + 40 * k, x + 120 * k, y + 40 * k, x + 95 * k, y + 85 * k, x + 70 * k, y + 85 * k,
              x - 70 * k, y + 85 * k, x - 95 * k, y + 85 * k, x - 120 * k, y + 40 * k);
        // The mast runs from y - 130k to y + 40k, which is the top edge of the hull.
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#5A3A22\"/>", x - 3 * k, y - 130 * k,
              6 * k, 170 * k);
        // The sail begins 5k right of the mast's centre. The mast is 3k wide on that side, so a
        // narrow strip of background separates them.
        s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fL%.1f,%.1fZ\" fill=\"#F4EEE2\"/>", x + 5 * k, y - 125 * k,
              x + 95 * k, y - 60 * k, x + 90 * k, y + 25 * k, x + 5 * k, y + 25 * k);
      }
      break;
    }
    case Motif::Bread: {
      s.Add("<path d=\"M%.1f,%.1fH%.1fL%.1f,%.1fH%.1fZ\" fill=\"#A8703A\" stroke=\"#7A4E26\" stroke-width=\"%.1f\"/>",
            x - 150 * k, y + 10 * k, x + 150 * k, x + 120 * k, y + 100 * k, x - 120 * k, 5 * k);
      // Loaves 80k wide stand 50k apart and overlap. They reach down to y + 24k at most, past the
      // basket's rim at y + 10k, and being drawn later they hide part of the rim, as if heaped on
      // top.
      for (int i = 0; i < 5; ++i) {
        double lx = x - 100 * k + i * 50 * k, ly = y - (i % 2) * 16 * k;
        s.Add("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"#D9A060\" stroke=\"#A8703A\" "
              "stroke-width=\"%.1f\"/>",
              lx, ly, 40 * k, 24 * k, 3 * k);
      }
      // Each fish is a pointed body with its tail to the right. The tail begins at fx + 22k,
      // inside the body that ends at fx + 28k.
      for (int i = 0; i < 2; ++i) {
        double fx = x - 50 * k + i * 100 * k, fy = y - 60 * k;
        s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fZ\" fill=\"#8FB4D9\"/>", fx - 40 * k, fy,
              fx - 5 * k, fy - 24 * k, fx + 28 * k, fy, fx - 5 * k, fy + 24 * k, fx - 40 * k, fy);
        s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"#8FB4D9\"/>", fx + 22 * k, fy, fx + 44 * k,
              fy - 16 * k, fx + 44 * k, fy + 16 * k);
      }
      break;
    }
    case Motif::Lion: {
      s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#B9772E\"/>", x, y, 95 * k);
      // Fourteen tufts on a circle of radius 88k sit about 39k apart and are 52k wide, so they
      // overlap into a closed, scalloped mane. The face is drawn next and covers their inner
      // parts.
      for (int i = 0; i < 14; ++i) {
        double a = i * 6.2832 / 14;
        s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#A8651F\"/>", x + std::cos(a) * 88 * k,
              y + std::sin(a) * 88 * k, 26 * k);
      }
      s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#E8B060\"/>", x, y + 5 * k, 66 * k);
      s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#3A2410\"/>", x - 24 * k, y - 8 * k, 7 * k);
      s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#3A2410\"/>", x + 24 * k, y - 8 * k, 7 * k);
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"#5A3418\"/>", x - 12 * k, y + 16 * k, x + 12 * k,
            y + 16 * k, x, y + 30 * k);
      // Two equal dips of 20k each meet at x, directly below the point of the nose.
      s.Add("<path d=\"M%.1f,%.1fq%.1f,%.1f %.1f,0q%.1f,%.1f %.1f,0\" fill=\"none\" stroke=\"#5A3418\" "
            "stroke-width=\"%.1f\" stroke-linecap=\"round\"/>",
            x - 20 * k, y + 38 * k, 10 * k, 10 * k, 20 * k, 10 * k, 10 * k, 20 * k, 4 * k);
      break;
    }
    case Motif::Cross: {
      s.GlowAt(x, y - 10 * k, 200 * k, p.light, 0.8);
      // The angles run from pi towards 2 pi, which points upward because y grows downward. Each
      // ray is 0.12 radians wide in a spacing of about 0.26, leaving gaps. The length of 420 is in
      // pixels and does not follow k.
      for (int i = 0; i < 12; ++i) {
        double a0 = 3.1416 + i * 3.1416 / 12, a1 = a0 + 0.12;
        s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"%s\" opacity=\"0.22\"/>", x, y, x + std::cos(a0) * 420,
              y + std::sin(a0) * 420, x + std::cos(a1) * 420, y + std::sin(a1) * 420, p.light);
      }
      s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fZ\" fill=\"%s\"/>", x - 220 * k, y + 140 * k, x, y + 30 * k,
            x + 220 * k, y + 140 * k, p.near);
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"#3B2230\"/>", x - 9 * k,
            y - 110 * k, 18 * k, 175 * k, 3 * k);
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"#3B2230\"/>", x - 55 * k,
            y - 75 * k, 110 * k, 17 * k, 3 * k);
      break;
    }
    case Motif::Tomb: {
      s.Add("<path d=\"M%.1f,%.1fV%.1fQ%.1f,%.1f %.1f,%.1fV%.1fZ\" fill=\"#A8907A\"/>", x - 170 * k, y + 120 * k,
            y - 30 * k, x - 40 * k, y - 150 * k, x + 140 * k, y - 60 * k, y + 120 * k);
      // The glow comes after the rock so that the light falls on its face, and before the opening
      // so that the doorway stays solid and bright.
      s.GlowAt(x - 30 * k, y + 40 * k, 120 * k, "#FFF1C1", 0.95);
      // The doorway is 90k wide, from x - 75k to x + 15k, and the arc radius is 45k, so the top is
      // an exact half circle. Width and radius have to change together.
      s.Add("<path d=\"M%.1f,%.1fV%.1fA%.1f,%.1f 0 0 1 %.1f,%.1fV%.1fZ\" fill=\"#FFF6D6\"/>", x - 75 * k, y + 120 * k,
            y + 10 * k, 45 * k, 45 * k, x + 15 * k, y + 10 * k, y + 120 * k);
      s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#8A7460\" stroke=\"#6B5846\" stroke-width=\"%.1f\"/>",
            x + 100 * k, y + 65 * k, 58 * k, 5 * k);
      break;
    }
    case Motif::Dove: {
      s.GlowAt(x, y, 180 * k, "#FFFFFF", 0.6);
      // Rays fan out from a point 380k above the centre, which lies off the canvas at the scales
      // BannerSvg uses. Their angles run from 1.2 to 1.91 radians, roughly around straight down at
      // 1.57, and 800 pixels take them past the bottom edge.
      for (int i = 0; i < 7; ++i) {
        double a0 = 1.2 + i * 0.11, a1 = a0 + 0.05;
        s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"#FFF6D6\" opacity=\"0.3\"/>", x, y - 380 * k,
              x + std::cos(a0) * 800, y - 380 * k + std::sin(a0) * 800, x + std::cos(a1) * 800,
              y - 380 * k + std::sin(a1) * 800);
      }
      s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f "
            "%.1f,%.1fZ\" fill=\"#FFFFFF\"/>",
            x - 100 * k, y - 10 * k, x - 30 * k, y - 90 * k, x + 10 * k, y - 20 * k, x + 50 * k, y - 110 * k,
            x + 110 * k, y - 60 * k, x + 60 * k, y + 10 * k, x + 20 * k, y + 15 * k, x + 30 * k, y + 50 * k,
            x - 10 * k, y + 35 * k, x - 50 * k, y + 30 * k, x - 100 * k, y - 10 * k);
      break;
    }
    case Motif::Crown: {
      s.GlowAt(x, y, 170 * k, p.light, 0.7);
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"%s\" "
            "stroke=\"%s\" stroke-width=\"%.1f\" stroke-linejoin=\"round\"/>",
            x - 110 * k, y + 60 * k, x - 125 * k, y - 60 * k, x - 55 * k, y, x, y - 90 * k, x + 55 * k, y,
            x + 125 * k, y - 60 * k, x + 110 * k, y + 60 * k, gold.c_str(), kGoldD, 6 * k);
      // The band starts 10k above the crown's lower edge and covers it, so the two gold shapes
      // read as one piece.
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"%s\" stroke=\"%s\" "
            "stroke-width=\"%.1f\"/>",
            x - 115 * k, y + 50 * k, 230 * k, 34 * k, 8 * k, gold.c_str(), kGoldD, 5 * k);
      // The stones sit at y + 67k, the middle of a band that runs from y + 50k to y + 84k.
      const char* gems[] = {"#E0484F", "#3EC6E0", "#8FD694"};
      for (int i = 0; i < 3; ++i)
        s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>", x - 60 * k + i * 60 * k, y + 67 * k, 10 * k,
              gems[i]);
      // A ball sits 5k above each of the three tips. Comparing doubles with == is exact here
      // because the middle list entry is x itself, not a computed value.
      for (double cx : {x - 125 * k, x, x + 125 * k})
        s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#FFF6D6\" stroke=\"%s\" stroke-width=\"%.1f\"/>", cx,
              cx == x ? y - 95 * k : y - 65 * k, 11 * k, kGoldD, 3 * k);
      break;
    }
    case Motif::Temple:
    case Motif::City: {
      // Both buildings stand on the same ground line, and w sets the width of the columned one.
      // The other leaves through its own break before the columns are drawn.
      double w = 300 * k, base = y + 110 * k;
      if (m == Motif::City) {
        s.GlowAt(x, y, 230 * k, p.light, 0.7);
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#E2C99A\"/>", x - 200 * k, base - 90 * k,
              400 * k, 90 * k);
        // Eight blocks at steps of 52k end at x + 194k, inside the wall's edge at x + 200k. Their
        // 18k height overlaps the wall by 2k so that no line shows between them.
        for (int i = 0; i < 8; ++i)
          s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#E2C99A\"/>", x - 200 * k + i * 52 * k,
                base - 106 * k, 30 * k, 18 * k);
        for (int i = 0; i < 3; ++i)
          s.Add("<path d=\"M%.1f,%.1fV%.1fA%.1f,%.1f 0 0 1 %.1f,%.1fV%.1fZ\" fill=\"#FFD36B\"/>",
                x - 130 * k + i * 110 * k, base, base - 45 * k, 20 * k, 20 * k, x - 90 * k + i * 110 * k,
                base - 45 * k, base);
        // The tower stands on the wall's top at base - 90k and ends at base - 190k, where the dome
        // begins. The dome's radius of 40k is half the tower's width, which makes it a half
        // circle.
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#F1DFB8\"/>", x - 40 * k, base - 190 * k,
              80 * k, 100 * k);
        s.Add("<path d=\"M%.1f,%.1fA%.1f,%.1f 0 0 1 %.1f,%.1fZ\" fill=\"%s\"/>", x - 40 * k, base - 190 * k, 40 * k,
              40 * k, x + 40 * k, base - 190 * k, gold.c_str());
        break;
      }
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#C9A66B\"/>", x - w / 2, base - 20 * k, w,
            20 * k);
      // Spreads six columns evenly from -0.42 w to +0.42 w with five gaps between them; the 10k is
      // half a column, so these are centre positions. For w = 300k the first centre is at x - 126k
      // and the next at x - 75.6k.
      for (int i = 0; i < 6; ++i)
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#F1DFB8\"/>",
              x - w * 0.42 + i * w * 0.84 / 5 - 10 * k, base - 130 * k, 20 * k, 110 * k);
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#F1DFB8\"/>", x - w * 0.48,
            base - 148 * k, w * 0.96, 18 * k);
      // The gable's foot at base - 146k lies 2k below the top of the beam, which hides the join.
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"#C9A66B\"/>", x - w / 2, base - 146 * k, x,
            base - 200 * k, x + w / 2, base - 146 * k);
      break;
    }
    case Motif::Walls: {
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#D9B98A\"/>", x - 220 * k, y - 20 * k,
            440 * k, 140 * k);
      for (int i = 0; i < 9; ++i)
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#D9B98A\"/>", x - 220 * k + i * 52 * k,
              y - 40 * k, 30 * k, 22 * k);
      for (int row = 0; row < 4; ++row)
        s.Add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#A8804E\" stroke-width=\"2\"/>",
              x - 220 * k, y + row * 35 * k, x + 220 * k, y + row * 35 * k);
      // The gate comes after the stone courses, so their lines do not run across it.
      s.Add("<path d=\"M%.1f,%.1fV%.1fA%.1f,%.1f 0 0 1 %.1f,%.1fV%.1fZ\" fill=\"#5A4030\"/>", x - 40 * k, y + 120 * k,
            y + 40 * k, 40 * k, 40 * k, x + 40 * k, y + 40 * k, y + 120 * k);
      break;
    }
    case Motif::Sling: {
      s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1f\" fill=\"none\" stroke=\"#7A5634\" stroke-width=\"%.1f\" "
            "stroke-linecap=\"round\"/>",
            x - 140 * k, y - 80 * k, x - 40 * k, y + 120 * k, x + 20 * k, y + 20 * k, 6 * k);
      // The pouch is placed over the end of the strap at x + 20k, y + 20k, and so covers the
      // strap's round cap.
      s.Add("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"#8A5A34\"/>", x + 25 * k, y + 15 * k, 24 * k,
            14 * k);
      for (int i = 0; i < 5; ++i)
        s.Add("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"#9AA3B2\" stroke=\"#6B7385\" "
              "stroke-width=\"3\"/>",
              x + 80 * k + i * 34 * k, y + 95 * k - (i % 2) * 10 * k, 20 * k, 15 * k);
      break;
    }
    case Motif::Tablets: {
      s.GlowAt(x, y, 200 * k, p.light, 0.6);
      for (int i = 0; i < 2; ++i) {
        // The slabs are 100k wide and start 110k apart, which leaves 10k between them. Their tops
        // are half circles of radius 50k.
        double tx = x - 105 * k + i * 110 * k;
        s.Add("<path d=\"M%.1f,%.1fV%.1fA%.1f,%.1f 0 0 1 %.1f,%.1fV%.1fZ\" fill=\"#C9CED6\" stroke=\"#6B7385\" "
              "stroke-width=\"%.1f\"/>",
              tx, y + 110 * k, y - 60 * k, 50 * k, 50 * k, tx + 100 * k, y - 60 * k, y + 110 * k, 5 * k);
        for (int l = 0; l < 5; ++l)
          s.Add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#8D96A8\" stroke-width=\"%.1f\" "
                "stroke-linecap=\"round\"/>",
                tx + 20 * k, y - 40 * k + l * 30 * k, tx + 80 * k, y - 40 * k + l * 30 * k, 6 * k);
      }
      break;
    }
    case Motif::Flame:
    case Motif::Lamp: {
      // Both motifs begin with the same warm glow, placed behind whatever follows.
      s.GlowAt(x, y - 20 * k, 200 * k, "#FFF1C1", 0.85);
      if (m == Motif::Flame) {
        s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1f\" fill=\"none\" stroke=\"#5E7B45\" "
              "stroke-width=\"%.1f\" stroke-linecap=\"round\"/>",
              x, y + 120 * k, x - 10 * k, y + 40 * k, x - 60 * k, y + 10 * k, x + 20 * k, y + 50 * k, x + 70 * k,
              y + 20 * k, 12 * k);
        // Two flames of the same shape are layered, the larger and redder one first. The inner one
        // stands 5k higher and is 120k tall against 200k, so an orange border stays visible around
        // it.
        Flame(s, x, y + 60 * k, 200 * k, 150 * k, s.Lin("#FFD36B", "#FF7A3D"));
        Flame(s, x, y + 55 * k, 120 * k, 90 * k, s.Lin("#FFF6C8", "#FFD36B"));
      } else {
        // The flame is drawn before the lamp, whose upper edge lies slightly above the flame's
        // foot at y - 10k. The body therefore covers the foot, and the flame seems to rise from
        // inside.
        Flame(s, x + 55 * k, y - 10 * k, 110 * k, 60 * k, s.Lin("#FFF1A8", "#FFB547"));
        s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fL%.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fZ\" "
              "fill=\"%s\" stroke=\"%s\" stroke-width=\"%.1f\" stroke-linejoin=\"round\"/>",
              x - 120 * k, y + 5 * k, x - 40 * k, y - 30 * k, x + 30 * k, y - 12 * k, x + 95 * k, y - 25 * k,
              x + 90 * k, y + 50 * k, x, y + 60 * k, x - 80 * k, y + 60 * k, x - 120 * k, y + 5 * k, gold.c_str(),
              kGoldD, 6 * k);
        s.Add("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\" opacity=\"0.6\"/>", x - 30 * k,
              y + 5 * k, 30 * k, 9 * k, kInk);
      }
      break;
    }
    case Motif::Tree: {
      s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1f\" fill=\"none\" stroke=\"#6B4E34\" stroke-width=\"%.1f\" "
            "stroke-linecap=\"round\"/>",
            x, y + 120 * k, x - 15 * k, y + 40 * k, x + 5 * k, y - 20 * k, 24 * k);
      // Each row holds the x offset, the y offset and the radius of a leaf circle, in units of k.
      // The circles overlap and share one opaque colour, so they merge into a single crown.
      const double blobs[][3] = {{-70, -60, 70}, {70, -65, 70}, {0, -115, 80}, {-10, -30, 60}};
      for (auto& b : blobs)
        s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#5E8B4A\"/>", x + b[0] * k, y + b[1] * k, b[2] * k);
      // Fruit is scattered at random over a box that lies around the crown, and drawn after the
      // leaves so that they do not hide it.
      for (int i = 0; i < 7; ++i)
        s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#E0484F\"/>", x + r.Uniform(-110, 110) * k,
              y + r.Uniform(-150, -20) * k, 10 * k);
      break;
    }
    case Motif::Harp: {
      s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fL%.1f,%.1fZ\" fill=\"none\" stroke=\"%s\" stroke-width=\"%.1f\" "
            "stroke-linejoin=\"round\"/>",
            x - 80 * k, y + 110 * k, x - 110 * k, y - 120 * k, x + 90 * k, y - 110 * k, x + 80 * k, y + 110 * k,
            gold.c_str(), 16 * k);
      for (int i = 0; i < 7; ++i) {
        // Strings are 22k apart, from x - 60k to x + 72k, and each begins 4k lower than the one
        // before.
        double sx = x - 60 * k + i * 22 * k;
        s.Add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#FFF6D6\" stroke-width=\"%.1f\"/>", sx,
              y - 80 * k + i * 4 * k, sx, y + 100 * k, 3 * k);
      }
      for (int i = 0; i < 3; ++i)
        s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#FFF6D6\" opacity=\"0.8\"/>", x + (130 + i * 30) * k,
              y - (40 + i * 35) * k, 9 * k);
      break;
    }
    case Motif::Scroll: {
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>", x - 140 * k, y - 70 * k, 280 * k,
            150 * k, kParch);
      // The comparison l == 3 counts as 1 on the last pass, which shortens the fourth line by 80k
      // like the end of a paragraph.
      for (int l = 0; l < 4; ++l)
        s.Add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#D9BF8C\" stroke-width=\"%.1f\" "
              "stroke-linecap=\"round\"/>",
              x - 110 * k, y - 40 * k + l * 30 * k, x + 110 * k - (l == 3) * 80 * k, y - 40 * k + l * 30 * k, 7 * k);
      // The rollers are 36k wide and centred on the sheet's side edges at x - 140k and x + 140k.
      // Drawn after the sheet, they hide those edges.
      for (int sgn : {-1, 1})
        s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"#C9A66B\" stroke=\"#8A6A4A\" "
              "stroke-width=\"%.1f\"/>",
              x + sgn * 140 * k - 18 * k, y - 90 * k, 36 * k, 190 * k, 18 * k, 4 * k);
      s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1f\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"%.1f\" "
            "stroke-linecap=\"round\"/>",
            x + 60 * k, y + 110 * k, x + 130 * k, y - 20 * k, x + 200 * k, y - 110 * k, 10 * k);
      break;
    }
    case Motif::Water: {
      // A river coming from the far hills, widening to the front, with reeds on both banks.
      s.Add("<path d=\"M%.1f,%.1fC%.1f,%.1f %.1f,%.1f %.1f,%dL%.1f,%dC%.1f,%.1f %.1f,%.1f %.1f,%.1fZ\" fill=\"%s\"/>",
            x - 12 * k, y + 5 * k, x - 70 * k, y + 50 * k, x + 90 * k, y + 90 * k, x - 150 * k, kBannerHeight,
            x + 190 * k, kBannerHeight, x + 170 * k, y + 90 * k, x + 20 * k, y + 50 * k, x + 12 * k, y + 5 * k,
            s.Lin("#DDEEF8", "#3A6FB8").c_str());
      // The highlights grow with the river: the first is 24k long and the fifth 24k + 4 * 6k =
      // 48k.
      for (int i = 0; i < 5; ++i)
        s.Add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#FFFFFF\" stroke-width=\"3\" opacity=\"0.6\" "
              "stroke-linecap=\"round\"/>",
              x - 10 * k + i * 3 * k, y + 40 * k + i * 26 * k, x + 14 * k + i * 9 * k, y + 40 * k + i * 26 * k);
      for (int side : {-1, 1})
        for (int i = 0; i < 6; ++i) {
          // Reeds stand 150k to 220k from the centre on either side, each with a random height. rh
          // is stored because the stem's end and its bend both depend on it.
          double rx = x + side * (150 + i * 14) * k, rh = r.Uniform(50, 90) * k;
          s.Add("<path d=\"M%.1f,%.1fq%.1f,%.1f %.1f,%.1f\" fill=\"none\" stroke=\"#5E8B4A\" stroke-width=\"%.1f\" "
                "stroke-linecap=\"round\"/>",
                rx, y + 140 * k, 4 * k, -rh * 0.6, r.Uniform(-10, 14) * k, -rh, 5 * k);
        }
      break;
    }
    case Motif::Jars: {
      for (int i = 0; i < 3; ++i) {
        // The middle jar is 153k high against 135k for the others. Width follows as 0.55 of the
        // height, and the outline below is given in fractions of h and w, so the shape is kept at
        // both sizes.
        double jx = x - 95 * k + i * 95 * k, base = y + 105 * k, h = (135 + (i % 2) * 18) * k, w = h * 0.55;
        s.Add("<path d=\"M%.1f,%.1fH%.1fV%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f %.1f,%.1fQ%.1f,%.1f "
              "%.1f,%.1fZ\" fill=\"#C9A27A\" stroke=\"#8A6A4A\" stroke-width=\"%.1f\"/>",
              jx - w * 0.3, base - h, jx + w * 0.3, base - h * 0.88, jx + w * 0.6, base - h * 0.75, jx + w * 0.5,
              base - h * 0.35, jx + w * 0.42, base, jx, base, jx - w * 0.42, base, jx - w * 0.5, base - h * 0.35,
              jx - w * 0.6, base - h * 0.75, jx - w * 0.3, base - h * 0.88, 3 * k);
        // The dark opening has the same half width as the neck, 0.3 w, and is centred on its top
        // edge.
        s.Add("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"#7A1E3A\"/>", jx, base - h, w * 0.3,
              h * 0.04);
      }
      break;
    }
    case Motif::Mountain: {
      s.GlowAt(x, y - 60 * k, 200 * k, p.light, 0.7);
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fQ%.1f,%.1f %.1f,%.1fL%.1f,%.1fZ\" fill=\"%s\"/>", x - 260 * k, y + 130 * k,
            x - 20 * k, y - 110 * k, x, y - 125 * k, x + 20 * k, y - 110 * k, x + 260 * k, y + 130 * k, p.mid);
      // The snow reuses the summit points of the mountain. The slopes fall 240k over 240k, so 40k
      // below the shoulder at x - 20k the edge is at x - 60k, which is where the snow begins.
      // Moving the peak in one path needs the same change in the other.
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fQ%.1f,%.1f %.1f,%.1fL%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"#FFFFFF\" "
            "opacity=\"0.75\"/>",
            x - 60 * k, y - 70 * k, x - 20 * k, y - 110 * k, x, y - 125 * k, x + 20 * k, y - 110 * k, x + 60 * k,
            y - 70 * k, x + 20 * k, y - 80 * k, x - 20 * k, y - 65 * k);
      break;
    }
    case Motif::Sun: {
      s.GlowAt(x, y, 230 * k, p.light, 0.9);
      // Sixteen narrow rays go all the way round, 0.09 radians wide in steps of about 0.39. They
      // meet at the centre, where the disc drawn afterwards covers the joint. Unlike the rays of
      // the cross, these scale with k.
      for (int i = 0; i < 16; ++i) {
        double a0 = i * 6.2832 / 16, a1 = a0 + 0.09;
        s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fL%.1f,%.1fZ\" fill=\"%s\" opacity=\"0.35\"/>", x, y,
              x + std::cos(a0) * 260 * k, y + std::sin(a0) * 260 * k, x + std::cos(a1) * 260 * k,
              y + std::sin(a1) * 260 * k, p.light);
      }
      s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>", x, y, 70 * k, p.light);
      break;
    }
    case Motif::Ladder: {
      s.GlowAt(x + 40 * k, y - 120 * k, 200 * k, "#FFF1C1", 0.8);
      s.Add("<path d=\"M%.1f,%.1fL%.1f,%.1fM%.1f,%.1fL%.1f,%.1f\" stroke=\"#E9D3A8\" stroke-width=\"%.1f\" "
            "stroke-linecap=\"round\"/>",
            x - 70 * k, y + 130 * k, x + 10 * k, y - 180 * k, x + 10 * k, y + 130 * k, x + 80 * k, y - 180 * k, 10 * k);
      for (int i = 0; i < 8; ++i) {
        // t goes from 0 at the lowest rung to 0.875 at the highest. The rails lean to the right,
        // so both ends of a rung move with t, by 75k on the left and 65k on the right, to stay on
        // them.
        double t = i / 8.0, ly = y + 110 * k - t * 290 * k;
        s.Add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#E9D3A8\" stroke-width=\"%.1f\"/>",
              x - 65 * k + t * 75 * k, ly, x + 13 * k + t * 65 * k, ly, 7 * k);
      }
      break;
    }
    case Motif::Wheat: {
      for (int i = 0; i < 7; ++i) {
        // Stalks spread from -0.5 to +0.5 radians around vertical. Sine gives the sideways part
        // and negative cosine the upward part; the added 40k lowers the tips.
        double a = -0.5 + i * (1.0 / 6), bx = x + std::sin(a) * 150 * k, by = y - std::cos(a) * 150 * k + 40 * k;
        s.Add("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#C9A06A\" stroke-width=\"%.1f\"/>", x,
              y + 120 * k, bx, by, 5 * k);
        // Five grains step back from the tip, 14k apart. The factor 57.3 turns radians into the
        // degrees that SVG expects, and the repeated centre coordinates make each grain rotate
        // about itself instead of the canvas origin.
        for (int g = 0; g < 5; ++g)
          s.Add("<ellipse cx=\"%.1f\" cy=\"%.1f\" rx=\"%.1f\" ry=\"%.1f\" fill=\"#E8B03A\" transform=\"rotate(%.1f %.1f "
                "%.1f)\"/>",
                bx + std::sin(a) * g * -14 * k, by + std::cos(a) * g * 14 * k, 8 * k, 16 * k, a * 57.3,
                bx + std::sin(a) * g * -14 * k, by + std::cos(a) * g * 14 * k);
      }
      s.Add("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" rx=\"%.1f\" fill=\"#A8704E\"/>", x - 40 * k,
            y + 50 * k, 80 * k, 18 * k, 6 * k);
      break;
    }
    case Motif::Trumpet: {
      s.Add("<path d=\"M%.1f,%.1fQ%.1f,%.1f %.1f,%.1fL%.1f,%.1fL%.1f,%.1fQ%.1f,%.1f %.1f,%.1fZ\" fill=\"%s\" "
            "stroke=\"%s\" stroke-width=\"%.1f\"/>",
            x - 150 * k, y + 40 * k, x - 20 * k, y + 10 * k, x + 90 * k, y - 60 * k, x + 150 * k, y - 120 * k,
            x + 160 * k, y + 10 * k, x + 100 * k, y - 20 * k, x - 140 * k, y + 62 * k, gold.c_str(), kGoldD, 5 * k);
      // Three arcs spread out to the right of the bell, 28k apart, each 6k lower than the one
      // before.
      for (int i = 0; i < 3; ++i)
        s.Add("<path d=\"M%.1f,%.1fq%.1f,%.1f 0,%.1f\" fill=\"none\" stroke=\"#FFF6D6\" stroke-width=\"%.1f\" "
              "stroke-linecap=\"round\" opacity=\"0.8\"/>",
              x + (185 + i * 28) * k, y - (95 - i * 6) * k, 18 * k, 30 * k, 60 * k, 6 * k);
      break;
    }
    // Count is the number of motifs, not a picture, so nothing is drawn. Listing it instead of
    // using a default lets the compiler warn when a new motif has no case.
    case Motif::Count: break;
  }
}

}  // namespace

std::string BannerSvg(int id, const Theme& theme) {
  // Multiplying the id by a number far above the motif count gives each pair of id and motif its
  // own seed: id 2 with motif 0 yields 2000006, with motif 1 2000007. A changed motif thus also
  // changes the scenery.
  Rng r(static_cast<uint64_t>(id) * 1000003u + static_cast<uint64_t>(theme.motif));
  // The conditional evaluates one branch, so a single draw is used whichever testament applies.
  const Palette& p = theme.testament == Testament::Old ? kOld[r.Pick(4)] : kNew[r.Pick(4)];
  Svg s(kBannerWidth, kBannerHeight);
  const double W = kBannerWidth, H = kBannerHeight;
  s.Add("<rect width=\"%d\" height=\"%d\" fill=\"%s\"/>", kBannerWidth, kBannerHeight,
        s.Lin3(p.skyTop, p.skyMid, p.skyBot).c_str());
  // Stars and clouds take different numbers of draws, so switching a palette's night flag also
  // changes the position of the motif and the hills.
  if (p.night) {
    for (int i = 0; i < 60; ++i)
      s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"#FFF6D6\" opacity=\"%.2f\"/>", r.Uniform(0, W),
            r.Uniform(0, H * 0.6), r.Uniform(1.0, 2.8), r.Uniform(0.3, 0.9));
  } else {
    for (int i = 0; i < 3; ++i) {
      // The cloud starts at cx - 1.6 cr and its three arcs advance by 1.0, 1.3 and 0.9 times cr,
      // 3.2 in all. Their vertical steps of -0.4, 0.05 and 0.35 add up to zero, so the outline
      // closes along a flat underside.
      double cx = r.Uniform(40, W - 40), cy = r.Uniform(30, H * 0.35), cr = r.Uniform(24, 40);
      // One solid cloud shape (overlapping see-through circles would show their seams).
      s.Add("<path d=\"M%.1f,%.1fa%.1f,%.1f 0 0 1 %.1f,%.1fa%.1f,%.1f 0 0 1 %.1f,%.1fa%.1f,%.1f 0 0 1 %.1f,%.1fZ\" "
            "fill=\"#F4F8FC\" opacity=\"0.85\"/>",
            cx - cr * 1.6, cy, cr * 0.7, cr * 0.7, cr * 1.0, -cr * 0.4, cr * 0.85, cr * 0.85, cr * 1.3, cr * 0.05,
            cr * 0.6, cr * 0.6, cr * 0.9, cr * 0.35);
    }
  }
  // The motif sits left, centre or right; the light it stands in sits with it.
  const double slots[] = {W * 0.28, W * 0.5, W * 0.72};
  // The three places are x = 269.9, 482 and 694.1, shifted by up to 30 pixels so that banners
  // sharing a place still differ.
  double mx = slots[r.Pick(3)] + r.Uniform(-30, 30);
  // The sun goes to the side away from the motif, so that the motif does not cover it. For a motif
  // right of 482 it lies between about 77 and 289, otherwise between 675 and 887.
  double sunX = mx > W / 2 ? r.Uniform(W * 0.08, W * 0.3) : r.Uniform(W * 0.7, W * 0.92);
  s.GlowAt(sunX, H * 0.28, 120, p.light, 0.6);
  s.Add("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>", sunX, H * 0.28, p.night ? 20.0 : 30.0, p.light);
  // The base lines of the three hill layers sink from 210.8 through 258.4 to 316.2, and their
  // swing shrinks as they come closer.
  Hills(s, r, H * 0.62, r.Uniform(16, 30), p.far, r.Uniform(0.8, 1.6));
  Hills(s, r, H * 0.76, r.Uniform(12, 24), p.mid, r.Uniform(1.0, 2.0));
  // This glow goes over the hills but under the motif, so it lightens the ground behind without
  // washing out the motif's colours.
  s.GlowAt(mx, H * 0.5, 230, p.light, 0.45);
  DrawMotif(s, r, theme.motif, mx, H * 0.47, r.Uniform(1.12, 1.25), p);
  // The nearest hills follow the motif on purpose: they cover its lower parts and make it stand in
  // the landscape instead of floating before it.
  Hills(s, r, H * 0.93, r.Uniform(6, 12), p.near, r.Uniform(1.5, 2.5));
  for (int i = 0; i < 4; ++i) Sparkle(s, r.Uniform(40, W - 40), r.Uniform(24, H * 0.5), r.Uniform(7, 14), 0.8);
  // Parchment-gold rim and a soft bottom shade, so the banner sits in the question card.
  s.Add("<rect width=\"%d\" height=\"%.1f\" y=\"%.1f\" fill=\"%s\"/>", kBannerWidth, H * 0.35, H * 0.65,
        s.Lin("#0E1F3D", "#0E1F3D", 0.0, 0.3).c_str());
  // A stroke is centred on its path, so 10 pixels of width at an inset of 5 cover exactly the
  // outer 10 pixels. The outer corner radius becomes 32 + 5 = 37, close to the 36 that Rasterise
  // cuts by default; changing one calls for a look at the other.
  s.Add("<rect x=\"5\" y=\"5\" width=\"%d\" height=\"%d\" rx=\"32\" ry=\"32\" fill=\"none\" stroke=\"%s\" "
        "stroke-width=\"10\"/>",
        kBannerWidth - 10, kBannerHeight - 10, kGold);
  // A thin lighter line lies from 13 to 15 pixels inside the edge, leaving 3 pixels between it and
  // the rim.
  s.Add("<rect x=\"14\" y=\"14\" width=\"%d\" height=\"%d\" rx=\"24\" ry=\"24\" fill=\"none\" stroke=\"%s\" "
        "stroke-width=\"2\" opacity=\"0.8\"/>",
        kBannerWidth - 28, kBannerHeight - 28, kGoldL);
  return s.Str();
}

Surface Rasterise(const std::string& svg, int width, int height, int cornerRadius) {
  // SDL reads the string in place without copying it, so svg has to stay alive until the stream is
  // closed.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, height);
  // The loader leaves the stream open. Closing it before the result is checked frees it on the
  // failure path too.
  SDL_RWclose(rw);
  if (!raw) return nullptr;
  // RGBA32 fixes the byte order as red, green, blue, alpha on any processor, which the byte
  // indices below depend on. The conversion makes a new surface, so raw is freed next whether or
  // not it succeeded.
  Surface out(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  if (!out) return nullptr;
  // Round the corners by fading alpha outside the radius (the rasteriser has no clip paths).
  SDL_LockSurface(out.get());
  const double rad = cornerRadius;
  for (int y = 0; y < out->h; ++y) {
    // Rows are found through pitch, since SDL may pad them beyond four bytes per pixel.
    auto* row = static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch;
    for (int x = 0; x < out->w; ++x) {
      // Moves the pixel's centre to the nearest point of the inner rectangle that holds the corner
      // circles' centres. Outside the corner squares at least one coordinate stays unchanged, so
      // the distance there does not exceed the radius.
      double cx = x + 0.5 < rad ? rad : (x + 0.5 > out->w - rad ? out->w - rad : x + 0.5);
      double cy = y + 0.5 < rad ? rad : (y + 0.5 > out->h - rad ? out->h - rad : y + 0.5);
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // Colour to 6 bits a channel: no visible banding in the soft glows, and the PNG comes out
      // about 40 % smaller (the banners are downloaded in archives of 100).
      for (int c = 0; c < 3; ++c) row[x * 4 + c] = static_cast<uint8_t>((row[x * 4 + c] & 0xFC) | (row[x * 4 + c] >> 6));
      // Pixels well inside the shape keep their alpha. The colour reduction has to stand before
      // this skip because it applies to the whole image. It copies the top two bits into the low
      // two, so 255 stays 255, 0 stays 0 and 145 becomes 146.
      if (d <= rad - 0.5) continue;
      // Alpha fades across a band one pixel wide, which smooths the curve. With radius 36 the
      // cover is 1 at distance 35.5, 0.5 at 36 and 0 from 36.5 on; the corner pixel, about 50.2
      // away, vanishes.
      double cover = std::clamp(rad + 0.5 - d, 0.0, 1.0);
      // Scales the alpha the renderer produced instead of replacing it, so transparent areas stay
      // transparent. Adding 0.5 rounds to the nearest value.
      row[x * 4 + 3] = static_cast<uint8_t>(row[x * 4 + 3] * cover + 0.5);
    }
  }
  SDL_UnlockSurface(out.get());
  return out;
}

std::filesystem::path BannerPath(int id, const std::filesystem::path& packagedDir, const std::filesystem::path& archiveDir) {
  std::string file = std::to_string(id) + ".png";
  // The limit is inclusive: 200 is still packaged and 201 is the first archived id.
  if (id <= kPackagedMax) return packagedDir / file;
  // Integer division after adding 99 rounds up: 201 gives 300 / 100 = 3, 300 gives 399 / 100 = 3
  // and 301 gives 4. With the first 200 ids packaged, archive numbers begin at 3.
  int k = (id + 99) / 100;
  return archiveDir / std::to_string(k) / file;
}

}  // namespace bannergen
