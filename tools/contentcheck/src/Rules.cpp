/*
 * Checks plain rows of quiz items, ids, levels, unlocks and asset names against the content rules
 * and adds what breaks them to the Report. The checks keep no findings between calls and leave
 * their input unchanged, so the caller decides which sets to compare. Texts are compared in
 * reduced forms: QuestionKey for equal questions, Words for shared words, Lower for equal answers.
 * MeasureLengthBias only counts, and CheckLengthBias judges its result.
 */
#include "contentcheck/Rules.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <system_error>

namespace contentcheck {
namespace {

// Changes only A to Z; other bytes, such as those of UTF-8 letters, stay as they are whatever the
// locale is.
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// "John 3:16", "1 Corinthians 13:4", "Song of Solomon 2:4".
const std::regex& PassagePattern() {
    // Static, so the pattern is compiled once. It needs both chapter and verse: "John 3" alone
    // does not match.
    static const std::regex re(R"(([1-3] )?[A-Z][A-Za-z]+( of [A-Z][a-z]+)? \d+:\d+)");
    return re;
}

// Lower-case words of letters and digits, so a number stays part of an answer where it stands
// ("430 years" is "430", "years"; "10,000" is one number); apostrophes split words ("Goliath's"
// gives "goliath", "s").
std::vector<std::string> Words(const std::string& text) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::vector<std::string> words;
    std::string w;
    // The added space ends the last word inside the loop, and makes t[i + 1] valid at a comma that
    // ends the text.
    const std::string t = text + " ";
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || digit(c)) {
            w += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if (c == ',' && !w.empty() && digit(w.back()) && digit(t[i + 1])) {
            continue;  // a thousands separator
        } else if (!w.empty()) {
            words.push_back(w);
            w.clear();
        }
    }
    return words;
}

bool Number(const std::string& w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Words too common to give an answer away; a number of any length is never one.
bool CommonWord(const std::string& w) {
    // Numbers are let through before the length test, which would otherwise drop "40" as too
    // short.
    if (Number(w)) return false;
    static const std::set<std::string> common{
        "about", "after", "also", "been", "before", "from", "have", "into", "over", "that", "their", "them",
        "then", "they", "this", "upon", "were", "what", "when", "where", "which", "with", "your", "shall", "does"};
    return w.size() < 4 || common.count(w) > 0;
}

// Whether `phrase` occurs in `text` as whole words, ignoring case.
bool HasPhrase(const std::string& text, const std::string& phrase) {
    // Comparing word lists keeps "Ark" from being found in "market": the phrase has to line up
    // with whole words in a row. A phrase with no words matches nothing.
    const std::vector<std::string> t = Words(text), p = Words(phrase);
    if (p.empty() || p.size() > t.size()) return false;
    for (size_t i = 0; i + p.size() <= t.size(); ++i) {
        if (std::equal(p.begin(), p.end(), t.begin() + static_cast<std::ptrdiff_t>(i))) return true;
    }
    return false;
}

}  // namespace

// Keeps letters in lower case, digits and non-ASCII bytes, and drops spacing and ASCII
// punctuation, so "Who built the Ark?" and "who built the ark" share the key "whobuilttheark". A
// text of punctuation alone gives an empty key, which the checks do not compare.
std::string QuestionKey(const std::string& question) {
    std::string key;
    for (unsigned char c : question) {
        if (c >= 0x80 || (c >= '0' && c <= '9')) {
            key += static_cast<char>(c);
        } else if (c >= 'a' && c <= 'z') {
            key += static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

void RequireText(const std::string& where, const std::string& field, const std::string& value, Report& report) {
    if (Trim(value).empty()) report.Fail(where, field + " is empty");
}

void CheckQuizItems(const std::vector<QuizItem>& items, Report& report) {
    std::map<std::string, std::string> seen;  // question key -> where it first appeared
    for (const QuizItem& item : items) {
        RequireText(item.where, "Question", item.question, report);
        RequireText(item.where, "Right", item.right, report);
        if (item.describe) {
            RequireText(item.where, "Describe", *item.describe, report);
            if (!Trim(*item.describe).empty() && !std::regex_search(*item.describe, PassagePattern())) {
                report.Fail(item.where, "Describe names no passage (\"Book chapter:verse\")");
            }
        }
        if (item.pool.empty()) {
            report.Fail(item.where, "Pool is empty");
        } else if (item.pool.size() < 2) {
            report.Fail(item.where, "Pool has only one option");
        }

        std::set<std::string> options;
        for (size_t i = 0; i < item.pool.size(); ++i) {
            const std::string& option = item.pool[i];
            if (Trim(option).empty()) {
                report.Fail(item.where, "option " + std::to_string(i + 1) + " of Pool is empty");
                // Skipped before the test for equal options, or two empty ones would be reported
                // as equal too.
                continue;
            }
            if (!options.insert(Lower(option)).second) {
                report.Fail(item.where, "two options are equal: " + Quoted(option));
            }
        }

        if (!Trim(item.right).empty()) {
            // The right answer must match an option exactly, since std::count compares the strings
            // as written. The comparison without case only serves the message: "ark" against the
            // option "Ark" still fails, but with the reason added.
            const auto hits = std::count(item.pool.begin(), item.pool.end(), item.right);
            const std::string right = Lower(item.right);
            const bool inOtherCase = std::any_of(item.pool.begin(), item.pool.end(),
                                                 [&](const std::string& o) { return Lower(o) == right; });
            if (hits == 0) {
                report.Fail(item.where, "Right " + Quoted(item.right) + " is not among the options" +
                                            (inOtherCase ? " as written (it differs in case)" : ""));
            } else if (hits > 1) {
                report.Fail(item.where, "Right " + Quoted(item.right) + " is among the options " +
                                            std::to_string(hits) + " times");
            }
            if (hits == 1) {
                std::set<std::string> wrongWords;
                bool wrongGloss = false;
                for (const std::string& o : item.pool) {
                    if (o == item.right) continue;
                    for (auto& w : Words(o)) wrongWords.insert(w);
                    wrongGloss = wrongGloss || o.find('(') != std::string::npos;
                }
                std::set<std::string> told;
                const auto asked = Words(item.question);
                const std::set<std::string> questionWords(asked.begin(), asked.end());
                for (const std::string& w : Words(item.right)) {
                    // A word is a hint when it is in the question and in the right option but in
                    // no wrong one. For "Which king built the temple?" with "King Solomon" against
                    // "David" and "Saul", "king" is reported. told keeps a word that occurs twice
                    // in the answer to one message.
                    if (!CommonWord(w) && questionWords.count(w) && !wrongWords.count(w) && told.insert(w).second) {
                        report.Fail(item.where, "the question gives the answer away: \"" + w +
                                                    "\" is in the question and the right option only");
                    }
                }
                if (item.right.find('(') != std::string::npos && !wrongGloss) {
                    report.Fail(item.where, "only the right option has a bracketed gloss: " + Quoted(item.right));
                }
            }
        }

        const std::string key = QuestionKey(item.question);
        if (key.empty()) continue;
        // emplace leaves an existing entry alone, so a third copy is also reported against the
        // first.
        auto [it, fresh] = seen.emplace(key, item.where);
        if (!fresh) report.Fail(item.where, "the same question as " + it->second + ": " + Quoted(item.question));
    }
}

// The book of the first passage a Describe names ("Psalm" and "Psalms" are one); empty when none.
static std::string FirstBook(const std::optional<std::string>& describe) {
    std::smatch m;
    if (!describe || !std::regex_search(*describe, m, PassagePattern())) return "";
    // Cuts at the last space, which stands before the chapter: "1 Corinthians 13:4" gives "1
    // Corinthians".
    std::string book = m.str(0).substr(0, m.str(0).rfind(' '));
    return book == "Psalm" ? "Psalms" : book;
}

// Items must come in playing order. Three rules apply: no two in a row from one book, no equal
// right answers within window places, and no question that names an answer up to window places
// before or after it.
void CheckNeighbours(const std::vector<QuizItem>& items, Report& report, size_t window) {
    // Names that stand in most questions; their mention hints nothing.
    static const std::set<std::string> everywhere{"god", "jesus", "the lord"};
    for (size_t i = 1; i < items.size(); ++i) {
        const std::string book = FirstBook(items[i].describe);
        if (!book.empty() && book == FirstBook(items[i - 1].describe)) {
            report.Fail(items[i].where, "from the same book (" + book + ") as " + items[i - 1].where + ", played just before");
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // Only later items are looked at, so a pair is reported once, at the later of the two.
        for (size_t j = i + 1; j < items.size() && j <= i + window; ++j) {
            if (!Trim(items[i].right).empty() && Lower(items[i].right) == Lower(items[j].right)) {
                report.Fail(items[j].where, "the same right answer " + Quoted(items[j].right) + " as " + items[i].where +
                                                ", played just before");
            }
        }
        // This range runs both ways, as a question can name an answer already given or still to
        // come. The test on i keeps the unsigned subtraction from wrapping below 0: with a window
        // of 3, item 1 starts at 0 and item 5 covers 2 to 8.
        for (size_t j = i >= window ? i - window : 0; j < items.size() && j <= i + window; ++j) {
            if (j == i) continue;
            const std::string answer = Lower(Trim(items[j].right));
            if (answer.size() < 3 || everywhere.count(answer)) continue;
            if (HasPhrase(items[i].question, items[j].right)) {
                report.Fail(items[i].where, "the question names " + Quoted(items[j].right) + ", the answer of " +
                                                items[j].where + " played close by");
            }
        }
    }
}

void CheckDistinctAcross(const std::vector<QuizItem>& first, const std::vector<QuizItem>& second, Report& report) {
    std::map<std::string, std::string> seen;
    for (const QuizItem& item : first) seen.emplace(QuestionKey(item.question), item.where);
    for (const QuizItem& item : second) {
        const std::string key = QuestionKey(item.question);
        auto it = seen.find(key);
        if (!key.empty() && it != seen.end()) {
            report.Fail(item.where, "the same question as " + it->second + ": " + Quoted(item.question));
        }
    }
}

// Counts how often the right option is strictly the longest or the shortest of its pool, in bytes.
// chance is the share expected if length told nothing: the mean of 1 / pool size, so one pool of 2
// and one of 4 give 0.375.
LengthBias MeasureLengthBias(const std::vector<QuizItem>& items) {
    LengthBias bias;
    for (const QuizItem& item : items) {
        // An item with no choice or without exactly one right option cannot be measured;
        // CheckQuizItems reports it.
        if (item.pool.size() < 2 || std::count(item.pool.begin(), item.pool.end(), item.right) != 1) continue;
        ++bias.items;
        bias.chance += 1.0 / static_cast<double>(item.pool.size());
        size_t longer = 0, shorter = 0;
        for (const std::string& o : item.pool) {
            if (o == item.right) continue;
            // Ties count against the right option: with 8 bytes for it and 8 and 5 for the others,
            // longer is 1 and it is not the longest.
            longer += o.size() >= item.right.size();
            shorter += o.size() <= item.right.size();
        }
        bias.longest += longer == 0;
        bias.shortest += shorter == 0;
    }
    if (bias.items) bias.chance /= static_cast<double>(bias.items);
    return bias;
}

void CheckLengthBias(const std::string& set, const LengthBias& bias, Report& report, double tolerance) {
    // In a set this small a few questions would swing the share too far to judge. Only the longest
    // share can fail here; the shortest is not tested.
    if (bias.items < 20) return;
    if (bias.LongestShare() > bias.chance + tolerance) {
        report.Fail(set, "the right answer is the longest option in " + std::to_string(bias.longest) + " of " +
                             std::to_string(bias.items) + " questions, more than " +
                             std::to_string(static_cast<int>((bias.chance + tolerance) * 100 + 0.5)) +
                             "% allow; lengthen a wrong option or shorten the right one");
    }
}

// ids[i] must be i + 1, so a gap, a repeat and a swap each show at the first wrong place: 1, 2, 4
// fails at record 3.
void CheckConsecutiveIds(const std::string& table, const std::vector<int32_t>& ids, Report& report) {
    for (size_t i = 0; i < ids.size(); ++i) {
        const int32_t want = static_cast<int32_t>(i + 1);
        if (ids[i] != want) {
            report.Fail(table, "record " + std::to_string(i + 1) + " has Id " + std::to_string(ids[i]) +
                                   "; ids must run 1, 2, 3 … in order");
            return;  // every later id would repeat the same finding
        }
    }
}

void CheckLevels(const std::vector<LevelRow>& levels, size_t questionCount, Report& report) {
    std::vector<int32_t> ids;
    // The sum is wider than int32_t, so adding many large values does not overflow before it is
    // compared.
    long long sum = 0;
    for (const LevelRow& level : levels) {
        ids.push_back(level.id);
        const std::string where = "tblevelconfig Id " + std::to_string(level.id);
        if (level.quizNum <= 0) report.Fail(where, "QuizNum is " + std::to_string(level.quizNum));
        sum += level.quizNum;
        if (level.cardMulti.empty()) report.Fail(where, "CardMulti is empty");
        if (level.cardMulti.size() != level.cardRate.size()) {
            report.Fail(where, "CardMulti has " + std::to_string(level.cardMulti.size()) + " entries but CardRate " +
                                   std::to_string(level.cardRate.size()));
        }
        for (int32_t m : level.cardMulti) {
            if (m <= 0) report.Fail(where, "card multiplier " + std::to_string(m) + " is not positive");
        }
        for (int32_t w : level.cardRate) {
            if (w <= 0) report.Fail(where, "card weight " + std::to_string(w) + " is not positive");
        }
    }
    CheckConsecutiveIds("tblevelconfig", ids, report);
    if (sum != static_cast<long long>(questionCount)) {
        report.Fail("tblevelconfig", "the QuizNum sum is " + std::to_string(sum) + " but there are " +
                                         std::to_string(questionCount) + " questions");
    }
}

// Each row is compared with the one before, so unlock levels may stay equal or rise: 1, 2, 2, 5
// passes and 1, 3, 2 fails at the third.
void CheckPrayerUnlocks(const std::vector<UnlockRow>& rows, Report& report) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string where = "tbprayquestion Id " + std::to_string(rows[i].id);
        if (rows[i].unlockLv < 1) report.Fail(where, "UnlockLv " + std::to_string(rows[i].unlockLv) + " is below level 1");
        if (i > 0 && rows[i].unlockLv < rows[i - 1].unlockLv) {
            report.Fail(where, "UnlockLv " + std::to_string(rows[i].unlockLv) + " is lower than " +
                                   std::to_string(rows[i - 1].unlockLv) + ", the level of the piece before");
        }
    }
}

void CheckAssetFiles(const std::filesystem::path& assetsRoot, const std::vector<AssetRef>& refs, Report& report) {
    namespace fs = std::filesystem;
    // Folders already noted as absent, so many references to one give a single notice.
    std::set<std::string> skipped;
    for (const AssetRef& ref : refs) {
        const fs::path folder = assetsRoot / ref.folder;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            if (skipped.insert(ref.folder).second) {
                report.Notice("Assets/" + ref.folder + " does not exist yet; the files it should hold are not checked");
            }
            continue;
        }
        const fs::path rel(ref.path);
        // The path must stay in its folder: not empty, not absolute, and without "." or ".."
        // parts. A backslash is refused outright, since it separates folders on Windows only and
        // the split into parts would differ between platforms.
        bool inside = !ref.path.empty() && rel.is_relative() && ref.path.find('\\') == std::string::npos;
        for (const auto& part : rel) inside = inside && part != ".." && part != ".";
        if (!inside) {
            report.Fail(ref.where, Quoted(ref.path) + " is not a path inside Assets/" + ref.folder);
            continue;
        }
        // The path as written is tried first, then with each extension in turn. The extension is
        // added to the string, so "a.b" becomes "a.b.svg" and keeps its own dot part.
        bool found = fs::is_regular_file(folder / rel, ec);
        for (const std::string& ext : ref.extensions) {
            if (found) break;
            found = fs::is_regular_file(folder / (ref.path + ext), ec);
        }
        if (!found) {
            std::string tried = "Assets/" + ref.folder + "/" + ref.path;
            if (!ref.extensions.empty()) {
                tried += " (with ";
                for (size_t i = 0; i < ref.extensions.size(); ++i) tried += (i ? " or " : "") + ref.extensions[i];
                tried += ")";
            }
            report.Fail(ref.where, "no file " + tried);
        }
    }
}

}  // namespace contentcheck
