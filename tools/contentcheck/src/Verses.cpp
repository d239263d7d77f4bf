/*
 * Checks scripture quoted in the game's content against passages printed by the diatheke program.
 * A citation string becomes a Citation, DiathekeSource finds its text, and CheckQuotes or
 * CheckExplanationQuotes compares that with the quote and writes failures to the Report. Both
 * checks gather their citations first and call Prefetch, so one run per translation can fill
 * books_ and verses_; Text reads that store and starts diatheke again only for a passage it lacks.
 * Both sides are compared through NormaliseVerse, so spacing and the style of quotation marks do
 * not count.
 */
#include "contentcheck/Verses.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

#include "engine/platform/ChildProcess.h"

namespace contentcheck {
namespace {

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

// Whitespace is remembered when met and written only before the next visible character, so none is
// left at either end: " a \n b " gives "a b".
std::string CollapseSpaces(std::string_view s) {
    std::string r;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = !r.empty();
            continue;
        }
        if (space) r += ' ';
        space = false;
        r += c;
    }
    return r;
}

// The search resumes after the inserted text, so a replacement that contains the searched string
// is not replaced again. An empty from would match at each position and never end the loop.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
        s.replace(pos, from.size(), to);
    }
}

// The program's path on PATH, or "" when it is not installed.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // The fallback is for an unset PATH; one that is set but empty leaves nothing to search and
    // gives "".
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const size_t colon = dirs.find(':');
        const std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        // With an error_code, a folder that cannot be read counts as no match and the search goes
        // on; the other overload would throw.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

}  // namespace

// Gives "John 3:16" or "John 3:16-18". The translation is not part of it, so anything keyed by
// this string has to add the translation itself.
std::string Citation::Reference() const {
    std::string r = book + " " + std::to_string(chapter) + ":" + std::to_string(firstVerse);
    if (lastVerse != firstVerse) r += "-" + std::to_string(lastVerse);
    return r;
}

// The whole string has to match: "1 John 4:7-8 (WEB)" gives book "1 John", chapter 4, verses 7 to
// 8. Without a range, lastVerse equals firstVerse.
std::optional<Citation> ParseCitation(std::string_view text) {
    static const std::regex re(R"(^((?:[1-3] )?[A-Z][a-z]+(?: of [A-Z][a-z]+)?) (\d{1,3}):(\d{1,3})(?:-(\d{1,3}))? \((KJV|WEB)\)$)");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_match(text.begin(), text.end(), m, re)) return std::nullopt;
    Citation c;
    c.book = m[1].str();
    c.chapter = std::stoi(m[2].str());
    c.firstVerse = std::stoi(m[3].str());
    c.lastVerse = m[4].matched ? std::stoi(m[4].str()) : c.firstVerse;
    c.translation = m[5].str();
    // The pattern lets through zeros and reversed ranges such as 3:18-16. Text relies on lastVerse
    // not being below firstVerse when it works out how many verses to expect.
    if (c.chapter < 1 || c.firstVerse < 1 || c.lastVerse < c.firstVerse) return std::nullopt;
    return c;
}

// A line such as "John 11:35: Jesus wept." starts a verse, and the lines below it are collected
// until the next label. verses and lines grow together, so index i means the same verse in both.
// Text before the first label is dropped; output without labels gives an empty result.
std::vector<PrintedVerse> ParseDiathekeOutput(std::string_view out) {
    static const std::regex label(R"(^(\s*)((?:[1-3I]+ )?[A-Za-z][A-Za-z ]*?) (\d+):(\d+):(.*)$)");
    static const std::regex module(R"(^\s*\([A-Za-z0-9_]+\)\s*$)");
    std::vector<PrintedVerse> verses;
    std::vector<std::vector<std::string>> lines;  // per verse: the text after the label, then each line below it
    size_t start = 0;
    while (start <= out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string_view::npos) end = out.size();
        const std::string line(out.substr(start, end - start));
        start = end + 1;
        std::smatch m;
        if (std::regex_match(line, m, label)) {
            if (m[1].length() > 0 && !lines.empty()) {
                // An indented label follows a heading: the last non-blank line below the verse before.
                std::vector<std::string>& before = lines.back();
                while (before.size() > 1 && CollapseSpaces(before.back()).empty()) before.pop_back();
                // Entry 0 is the text on the label's own line, so the size test keeps a one-line
                // verse from losing its words.
                if (before.size() > 1) before.pop_back();
            }
            verses.push_back({m[2].str(), std::stoi(m[3].str()), std::stoi(m[4].str()), ""});
            lines.push_back({m[5].str()});
        } else if (!lines.empty() && !std::regex_match(line, module)) {
            lines.back().push_back(line);
        }
        if (end == out.size()) break;
    }
    for (size_t i = 0; i < verses.size(); ++i) {
        std::string text;
        // The added space keeps the last word of one line apart from the first word of the next;
        // CollapseSpaces removes the surplus.
        for (const std::string& l : lines[i]) text += l + " ";
        ReplaceAll(text, "¶", " ");
        verses[i].text = CollapseSpaces(text);
    }
    return verses;
}

// One-sided: only the printed name has its Roman numeral turned into a digit or may carry an
// ending. Printed "I John" becomes "1 john" and equals the asked "1 John".
bool SameBook(std::string_view asked, std::string_view printed) {
    std::string p = Lower(printed);
    // The trailing space limits the match to a numeral standing as its own word, so "isaiah" stays
    // as it is.
    static const std::pair<const char*, const char*> numerals[] = {{"iii ", "3 "}, {"ii ", "2 "}, {"i ", "1 "}};
    for (const auto& [roman, digit] : numerals) {
        if (p.rfind(roman, 0) == 0) {
            p = digit + p.substr(std::string_view(roman).size());
            break;
        }
    }
    const std::string a = Lower(asked);
    if (p == a) return true;
    // "psalms" for "psalm"; "revelation of john" for "revelation".
    return p.rfind(a, 0) == 0 && (p.size() == a.size() + 1 ? p.back() == 's' : p.compare(a.size(), 1, " ") == 0);
}

// "Jesus  wept." becomes "Jesuswept.", so line breaks and double spaces cannot cause a mismatch.
// Letter case and other punctuation are kept and still count.
std::string NormaliseVerse(std::string_view text) {
    std::string s(text);
    for (const char* q : {"\u201C", "\u201D", "\u201E", "\"", "\u00AB", "\u00BB"}) ReplaceAll(s, q, "");
    for (const char* q : {"\u2018", "\u2019", "\u201A", "`"}) ReplaceAll(s, q, "'");
    // This has to come before the loop, which tests single bytes and would not drop the two-byte
    // UTF-8 no-break space.
    ReplaceAll(s, "\u00A0", " ");
    std::string r;
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') r += c;
    }
    return r;
}

// A new translation has to be added here, in the patterns of ParseCitation and FindCitations, and
// in the list in Available. Prefetch skips a translation that gives nullptr, and Text answers it
// with nullopt.
const char* DiathekeSource::ModuleFor(std::string_view translation) {
    if (translation == "KJV") return "engKJV2006eb";
    if (translation == "WEB") return "engWEB2015eb";
    return nullptr;
}

// Asks both modules for one short verse and compares the words, so a missing program or unexpected
// text gives false. ParseCitation can be dereferenced unchecked because both strings fit its
// pattern.
bool DiathekeSource::Available() {
    for (const char* tag : {"KJV", "WEB"}) {
        auto text = Text(*ParseCitation(std::string("John 11:35 (") + tag + ")"));
        if (!text || NormaliseVerse(*text) != "Jesuswept.") return false;
    }
    return true;
}

// A program not found, a failed start and a non-zero exit all give nullopt. calls_ goes up before
// Start, so a failed start is counted but a program not found is not.
std::optional<std::string> DiathekeSource::Run(const char* module, const std::string& keys) {
    const std::string program = FindProgram("diatheke");
    if (program.empty()) return std::nullopt;
    engine::platform::ChildProcess child;
    std::string error;
    ++calls_;
    if (!child.Start(program, {"diatheke", "-b", module, "-f", "plain", "-k", keys}, error)) return std::nullopt;
    std::string out = child.ReadRest();
    if (child.Wait() != 0) return std::nullopt;
    return out;
}

// Sends the references of one translation as a single key list, such as "John 11:35; John 3:16".
// The set drops repeats, and passages already stored are left out.
void DiathekeSource::Prefetch(const std::vector<Citation>& citations) {
    std::map<std::string, std::set<std::string>> wanted;  // translation -> references not read yet
    for (const Citation& c : citations) {
        if (ModuleFor(c.translation) && !Lookup(c)) wanted[c.translation].insert(c.Reference());
    }
    for (const auto& [translation, references] : wanted) {
        std::string keys;
        for (const std::string& r : references) keys += (keys.empty() ? "" : "; ") + r;
        const auto out = Run(ModuleFor(translation), keys);
        if (!out) continue;  // Text asks for each passage alone
        // Each verse is stored under the label diatheke printed, never under the key asked: an
        // unknown verse or book answered with some other passage can only fill that passage.
        for (PrintedVerse& v : ParseDiathekeOutput(*out)) {
            // The printed spelling is kept because the verses_ key is built from it, as in
            // "KJV|John|11|35". Lookup gets from the asked name to that spelling through SameBook.
            books_[translation].insert(v.book);
            verses_[translation + "|" + v.book + "|" + std::to_string(v.chapter) + "|" + std::to_string(v.verse)] =
                std::move(v.text);
        }
    }
}

// One missing verse in a range gives nullopt, not a shortened passage. The first printed book name
// that SameBook accepts decides the answer.
std::optional<std::string> DiathekeSource::Lookup(const Citation& citation) const {
    const auto books = books_.find(citation.translation);
    if (books == books_.end()) return std::nullopt;
    for (const std::string& book : books->second) {
        if (!SameBook(citation.book, book)) continue;
        std::string text;
        for (int verse = citation.firstVerse; verse <= citation.lastVerse; ++verse) {
            const auto it = verses_.find(citation.translation + "|" + book + "|" + std::to_string(citation.chapter) + "|" +
                                         std::to_string(verse));
            if (it == verses_.end()) return std::nullopt;
            text += (verse == citation.firstVerse ? "" : " ") + it->second;
        }
        return text;
    }
    return std::nullopt;
}

// A passage fetched by the run below is not stored, so asking for it again starts diatheke again.
std::optional<std::string> DiathekeSource::Text(const Citation& citation) {
    const char* module = ModuleFor(citation.translation);
    if (!module) return std::nullopt;
    if (auto text = Lookup(citation)) return text;
    const auto out = Run(module, citation.Reference());
    if (!out) return std::nullopt;
    // diatheke answers an unknown book or verse with some other passage, so the labels it
    // prints must be exactly the verses asked for.
    const std::vector<PrintedVerse> verses = ParseDiathekeOutput(*out);
    // For 3:16-18 this wants 18 - 16 + 1 = 3 verses; the loop then wants them labelled 16, 17 and
    // 18 in that order.
    if (verses.size() != static_cast<size_t>(citation.lastVerse - citation.firstVerse + 1)) return std::nullopt;
    std::string text;
    for (size_t i = 0; i < verses.size(); ++i) {
        const PrintedVerse& v = verses[i];
        if (!SameBook(citation.book, v.book) || v.chapter != citation.chapter ||
            v.verse != citation.firstVerse + static_cast<int>(i)) {
            return std::nullopt;
        }
        text += (i ? " " : "") + v.text;
    }
    return text;
}

// Returns how many quotes were set beside a passage, matching or not. A bad citation or a missing
// passage is reported but not counted. The first loop passes over bad citations silently because
// the second reports them.
size_t CheckQuotes(const std::vector<Quote>& quotes, VerseSource& source, Report& report) {
    std::vector<Citation> cited;
    for (const Quote& q : quotes) {
        if (auto c = ParseCitation(q.citation)) cited.push_back(*c);
    }
    source.Prefetch(cited);
    size_t compared = 0;
    for (const Quote& q : quotes) {
        const auto citation = ParseCitation(q.citation);
        if (!citation) {
            report.Fail(q.where, "\"" + q.citation +
                                     "\" is not a citation with its translation, like \"John 3:16 (KJV)\" or (WEB)");
            continue;
        }
        const auto text = source.Text(*citation);
        if (!text) {
            report.Fail(q.where, "the " + citation->translation + " has no passage " + citation->Reference());
            continue;
        }
        ++compared;
        if (NormaliseVerse(*text) != NormaliseVerse(q.text)) {
            report.Fail(q.where, "the text differs from " + citation->Reference() + " in the " +
                                     citation->translation + ", which reads: " + *text);
        }
    }
    return compared;
}

// The pattern of ParseCitation without its anchors, to pick citations out of running text.
// "Matthew 2:1" alone is not found, as it names no translation, and ParseCitation drops matches
// with a zero or a reversed range.
std::vector<Citation> FindCitations(std::string_view text) {
    static const std::regex re(R"(((?:[1-3] )?[A-Z][a-z]+(?: of [A-Z][a-z]+)?) (\d{1,3}):(\d{1,3})(?:-(\d{1,3}))? \((KJV|WEB)\))");
    std::vector<Citation> found;
    // The regex iterator keeps pointing into this copy, so it has to outlive the loop.
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) {
        if (auto c = ParseCitation(it->str())) found.push_back(*c);
    }
    return found;
}

// nullopt means unbalanced marks, an empty list means no quotes. A plain mark opens or closes
// depending on the state, while a curly one has a fixed direction; either kind may close a quote
// the other opened.
std::optional<std::vector<std::string>> QuotedSpans(std::string_view text) {
    std::vector<std::string> spans;
    std::string current;
    bool open = false;
    for (size_t i = 0; i < text.size();) {
        const bool plain = text[i] == '"';
        const bool left = text.substr(i, 3) == "\u201C", right = text.substr(i, 3) == "\u201D";
        if (plain || left || right) {
            if (open && (plain || right)) {
                spans.push_back(current);
                open = false;
            } else if (!open && (plain || left)) {
                current.clear();
                open = true;
            } else {
                return std::nullopt;  // a closing mark with none open, or an opening one inside a quote
            }
            // A curly mark takes three bytes in UTF-8.
            i += plain ? 1 : 3;
            continue;
        }
        if (open) current += text[i];
        ++i;
    }
    if (open) return std::nullopt;
    return spans;
}

// Splits the quote at its ellipses and looks for the pieces in order, each after the end of the
// one before. In "Jesus wept." the quote "Jesus...wept" passes: "Jesus" is at 0, so the search for
// "wept" starts at 5 and finds it there. "wept...Jesus" fails, as nothing follows offset 9 but the
// full stop.
bool QuoteIsFrom(std::string_view quote, std::string_view passage) {
    const std::string hay = NormaliseVerse(passage);
    std::string q(quote);
    ReplaceAll(q, "\u2026", "...");
    // Trimmed from both ends of a piece, so punctuation belonging to the sentence around the quote
    // does not spoil the match.
    static const std::string ends = ",.;:!?'";
    size_t from = 0;
    size_t start = 0;
    for (;;) {
        const size_t dots = q.find("...", start);
        std::string piece = NormaliseVerse(q.substr(start, dots == std::string::npos ? std::string::npos : dots - start));
        while (!piece.empty() && ends.find(piece.front()) != std::string::npos) piece.erase(0, 1);
        while (!piece.empty() && ends.find(piece.back()) != std::string::npos) piece.pop_back();
        if (!piece.empty()) {
            // If the piece is not found, its first letter is tried in the other case, since a
            // quote may begin mid-verse with a capital or be worked into a sentence in lower case.
            size_t at = hay.find(piece, from);
            if (at == std::string::npos && piece[0] >= 'A' && piece[0] <= 'Z') {
                piece[0] = static_cast<char>(piece[0] - 'A' + 'a');
                at = hay.find(piece, from);
            } else if (at == std::string::npos && piece[0] >= 'a' && piece[0] <= 'z') {
                piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
                at = hay.find(piece, from);
            }
            if (at == std::string::npos) return false;
            from = at + piece.size();
        }
        if (dots == std::string::npos) break;
        start = dots + 3;
        while (start < q.size() && q[start] == '.') ++start;
    }
    return true;
}

// Here the quotes stand inside running text, and the citations may be in that text or in citing.
// Returns the number of quotes compared, whether or not they were found.
size_t CheckExplanationQuotes(const std::vector<Explanation>& explanations, VerseSource& source, Report& report) {
    std::vector<Citation> cited;
    for (const Explanation& e : explanations) {
        // The newline keeps the two texts apart: the citation pattern wants plain spaces, so no
        // match can run from one into the other.
        for (Citation& c : FindCitations(e.text + "\n" + e.citing)) cited.push_back(std::move(c));
    }
    source.Prefetch(cited);
    std::map<std::string, std::optional<std::string>> cache;  // "John 3:16 KJV" -> text
    size_t compared = 0;
    for (const Explanation& e : explanations) {
        const auto spans = QuotedSpans(e.text);
        if (!spans) {
            report.Fail(e.where, "a double quotation mark is left open or closed twice");
            continue;
        }
        // Tested before the citations, so a text that quotes nothing needs none.
        if (spans->empty()) continue;
        const std::vector<Citation> citations = FindCitations(e.text + "\n" + e.citing);
        if (citations.empty()) {
            report.Fail(e.where, "it quotes scripture but names no translation; cite it as \"John 3:16 (KJV)\" or (WEB)");
            continue;
        }
        std::vector<std::string> passages;
        std::string named;
        for (const Citation& c : citations) {
            const std::string key = c.Reference() + " " + c.translation;
            auto it = cache.find(key);
            // A missing passage is cached as nullopt too, so it is asked for once but reported for
            // each explanation that quotes and cites it.
            if (it == cache.end()) it = cache.emplace(key, source.Text(c)).first;
            named += (named.empty() ? "" : ", ") + c.Reference() + " (" + c.translation + ")";
            if (it->second) {
                passages.push_back(*it->second);
            } else {
                report.Fail(e.where, "the " + c.translation + " has no passage " + c.Reference());
            }
        }
        if (passages.empty()) continue;
        for (const std::string& quote : *spans) {
            ++compared;
            // One passage has to hold the whole quote; pieces spread over two cited passages do
            // not pass.
            const bool found = std::any_of(passages.begin(), passages.end(),
                                           [&](const std::string& p) { return QuoteIsFrom(quote, p); });
            if (!found) report.Fail(e.where, "\"" + quote + "\" is not word for word in " + named);
        }
    }
    return compared;
}

}  // namespace contentcheck
