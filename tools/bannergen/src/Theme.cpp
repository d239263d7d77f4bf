/*
 * Picks one motif, and with it a book and testament, for a question. ChooseTheme first looks for a
 * Bible reference, then scans the word table over the question and answer, then over the
 * explanation, and stops at the first hit. When no word fires, the book's own short list is
 * indexed by the question id, so the choice is repeatable yet varied within a book. The tables are
 * constant once built, and the order of their rows is part of the behaviour.
 */
#include "bannergen/Theme.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace bannergen {
namespace {

// Looked up by the numeric value of Motif, so the order here must follow the enum. A new motif
// needs its name at the same position; a missing one would leave a null pointer at the end of the
// array.
constexpr std::array<const char*, static_cast<size_t>(Motif::Count)> kNames{
    "ark", "star", "sheep", "boat", "bread", "lion", "greatfish", "cross", "tomb", "dove", "crown",
    "temple", "walls", "sling", "tablets", "flame", "tree", "harp", "scroll", "water", "jars", "mountain",
    "sun", "ladder", "lamp", "wheat", "trumpet", "city"};

// Words that name a motif, checked in this order (earlier rows win): the things a question is
// about say more than the book it comes from.
struct Rule {
  Motif motif;
  // Written in lower case because ChooseTheme lowers the text before comparing. A phrase such as
  // "great fish" must appear with exactly that spacing.
  std::vector<const char*> words;
};

// The table is built on the first call and shared from then on; C++ guarantees that this happens
// once even when several worker threads arrive together. Row order settles clashes: "great fish"
// stands above the Boat row, whose "fish" would otherwise claim Jonah's story.
const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {Motif::Ark, {"ark", "flood", "noah", "rainbow"}},
      {Motif::GreatFish, {"jonah", "great fish", "whale"}},
      {Motif::Lion, {"lion"}},
      {Motif::Sling, {"goliath", "sling", "giant"}},
      {Motif::Ladder, {"ladder", "jacob's dream"}},
      {Motif::Tablets, {"commandment", "tablets", "tables of stone", "sinai"}},
      {Motif::Flame, {"burning bush", "pentecost", "tongues of fire", "fire", "flame", "chariot"}},
      {Motif::Cross, {"cross", "crucif*", "golgotha", "calvary", "pilate", "barabbas", "thorns"}},
      {Motif::Tomb, {"tomb", "sepulchre", "risen", "resurrection", "rose again", "lazarus"}},
      {Motif::Dove, {"dove", "bapti*", "holy spirit", "holy ghost"}},
      {Motif::Star, {"wise men", "magi", "star", "bethlehem", "manger", "born", "birth", "newborn", "baby", "infant", "inn"}},
      {Motif::Jars, {"wine", "wedding", "cana", "jar", "pitcher"}},
      {Motif::Bread, {"bread", "loaves", "manna", "supper", "feed"}},
      {Motif::Boat, {"boat", "ship", "fisher*", "net", "storm", "sea", "galilee", "fish"}},
      {Motif::Sheep, {"shepherd", "sheep", "lamb", "flock"}},
      {Motif::Walls, {"jericho", "wall", "nehemiah"}},
      {Motif::Trumpet, {"trumpet", "horn", "shofar", "gideon"}},
      {Motif::Wheat, {"harvest", "wheat", "barley", "field", "sower", "seed", "ruth"}},
      {Motif::Tree, {"eden", "garden", "tree", "fruit", "serpent", "fig", "vine"}},
      {Motif::Harp, {"harp", "psalm", "sing", "song", "music"}},
      {Motif::Crown, {"king", "queen", "crown", "throne", "solomon", "esther"}},
      {Motif::Temple, {"temple", "altar", "tabernacle", "priest", "sacrific*"}},
      {Motif::Water, {"river", "jordan", "well", "water", "red sea", "rain"}},
      {Motif::Mountain, {"mount", "mountain", "hill"}},
      {Motif::Lamp, {"lamp", "light", "oil", "virgins"}},
      {Motif::Sun, {"creat*", "beginning", "day", "sun", "moon"}},
      {Motif::Scroll, {"prophet", "letter", "wrote", "scroll", "epistle", "book"}},
      {Motif::City, {"jerusalem", "city", "heaven"}},
  };
  return rules;
}

// Motifs a book's questions lean to when their words name none; varied by question id.
std::vector<Motif> BookMotifs(const std::string& book) {
  // The comparison is exact and case-sensitive, so these names must be the spellings FindReference
  // returns: "Psalms" even where the text says "Psalm".
  auto is = [&](std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return book == n; });
  };
  if (book == "Genesis") return {Motif::Tree, Motif::Sun, Motif::Star, Motif::Ladder};
  if (book == "Exodus") return {Motif::Flame, Motif::Water, Motif::Tablets, Motif::Mountain};
  if (is({"Leviticus", "Numbers", "Deuteronomy"})) return {Motif::Tablets, Motif::Temple, Motif::Mountain};
  if (is({"Joshua", "Judges"})) return {Motif::Walls, Motif::Trumpet, Motif::Water};
  if (book == "Ruth") return {Motif::Wheat};
  if (is({"1 Samuel", "2 Samuel"})) return {Motif::Crown, Motif::Harp, Motif::Sling, Motif::Sheep};
  if (is({"1 Kings", "2 Kings", "1 Chronicles", "2 Chronicles"})) return {Motif::Crown, Motif::Temple, Motif::Flame};
  if (is({"Ezra", "Nehemiah"})) return {Motif::Walls, Motif::City, Motif::Scroll};
  if (book == "Esther") return {Motif::Crown};
  if (book == "Job") return {Motif::Sun, Motif::Mountain};
  if (book == "Psalms") return {Motif::Harp, Motif::Sheep, Motif::Mountain, Motif::Sun};
  if (is({"Proverbs", "Ecclesiastes"})) return {Motif::Lamp, Motif::Scroll, Motif::Sun};
  if (book == "Song of Solomon") return {Motif::Tree, Motif::Harp};
  if (book == "Daniel") return {Motif::Lion, Motif::Flame, Motif::Crown};
  if (book == "Jonah") return {Motif::GreatFish, Motif::Boat};
  if (book == "Matthew") return {Motif::Star, Motif::Mountain, Motif::Boat, Motif::Bread};
  if (book == "Mark") return {Motif::Boat, Motif::Dove, Motif::Bread};
  if (book == "Luke") return {Motif::Star, Motif::Sheep, Motif::Lamp, Motif::Bread};
  if (book == "John") return {Motif::Lamp, Motif::Jars, Motif::Water, Motif::Sheep};
  if (book == "Acts") return {Motif::Flame, Motif::Boat, Motif::Scroll, Motif::City};
  if (book == "Revelation") return {Motif::City, Motif::Crown, Motif::Trumpet, Motif::Lamp};
  // Books without a row of their own fall back on their testament, and a name with no testament
  // gets the general list at the end. Each list returned here has at least one entry, which the
  // modulo in ChooseTheme relies on.
  auto t = BookTestament(book);
  if (t == Testament::Old) return {Motif::Scroll, Motif::Mountain, Motif::Flame};  // prophets
  if (t == Testament::New) return {Motif::Scroll, Motif::Lamp, Motif::Cross};      // letters
  return {Motif::Lamp, Motif::Scroll, Motif::Sun, Motif::Dove};
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is required: std::tolower is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whole words with a plain ending ("lamb", "lambs"): "ark" must not fire inside "mark" nor "sea"
// inside "search". A word ending in '*' is a stem ("bapti*" matches "baptized").
bool HasWord(const std::string& text, std::string_view word) {
  bool stem = !word.empty() && word.back() == '*';
  if (stem) word.remove_suffix(1);
  auto alpha = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '\''; };
  // A rejected hit moves the search on by one character instead of ending it: in "mark the ark"
  // the hit at 1 fails and the one at 9 counts.
  for (size_t pos = text.find(word); pos != std::string::npos; pos = text.find(word, pos + 1)) {
    if (pos > 0 && alpha(text[pos - 1])) continue;
    // A stem needs only the left boundary checked above; whatever follows it is accepted.
    if (stem) return true;
    size_t end = pos + word.size(), e = end;
    while (e < text.size() && alpha(text[e])) ++e;
    // What remains of the word after the match must be one of the listed endings. "lions" leaves
    // "s" and passes for "lion", while "searched" leaves "rched" and fails for "sea". The
    // apostrophe counts as a letter so that "noah's" leaves "'s".
    std::string_view rest(text.data() + end, e - end);
    if (rest.empty() || rest == "s" || rest == "es" || rest == "ed" || rest == "d" || rest == "ing" || rest == "'s")
      return true;
  }
  return false;
}

}  // namespace

const char* MotifName(Motif m) {
  auto i = static_cast<size_t>(m);
  // The bounds check also covers Motif::Count, which gives "?".
  return i < kNames.size() ? kNames[i] : "?";
}

Theme ChooseTheme(int id, std::string_view question, std::string_view right, std::string_view describe) {
  Theme theme;
  auto ref = FindReference(describe);
  // The question is consulted only when the explanation holds no reference, so a passage named in
  // the explanation wins.
  if (!ref) ref = FindReference(question);
  if (ref) {
    theme.book = ref->book;
    theme.testament = BookTestament(ref->book).value_or(Testament::New);
  }
  // The question and its answer decide first; the explanation only when they say nothing.
  for (const std::string& text : {Lower(question) + " " + Lower(right), Lower(describe)}) {
    // Rule order decides, not position in the text: with both "sheep" and "ark" present the Ark
    // row wins, whichever comes first. The second text is reached only after every rule has failed
    // on the first.
    for (const auto& rule : Rules()) {
      for (const char* w : rule.words) {
        if (HasWord(text, w)) {
          theme.motif = rule.motif;
          return theme;
        }
      }
    }
  }
  auto motifs = BookMotifs(theme.book);
  // The unsigned cast keeps the index in range even for a negative id. For Luke's four motifs, id
  // 43 gives 43 % 4 = 3, which is Bread.
  theme.motif = motifs[static_cast<uint32_t>(id) % motifs.size()];
  return theme;
}

}  // namespace bannergen
