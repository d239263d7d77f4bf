#include "contentcheck/ContentCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace contentcheck;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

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
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return Main(args, out_, err_);
    }
    fs::path dir_;
    std::ostringstream out_, err_;
};

const char* kHeader = "Tier,Question,Pool,Right,Describe\n";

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

TEST_F(Staging, FilesAreCheckedAsOneSetAndFailuresSetTheExitCode) {
    Write("nt.csv", std::string(kHeader) + "1,In which town was Jesus born?,Bethlehem|Nazareth,Bethlehem,Matthew 2:1\n");
    Write("ot.csv", std::string(kHeader) + "1,In which town was Jesus born,Bethlehem|Jericho,Bethlehem,Micah 5:2\n");
    EXPECT_EQ(Run({"--no-verses", "--questions", dir_.string()}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("ot.csv:2: the same question as " + (dir_ / "nt.csv").string() + ":2"));

    fs::remove(dir_ / "ot.csv");
    EXPECT_EQ(Run({"--no-verses", "--questions", dir_.string()}), 0) << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("nt.csv: 1 questions"));
}

TEST_F(Staging, UsageErrorsAreRefused) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"--tables"}), 2);
    EXPECT_EQ(Run({"--frobnicate", "x"}), 2);
    EXPECT_EQ(Run({"--no-verses", "--questions", (dir_ / "missing.csv").string()}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("missing.csv: cannot read the file"));
}

TEST_F(Staging, TablesThatDoNotLoadAreReported) {
    EXPECT_EQ(Run({"--no-verses", "--tables", dir_.string()}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("the tables do not load: cannot read"));
}

}  // namespace
