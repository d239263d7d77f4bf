// Question ids of a level, and question rows, over small fixture tables (the other tables are
// the real built ones) and over the real tables.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "content/CfgMgr.h"
#include "engine/Log.h"
#include "player/AppUtil.h"
#include "player/Role.h"
#include "tablegen/TableWriter.h"

namespace {

// Ids run from 1 without gaps, and a count of 0 leaves just the header, which compiles to a table
// with no rows. Every row has the pool A|B|C|D with A as the right answer.
std::string Questions(int count) {
    std::string csv = "Id,Question,Pool,Right,Describe\n";
    for (int id = 1; id <= count; ++id)
        csv += std::to_string(id) + ",Question " + std::to_string(id) + "?,A|B|C|D,A,Why " +
               std::to_string(id) + "\n";
    return csv;
}

class QuestionIdTest : public PlayerTest {
  protected:
    // Levels of 3, 3 and 4 questions; `questions` questions with ids 1..questions.
    void LoadFixture(int questions) {
        const auto real = content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR);
        const std::string levels =
            "Id,QuizNum,BoxImgIdx,CardMulti,CardRate,Gold\n1,3,1,1|2,50|50,0\n2,3,1,1|2,50|50,0\n3,4,1,1|2,"
            "50|50,0\n";
        const std::string quiz = Questions(questions);
        // The lambda captures by value, so the loader keeps its own copies of the CSV texts and
        // the real loader once LoadFixture has returned. It has to be set before Initialize, which
        // reads the tables through it.
        content::CfgMgr::SetLoader([=](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            const auto& schema = tablegen::Schema::Game();
            if (name == "tblevelconfig")
                return tablegen::CompileCsv(schema, *schema.FindTableByFile(name), levels, "levels").bytes;
            if (name == "tbquestionconfig")
                return tablegen::CompileCsv(schema, *schema.FindTableByFile(name), quiz, "questions").bytes;
            return real(name);
        });
        // ASSERT_TRUE returns from the enclosing function on failure, so LoadFixture must stay
        // void.
        ASSERT_TRUE(content::CfgMgr::Initialize());
    }
};

// An id is the sum of QuizNum over the earlier levels plus the 1-based index: level 3, question 2
// gives 3 + 3 + 2 = 8. Levels past the three rows add nothing more, so levels 4 and 9 both start
// at 10 + 1 = 11.
TEST_F(QuestionIdTest, QuestionsOfEachLevelFollowThoseOfTheLevelsBefore) {
    LoadFixture(40);
    Role& role = Role::Instance();
    struct Case {
        int level, idx, id;
    } cases[] = {{1, 1, 1}, {1, 3, 3}, {2, 1, 4}, {3, 2, 8}, {3, 4, 10}, {4, 1, 11}, {9, 1, 11}};
    for (const auto& c : cases) {
        role.SetCurLv(c.level);
        EXPECT_EQ(role.GetLvFirstQuesId(c.idx), c.id) << "level " << c.level << " question " << c.idx;
    }
}

// The logged number is the value after the first wrap, not always the id returned. For index 42,
// 52 mod 40 + 30 = 42 is logged; that still exceeds 40, so zero-based position 41 mod 40 = 1 gives
// id 2.
TEST_F(QuestionIdTest, IdsPastTheTableWrapAndStayInsideIt) {
    LoadFixture(40);
    Role& role = Role::Instance();
    role.SetCurLv(4);  // 10 questions before it
    struct Case {
        int idx, id;
        const char* logged;
    } cases[] = {
        {30, 40, nullptr},                        // the last question: no wrap
        {35, 35, "题目id超出范围，重新赋值=35"},  // 45 → 45 mod 40 + 30
        {42, 2, "题目id超出范围，重新赋值=42"},   // 52 → 42, still past the table → position 41 mod 40
        {69, 29, "题目id超出范围，重新赋值=69"},  // 79 → 69 → position 68 mod 40
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case checks its own capture.
        engine::LogCapture log;
        EXPECT_EQ(role.GetLvFirstQuesId(c.idx), c.id) << c.idx;
        if (c.logged) {  // an ordinary log line, not a warning
            EXPECT_TRUE(log.Contains(engine::LogLevel::Log, c.logged)) << c.idx;
        }
        EXPECT_NE(AppUtil::GetQuestionConfig(role.GetLvFirstQuesId(c.idx)), nullptr);
    }
}

// With zero rows a wrap by the row count would divide by zero; the answer is 0, which no fixture
// row uses because ids start at 1.
TEST_F(QuestionIdTest, NoQuestionsGiveNoIdInsteadOfACrash) {
    LoadFixture(0);
    engine::LogCapture log;
    EXPECT_EQ(Role::Instance().GetLvFirstQuesId(1), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "question table is empty"));
}

// Depends on neither the fixture nor this test calling CfgMgr::Initialize.
TEST_F(QuestionIdTest, WithoutTablesNothingIsLookedUp) {
    engine::LogCapture log;
    EXPECT_EQ(Role::Instance().GetLvFirstQuesId(1), 0);
    EXPECT_EQ(AppUtil::GetQuestionConfig(1), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the tables are not loaded"));
}

// Compares the row with the id just computed instead of fixed content, so the real tables can
// change without breaking it.
TEST_F(QuestionIdTest, QuestionRowsOfTheRealTables) {
    content::CfgMgr::SetLoader(content::TableFolderLoader(LAMPLIGHT_TEST_TABLES_DIR));
    ASSERT_TRUE(content::CfgMgr::Initialize());
    const auto& table = content::CfgMgr::Tables().TbQuestionConfig();
    ASSERT_FALSE(table.DataList().empty());
    Role& role = Role::Instance();
    const int first = role.GetLvFirstQuesId(1);
    const cfg::QuestionConfig* row = AppUtil::GetQuestionConfig(first);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Id, first);
    EXPECT_FALSE(row->Question.empty());
    // The right answer has to be one of the options offered, or the question could not be
    // answered.
    EXPECT_NE(std::find(row->Pool.begin(), row->Pool.end(), row->Right), row->Pool.end());

    engine::LogCapture log;
    EXPECT_EQ(AppUtil::GetQuestionConfig(-5), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "题目表中没有id -5"));
}

}  // namespace
