#pragma once
// Quoted Bible verses against the text of the translation they cite. A citation carries its
// translation as a tag players see as attribution: "Luke 2:4 (KJV)", "Psalm 23:1 (WEB)".
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "contentcheck/Report.h"

namespace contentcheck {

struct Citation {
    std::string book;  // "John", "1 Corinthians", "Song of Solomon"
    int chapter = 0;
    int firstVerse = 0;
    int lastVerse = 0;        // equal to firstVerse for one verse
    std::string translation;  // "KJV" or "WEB"

    std::string Reference() const;  // "John 3:16" or "John 3:16-17"
};

// "Book chapter:verse[-verse] (KJV|WEB)"; nothing for any other form or translation.
std::optional<Citation> ParseCitation(std::string_view text);

// One verse as the Bible program prints it: its label ("Psalms 23") and text.
struct PrintedVerse {
    std::string book;
    int chapter = 0;
    int verse = 0;
    std::string text;
};

// Splits the plain output of diatheke into verses: each starts with "Book c:v:", lines that
// follow belong to it (poetry), the closing "(module)" line and the paragraph mark "¶" are
// dropped, and so are headings (a psalm's title). A heading is the line just before an indented
// label; in a list or range of passages diatheke prints one between two verses, and repeats the
// last heading it printed before every later label of the same call.
std::vector<PrintedVerse> ParseDiathekeOutput(std::string_view out);

// Whether the printed book is the one asked for, spelled as diatheke spells it ("Psalms" for
// "Psalm", "I Corinthians" for "1 Corinthians", "Revelation of John" for "Revelation").
bool SameBook(std::string_view asked, std::string_view printed);

// The form two quotes are compared in: spacing ignored (the module text loses spaces next to
// its footnote marks), double quotation marks dropped (the game wraps a verse in its own) and
// single curly quotes read as the apostrophe.
std::string NormaliseVerse(std::string_view text);

class VerseSource {
public:
    virtual ~VerseSource() = default;
    // The text of the cited verses, or nothing when the source has no such passage.
    virtual std::optional<std::string> Text(const Citation& citation) = 0;
    // Says which passages Text will be asked for next, so a source can read them all at once.
    virtual void Prefetch(const std::vector<Citation>& citations) { (void)citations; }
};

// The installed diatheke with the KJV and WEB modules of the setup script. Prefetch reads every
// passage of a translation with one call; Text answers from those verses and asks diatheke
// for a passage alone only when they do not hold all of it.
class DiathekeSource : public VerseSource {
public:
    // Probes both modules once; false when diatheke or a module is missing.
    bool Available();
    std::optional<std::string> Text(const Citation& citation) override;
    void Prefetch(const std::vector<Citation>& citations) override;

    static const char* ModuleFor(std::string_view translation);  // nullptr when unknown

    // Calls of the program so far (each costs a start of diatheke and its module).
    size_t Calls() const { return calls_; }

private:
    // The plain output for a key ("John 3:16") or a list of keys ("John 3:16; Acts 1:1").
    std::optional<std::string> Run(const char* module, const std::string& keys);
    std::optional<std::string> Lookup(const Citation& citation) const;

    // "KJV|Psalms|23|1" -> text, as printed by a prefetching call.
    std::map<std::string, std::string> verses_;
    // Printed book names per translation, e.g. "KJV" -> {"Psalms", "I Corinthians"}.
    std::map<std::string, std::set<std::string>> books_;
    size_t calls_ = 0;
};

struct Quote {
    std::string where;
    std::string citation;  // as the table writes it
    std::string text;
};

// Every quote must carry a citation ParseCitation accepts and match its text.
// Returns the number of quotes compared.
size_t CheckQuotes(const std::vector<Quote>& quotes, VerseSource& source, Report& report);

// The passages an explanation names with their translation, anywhere in it ("... Genesis
// 1:3-5 (KJV)"); passages without one are left out.
std::vector<Citation> FindCitations(std::string_view text);

// The texts inside double quotation marks ("..." or “...”); nothing when a mark is left open.
std::optional<std::vector<std::string>> QuotedSpans(std::string_view text);

// Whether a quote is taken word for word from a passage: compared as NormaliseVerse does,
// punctuation at its two ends and the case of its first letter set aside (a quote may end a
// sentence or start one), and "..." or "…" standing for words left out, in order.
bool QuoteIsFrom(std::string_view quote, std::string_view passage);

struct Explanation {
    std::string where;
    std::string text;
    // A further text whose passages the quotes of `text` may come from: a question quotes the
    // passage its explanation cites.
    std::string citing;
};

// Every quoted span of an explanation must be taken from one of the passages it (or `citing`)
// names with their translation; an explanation that quotes must name one. Returns the quotes
// compared.
size_t CheckExplanationQuotes(const std::vector<Explanation>& explanations, VerseSource& source, Report& report);

}  // namespace contentcheck
