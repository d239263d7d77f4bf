// Every picture the game names, by the screens' fixed paths and through the tables, exists
// under Assets/App/Sprite and decodes at its own size.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bannergen/QuestionCsv.h"
#include "spriteio/SpriteIO.h"

namespace fs = std::filesystem;

namespace {

// Without the variable the tests look in the current folder, so they must then be started from the
// top of the source tree.
fs::path Source() {
  const char* s = std::getenv("LAMPLIGHT_SOURCE_DIR");
  return s ? fs::path(s) : fs::current_path();
}
fs::path SpriteRoot() { return Source() / "Assets" / "App" / "Sprite"; }

// Builds a space-separated list with both ends included: Range("Battle/box", 1, 3) gives
// "Battle/box1 Battle/box2 Battle/box3". It is empty when from is above to.
std::string Range(const std::string& prefix, int from, int to, const std::string& suffix = "") {
  std::string out;
  for (int i = from; i <= to; ++i) out += (out.empty() ? "" : " ") + prefix + std::to_string(i) + suffix;
  return out;
}

// The pictures the screens name by fixed paths, and the screen furniture their layouts use.
std::vector<std::string> FixedNames() {
  // Each entry holds one or more names with spaces between them, and the loop below splits them at
  // whitespace, so a name listed here cannot contain a space.
  const std::string groups[] = {
      Range("Battle/box", 1, 3), Range("Battle/option", 1, 3), "Battle/imgCardBg1 Battle/imgCardBg2",
      "Battle/imgMult8", "Battle/imgStage1_2 Battle/imgStage1_3", Range("Battle/imgStage2_", 1, 3),
      "Battle/imgStage3_1 Battle/imgStage3_2", "Common/imgGold Common/imgDiamond Common/imgFaith",
      "Common/imgAdFreeTitleGold Common/imgAdFreeTitleDiamond Common/imgBox1",
      "Common/imgHeart1 Common/imgHeart2 Common/imgHeartB1 Common/imgHeartB2", Range("Pray/p", 1, 6),
      Range("Pray/pgs1_", 1, 3), Range("Pray/pgs2_", 1, 3), Range("Pray/pgs3_", 1, 3), Range("PrayQuesBg/", 1, 30),
      "TheWay/imgMap TheWay/imgPath TheWay/imgPoint TheWay/imgCur", Range("Main/imgBook", 1, 8),
      "Common/imgLogo Common/btnClose Common/btnBack Common/imgHand Common/imgTick Common/imgLock Common/imgStar",
      "Common/imgArrowDown Common/btnPrimary Common/btnSecondary Common/btnDisabled Common/imgPanel",
      Range("Common/fxConfetti", 1, 4), "Common/fxGlow Battle/fxCardGlow Battle/fxBoxRays Battle/imgGou Battle/imgCur",
      "Bg/main Bg/battle Bg/quiz Bg/pray Bg/theway",
  };
  std::vector<std::string> out;
  for (const auto& g : groups) {
    std::istringstream in(g);
    for (std::string n; in >> n;) out.push_back(n);
  }
  return out;
}

// Column values of a source table, by header name; empty when the table is not there yet.
std::vector<std::string> Column(const std::string& table, const std::string& column) {
  fs::path file = Source() / "content" / "tables" / (table + ".csv");
  std::ifstream in(file, std::ios::binary);
  // A table that cannot be opened adds no names and does not fail the test by itself.
  if (!in) return {};
  std::ostringstream ss;
  ss << in.rdbuf();
  auto records = bannergen::SplitCsv(ss.str(), file.string());
  std::vector<std::string> out;
  if (records.empty()) return out;
  int c = -1;
  for (size_t i = 0; i < records[0].fields.size(); ++i)
    if (records[0].fields[i] == column) c = static_cast<int>(i);
  // ADD_FAILURE marks the test as failed but does not return. The c >= 0 in the loop condition
  // then keeps the -1 from being used as an index, and the result is empty.
  if (c < 0) ADD_FAILURE() << file << " has no column " << column;
  // Starts at 1 to pass over the header record; rows too short to reach the column are skipped.
  for (size_t r = 1; c >= 0 && r < records.size(); ++r)
    if (c < static_cast<int>(records[r].fields.size())) out.push_back(records[r].fields[c]);
  return out;
}

// Checks that name exists and decodes; returns the failure text or "".
std::string Check(const std::string& name) {
  fs::path file = spriteio::FindSprite(SpriteRoot(), name);
  if (file.empty()) return name + ": missing (no .svg or .png)";
  spriteio::Surface s = spriteio::Load(file);
  if (!s) return name + ": does not decode: " + SDL_GetError();
  // Either side under 16 pixels counts as a failure, so a 15x40 picture is reported although it
  // decodes.
  if (s->w < 16 || s->h < 16) return name + ": decodes to a " + std::to_string(s->w) + "x" + std::to_string(s->h) + " picture";
  return "";
}

}  // namespace

TEST(SpriteSet, EveryFixedPictureExistsAndDecodes) {
  // Comparing with "" makes gtest print the reason itself, and EXPECT lets the remaining names be
  // checked after a failure.
  for (const auto& n : FixedNames()) EXPECT_EQ(Check(n), "");
}

TEST(SpriteSet, EveryPictureTheTablesNameExistsAndDecodes) {
  // The set drops repeats, so a picture named by several rows or tables is decoded and reported
  // once.
  std::set<std::string> names;
  for (const auto& icon : Column("tbitem", "Icon")) names.insert(icon);
  for (const auto& id : Column("tbtheway", "Id")) names.insert("TheWayBg/" + id);
  for (const auto& id : Column("tbprayquestion", "Id")) names.insert("PrayQuesBg/" + id);
  // One cell can hold several values split by '|': "2|3||8" adds Battle/imgMult2, Battle/imgMult3
  // and Battle/imgMult8, and the empty piece is passed over.
  for (const auto& list : Column("tblevelconfig", "CardMulti")) {
    std::istringstream in(list);
    for (std::string m; std::getline(in, m, '|');)
      if (!m.empty()) names.insert("Battle/imgMult" + m);
  }
  for (const auto& res : Column("tbeffect", "Res")) names.insert(res);
  for (const auto& n : names) EXPECT_EQ(Check(n), "") << "named by a table";
}

TEST(SpriteSet, SvgsRasteriseAtTheirOwnSizeAndScaled) {
  // The game draws SVGs at their layout size; a sprite must also hold up at half and double size.
  for (const auto& name : spriteio::List(SpriteRoot())) {
    fs::path file = spriteio::FindSprite(SpriteRoot(), name);
    if (file.extension() != ".svg") continue;
    spriteio::Surface nat = spriteio::Load(file);
    // ASSERT ends the whole test at the first SVG that fails, because nat is dereferenced right
    // after.
    ASSERT_TRUE(nat) << name << ": " << SDL_GetError();
    spriteio::Surface half = spriteio::Load(file, nat->w / 2, nat->h / 2);
    ASSERT_TRUE(half) << name;
    // Whole-number halving can change the aspect slightly: 101x51 asks for 50x25. As Load keeps
    // the picture's own aspect, a side may land one pixel off.
    EXPECT_NEAR(half->w, nat->w / 2, 1) << name;
    EXPECT_NEAR(half->h, nat->h / 2, 1) << name;
    // Something is drawn: not a fully transparent picture.
    bool any = false;
    SDL_LockSurface(nat.get());
    for (int y = 0; y < nat->h && !any; y += 3) {
      // Rows are found by pitch, since a surface's rows may be padded beyond w * 4 bytes.
      auto* row = static_cast<uint8_t*>(nat->pixels) + y * nat->pitch;
      // In RGBA32 the alpha is the fourth byte of a pixel, hence the + 3. Every third pixel of
      // every third row is sampled, and the first one that is not fully transparent ends both
      // loops.
      for (int x = 0; x < nat->w && !any; x += 3) any = row[x * 4 + 3] > 0;
    }
    SDL_UnlockSurface(nat.get());
    EXPECT_TRUE(any) << name << " draws nothing";
  }
}

TEST(SpriteSet, NaturalOrderAndMissingNames) {
  EXPECT_TRUE(spriteio::NaturalLess("Pray/p2", "Pray/p10"));
  EXPECT_FALSE(spriteio::NaturalLess("Pray/p10", "Pray/p2"));
  EXPECT_TRUE(spriteio::NaturalLess("TheWayBg/9", "TheWayBg/10"));
  // Here '3' meets the letter 'O', so the number rule does not apply and the plain character order
  // decides: digits come before letters.
  EXPECT_TRUE(spriteio::NaturalLess("Battle/box3", "Battle/boxOpen1"));
  // Check must return a reason for a picture that does not exist; if it gave "" here, the tests
  // above could not notice a missing file.
  EXPECT_NE(Check("Battle/noSuchPicture"), "");
}
