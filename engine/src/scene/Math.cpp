/*
 * Converts colours between float channels and HTML hex text.
 */
#include "engine/scene/Math.h"

#include <cstdio>

namespace engine {

std::optional<Color> Color::FromHtml(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the six-digit form is opaque: "#ff8000" gives 1, 128/255, 0 and 1.
    unsigned v[4] = {0, 0, 0, 255};
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    size_t n = (text.size() - 1) / 2;
    for (size_t i = 0; i < n; ++i) {
        int hi = hex(text[1 + 2 * i]), lo = hex(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i] = static_cast<unsigned>(hi * 16 + lo);
    }
    return Color{v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
}

std::string Color::ToHtml() const {
    // Clamped first so a channel fits two digits, then rounded: 0.5 becomes 127.5, then 128,
    // written "80".
    auto b = [](float f) { return static_cast<unsigned>(std::lround(Clamp01(f) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(r), b(g), b(this->b), b(a));
    return buf;
}

}  // namespace engine
