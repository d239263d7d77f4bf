/*
 * Tests the content checker from staging files and compiled tables through to its reports and exit
 * codes. Staging gives a test its own temporary folder and runs Main with captured output.
 * CompiledTables builds on it: Compile turns CSV sheets into tables, MakeAssets adds the files
 * they refer to, and Check runs RunChecks over both and returns the failures as lines. Verse text
 * comes from FixedVerses there, and the command-line runs that reach the checks pass --no-verses,
 * so diatheke need not be installed.
 */
#include "contentcheck/ContentCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tablegen/Schema.h"
#include "tablegen/TableWriter.h"

using namespace contentcheck;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// The folder is named after the running test, so tests do not see each other's files, and SetUp
// clears what an interrupted run may have left behind.
class Staging : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("contentcheck_staging_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path Write(const std::string& name, const std::string& text) {
        // Binary mode keeps line endings as written, which the "\r\n" case depends on. The
        // temporary stream closes at the end of the statement, so the file is complete before its
        // path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    // Both streams are emptied first, so an expectation after a second Run sees that run's output
    // alone. The arguments do not include the program name.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return Main(args, out_, err_);
    }
    fs::path dir_;
    std::ostringstream out_, err_;
};

const char* kHeader = "Tier,Question,Pool,Right,Describe\n";

// The first row has a comma and doubled quotation marks inside a quoted field. The second ends in
// "\r\n", and its Describe must come back without the "\r".
TEST_F(Staging, ReadsQuotedFieldsAndPools) {
    const fs::path file = Write("nt.csv", std::string(kHeader) +
                                              "1,\"Who said, \"\"Follow me\"\"?\",Jesus|Peter|Paul,Jesus,\"He said it. Matthew 4:19\"\n"
                                              "5,Two options?,Yes|No,No,Only two. John 1:1\r\n");
    Report report;
    const auto items = ReadStagingQuestions(file, report);
    EXPECT_TRUE(report.Ok());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].question, "Who said, \"Follow me\"?");
    EXPECT_EQ(items[0].pool, (std::vector<std::string>{"Jesus", "Peter", "Paul"}));
    EXPECT_EQ(items[0].where, file.string() + ":2");
    EXPECT_EQ(items[1].describe, "Only two. John 1:1");
}

// Three levels of damage: a wrong header gives no items, a bad tier is reported but its row is
// kept, and a short row is reported and left out. That is why two failures go with one item.
TEST_F(Staging, RefusesABadHeaderTierOrRowShape) {
    Report header;
    EXPECT_TRUE(ReadStagingQuestions(Write("a.csv", "Id,Question,Pool,Right,Describe\n"), header).empty());
    EXPECT_THAT(header.Failures().at(0).what, HasSubstr("the header must be Tier,Question,Pool,Right,Describe"));

    Report rows;
    const auto items =
        ReadStagingQuestions(Write("b.csv", std::string(kHeader) + "6,Q?,A|B,A,D. John 1:1\n1,Short row,A|B\n"), rows);
    EXPECT_EQ(items.size(), 1u);  // the short row is left out
    ASSERT_EQ(rows.Failures().size(), 2u);
    EXPECT_EQ(rows.Failures()[0].where, (dir_ / "b.csv").string() + ":2");
    EXPECT_EQ(rows.Failures()[0].what, "Tier \"6\" is not 1 to 5");
    EXPECT_EQ(rows.Failures()[1].what, "has 3 fields instead of 5");

    Report broken;
    EXPECT_TRUE(ReadStagingQuestions(Write("c.csv", std::string(kHeader) + "1,\"Unclosed,A|B,A,D\n"), broken).empty());
    ASSERT_EQ(broken.Failures().size(), 1u);
    EXPECT_EQ(broken.Failures()[0].where, (dir_ / "c.csv").string() + ":2:3");
    EXPECT_THAT(broken.Failures()[0].what, HasSubstr("not closed"));
}

// The two questions differ only in the closing question mark and still count as the same. The
// failure is placed in ot.csv and points back to nt.csv, so a repeat is found across files. With
// ot.csv removed, the same command returns 0.
TEST_F(Staging, FilesAreCheckedAsOneSetAndFailuresSetTheExitCode) {
    Write("nt.csv", std::string(kHeader) + "1,In which town was Jesus born?,Bethlehem|Nazareth,Bethlehem,Matthew 2:1\n");
    Write("ot.csv", std::string(kHeader) + "1,In which town was Jesus born,Bethlehem|Jericho,Bethlehem,Micah 5:2\n");
    EXPECT_EQ(Run({"--no-verses", "--questions", dir_.string()}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("ot.csv:2: the same question as " + (dir_ / "nt.csv").string() + ":2"));

    fs::remove(dir_ / "ot.csv");
    EXPECT_EQ(Run({"--no-verses", "--questions", dir_.string()}), 0) << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("nt.csv: 1 questions"));
}

// Exit code 2 is for arguments that make no sense: none at all, an option without its value, an
// unknown option. A file that cannot be read is a failed check and gives 1.
TEST_F(Staging, UsageErrorsAreRefused) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"--tables"}), 2);
    EXPECT_EQ(Run({"--frobnicate", "x"}), 2);
    EXPECT_EQ(Run({"--no-verses", "--questions", (dir_ / "missing.csv").string()}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("missing.csv: cannot read the file"));
}

// The folder exists but is empty, so the failure comes from loading the tables and not from the
// arguments.
TEST_F(Staging, TablesThatDoNotLoadAreReported) {
    EXPECT_EQ(Run({"--no-verses", "--tables", dir_.string()}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("the tables do not load: cannot read"));
}

}  // namespace

namespace {

// Knows a single passage and gives it for KJV and WEB alike, because Reference() leaves the
// translation out. Any other citation gets nullopt, as a passage the source does not have.
class FixedVerses : public VerseSource {
public:
    std::optional<std::string> Text(const Citation& c) override {
        if (c.Reference() == "John 11:35") return std::string("Jesus wept.");
        return std::nullopt;
    }
};

// Spreadsheets compiled by the real table compiler, then checked as the build checks the game's.
class CompiledTables : public Staging {
protected:
    // Keys are sheet names without ".csv". It has to run before Check, which reads the tables
    // folder written here. ASSERT_TRUE needs a function returning void, and a failure leaves only
    // this function, not the test that called it.
    void Compile(const std::map<std::string, std::string>& sheets) {
        fs::create_directories(dir_ / "csv");
        for (const auto& [file, text] : sheets) std::ofstream(dir_ / "csv" / (file + ".csv"), std::ios::binary) << text;
        std::ostringstream err;
        ASSERT_TRUE(tablegen::CompileFolder(tablegen::Schema::Game(), (dir_ / "csv").string(), (dir_ / "tables").string(), err))
            << err.str();
    }
    // A set of sheets that agree with each other: QuizNum is 2 for two questions, UnlockLv runs 3,
    // 5, 5 without falling, and the icon and sound names match the files from MakeAssets. It is
    // returned by value, so a test can replace single sheets in its own copy.
    std::map<std::string, std::string> GoodSheets() {
        return {
            {"tbquestionconfig",
             "Id,Question,Pool,Right,Describe\n"
             "1,\"Who \"\"wept\"\" at the grave of Lazarus?\",Jesus|Martha|Mary,Jesus,Jesus wept. John 11:35 (KJV)\n"
             "2,In which town was Jesus born?,Bethlehem|Jericho,Bethlehem,Jesus was born in Bethlehem. Matthew 2:1\n"},
            {"tblevelconfig", "Id,QuizNum,BoxImgIdx,CardMulti,CardRate,Gold\n1,2,1,1|2,50|50,0\n"},
            {"tbprayquestion",
             "Id,Question,Pool,Right,UnlockLv\n1,Who prayed in the garden?,Jesus|Herod,Jesus,3\n"
             "2,Who prayed in the belly of the fish?,Jonah|Noah,Jonah,5\n"
             "3,\"In John 11:35 (KJV), who \"\"wept\"\" before praying at the tomb?\",Jesus|Peter,Jesus,5\n"},
            {"tbtheway", "Id,Name1,Verse,Name2\n1,John 11:35 (KJV),Jesus wept.,Bethany\n"},
            {"tbloadingtips", "Id,Name,VERSE\n1,John 11:35 (WEB),Jesus  wept.\n"},
            {"tbitem", "Id,Name,Des,Icon\n1,Coins,Coins to spend.,Common/imgGold\n"},
            {"tbsound", "Id,Res,Volume,NoOverlap,NoOverlapTime\nbgm1,bgm1.ogg,1,false,0\n"},
            {"tbeffect", "Id,Res,Sound\nsparkle,Effect/sparkle,\n"},
            {"tblanguage", "Id,Ch,En\ncommon_tip,提示,Tip\n"},
        };
    }
    void MakeAssets() {
        fs::create_directories(dir_ / "Assets/App/Sprite/Common");
        fs::create_directories(dir_ / "Assets/App/Res/Sound");
        std::ofstream(dir_ / "Assets/App/Sprite/Common/imgGold.svg") << "<svg/>";
        std::ofstream(dir_ / "Assets/App/Res/Sound/bgm1.ogg") << "OggS";
    }
    // Calls RunChecks directly, not through Main, so that FixedVerses can be passed in. The
    // failures are returned as "where: what", and the summary is left in summary_ for the test to
    // read.
    std::vector<std::string> Check() {
        Options options;
        options.tablesDir = dir_ / "tables";
        options.assetsDir = dir_ / "Assets";
        FixedVerses verses;
        Report report;
        std::ostringstream out;
        RunChecks(options, &verses, report, out);
        summary_ = out.str();
        std::vector<std::string> lines;
        for (const auto& f : report.Failures()) lines.push_back(f.where + ": " + f.what);
        return lines;
    }
    std::string summary_;
};

TEST_F(CompiledTables, GoodContentPasses) {
    Compile(GoodSheets());
    MakeAssets();
    EXPECT_THAT(Check(), ::testing::IsEmpty());
    // The counts follow from GoodSheets. The two verse quotes are the station and the loading tip,
    // whose double space does not matter. The question's "wept" is checked against the citation in
    // its Describe, while prayer piece 3 carries the citation in its own text.
    EXPECT_THAT(summary_, HasSubstr("tables: 2 level questions in 1 levels, 3 prayer pieces, 1 stations, 1 loading tips"));
    EXPECT_THAT(summary_, HasSubstr("verses: 2 of 2 quotes compared"));
    EXPECT_THAT(summary_, HasSubstr("questions: 1 quotes compared with the passages they or their explanations cite"));
    EXPECT_THAT(summary_, HasSubstr("prayer pieces: 1 quotes compared with the passages they cite"));
}

// Starts from the good sheets and plants faults in six of them. The matcher ignores order but
// wants exactly these nine lines, so a missed fault fails the test and so does an extra report.
TEST_F(CompiledTables, EachFaultIsNamedWithItsTableAndId) {
    auto sheets = GoodSheets();
    sheets["tbquestionconfig"] =
        "Id,Question,Pool,Right,Describe\n"
        "1,\"Who \"\"cried\"\" at the grave of Lazarus?\",Jesus|Martha|Mary,Peter,Jesus wept. John 11:35 (KJV)\n"
        "2,In which town was Jesus born?,Bethlehem|Jericho,Bethlehem,Jesus was born in Bethlehem. Matthew 2:1\n";
    sheets["tblevelconfig"] = "Id,QuizNum,BoxImgIdx,CardMulti,CardRate,Gold\n1,3,1,1|2,50|50,0\n";
    // The levels run 5, 3, 5, 6, so only piece 2 falls below the one before it. Piece 3 misquotes
    // the verse it cites, and piece 4 quotes a word without citing anything.
    sheets["tbprayquestion"] =
        "Id,Question,Pool,Right,UnlockLv\n1,Who prayed in the garden?,Jesus|Herod,Jesus,5\n"
        "2,Who prayed in the belly of the fish?,Jonah|Noah,Jonah,3\n"
        "3,\"In John 11:35 (KJV), who \"\"cried\"\" before praying at the tomb?\",Jesus|Peter,Jesus,5\n"
        "4,\"Who \"\"wept\"\" and then prayed, Father, I thank thee?\",Jesus|Peter,Jesus,6\n";
    // The words are right but the translation is missing, so the citation itself is refused and no
    // text is compared.
    sheets["tbtheway"] = "Id,Name1,Verse,Name2\n1,John 11:35,Jesus wept.,Bethany\n";
    // Here the citation is good and the words are wrong, so the report includes what the passage
    // reads.
    sheets["tbloadingtips"] = "Id,Name,VERSE\n1,John 11:35 (KJV),Jesus cried.\n";
    // MakeAssets creates imgGold and not imgCoin, so this icon has no file.
    sheets["tbitem"] = "Id,Name,Des,Icon\n1,Coins,Coins to spend.,Common/imgCoin\n";
    Compile(sheets);
    MakeAssets();
    EXPECT_THAT(Check(),
                ::testing::UnorderedElementsAre(
                    "tbquestionconfig Id 1: Right \"Peter\" is not among the options",
                    "tbquestionconfig Id 1: \"cried\" is not word for word in John 11:35 (KJV)",
                    "tblevelconfig: the QuizNum sum is 3 but there are 2 questions",
                    "tbprayquestion Id 2: UnlockLv 3 is lower than 5, the level of the piece before",
                    "tbprayquestion Id 3: \"cried\" is not word for word in John 11:35 (KJV)",
                    "tbprayquestion Id 4: it quotes scripture but names no translation; cite it as \"John 3:16 (KJV)\" or (WEB)",
                    "tbtheway Id 1: \"John 11:35\" is not a citation with its translation, like \"John 3:16 (KJV)\" or (WEB)",
                    "tbloadingtips Id 1: the text differs from John 11:35 in the KJV, which reads: Jesus wept.",
                    "tbitem Id 1: no file Assets/App/Sprite/Common/imgCoin (with .svg or .png)"));
}

}  // namespace
