// Characters against the fonts the game ships (the real files under Assets/App/Font).
#include "contentcheck/Fonts.h"

#include <gmock/gmock.h>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"

using namespace contentcheck;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

fs::path Fonts() { return fs::path(engine::AssetStore::FindSourceRoot()) / "Assets"; }

std::vector<std::string> Check(const std::vector<fs::path>& fonts, const std::vector<ShownText>& texts) {
    Report report;
    CheckFontCoverage(fonts, texts, report);
    std::vector<std::string> lines;
    for (const auto& f : report.Failures()) lines.push_back(f.where + ": " + f.what);
    return lines;
}

TEST(FontCoverage, ChineseNeedsTheSubsetAndOtherScriptsFail) {
    const auto shipped = ShippedFonts(Fonts());
    ASSERT_GE(shipped.size(), 2u);
    const fs::path latin = Fonts() / "App/Font/Quicksand-Medium.ttf";
    const std::vector<ShownText> texts{{"tblanguage Id common_ok", "确定"}, {"tblanguage Id common_tip", "OK — “yes”"}};

    EXPECT_THAT(Check(shipped, texts), ::testing::IsEmpty());
    // Without the CJK subset the two ideographs have no glyph; each is named once.
    EXPECT_THAT(Check({latin}, texts),
                ::testing::ElementsAre("tblanguage Id common_ok: no shipped font has a glyph for U+5B9A \"定\" (in 1 "
                                       "text(s)); rebuild the CJK subset with tools/fontsubset/fontsubset.py",
                                       HasSubstr("U+786E \"确\"")));
    // A character the subset was not cut for (Hangul, a rare ideograph) fails with every font.
    const auto missing = Check(shipped, {{"a", "한"}, {"b", "龘"}, {"c", "龘 again"}});
    EXPECT_THAT(missing, ::testing::ElementsAre(HasSubstr("b: no shipped font has a glyph for U+9F98 \"龘\" (in 2 text(s))"),
                                                HasSubstr("a: no shipped font has a glyph for U+D55C")));
}

TEST(FontCoverage, ACharacterMustBeInEveryFaceOrInTheFallback) {
    // A label may name any face and falls back only to the CJK subset, so a character one face
    // lacks draws as a box there unless the subset has it.
    const auto shipped = ShippedFonts(Fonts());
    struct Case {
        const char* text;
        const char* failure;  // nullptr: drawable
    } const cases[] = {
        {"\u00C6non near to Salim; C\u00E6sarea, Alph\u00E6us", nullptr},  // KJV spellings: every face has them
        {"Judah\u2019s \u201Clion\u201D \u2014 \u00B6", nullptr},
        {"\u0149", "Comfortaa-Bold.ttf and the fallback have no glyph for U+0149"},
        {"\u0416",
         "Quicksand-Bold.ttf, Quicksand-Medium.ttf, Quicksand-Regular.ttf and the fallback have no glyph for U+0416"},
    };
    for (const Case& c : cases) {
        const auto failures = Check(shipped, {{"t", c.text}});
        if (!c.failure) {
            EXPECT_THAT(failures, ::testing::IsEmpty()) << c.text;
        } else {
            EXPECT_THAT(failures, ::testing::ElementsAre(HasSubstr(c.failure))) << c.text;
        }
    }
}

TEST(FontCoverage, BrokenTextAndFontsAreReported) {
    const auto shipped = ShippedFonts(Fonts());
    EXPECT_THAT(Check(shipped, {{"x", "ab\xE4\xBD"}}), ::testing::ElementsAre("x: the text is not UTF-8"));
    const fs::path bogus = fs::path(::testing::TempDir()) / "bogus.ttf";
    { std::ofstream(bogus) << "not a font"; }
    EXPECT_THAT(Check({bogus}, {}), ::testing::ElementsAre(HasSubstr("bogus.ttf: the font does not open")));
}

}  // namespace
