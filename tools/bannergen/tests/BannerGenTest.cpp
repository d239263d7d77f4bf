/*
 * Checks the banner generator from its parts up to the finished tool. The first tests call the
 * library directly: finding references, choosing motifs, laying out paths, drawing pixels and
 * parsing CSV text, mostly through tables of cases. The last one runs the built executable on a
 * small table in a temporary folder and inspects the files it leaves. Each test makes its own
 * data, so they can run in any order.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "bannergen/Banner.h"
#include "bannergen/QuestionCsv.h"
#include "bannergen/Reference.h"
#include "bannergen/Theme.h"

namespace fs = std::filesystem;
using namespace bannergen;

// The cases pin down the awkward spots: with two references the later one wins, "1 John" must not
// be read as "John", a range such as 2:5-7 yields its first verse, and "Psalm" and "Song of Songs"
// come back under the names the theme table uses. A chapter without a verse is no reference.
TEST(BannerGenReference, FindsTheLastFullReference) {
  struct Case {
    const char* text;
    const char* book;  // nullptr: no reference
    int chapter, verse;
  } cases[] = {
      {"God told Noah to make an ark (Genesis 6:14).", "Genesis", 6, 14},
      {"David struck Goliath (1 Samuel 17:49).", "1 Samuel", 17, 49},
      {"See John 3:16 and 1 John 4:8", "1 John", 4, 8},
      {"1 John 4:8, then John 3:16", "John", 3, 16},
      {"The Lord is my shepherd. Psalm 23:1", "Psalms", 23, 1},
      {"Psalms 119:105 is a lamp", "Psalms", 119, 105},
      {"there was no room in the inn. Luke 2:5-7", "Luke", 2, 5},
      {"Song of Songs 2:1", "Song of Solomon", 2, 1},
      {"Jonah 1:17", "Jonah", 1, 17},
      {"Revelation 21:2", "Revelation", 21, 2},
      {"Mark 2 has no verse", nullptr, 0, 0},
      {"Remark 3:4 is not a book", nullptr, 0, 0},
      {"no reference at all", nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    auto ref = FindReference(c.text);
    if (!c.book) {
      EXPECT_FALSE(ref.has_value()) << c.text;
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_TRUE(ref.has_value()) << c.text;
    EXPECT_EQ(ref->book, c.book) << c.text;
    EXPECT_EQ(ref->chapter, c.chapter) << c.text;
    EXPECT_EQ(ref->verse, c.verse) << c.text;
  }
  // Malachi closes the Old Testament and Matthew opens the New, so these two check the boundary
  // between them.
  EXPECT_EQ(BookTestament("Malachi"), Testament::Old);
  EXPECT_EQ(BookTestament("Matthew"), Testament::New);
  EXPECT_FALSE(BookTestament("Hezekiah").has_value());
}

TEST(BannerGenTheme, WordsThenBookDecideTheMotif) {
  struct Case {
    const char *question, *right, *describe;
    Motif motif;
    Testament testament;
  } cases[] = {
      {"Who built the ark before the flood?", "Noah", "God told Noah to make an ark (Genesis 6:14).", Motif::Ark,
       Testament::Old},
      {"In which town was Jesus born?", "Bethlehem", "Jesus was born in Bethlehem (Matthew 2:1).", Motif::Star,
       Testament::New},
      {"Who killed the giant Goliath?", "David", "(1 Samuel 17:49)", Motif::Sling, Testament::Old},
      {"Who was thrown to the lions?", "Daniel", "Daniel 6:16", Motif::Lion, Testament::Old},
      // Named only by the explanation, and not as "born": the nativity all the same.
      {"What was the name of Jesus' mother?", "Mary",
       "Joseph went to be enrolled with Mary, and there she gave birth to her firstborn son. Luke 2:5-7", Motif::Star,
       Testament::New},
      // "Mark" is not "ark", and "searched" is not "sea".
      {"Who searched for the young child?", "Herod", "Mark 1:1", Motif::Boat, Testament::New},
  };
  for (const auto& c : cases) {
    // The id matters only where no word fires, as in the last row: Mark has three motifs and 7 % 3
    // = 1 selects Dove.
    Theme t = ChooseTheme(7, c.question, c.right, c.describe);
    // Boat serves here as a marker for "anything but Ark", not as the expected motif.
    if (c.motif == Motif::Boat) {
      EXPECT_NE(t.motif, Motif::Ark) << c.question;
    } else {
      EXPECT_EQ(t.motif, c.motif) << c.question << " got " << MotifName(t.motif);
    }
    EXPECT_EQ(t.testament, c.testament) << c.question;
  }
  // Without telling words the book's motifs rotate by id, the same way every time.
  Theme a = ChooseTheme(10, "Who wrote this?", "Paul", "Romans 1:1");
  Theme b = ChooseTheme(10, "Who wrote this?", "Paul", "Romans 1:1");
  EXPECT_EQ(a.motif, b.motif);
  // The book is filled in from the reference before any words are scanned, so it is set however
  // the motif was found.
  EXPECT_EQ(a.book, "Romans");
}

// The ids sit on both sides of each boundary: 200 is the last packaged one, and 300 and 301 fall
// into folders 3 and 4.
TEST(BannerGenLayout, PackagedUpTo200ThenArchiveFolders) {
  struct Case {
    int id;
    const char* path;
  } cases[] = {{1, "P/1.png"}, {200, "P/200.png"}, {201, "A/3/201.png"}, {300, "A/3/300.png"},
               {301, "A/4/301.png"}, {1000, "A/10/1000.png"}, {1001, "A/11/1001.png"}};
  // generic_string uses forward slashes on every platform, so the expected paths hold on Windows
  // too.
  for (const auto& c : cases) EXPECT_EQ(BannerPath(c.id, "P", "A").generic_string(), c.path) << c.id;
}

TEST(BannerGenRender, DeterministicVariedWithRoundCorners) {
  // One theme serves all three pictures, so a difference between ids 42 and 43 can come only from
  // the id.
  Theme t{Motif::Sheep, Testament::New, "Luke"};
  Surface a = Rasterise(BannerSvg(42, t)), b = Rasterise(BannerSvg(42, t)), c = Rasterise(BannerSvg(43, t));
  // Stops the test here if a picture is missing, since the surfaces are dereferenced below.
  ASSERT_TRUE(a && b && c) << SDL_GetError();
  ASSERT_EQ(a->w, kBannerWidth);
  ASSERT_EQ(a->h, kBannerHeight);
  size_t bytes = static_cast<size_t>(a->pitch) * a->h;
  EXPECT_EQ(std::memcmp(a->pixels, b->pixels, bytes), 0);
  EXPECT_NE(std::memcmp(a->pixels, c->pixels, bytes), 0);
  // Reads the fourth byte of a four-byte pixel, so it relies on the surface storing alpha last in
  // memory. Rows are addressed by pitch, which may exceed the width times four.
  auto alpha = [&](int x, int y) { return static_cast<uint8_t*>(a->pixels)[y * a->pitch + x * 4 + 3]; };
  // Opposite corners must be fully transparent, while the centre and the middle of the top edge
  // are opaque: the rounding must not eat into the straight sides.
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(kBannerWidth - 1, kBannerHeight - 1), 0);
  EXPECT_EQ(alpha(kBannerWidth / 2, kBannerHeight / 2), 255);
  EXPECT_EQ(alpha(kBannerWidth / 2, 1), 255);
  // Colours carry 6 bits: the low two bits repeat the top two, so flat runs pack well.
  int off = 0;
  // Samples the picture instead of reading every byte. The step of 5 against four-byte pixels
  // moves to the next channel each time, so red, green and blue are all visited.
  for (int y = 0; y < a->h; y += 7)
    for (int x = 0; x < a->w * 4; x += 5) {
      uint8_t v = static_cast<uint8_t*>(a->pixels)[y * a->pitch + x];
      // Alpha is skipped. A value of 182 passes, as its low two bits and its top two are both 2;
      // 128 would count as off, with 0 against 2.
      if (x % 4 != 3 && (v & 3) != (v >> 6)) ++off;
    }
  EXPECT_EQ(off, 0);
}

TEST(BannerGenCsv, QuotedFieldsAndClearErrors) {
  // Covers a doubled quote, a comma and a line break inside quotes, both line endings, and a last
  // field that is empty.
  auto rows = ParseQuestions(
      "Id,Question,Pool,Right,Describe\r\n"
      "1,\"Who said \"\"Let there be light\"\"?\",God|Moses,God,\"Genesis 1:3, the first day\"\r\n"
      "2,\"Two\nlines\",a|b,a,\n",
      "t.csv");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].question, "Who said \"Let there be light\"?");
  EXPECT_EQ(rows[0].describe, "Genesis 1:3, the first day");
  EXPECT_EQ(rows[0].right, "God");
  EXPECT_EQ(rows[1].question, "Two\nlines");
  EXPECT_EQ(rows[1].id, 2);

  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"Question,Right\nx,y\n", "t.csv:1: the header needs the columns Id and Question"},
      {"Id,Question\n1,a\n1,b\n", "t.csv:3: Id 1 appears twice"},
      {"Id,Question\n1,a\n2,\"two\nlines\"\nzz,c\n", "t.csv:5: Id 'zz' is not a positive whole number"},
      {"Id,Question\n1,\"open\n", "t.csv:2: unterminated quoted field"},
      {"", "t.csv: empty file, no header row"},
  };
  for (const auto& c : bad) {
    try {
      ParseQuestions(c.text, "t.csv");
      // Reached only when the parser throws nothing, which would otherwise pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CsvError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(BannerGenTool, WritesEveryBannerWhereTheGameLooksAndDropsStrays) {
  // The random suffix keeps runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("bannergen_test_" + std::to_string(std::random_device{}()));
  fs::remove_all(dir);
  fs::create_directories(dir / "arch" / "9");
  // A stray in the folder where id 850 belongs, since (850 + 99) / 100 = 9. The table below lacks
  // that id, so the tool has to remove the file and then the emptied folder.
  std::ofstream(dir / "arch" / "9" / "850.png") << "old";
  {
    // The inner scope closes the stream, so the rows are on disk before the tool reads them.
    std::ofstream csv(dir / "q.csv");
    csv << "Id,Question,Pool,Right,Describe\n";
    for (int id : {1, 200, 201, 305}) csv << id << ",Who built the ark?,Noah|Moses,Noah,Genesis 6:14\n";
  }
  // BANNERGEN_EXE has to be defined by the build as the path of the tool. Two jobs put the
  // threaded path to use, and the summary line goes to the log.
  std::string cmd = std::string(BANNERGEN_EXE) + " --csv " + (dir / "q.csv").string() + " --packaged " +
                    (dir / "pkg").string() + " --archive " + (dir / "arch").string() + " --jobs 2 > " +
                    (dir / "log.txt").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* rel : {"pkg/1.png", "pkg/200.png", "arch/3/201.png", "arch/4/305.png"}) {
    // Loading each file shows that it is a complete picture of the right size, not merely that it
    // exists.
    SDL_Surface* s = IMG_Load((dir / rel).string().c_str());
    ASSERT_NE(s, nullptr) << rel << ": " << IMG_GetError();
    EXPECT_EQ(s->w, kBannerWidth) << rel;
    EXPECT_EQ(s->h, kBannerHeight) << rel;
    SDL_FreeSurface(s);
  }
  EXPECT_FALSE(fs::exists(dir / "arch" / "9")) << "a banner of a question no longer in the table stays behind";
  EXPECT_FALSE(fs::exists(dir / "pkg" / "201.png"));
  // A failed ASSERT above returns before this line, which leaves the folder and its log for
  // inspection.
  fs::remove_all(dir);
}
