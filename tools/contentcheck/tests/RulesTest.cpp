#include "contentcheck/Rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace contentcheck;
using ::testing::HasSubstr;

namespace {

QuizItem Good() {
    return {"q1", "Who was swallowed by a great fish?", {"Jonah", "Jeremiah", "Elijah", "Amos"}, "Jonah",
            "The LORD prepared a great fish to swallow up Jonah. Jonah 1:17"};
}

std::string Messages(const Report& r) {
    std::string all;
    for (const auto& f : r.Failures()) all += f.where + ": " + f.what + "\n";
    return all;
}

struct QuizCase {
    const char* name;
    void (*spoil)(QuizItem&);
    const char* expected;  // nullptr: the item passes
};

const QuizCase kQuizCases[] = {
    {"good", [](QuizItem&) {}, nullptr},
    {"right_in_other_case", [](QuizItem& q) { q.right = "JONAH"; }, nullptr},
    {"prayer_without_describe", [](QuizItem& q) { q.describe.reset(); }, nullptr},
    {"three_options", [](QuizItem& q) { q.pool.pop_back(); }, nullptr},
    {"right_missing", [](QuizItem& q) { q.right = "Jona"; }, "q1: Right \"Jona\" is not among the options"},
    {"right_twice", [](QuizItem& q) { q.pool[3] = "jonah"; }, "Right \"Jonah\" is among the options 2 times"},
    {"equal_options", [](QuizItem& q) { q.pool[2] = "JEREMIAH"; }, "two options are equal: \"JEREMIAH\""},
    {"empty_question", [](QuizItem& q) { q.question = "  "; }, "q1: Question is empty"},
    {"empty_right", [](QuizItem& q) { q.right.clear(); }, "Right is empty"},
    {"empty_option", [](QuizItem& q) { q.pool[1].clear(); }, "option 2 of Pool is empty"},
    {"empty_pool", [](QuizItem& q) { q.pool.clear(); }, "Pool is empty"},
    {"single_option", [](QuizItem& q) { q.pool = {"Jonah"}; }, "Pool has only one option"},
    {"empty_describe", [](QuizItem& q) { q.describe = ""; }, "Describe is empty"},
    {"describe_without_passage", [](QuizItem& q) { q.describe = "A great fish swallowed him."; },
     "Describe names no passage"},
};

class QuizRules : public ::testing::TestWithParam<QuizCase> {};

TEST_P(QuizRules, FindsTheFault) {
    QuizItem item = Good();
    GetParam().spoil(item);
    Report report;
    CheckQuizItems({item}, report);
    if (!GetParam().expected) {
        EXPECT_TRUE(report.Ok()) << Messages(report);
    } else {
        EXPECT_THAT(Messages(report), HasSubstr(GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuizRules, ::testing::ValuesIn(kQuizCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuizRules, DuplicateQuestionsDifferOnlyInCaseSpacingOrPunctuation) {
    QuizItem a = Good();
    QuizItem b = Good();
    b.where = "q2";
    b.question = "who was  swallowed by a great fish";
    QuizItem c = Good();
    c.where = "q3";
    c.question = "Who was swallowed by a whale?";
    Report report;
    CheckQuizItems({a, b, c}, report);
    ASSERT_EQ(report.Failures().size(), 1u) << Messages(report);
    EXPECT_EQ(report.Failures()[0].where, "q2");
    EXPECT_THAT(report.Failures()[0].what, HasSubstr("the same question as q1"));
}

TEST(QuizRules, QuestionKeyKeepsLettersDigitsAndOtherScripts) {
    EXPECT_EQ(QuestionKey("Who? Said: 'It is finished'!"), "whosaiditisfinished");
    EXPECT_EQ(QuestionKey("Acts 27:37 — 276 souls"), "acts2737\xE2\x80\x94" "276souls");
    EXPECT_EQ(QuestionKey("谁 建造 方舟?"), "谁建造方舟");
}

TEST(LevelRules, QuizNumSumMustEqualTheQuestionCount) {
    const std::vector<LevelRow> levels{{1, 3, {1, 2}, {60, 40}}, {2, 3, {1, 2, 3}, {50, 30, 20}}, {3, 4, {1}, {1}}};
    Report ok;
    CheckLevels(levels, 10, ok);
    EXPECT_TRUE(ok.Ok()) << Messages(ok);

    Report off;
    CheckLevels(levels, 11, off);
    EXPECT_THAT(Messages(off), HasSubstr("tblevelconfig: the QuizNum sum is 10 but there are 11 questions"));
}

TEST(LevelRules, FindsBadRows) {
    const std::vector<LevelRow> levels{{1, 0, {1, 2}, {60}}, {3, 5, {}, {}}, {4, 2, {-1}, {0}}};
    Report report;
    CheckLevels(levels, 7, report);
    const std::string all = Messages(report);
    EXPECT_THAT(all, HasSubstr("tblevelconfig Id 1: QuizNum is 0"));
    EXPECT_THAT(all, HasSubstr("tblevelconfig Id 1: CardMulti has 2 entries but CardRate 1"));
    EXPECT_THAT(all, HasSubstr("tblevelconfig Id 3: CardMulti is empty"));
    EXPECT_THAT(all, HasSubstr("card multiplier -1 is not positive"));
    EXPECT_THAT(all, HasSubstr("card weight 0 is not positive"));
    EXPECT_THAT(all, HasSubstr("record 2 has Id 3"));
}

TEST(IdRules, IdsRunFromOneWithoutGaps) {
    Report ok;
    CheckConsecutiveIds("t", {1, 2, 3}, ok);
    EXPECT_TRUE(ok.Ok());
    for (const std::vector<int32_t>& ids : {std::vector<int32_t>{0, 1}, {1, 3}, {1, 2, 2}}) {
        Report bad;
        CheckConsecutiveIds("t", ids, bad);
        EXPECT_EQ(bad.Failures().size(), 1u);
    }
}

TEST(PrayerRules, UnlockLevelsNeverDecrease) {
    Report ok;
    CheckPrayerUnlocks({{1, 3}, {2, 3}, {3, 8}}, ok);
    EXPECT_TRUE(ok.Ok()) << Messages(ok);

    Report bad;
    CheckPrayerUnlocks({{1, 0}, {2, 9}, {3, 8}, {4, 10}}, bad);
    ASSERT_EQ(bad.Failures().size(), 2u) << Messages(bad);
    EXPECT_EQ(Messages(bad),
              "tbprayquestion Id 1: UnlockLv 0 is below level 1\n"
              "tbprayquestion Id 3: UnlockLv 8 is lower than 9, the level of the piece before\n");
}

class AssetRules : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::path(::testing::TempDir()) /
                ("contentcheck_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "App/Sprite/Common");
        std::ofstream(root_ / "App/Sprite/Common/iconGold.svg") << "<svg/>";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(AssetRules, FilesMustExistWhereTheirFolderDoes) {
    Report report;
    CheckAssetFiles(root_,
                    {{"tbitem Id 1", "App/Sprite", "Common/iconGold", {".svg", ".png"}},
                     {"tbitem Id 2", "App/Sprite", "Common/iconDiamond", {".svg", ".png"}},
                     {"tbitem Id 3", "App/Sprite", "Common/iconGold.svg", {}},
                     {"tbsound Id bgm1", "App/Res/Sound", "bgm1.ogg", {}},
                     {"tbsound Id hint", "App/Res/Sound", "hint.ogg", {}}},
                    report);
    ASSERT_EQ(report.Failures().size(), 1u) << Messages(report);
    EXPECT_EQ(Messages(report), "tbitem Id 2: no file Assets/App/Sprite/Common/iconDiamond (with .svg or .png)\n");
    // The missing sound folder is skipped once, with a notice.
    ASSERT_EQ(report.Notices().size(), 1u);
    EXPECT_THAT(report.Notices()[0], HasSubstr("Assets/App/Res/Sound does not exist yet"));
}

TEST_F(AssetRules, PathsMayNotLeaveTheirFolder) {
    std::ofstream(root_ / "App/secret.svg") << "x";
    Report report;
    CheckAssetFiles(root_,
                    {{"a", "App/Sprite", "../secret", {".svg"}},
                     {"b", "App/Sprite", "/etc/passwd", {}},
                     {"c", "App/Sprite", "", {".svg"}}},
                    report);
    EXPECT_EQ(report.Failures().size(), 3u) << Messages(report);
    EXPECT_THAT(Messages(report), HasSubstr("a: \"../secret\" is not a path inside Assets/App/Sprite"));
}

}  // namespace
