/*
 * Finds a Bible reference such as "John 3:16" in free text and tells which testament a book
 * belongs to. FindReference searches for the names in kBooks and then kAliases, and ChapterVerse
 * checks that numbers follow each hit. Aliases are turned into the kBooks spelling, which is the
 * one BookTestament looks up.
 */
#include "bannergen/Reference.h"

#include <array>
#include <cctype>
#include <utility>

namespace bannergen {
namespace {

struct Book {
  const char* name;
  bool old;
};

constexpr std::array<Book, 66> kBooks{{
    {"Genesis", true}, {"Exodus", true}, {"Leviticus", true}, {"Numbers", true}, {"Deuteronomy", true},
    {"Joshua", true}, {"Judges", true}, {"Ruth", true}, {"1 Samuel", true}, {"2 Samuel", true},
    {"1 Kings", true}, {"2 Kings", true}, {"1 Chronicles", true}, {"2 Chronicles", true}, {"Ezra", true},
    {"Nehemiah", true}, {"Esther", true}, {"Job", true}, {"Psalms", true}, {"Proverbs", true},
    {"Ecclesiastes", true}, {"Song of Solomon", true}, {"Isaiah", true}, {"Jeremiah", true},
    {"Lamentations", true}, {"Ezekiel", true}, {"Daniel", true}, {"Hosea", true}, {"Joel", true},
    {"Amos", true}, {"Obadiah", true}, {"Jonah", true}, {"Micah", true}, {"Nahum", true}, {"Habakkuk", true},
    {"Zephaniah", true}, {"Haggai", true}, {"Zechariah", true}, {"Malachi", true},
    {"Matthew", false}, {"Mark", false}, {"Luke", false}, {"John", false}, {"Acts", false}, {"Romans", false},
    {"1 Corinthians", false}, {"2 Corinthians", false}, {"Galatians", false}, {"Ephesians", false},
    {"Philippians", false}, {"Colossians", false}, {"1 Thessalonians", false}, {"2 Thessalonians", false},
    {"1 Timothy", false}, {"2 Timothy", false}, {"Titus", false}, {"Philemon", false}, {"Hebrews", false},
    {"James", false}, {"1 Peter", false}, {"2 Peter", false}, {"1 John", false}, {"2 John", false},
    {"3 John", false}, {"Jude", false}, {"Revelation", false},
}};

// Other spellings seen in references, mapped to the canonical name.
constexpr std::array<std::pair<const char*, const char*>, 5> kAliases{{
    {"Psalm", "Psalms"}, {"Song of Songs", "Song of Solomon"}, {"Revelations", "Revelation"},
    {"Acts of the Apostles", "Acts"}, {"Qoheleth", "Ecclesiastes"},
}};

// The cast matters because isdigit and isalpha are undefined for negative char values, which bytes
// of UTF-8 text can be.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Reads digits at text[i...]; returns the number and moves i past them, or -1.
int ReadNumber(std::string_view text, size_t& i) {
  size_t j = i;
  long v = 0;
  while (j < text.size() && IsDigit(text[j]) && j - i < 4) v = v * 10 + (text[j++] - '0');
  if (j == i || (j < text.size() && IsDigit(text[j]))) return -1;
  i = j;
  return static_cast<int>(v);
}

// Whether a "chapter:verse" follows text[i] (after one space); fills both on success.
bool ChapterVerse(std::string_view text, size_t i, int& chapter, int& verse) {
  if (i >= text.size() || text[i] != ' ') return false;
  ++i;
  chapter = ReadNumber(text, i);
  if (chapter <= 0 || i >= text.size() || text[i] != ':') return false;
  ++i;
  verse = ReadNumber(text, i);
  return verse > 0;
}

}  // namespace

// Returns the reference that starts furthest along in the text, or nullopt if there is none.
// Matching is case-sensitive.
std::optional<Reference> FindReference(std::string_view text) {
  std::optional<Reference> last;
  size_t lastPos = 0;
  auto tryName = [&](std::string_view name, const char* canonical) {
    for (size_t pos = text.find(name); pos != std::string_view::npos; pos = text.find(name, pos + 1)) {
      // Whole word: not glued to a letter or digit before ("Jonah" inside "Jonahs", "1 John" vs "John").
      if (pos > 0 && (IsAlpha(text[pos - 1]) || IsDigit(text[pos - 1]))) continue;
      // Keeps "John" from matching inside "1 John 4:8": the characters before it are a digit and a
      // space. Names that start with a digit themselves are exempt.
      if (pos >= 2 && IsDigit(text[pos - 2]) && text[pos - 1] == ' ' && IsDigit(name[0]) == false) continue;
      int chapter = 0, verse = 0;
      if (!ChapterVerse(text, pos + name.size(), chapter, verse)) continue;
      // Names are tried in table order, not text order, so positions decide: in "Mark 1:2, Genesis
      // 3:4" Genesis is found first, then Mark at position 0 does not replace it.
      if (!last || pos >= lastPos) {
        last = Reference{canonical, chapter, verse};
        lastPos = pos;
      }
    }
  };
  for (const auto& b : kBooks) tryName(b.name, b.name);
  for (const auto& [alias, canonical] : kAliases) tryName(alias, canonical);
  return last;
}

// Needs the exact kBooks spelling; an alias such as "Psalm" gives nullopt.
std::optional<Testament> BookTestament(std::string_view book) {
  for (const auto& b : kBooks)
    if (book == b.name) return b.old ? Testament::Old : Testament::New;
  return std::nullopt;
}

}  // namespace bannergen
