/*
 * Lists the fonts in App/Font and checks that each character of the given texts can be drawn.
 * CheckFontCoverage opens the faces with SDL_ttf, gathers the distinct characters with the place
 * each is first seen, and then asks the fonts for a glyph per character. A missing glyph is
 * reported once per character, at that first place, with the number of texts that use it. SDL_ttf
 * is started only when it is not running yet, and what was opened or started here is closed again
 * before the return.
 */
#include "contentcheck/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <system_error>

#include "engine/render/Fonts.h"

namespace contentcheck {
namespace {

// Decodes UTF-8; false on a malformed sequence.
bool Decode(const std::string& s, std::vector<uint32_t>& out) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of bytes that follow the lead byte: 0 for ASCII, 1 to 3 for longer forms
        // and -1 for a byte that cannot start a character. For "é", bytes C3 A9, n is 1 and C3
        // leaves 3; 3 shifted by 6 bits and joined with hex 29 is hex E9.
        const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is refused before its bytes are read. Adding 1
        // for ASCII lets a single byte stand last.
        if (n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0)) return false;
        uint32_t cp = n == 0 ? c : c & (0x3Fu >> n);
        for (int k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d >> 6) != 2) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return true;
}

std::string Describe(uint32_t cp) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", cp);
    std::string utf8;
    if (cp < 0x80) {
        utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
        utf8 += static_cast<char>(0xC0 | (cp >> 6));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (cp >> 12));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (cp >> 18));
        utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return std::string(code) + " \"" + utf8 + "\"";
}

}  // namespace

std::vector<std::filesystem::path> ShippedFonts(const std::filesystem::path& assetsRoot) {
    std::vector<std::filesystem::path> fonts;
    // With the error code, a missing folder gives an empty list instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assetsRoot / "App" / "Font", ec)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file(ec) && (ext == ".ttf" || ext == ".otf")) fonts.push_back(entry.path());
    }
    std::sort(fonts.begin(), fonts.end());
    return fonts;
}

size_t CheckFontCoverage(const std::vector<std::filesystem::path>& fonts, const std::vector<ShownText>& texts,
                         Report& report) {
    const bool started = !TTF_WasInit();
    if (started && TTF_Init() != 0) {
        report.Fail("fonts", std::string("SDL_ttf does not start: ") + TTF_GetError());
        return 0;
    }
    // The game draws a character with the label's face, else with the fallback every face shares;
    // a label may name any face, so a character must be in every face or in the fallback.
    const std::string fallbackName = std::filesystem::path(engine::FontStore::kFallbackFont).filename().string();
    std::vector<TTF_Font*> open;
    std::vector<std::string> openNames;
    TTF_Font* fallback = nullptr;
    for (const auto& path : fonts) {
        if (TTF_Font* f = TTF_OpenFont(path.string().c_str(), 16)) {
            if (path.filename() == fallbackName) {
                // The fallback is kept out of the open list, so it is not counted as a face that
                // lacks a glyph.
                fallback = f;
            } else {
                open.push_back(f);
                openNames.push_back(path.filename().string());
            }
        } else {
            report.Fail(path.filename().string(), std::string("the font does not open: ") + TTF_GetError());
        }
    }
    struct Use {
        std::string first;
        size_t texts = 0;
    };
    std::map<uint32_t, Use> uses;
    for (const ShownText& t : texts) {
        std::vector<uint32_t> cps;
        if (!Decode(t.text, cps)) {
            report.Fail(t.where, "the text is not UTF-8");
            continue;
        }
        std::sort(cps.begin(), cps.end());
        // Repeats within one text are dropped, so the count below is of texts, not of occurrences.
        cps.erase(std::unique(cps.begin(), cps.end()), cps.end());
        for (uint32_t cp : cps) {
            if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r') continue;
            Use& u = uses[cp];
            if (u.texts++ == 0) u.first = t.where;
        }
    }
    for (const auto& [cp, use] : uses) {
        if (fallback && TTF_GlyphIsProvided32(fallback, cp)) continue;
        std::string lacking;
        size_t lack = 0;
        for (size_t i = 0; i < open.size(); ++i) {
            if (TTF_GlyphIsProvided32(open[i], cp)) continue;
            lacking += (lacking.empty() ? "" : ", ") + openNames[i];
            ++lack;
        }
        // With no face open besides the fallback, lack and the number of open faces are both 0.
        // The second test keeps such a character from passing, and it is reported as having no
        // glyph at all.
        if (lack == 0 && !open.empty()) continue;
        const std::string in = " (in " + std::to_string(use.texts) + " text(s)); rebuild the CJK subset with tools/fontsubset/fontsubset.py";
        if (lack == open.size()) {
            report.Fail(use.first, "no shipped font has a glyph for " + Describe(cp) + in);
        } else {
            report.Fail(use.first, lacking + " and the fallback have no glyph for " + Describe(cp) +
                                       ", so a label in that face cannot draw it" + in);
        }
    }
    // The fonts are closed before TTF_Quit, as SDL_ttf requires.
    if (fallback) TTF_CloseFont(fallback);
    for (TTF_Font* f : open) TTF_CloseFont(f);
    if (started) TTF_Quit();
    return uses.size();
}

}  // namespace contentcheck
