#pragma once
// What a question's banner shows: a motif chosen from the question's words or, failing that,
// from the book it cites, and a palette from the testament.
#include <string>
#include <string_view>

#include "bannergen/Reference.h"

namespace bannergen {

enum class Motif {
  Ark, Star, Sheep, Boat, Bread, Lion, GreatFish, Cross, Tomb, Dove, Crown, Temple, Walls, Sling,
  Tablets, Flame, Tree, Harp, Scroll, Water, Jars, Mountain, Sun, Ladder, Lamp, Wheat, Trumpet, City,
  Count
};

const char* MotifName(Motif m);

struct Theme {
  Motif motif = Motif::Lamp;
  Testament testament = Testament::New;
  std::string book;  // empty when the question cites none
};

// Theme of question id from its texts. Deterministic: the same inputs give the same theme.
Theme ChooseTheme(int id, std::string_view question, std::string_view right, std::string_view describe);

}  // namespace bannergen
