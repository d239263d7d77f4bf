#pragma once
// Every character the tables show must have a glyph in some font the game ships: the text
// faces draw Latin script and the CJK subset (tools/fontsubset) the rest.
#include <filesystem>
#include <string>
#include <vector>

#include "contentcheck/Report.h"

namespace contentcheck {

struct ShownText {
    std::string where;
    std::string text;  // UTF-8
};

// The font files under Assets/App/Font (.ttf, .otf), sorted.
std::vector<std::filesystem::path> ShippedFonts(const std::filesystem::path& assetsRoot);

// One failure per character (spaces and line breaks aside) that the game cannot draw in every
// face: it must be in the fallback font (the CJK subset the game gives every face), or else in
// each of the other `fonts`. Names the first text that uses it and how many do; a font that does
// not open and text that is not UTF-8 fail too. Returns the number of distinct characters checked.
size_t CheckFontCoverage(const std::vector<std::filesystem::path>& fonts, const std::vector<ShownText>& texts,
                         Report& report);

}  // namespace contentcheck
