/*
 * Checks the table compiler against the code that reads its output. Tests hand CSV text to Compile
 * or CompileError, which run CompileCsv over Schema::Game(), and then load the bytes through the
 * cfg table classes, turn them back into text with DumpTable, or compare the exact error message.
 * CompileFolderTest does the same on disk: SetUp fills an input folder, a test replaces some of
 * the spreadsheets, and Run compiles the whole folder. The last test sends the project's own
 * spreadsheets through a round trip.
 */
#include "tablegen/TableWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cfg/ByteBuf.h"
#include "cfg/Tables.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
using tablegen::Schema;

// The file must be a table file name of the schema, without ".csv": the lookup's result is
// dereferenced without a check.
const tablegen::Table& TableOf(const std::string& file) { return *Schema::Game().FindTableByFile(file); }

// The last argument is the name that error messages start with, so a failure in "tbitem" reads
// "tbitem.csv:line:column: ...".
Bytes Compile(const std::string& file, const std::string& csv) {
    return tablegen::CompileCsv(Schema::Game(), TableOf(file), csv, file + ".csv").bytes;
}

// Returns the message of an InputError. Any other exception passes through and fails the test, and
// a clean compile gives "no error", which then shows up in the failed comparison.
std::string CompileError(const std::string& file, const std::string& csv) {
    try {
        Compile(file, csv);
    } catch (const tablegen::InputError& e) {
        return e.what();
    }
    return "no error";
}

// The leading bits of the first byte tell the length: 0 for one byte, 10 for two, 110 for three,
// 1110 for four, and 0xF0 for a full 32-bit value in the four bytes after it. Payload bytes run
// from high to low, so 0x3FFF becomes 0x80 | 0x3F, 0xFF, which is BF FF.
TEST(ByteWriter, WritesEachIntInItsShortestForm) {
    struct Case {
        int32_t value;
        Bytes bytes;
    };
    // Neighbouring cases sit on both sides of each length limit: 7, 14, 21 and 28 payload bits. -1
    // has its top bits set, so it needs the five-byte form.
    const std::vector<Case> cases = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x80, 0x80}},
        {0x3FFF, {0xBF, 0xFF}},
        {0x4000, {0xC0, 0x40, 0x00}},
        {0x1FFFFF, {0xDF, 0xFF, 0xFF}},
        {0x200000, {0xE0, 0x20, 0x00, 0x00}},
        {(1 << 28) - 1, {0xEF, 0xFF, 0xFF, 0xFF}},
        {1 << 28, {0xF0, 0x10, 0x00, 0x00, 0x00}},
        {std::numeric_limits<int32_t>::max(), {0xF0, 0x7F, 0xFF, 0xFF, 0xFF}},
        {-1, {0xF0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        tablegen::ByteWriter w;
        w.WriteInt(c.value);
        EXPECT_EQ(w.Bytes(), c.bytes) << c.value;
        // Reading back with the game's own ByteBuf proves that writer and reader agree, not just
        // that the bytes match this list.
        cfg::ByteBuf back(w.Bytes());
        EXPECT_EQ(back.ReadInt(), c.value);
    }
}

TEST(TableWriter, CompilesRowsTheGameReadsBack) {
    const std::string csv =
        "Id,Res,Volume,NoOverlap,NoOverlapTime\n"
        "CommonButton,click.ogg,0.5,TRUE,0.1\n"
        "bgm1,\"music, calm.ogg\",1,0,0\n";
    // The quoted cell keeps its comma as text, and both TRUE and 0 are accepted as bools.
    cfg::ByteBuf buf(Compile("tbsound", csv));
    cfg::TbSound sounds(buf);
    ASSERT_EQ(sounds.DataList().size(), 2u);
    const auto& click = sounds.Get("CommonButton");
    EXPECT_EQ(click.Res, "click.ogg");
    EXPECT_EQ(click.Volume, 0.5f);
    EXPECT_TRUE(click.NoOverlap);
    EXPECT_EQ(click.NoOverlapTime, 0.1f);
    EXPECT_EQ(sounds.Get("bgm1").Res, "music, calm.ogg");
    EXPECT_FALSE(sounds.Get("bgm1").NoOverlap);

    // A list cell is split at "|", so "1|2|3" gives three ints, while an empty cell gives an empty
    // list. A leading plus sign is allowed in an int.
    cfg::ByteBuf levels(Compile("tblevelconfig",
                                "Id,QuizNum,BoxImgIdx,CardMulti,CardRate,Gold\n"
                                "1,3,+1,1|2|3,50|30|20,-20000\n"
                                "2,5,1,,,300\n"));
    cfg::TbLevelConfig table(levels);
    EXPECT_EQ(table.Get(1).CardMulti, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(table.Get(1).Gold, -20000);
    EXPECT_TRUE(table.Get(2).CardRate.empty());
    EXPECT_EQ(table.Get(2).Gold, 300);
}

TEST(TableWriter, BadSpreadsheetsNameFileLineAndColumn) {
    const std::string header = "Id,Name,Des,Icon\n";
    struct Case {
        std::string csv, error;
    };
    const std::vector<Case> cases = {
        {"Id,Name,Desc,Icon\n", "tbitem.csv:1:9: unknown column \"Desc\" (Item has no such field)"},
        {"Id,Name,Des\n", "tbitem.csv:1:12: missing column \"Icon\""},
        {"Id,Des,Name,Icon\n", "tbitem.csv:1:4: column \"Des\" is out of order: expected \"Name\" here"},
        {"Id,Name,Name,Icon\n", "tbitem.csv:1:9: column \"Name\" appears twice"},
        {"", "tbitem.csv:1:1: no header row (expected the fields of Item)"},
        {header + "x1,a,b,c\n", "tbitem.csv:2:1: column Id: \"x1\" is not an int"},
        {header + ",a,b,c\n", "tbitem.csv:2:1: column Id: \"\" is not an int"},
        {header + "1.5,a,b,c\n", "tbitem.csv:2:1: column Id: \"1.5\" is not an int"},
        {header + "2147483648,a,b,c\n",
         "tbitem.csv:2:1: column Id: int 2147483648 is out of range (-2147483648 to 2147483647)"},
        {header + "-99999999999999999999,a,b,c\n",
         "tbitem.csv:2:1: column Id: int -99999999999999999999 is out of range (-2147483648 to 2147483647)"},
        {header + "1,a,b,c\n2,a,b,c\n01,a,b,c\n", "tbitem.csv:4:1: duplicate key 1 (first on line 2)"},
        {header + "1,a,b\n", "tbitem.csv:2:5: row has 3 fields, the header has 4"},
        {header + "1,a,b,c,d\n", "tbitem.csv:2:9: row has 5 fields, the header has 4"},
        {header + "1,a,\"b\n\xC3\x28\",c\n", "tbitem.csv:3:1: invalid UTF-8 (bad continuation byte)"},
    };
    for (const auto& c : cases) EXPECT_EQ(CompileError("tbitem", c.csv), c.error);

    const std::string sounds = "Id,Res,Volume,NoOverlap,NoOverlapTime\n";
    EXPECT_EQ(CompileError("tbsound", sounds + "a,b,loud,true,0\n"),
              "tbsound.csv:2:5: column Volume: \"loud\" is not a finite float");
    EXPECT_EQ(CompileError("tbsound", sounds + "a,b,inf,true,0\n"),
              "tbsound.csv:2:5: column Volume: \"inf\" is not a finite float");
    EXPECT_EQ(CompileError("tbsound", sounds + "a,b,1,yes,0\n"),
              "tbsound.csv:2:7: column NoOverlap: \"yes\" is not a bool (true, false, 1 or 0)");
    EXPECT_EQ(CompileError("tbsound", sounds + "a,b,1,true,0\nb,c,1,true,0\na,d,1,true,0\n"),
              "tbsound.csv:4:1: duplicate key a (first on line 2)");
    // An empty element between two bars is an error, unlike a wholly empty list cell. The column
    // is that of the cell (7), not of the element inside it (9).
    EXPECT_EQ(CompileError("tblevelconfig", "Id,QuizNum,BoxImgIdx,CardMulti,CardRate,Gold\n1,3,1,1||3,1,0\n"),
              "tblevelconfig.csv:2:7: column CardMulti: \"\" is not an int");
}

// The first two inputs are already spelt the way the dump writes them, so the text must return
// unchanged, including doubled quotes and quoted commas.
TEST(TableWriter, DumpShowsWhatTheGameReads) {
    const std::string csv =
        "Id,Question,Pool,Right,Describe\n"
        "1,\"Who said \"\"Let there be light\"\"?\",God|Moses,God,\"Genesis 1:3, the first day.\"\n"
        "70000,Q,,R,\n";
    const Bytes bytes = Compile("tbquestionconfig", csv);
    EXPECT_EQ(tablegen::DumpTable(Schema::Game(), TableOf("tbquestionconfig"), bytes), csv);

    const Bytes items = Compile("tbitem", "Id,Name,Des,Icon\n1,Coins,,Common/iconGold\n");
    EXPECT_EQ(tablegen::DumpTable(Schema::Game(), TableOf("tbitem"), items), "Id,Name,Des,Icon\n1,Coins,,Common/iconGold\n");

    // Bools are dumped as words, so 1 comes back as true. 0.3 must stay 0.3 and not show the extra
    // digits of the nearest float.
    const Bytes sounds = Compile("tbsound", "Id,Res,Volume,NoOverlap,NoOverlapTime\nhint,h.ogg,0.3,1,0.25\n");
    EXPECT_EQ(tablegen::DumpTable(Schema::Game(), TableOf("tbsound"), sounds),
              "Id,Res,Volume,NoOverlap,NoOverlapTime\nhint,h.ogg,0.3,true,0.25\n");
}

TEST(TableWriter, DumpRefusesWhatTheGameRefuses) {
    Bytes items = Compile("tbitem", "Id,Name,Des,Icon\n1,Coins,x,y\n2,Gems,x,y\n");
    // Dropping the final byte cuts off the last string's only character, so its stored length runs
    // past the end.
    Bytes cut(items.begin(), items.end() - 1);
    EXPECT_THROW(tablegen::DumpTable(Schema::Game(), TableOf("tbitem"), cut), cfg::SerializationException);
    // Built by hand because CompileCsv rejects duplicate keys: a count of 2, then twice the Id 1
    // followed by three strings of length 0.
    Bytes twice = {0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    EXPECT_THROW(tablegen::DumpTable(Schema::Game(), TableOf("tbitem"), twice), cfg::SerializationException);
}

// Gives each test its own folder with "in" filled and "out" not yet created, so a test can tell
// whether CompileFolder made it.
class CompileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("tablegen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(root_);
        fs::create_directories(root_ / "in");
        // Every table gets a spreadsheet with just its header, because a missing one is an error.
        // Tests then overwrite only the files they care about.
        for (const auto& t : Schema::Game().tables) {
            std::string header;
            for (const auto& f : Schema::Game().RecordOf(t).fields) header += (header.empty() ? "" : ",") + f.name;
            Write(t.file + ".csv", header + "\n");
        }
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Run reads it. An existing file is replaced.
        std::ofstream(root_ / "in" / name, std::ios::binary) << text;
    }
    // Overwrites errors on each call, so messages of an earlier run do not linger.
    bool Run(std::string& errors) {
        std::ostringstream err;
        bool ok = tablegen::CompileFolder(Schema::Game(), (root_ / "in").string(), (root_ / "out").string(), err);
        errors = err.str();
        return ok;
    }
    fs::path root_;
};

TEST_F(CompileFolderTest, WritesOneFilePerTableUnderItsName) {
    Write("tbitem.csv", "Id,Name,Des,Icon\n1,Coins,,i\n");
    std::string errors;
    ASSERT_TRUE(Run(errors)) << errors;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_ / "out")) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = cfg::Tables::TableFiles();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    cfg::Tables tables([&](const std::string& file) {
        std::ifstream in(root_ / "out" / file, std::ios::binary);
        return cfg::ByteBuf(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    });
    EXPECT_EQ(tables.TbItem().Get(1).Name, "Coins");
}

TEST_F(CompileFolderTest, AnErrorAnywhereWritesNothing) {
    std::string errors;
    ASSERT_TRUE(Run(errors)) << errors;
    // The first run leaves a valid output, and the second changes tbitem.csv correctly but breaks
    // tbtheway.csv. The size check below also catches a rewrite too quick for the file clock to
    // show.
    const auto before = fs::last_write_time(root_ / "out" / "tbitem");
    Write("tbitem.csv", "Id,Name,Des,Icon\n1,Coins,,i\n");
    Write("tbtheway.csv", "Id,Name1,Verse,Name2\n1,a,b\n");
    EXPECT_FALSE(Run(errors));
    EXPECT_NE(errors.find("tbtheway.csv:2:5: row has 3 fields, the header has 4"), std::string::npos) << errors;
    EXPECT_EQ(fs::last_write_time(root_ / "out" / "tbitem"), before);
    EXPECT_EQ(fs::file_size(root_ / "out" / "tbitem"), 1u);  // still the empty table
    for (const auto& e : fs::directory_iterator(root_ / "out")) EXPECT_NE(e.path().extension(), ".tmp");
}

// Both messages are expected from one run, so the compiler must go on after the first error.
TEST_F(CompileFolderTest, MissingAndUnknownSpreadsheetsAreErrors) {
    fs::remove(root_ / "in" / "tbsound.csv");
    Write("tbsounds.csv", "Id\n");
    std::string errors;
    EXPECT_FALSE(Run(errors));
    EXPECT_NE(errors.find("tbsounds.csv:1:1: no table of the schema has the file name \"tbsounds\""), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("tbsound.csv:1:1: cannot read the spreadsheet of TbSound"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(root_ / "out"));
}

TEST(TableWriter, TheGameSpreadsheetsCompileAndDumpBackToTheSameBytes) {
    const fs::path source = LAMPLIGHT_TEST_SOURCE_DIR;
    for (const auto& t : Schema::Game().tables) {
        fs::path path = fs::path(source) / "content" / "tables" / (t.file + ".csv");
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto compiled = tablegen::CompileCsv(Schema::Game(), t, csv, path.string());
        EXPECT_GT(compiled.rows, 0u) << t.file;
        std::string dumped = tablegen::DumpTable(Schema::Game(), t, compiled.bytes);
        // Bytes are compared and not text, since the dump may spell a value differently from the
        // spreadsheet, such as true for 1.
        EXPECT_EQ(tablegen::CompileCsv(Schema::Game(), t, dumped, "dump").bytes, compiled.bytes) << t.file;
    }
}

}  // namespace
