/*
 * Tests how scripture quotes are checked against the translation they cite. A citation is parsed
 * into book, chapter, verses and translation, a VerseSource returns the text for it, and the quote
 * is compared with that text, with differences going into a Report. The parsers and comparisons
 * are tested on fixed strings, and the checks on a source held in memory. The tests of the real
 * source need the diatheke program with its KJV and WEB modules and are skipped without them.
 */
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
    // A single verse has the same first and last verse, so later code can treat every citation as
    // a range. The book may begin with a number or have several words.
    const Case good[] = {
        {"Luke 2:4 (KJV)", "Luke", 2, 4, 4, "KJV"},
        {"Psalm 119:105 (WEB)", "Psalm", 119, 105, 105, "WEB"},
        {"1 Thessalonians 5:16-18 (KJV)", "1 Thessalonians", 5, 16, 18, "KJV"},
        {"Song of Solomon 2:4 (WEB)", "Song of Solomon", 2, 4, 4, "WEB"},
    };
    for (const Case& c : good) {
        auto parsed = ParseCitation(c.text);
        // Stops the test here if parsing fails, because the lines below read through the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->book, c.book);
        EXPECT_EQ(parsed->chapter, c.chapter);
        EXPECT_EQ(parsed->firstVerse, c.first);
        EXPECT_EQ(parsed->lastVerse, c.last);
        EXPECT_EQ(parsed->translation, c.translation);
    }
    // Reference() leaves the translation out; callers that need it add it themselves, as the
    // in-memory source does for its keys.
    EXPECT_EQ(ParseCitation("1 Thessalonians 5:16-18 (KJV)")->Reference(), "1 Thessalonians 5:16-18");
    // The whole string must be one citation. These lack a tag or a verse, name a translation that
    // is not accepted, run backwards from 16 to 15, use chapter 0, or have extra text before the
    // book, after the verse or after the tag.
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
    // A verse starts at a "book chapter:verse:" label, indented or not, and runs on over the
    // following lines, joined by one space. The heading comes before any label and is dropped, as
    // are the blank line and the module name in brackets. The paragraph mark goes too, but the
    // curly apostrophe is text and stays.
    const auto verses = ParseDiathekeOutput(out);
    ASSERT_EQ(verses.size(), 2u);
    EXPECT_EQ(verses[0].book, "Psalms");
    EXPECT_EQ(verses[0].chapter, 46);
    EXPECT_EQ(verses[0].verse, 1);
    EXPECT_EQ(verses[0].text, "God is our refuge and strength, a very present help in trouble.");
    EXPECT_EQ(verses[1].verse, 2);
    EXPECT_EQ(verses[1].text, "Therefore we won\xE2\x80\x99t be afraid,");

    // The book keeps the spelling that was printed, here with a Roman numeral; matching it to "1
    // Corinthians" is left to SameBook.
    const auto numbered = ParseDiathekeOutput("I Corinthians 13:13: But now abideth faith.\n(engKJV2006eb)\n");
    ASSERT_EQ(numbered.size(), 1u);
    EXPECT_EQ(numbered[0].book, "I Corinthians");
    // Output with no label holds no verse, so the module line alone gives an empty list.
    EXPECT_TRUE(ParseDiathekeOutput("(engKJV2006eb)\n").empty());
}

TEST(DiathekeOutput, HeadingsBetweenVersesOfAListAreDropped) {
    // A list of keys: the psalm title sits between the last verse of one psalm and the first of
    // the next, and diatheke repeats it before every later label (indented) of the same call,
    // also straight after a verse of one line.
    const std::string out =
        "Psalms 45:17: I will make your name to be remembered in all generations.\n"
        "Therefore the peoples shall give you thanks forever and ever. \n"
        "\n"
        "\n"
        "For the Chief Musician. By the sons of Korah. According to Alamoth.\n"
        "  Psalms 46:1: God is our refuge and strength,\n"
        "a very present help in trouble. \n"
        "\n"
        "For the Chief Musician. By the sons of Korah. According to Alamoth.\n"
        "  Habakkuk 3:1: A prayer of Habakkuk, the prophet, set to victorious music. \n"
        "For the Chief Musician. By the sons of Korah. According to Alamoth.\n"
        "  John 11:35: Jesus wept.\n"
        "(engWEB2015eb)\n";
    // The hard part is telling a heading from a further line of the verse, as both can follow a
    // verse directly. "Therefore the peoples" and "a very present help" belong to their verses,
    // while the title after Habakkuk 3:1 does not, although no blank line stands between them. If
    // it were kept, it would be added to the text of that verse.
    const auto verses = ParseDiathekeOutput(out);
    struct Want {
        const char* book;
        int chapter, verse;
        const char* text;
    } const want[] = {
        {"Psalms", 45, 17,
         "I will make your name to be remembered in all generations. Therefore the peoples shall give you thanks "
         "forever and ever."},
        {"Psalms", 46, 1, "God is our refuge and strength, a very present help in trouble."},
        {"Habakkuk", 3, 1, "A prayer of Habakkuk, the prophet, set to victorious music."},
        {"John", 11, 35, "Jesus wept."},
    };
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(verses.size(), std::size(want));
    for (size_t i = 0; i < verses.size(); ++i) {
        EXPECT_EQ(verses[i].book, want[i].book) << i;
        EXPECT_EQ(verses[i].chapter, want[i].chapter) << i;
        EXPECT_EQ(verses[i].verse, want[i].verse) << i;
        EXPECT_EQ(verses[i].text, want[i].text) << i;
    }
}

TEST(DiathekeOutput, BooksMatchAsDiathekeSpellsThem) {
    // The first name is the one asked for, the second the one diatheke prints. Leading numbers
    // match their Roman form, and Psalm and Revelation match their longer printed names.
    const std::pair<const char*, const char*> same[] = {{"Psalm", "Psalms"},
                                                        {"1 Corinthians", "I Corinthians"},
                                                        {"2 Timothy", "II Timothy"},
                                                        {"3 John", "III John"},
                                                        {"Revelation", "Revelation of John"},
                                                        {"John", "John"}};
    for (const auto& [asked, printed] : same) EXPECT_TRUE(SameBook(asked, printed)) << asked << " / " << printed;
    // Guards against matching too loosely: a number on one side only is a different book in either
    // direction, and a similar beginning, as in Jude and Judges, is not enough.
    const std::pair<const char*, const char*> different[] = {
        {"John", "1 John"}, {"1 John", "John"}, {"John", "Jonah"}, {"Jude", "Judges"}, {"Genesis", "Exodus"}};
    for (const auto& [asked, printed] : different) EXPECT_FALSE(SameBook(asked, printed)) << asked << " / " << printed;
}

TEST(NormaliseVerse, IgnoresSpacingAndQuotationMarksOnly) {
    // The double quotation marks vanish, the curly apostrophe equals the straight one and the
    // double space does not count. The literal is split after \x9C because the D that follows is a
    // hex digit and would be read into the escape.
    EXPECT_EQ(NormaliseVerse("He said, \xE2\x80\x9C" "Don\xE2\x80\x99t  be afraid.\xE2\x80\x9D"),
              NormaliseVerse("He said, Don't be afraid."));
    // Spaces do not count even between words, so a verse whose source runs two words together
    // still matches. Punctuation and case do count, as the next two lines show.
    EXPECT_EQ(NormaliseVerse("wise menfrom the east"), NormaliseVerse("wise men from the east"));
    EXPECT_NE(NormaliseVerse("Jesus wept."), NormaliseVerse("Jesus wept!"));
    EXPECT_NE(NormaliseVerse("The LORD is my shepherd"), NormaliseVerse("The Lord is my shepherd"));
}

// A source whose content each test sets itself. A key is the reference and the translation, such
// as "John 11:35|KJV", and must be spelled as the citation spells it. A range is not put together
// from single verses: it needs an entry of its own.
class FakeSource : public VerseSource {
public:
    std::map<std::string, std::string> texts;  // "Reference|translation" -> text
    std::optional<std::string> Text(const Citation& c) override {
        auto it = texts.find(c.Reference() + "|" + c.translation);
        // No entry means that the passage does not exist, which the checks report as "has no
        // passage" and not as a differing text.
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
    // The return value counts the quotes that were compared with a text, matching or not: tips 1
    // and 2. Tip 3 has no translation to look in and tip 4 finds no passage, so both are failures
    // but are not counted.
    EXPECT_EQ(CheckQuotes(quotes, source, report), 2u);
    // Three failures out of four quotes: tip 1 passes despite its double space. The count is
    // asserted first because the lines below index into the list.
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
    // An optional without a value is unequal to any string, so a missing text fails this line and
    // does not crash it.
    EXPECT_EQ(diatheke.Text(*ParseCitation("Psalm 23:1 (KJV)")), "The LORD is my shepherd; I shall not want.");
    // A range gives the text of its verses as one string. Both sides are normalised, so the
    // spacing between the verses does not matter here.
    EXPECT_EQ(NormaliseVerse(*diatheke.Text(*ParseCitation("1 Thessalonians 5:16-17 (KJV)"))),
              NormaliseVerse("Rejoice evermore. Pray without ceasing."));
    EXPECT_EQ(diatheke.Text(*ParseCitation("Psalm 23:1 (WEB)")), "Yahweh is my shepherd; I shall lack nothing.");
    // Verses and books that do not exist give nothing, never a neighbouring passage.
    EXPECT_FALSE(diatheke.Text(*ParseCitation("Jude 1:99 (KJV)")).has_value());
    EXPECT_FALSE(diatheke.Text(*ParseCitation("Hezekiah 1:1 (KJV)")).has_value());
}

// Passages whose neighbours in a list carry headings: the end of a chapter before a psalm title,
// a title of its own, a heading inside a range (WEB Psalm 119 "BETH"), a verse printed after a
// repeated heading, the last verse of a book.
const char* const kListCitations[] = {
    "Psalm 45:17 (KJV)",  "Psalm 46:1 (KJV)",  "Psalm 119:8-9 (KJV)", "Habakkuk 3:1 (KJV)", "Malachi 4:6 (KJV)",
    "Psalm 23:1-2 (KJV)", "John 3:36 (KJV)",   "Psalm 45:17 (WEB)",   "Psalm 46:1 (WEB)",   "Psalm 119:8-9 (WEB)",
    "Habakkuk 3:1 (WEB)", "Malachi 4:6 (WEB)", "Psalm 23:1-2 (WEB)",  "Revelation 22:21 (WEB)",
};

TEST(Diatheke, ReadsAListOfPassagesWithOneCallPerTranslationAsEachAlone) {
    DiathekeSource batch;
    if (!batch.Available()) GTEST_SKIP() << "diatheke with the KJV and WEB modules is not installed";
    std::vector<Citation> cited;
    for (const char* c : kListCitations) cited.push_back(*ParseCitation(c));
    // Available() may already have run the program, so the calls are counted from here on.
    const size_t probes = batch.Calls();
    batch.Prefetch(cited);
    // Fourteen passages, seven from each translation, are read with two calls.
    EXPECT_EQ(batch.Calls() - probes, 2u);
    for (const Citation& c : cited) {
        // A new source has nothing prefetched, so it reads this one passage by itself. Its text is
        // the standard that the list must match, heading for heading and verse for verse.
        DiathekeSource alone;
        const auto text = batch.Text(c);
        ASSERT_TRUE(text.has_value()) << c.Reference();
        EXPECT_EQ(text, alone.Text(c)) << c.Reference() << " (" << c.translation << ")";
    }
    // Checked again after the loop: if Text had gone back to the program for a passage missing
    // from the lists, the count would now be above 2.
    EXPECT_EQ(batch.Calls() - probes, 2u) << "every passage came from the two lists";
    // The two verses lie on either side of a heading inside the psalm. The expected text runs from
    // "forsake me." straight to "How can", so the heading must be gone and the verses joined by
    // one space.
    EXPECT_EQ(batch.Text(*ParseCitation("Psalm 119:8-9 (WEB)")),
              "I will observe your statutes. Don\u2019t utterly forsake me. How can a young man keep his way pure? By "
              "living according to your word.");
    EXPECT_EQ(batch.Text(*ParseCitation("Psalm 45:17 (KJV)")),
              "I will make thy name to be remembered in all generations: therefore shall the people praise thee for ever "
              "and ever.");
}

TEST(Diatheke, AListStillFailsWrongQuotesAndUnknownPassages) {
    DiathekeSource diatheke;
    if (!diatheke.Available()) GTEST_SKIP() << "diatheke with the KJV and WEB modules is not installed";
    const std::vector<Quote> quotes{
        {"station 1", "Psalm 46:1 (KJV)", "God is our refuge and strength, a very present help in trouble."},
        // Right words, wrong verse: the end of the chapter before.
        {"station 2", "Psalm 45:17 (KJV)", "God is our refuge and strength, a very present help in trouble."},
        // The heading is not part of the verse.
        {"station 3", "Psalm 46:1 (WEB)",
         "For the Chief Musician. By the sons of Korah. According to Alamoth. God is our refuge and strength, a very "
         "present help in trouble."},
        {"station 4", "Jude 1:99 (KJV)", "Jesus wept."},
        {"station 5", "Hezekiah 1:1 (KJV)", "Jesus wept."},
        {"station 6", "John 11:35 (KJV)", "Jesus wept."},
    };
    Report report;
    // Four of the six are compared with a text: stations 1, 2, 3 and 6. Stations 4 and 5 find no
    // passage. Stations 1 and 6 match, which leaves four failures.
    EXPECT_EQ(CheckQuotes(quotes, diatheke, report), 4u);
    std::vector<std::string> where;
    // Cuts each message at its first comma, so the verse text that follows "which reads" is not
    // part of the comparison. A message without a comma is kept whole, since substr then takes
    // everything.
    for (const auto& f : report.Failures()) where.push_back(f.where + ": " + f.what.substr(0, f.what.find(',')));
    EXPECT_THAT(where, ::testing::ElementsAre("station 2: the text differs from Psalm 45:17 in the KJV",
                                              "station 3: the text differs from Psalm 46:1 in the WEB",
                                              "station 4: the KJV has no passage Jude 1:99",
                                              "station 5: the KJV has no passage Hezekiah 1:1"));
}

TEST(Explanations, FindTaggedCitationsAndQuotedSpans) {
    // Only citations with an accepted translation are found, in the order of the text: John 3:16
    // has no tag and Acts 1:9 has one that is not accepted. The words "As" and "and" before a book
    // are not taken into its name.
    const auto found = FindCitations("As Genesis 1:3-5 (KJV) says, and Psalm 23:1 (WEB); not John 3:16 or Acts 1:9 (NIV).");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Reference(), "Genesis 1:3-5");
    EXPECT_EQ(found[0].translation, "KJV");
    EXPECT_EQ(found[1].Reference(), "Psalm 23:1");
    EXPECT_EQ(found[1].translation, "WEB");

    // Straight and curly double marks both delimit a span, and punctuation inside the marks stays
    // in it.
    EXPECT_EQ(QuotedSpans("He said, \"Peace, be still.\" and \u201Cit was calm\u201D."),
              (std::vector<std::string>{"Peace, be still.", "it was calm"}));
    // An apostrophe opens no quote. An empty list means that nothing is quoted, while no value at
    // all, as in the two lines below, means that the marks do not pair up: one left open, or a
    // second opened inside the first.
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
    // A quote is looked for as it stands, except that the case of its first letter and the
    // punctuation at its end may differ. An ellipsis splits it into pieces, and each must come
    // after the one before: in the first passage "God said" precedes "there was light", so the
    // reversed quote fails. In "and God Said" the small a is forgiven and the capital S is not.
    for (const Case& c : cases) EXPECT_EQ(QuoteIsFrom(c.quote, c.passage), c.from) << c.quote;
}

TEST(Explanations, QuotesAreCheckedAgainstTheTranslationNamed) {
    FakeSource source;
    source.texts["Mark 4:39|KJV"] = "And he arose, and rebuked the wind, and said unto the sea, Peace, be still.";
    source.texts["Mark 4:39|WEB"] = "He awoke, and rebuked the wind, and said to the sea, \u201cPeace! Be still!\u201d";
    source.texts["Mark 4:41|KJV"] = "And they feared exceedingly, and said one to another, What manner of man is this?";
    // The second field holds the text whose quotes are checked. The third, when filled, supplies
    // the citations for it, as in q9 to q11. With several passages cited, a quote may come from
    // any one of them, which is why q5 passes while q6, citing only the first, does not.
    const std::vector<Explanation> explanations{
        {"q1", "Jesus said, \"Peace, be still.\" Mark 4:39 (KJV)", ""},
        {"q2", "Jesus said, \"Peace, be still.\" Mark 4:39 (WEB)", ""},             // the KJV words under a WEB tag
        {"q3", "Jesus said, \"Peace, be still.\" Mark 4:39", ""},                   // no translation
        {"q4", "He calmed the sea. Mark 4:39", ""},                                 // a paraphrase needs none
        {"q5", "\"Peace, be still,\" then \"What manner of man is this?\" Mark 4:39 (KJV), Mark 4:41 (KJV)", ""},
        {"q6", "\"Peace, be still\" and \"What manner of man is this?\" Mark 4:39 (KJV)", ""},  // the second is 4:41
        {"q7", "\"Jesus wept.\" John 11:35 (KJV)", ""},                              // no such passage in the source
        {"q8", "\"Peace, be still. Mark 4:39 (KJV)", ""},
        // A question quotes the passage its explanation cites; the explanation's own words are not its quotes.
        {"q9", "Who said, \"Peace, be still\"?", "\"What manner of man is this?\" Mark 4:39 (KJV), Mark 4:41 (KJV)"},
        {"q10", "Who said, \"Peace, be still\"?", "He rebuked the wind. Mark 4:39"},
        {"q11", "Who said, \"Peace! Be still!\"?", "He rebuked the wind. Mark 4:39 (KJV)"},
    };
    Report report;
    // Counts quotes compared with a passage, not explanations: one each for q1, q2, q9 and q11 and
    // two each for q5 and q6, which makes 8. Quotes without a translation, without a passage or
    // with unpaired marks are reported but not counted, and the quote inside the explanation of q9
    // is not counted either.
    EXPECT_EQ(CheckExplanationQuotes(explanations, source, report), 8u);
    std::vector<std::string> lines;
    for (const auto& f : report.Failures()) lines.push_back(f.where + ": " + f.what);
    // The failures come in the order of the input. q4 is not among them, although it names no
    // translation, because it quotes nothing; q10 is, because its question does.
    EXPECT_THAT(lines, ::testing::ElementsAre(
                           "q2: \"Peace, be still.\" is not word for word in Mark 4:39 (WEB)",
                           "q3: it quotes scripture but names no translation; cite it as \"John 3:16 (KJV)\" or (WEB)",
                           "q6: \"What manner of man is this?\" is not word for word in Mark 4:39 (KJV)",
                           "q7: the KJV has no passage John 11:35",
                           "q8: a double quotation mark is left open or closed twice",
                           "q10: it quotes scripture but names no translation; cite it as \"John 3:16 (KJV)\" or (WEB)",
                           "q11: \"Peace! Be still!\" is not word for word in Mark 4:39 (KJV)"));
}

}  // namespace
