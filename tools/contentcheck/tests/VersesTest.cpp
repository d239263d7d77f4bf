#include "contentcheck/Verses.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using namespace contentcheck;
using ::testing::HasSubstr;

namespace {

TEST(Citation, AcceptsBookChapterVerseAndATranslationTag) {
    struct Case {
        const char* text;
        const char* book;
        int chapter, first, last;
        const char* translation;
    };
    const Case good[] = {
        {"Luke 2:4 (KJV)", "Luke", 2, 4, 4, "KJV"},
        {"Psalm 119:105 (WEB)", "Psalm", 119, 105, 105, "WEB"},
        {"1 Thessalonians 5:16-18 (KJV)", "1 Thessalonians", 5, 16, 18, "KJV"},
        {"Song of Solomon 2:4 (WEB)", "Song of Solomon", 2, 4, 4, "WEB"},
    };
    for (const Case& c : good) {
        auto parsed = ParseCitation(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->book, c.book);
        EXPECT_EQ(parsed->chapter, c.chapter);
        EXPECT_EQ(parsed->firstVerse, c.first);
        EXPECT_EQ(parsed->lastVerse, c.last);
        EXPECT_EQ(parsed->translation, c.translation);
    }
    EXPECT_EQ(ParseCitation("1 Thessalonians 5:16-18 (KJV)")->Reference(), "1 Thessalonians 5:16-18");
    for (const char* bad : {"John 3:16", "John 3:16 (NIV)", "John 3 (KJV)", "John 3:16-15 (KJV)", "John 0:1 (KJV)",
                            "John 3:16 (KJV) extra", "-k John 3:16 (KJV)", "John 3:16; rm (KJV)"}) {
        EXPECT_FALSE(ParseCitation(bad).has_value()) << bad;
    }
}

TEST(DiathekeOutput, SplitsVersesAndDropsHeadingsMarksAndTheModuleLine) {
    // The shapes diatheke prints: a psalm heading before verse 1, poetry lines, the ¶ mark.
    const std::string out =
        "For the Chief Musician. By the sons of Korah.\n"
        "  Psalms 46:1: God is our refuge and strength,\n"
        "a very present help in trouble. \n"
        "\n"
        "Psalms 46:2: \xC2\xB6 Therefore we won\xE2\x80\x99t be afraid,\n"
        "(engWEB2015eb)\n";
    const auto verses = ParseDiathekeOutput(out);
    ASSERT_EQ(verses.size(), 2u);
    EXPECT_EQ(verses[0].book, "Psalms");
    EXPECT_EQ(verses[0].chapter, 46);
    EXPECT_EQ(verses[0].verse, 1);
    EXPECT_EQ(verses[0].text, "God is our refuge and strength, a very present help in trouble.");
    EXPECT_EQ(verses[1].verse, 2);
    EXPECT_EQ(verses[1].text, "Therefore we won\xE2\x80\x99t be afraid,");

    const auto numbered = ParseDiathekeOutput("I Corinthians 13:13: But now abideth faith.\n(engKJV2006eb)\n");
    ASSERT_EQ(numbered.size(), 1u);
    EXPECT_EQ(numbered[0].book, "I Corinthians");
    EXPECT_TRUE(ParseDiathekeOutput("(engKJV2006eb)\n").empty());
}

TEST(DiathekeOutput, BooksMatchAsDiathekeSpellsThem) {
    const std::pair<const char*, const char*> same[] = {{"Psalm", "Psalms"},
                                                        {"1 Corinthians", "I Corinthians"},
                                                        {"2 Timothy", "II Timothy"},
                                                        {"3 John", "III John"},
                                                        {"Revelation", "Revelation of John"},
                                                        {"John", "John"}};
    for (const auto& [asked, printed] : same) EXPECT_TRUE(SameBook(asked, printed)) << asked << " / " << printed;
    const std::pair<const char*, const char*> different[] = {
        {"John", "1 John"}, {"1 John", "John"}, {"John", "Jonah"}, {"Jude", "Judges"}, {"Genesis", "Exodus"}};
    for (const auto& [asked, printed] : different) EXPECT_FALSE(SameBook(asked, printed)) << asked << " / " << printed;
}

TEST(NormaliseVerse, IgnoresSpacingAndQuotationMarksOnly) {
    EXPECT_EQ(NormaliseVerse("He said, \xE2\x80\x9C" "Don\xE2\x80\x99t  be afraid.\xE2\x80\x9D"),
              NormaliseVerse("He said, Don't be afraid."));
    EXPECT_EQ(NormaliseVerse("wise menfrom the east"), NormaliseVerse("wise men from the east"));
    EXPECT_NE(NormaliseVerse("Jesus wept."), NormaliseVerse("Jesus wept!"));
    EXPECT_NE(NormaliseVerse("The LORD is my shepherd"), NormaliseVerse("The Lord is my shepherd"));
}

class FakeSource : public VerseSource {
public:
    std::map<std::string, std::string> texts;  // "Reference|translation" -> text
    std::optional<std::string> Text(const Citation& c) override {
        auto it = texts.find(c.Reference() + "|" + c.translation);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
};

TEST(Quotes, MustMatchTheTranslationTheyCite) {
    FakeSource source;
    source.texts["John 11:35|KJV"] = "Jesus wept.";
    source.texts["Psalm 23:1|WEB"] = "Yahweh is my shepherd; I shall lack nothing.";
    source.texts["Psalm 23:1|KJV"] = "The LORD is my shepherd; I shall not want.";
    const std::vector<Quote> quotes{
        {"tip 1", "John 11:35 (KJV)", "Jesus  wept."},
        {"tip 2", "Psalm 23:1 (WEB)", "The LORD is my shepherd; I shall not want."},  // the KJV text under a WEB tag
        {"tip 3", "Psalm 23:1", "The LORD is my shepherd; I shall not want."},
        {"tip 4", "John 3:16 (KJV)", "For God so loved the world"},
    };
    Report report;
    EXPECT_EQ(CheckQuotes(quotes, source, report), 2u);
    ASSERT_EQ(report.Failures().size(), 3u);
    EXPECT_EQ(report.Failures()[0].where, "tip 2");
    EXPECT_THAT(report.Failures()[0].what, HasSubstr("differs from Psalm 23:1 in the WEB, which reads: Yahweh is my shepherd"));
    EXPECT_EQ(report.Failures()[1].where, "tip 3");
    EXPECT_THAT(report.Failures()[1].what, HasSubstr("is not a citation with its translation"));
    EXPECT_EQ(report.Failures()[2].where, "tip 4");
    EXPECT_THAT(report.Failures()[2].what, HasSubstr("the KJV has no passage John 3:16"));
}

TEST(Diatheke, GivesTheTextOfTheCitedVersesOnly) {
    DiathekeSource diatheke;
    if (!diatheke.Available()) GTEST_SKIP() << "diatheke with the KJV and WEB modules is not installed";
    EXPECT_EQ(diatheke.Text(*ParseCitation("Psalm 23:1 (KJV)")), "The LORD is my shepherd; I shall not want.");
    EXPECT_EQ(NormaliseVerse(*diatheke.Text(*ParseCitation("1 Thessalonians 5:16-17 (KJV)"))),
              NormaliseVerse("Rejoice evermore. Pray without ceasing."));
    EXPECT_EQ(diatheke.Text(*ParseCitation("Psalm 23:1 (WEB)")), "Yahweh is my shepherd; I shall lack nothing.");
    // Verses and books that do not exist give nothing, never a neighbouring passage.
    EXPECT_FALSE(diatheke.Text(*ParseCitation("Jude 1:99 (KJV)")).has_value());
    EXPECT_FALSE(diatheke.Text(*ParseCitation("Hezekiah 1:1 (KJV)")).has_value());
}

TEST(Explanations, FindTaggedCitationsAndQuotedSpans) {
    const auto found = FindCitations("As Genesis 1:3-5 (KJV) says, and Psalm 23:1 (WEB); not John 3:16 or Acts 1:9 (NIV).");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Reference(), "Genesis 1:3-5");
    EXPECT_EQ(found[0].translation, "KJV");
    EXPECT_EQ(found[1].Reference(), "Psalm 23:1");
    EXPECT_EQ(found[1].translation, "WEB");

    EXPECT_EQ(QuotedSpans("He said, \"Peace, be still.\" and \u201Cit was calm\u201D."),
              (std::vector<std::string>{"Peace, be still.", "it was calm"}));
    EXPECT_EQ(QuotedSpans("No quote, only Jesus' words."), std::vector<std::string>{});
    EXPECT_FALSE(QuotedSpans("He said, \"Peace, be still.").has_value());
    EXPECT_FALSE(QuotedSpans("\u201Cone \u201Ctwo\u201D").has_value());
}

TEST(Explanations, AQuoteIsWordForWordFromItsPassage) {
    const std::string kjv = "And God said, Let there be light: and there was light.";
    const std::string web = "Jesus said to them, \u201cCome after me, and I will make you into fishers for men.\u201d";
    struct Case {
        std::string quote;
        const std::string& passage;
        bool from;
    } cases[] = {
        {"Let there be light,", kjv, true},                         // a comma where the verse has a colon, at the end
        {"let there be light: and there was light.", kjv, true},    // the first letter's case
        {"God said... there was light", kjv, true},                 // words left out, in order
        {"God said\u2026 there was light", kjv, true},
        {"there was light... God said", kjv, false},                // out of order
        {"Let there be lights", kjv, false},
        {"Let there be light; and there was light", kjv, false},    // inner punctuation counts
        {"and God Said", kjv, false},                              // case inside the quote counts
        {"Come after me, and I will make you into fishers for men.", web, true},
        {"Follow me, and I will make you fishers of men.", web, false},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteIsFrom(c.quote, c.passage), c.from) << c.quote;
}

TEST(Explanations, QuotesAreCheckedAgainstTheTranslationNamed) {
    FakeSource source;
    source.texts["Mark 4:39|KJV"] = "And he arose, and rebuked the wind, and said unto the sea, Peace, be still.";
    source.texts["Mark 4:39|WEB"] = "He awoke, and rebuked the wind, and said to the sea, \u201cPeace! Be still!\u201d";
    source.texts["Mark 4:41|KJV"] = "And they feared exceedingly, and said one to another, What manner of man is this?";
    const std::vector<Explanation> explanations{
        {"q1", "Jesus said, \"Peace, be still.\" Mark 4:39 (KJV)"},
        {"q2", "Jesus said, \"Peace, be still.\" Mark 4:39 (WEB)"},             // the KJV words under a WEB tag
        {"q3", "Jesus said, \"Peace, be still.\" Mark 4:39"},                   // no translation
        {"q4", "He calmed the sea. Mark 4:39"},                                 // a paraphrase needs none
        {"q5", "\"Peace, be still,\" then \"What manner of man is this?\" Mark 4:39 (KJV), Mark 4:41 (KJV)"},
        {"q6", "\"Peace, be still\" and \"What manner of man is this?\" Mark 4:39 (KJV)"},  // the second is 4:41
        {"q7", "\"Jesus wept.\" John 11:35 (KJV)"},                              // no such passage in the source
        {"q8", "\"Peace, be still. Mark 4:39 (KJV)"},
    };
    Report report;
    EXPECT_EQ(CheckExplanationQuotes(explanations, source, report), 6u);
    std::vector<std::string> lines;
    for (const auto& f : report.Failures()) lines.push_back(f.where + ": " + f.what);
    EXPECT_THAT(lines, ::testing::ElementsAre(
                           "q2: \"Peace, be still.\" is not word for word in Mark 4:39 (WEB)",
                           "q3: it quotes scripture but names no translation; cite it as \"John 3:16 (KJV)\" or (WEB)",
                           "q6: \"What manner of man is this?\" is not word for word in Mark 4:39 (KJV)",
                           "q7: the KJV has no passage John 11:35",
                           "q8: a double quotation mark is left open or closed twice"));
}

}  // namespace
