/*
 * Feeds small hand-built quiz items, level rows, ids, prayer unlocks and asset references to the
 * content rules and compares the failures they report. A test makes its input in memory, hands it
 * with a fresh Report to one check, then looks at the count, the exact text or a part of the text
 * of the failures. Quiz inputs come from two builders: one gives a passing item for a case to
 * spoil, the other places a right answer among given wrong ones. The message texts are part of
 * what is tested, so rewording a rule's message means changing the expectations here too. Only the
 * asset rules touch the disk, in a temporary folder that stands for Assets.
 */
#include "contentcheck/Rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace contentcheck;
using ::testing::HasSubstr;

namespace {

// The baseline for the single-item rules: the "good" case demands that it passes as it stands, so
// a failure in another case comes from what that case changed. Two details carry this. Right is
// spelled exactly like the first option, and the explanation ends with a passage, Jonah 1:17. A
// case that wants another right answer must therefore set both q.right and q.pool[0], or it also
// trips the rule that Right is among the options.
QuizItem Good() {
    return {"q1", "Who was swallowed by a great fish?", {"Jonah", "Jeremiah", "Elijah", "Amos"}, "Jonah",
            "The LORD prepared a great fish to swallow up Jonah. Jonah 1:17"};
}

// Joins the failures in report order, one line each as "where: what". Tests that compare the whole
// string therefore also check the number and order of the failures. Notices are not included, and
// a report without failures gives an empty string.
std::string Messages(const Report& r) {
    std::string all;
    for (const auto& f : r.Failures()) all += f.where + ": " + f.what + "\n";
    return all;
}

// One row of the table below. The name becomes part of the test name, so it must be unique and use
// only letters, digits and underscores. spoil is a plain function pointer, so its lambdas cannot
// capture anything and work only on the item they receive.
struct QuizCase {
    const char* name;
    void (*spoil)(QuizItem&);
    const char* expected;  // nullptr: the item passes
};

const QuizCase kQuizCases[] = {
    {"good", [](QuizItem&) {}, nullptr},
    {"right_in_other_case", [](QuizItem& q) { q.right = "JONAH"; },
     "Right \"JONAH\" is not among the options as written (it differs in case)"},
    {"answer_word_in_question", [](QuizItem& q) { q.question = "Which prophet, Jonah or another, ran from God?"; },
     "the question gives the answer away: \"jonah\" is in the question and the right option only"},
    {"answer_word_also_in_a_wrong_option",
     [](QuizItem& q) {
         // The question still holds "jonah", but so does the wrong option "Jonah's father". A
         // shared word counts against the question only when the right option alone has it.
         q.question = "Was it Jonah or his father who was swallowed?";
         q.pool[1] = "Jonah's father";
     },
     nullptr},
    {"number_in_question_and_right_only",
     [](QuizItem& q) {
         q.question = "Israel sojourned in Egypt 430 years; how long was it?";
         // The assignment runs from right to left, so the option and Right get the same text. Here
         // "years" is in all four options and gives nothing away, while "430" stands in the
         // question and in the right option only.
         q.right = q.pool[0] = "430 years";
         q.pool[1] = "400 years";
         q.pool[2] = "40 years";
         q.pool[3] = "70 years";
     },
     "the question gives the answer away: \"430\" is in the question and the right option only"},
    {"one_digit_number_in_question_and_right_only",
     [](QuizItem& q) {
         // A number counts however short it is: the single digit "7" is reported, whereas a short
         // word such as "son" in short_common_word_shared is not.
         q.question = "What did the 7 priests blow around Jericho?";
         q.right = q.pool[0] = "7 trumpets";
         q.pool[1] = "Horns of oil";
         q.pool[2] = "Silver bells";
         q.pool[3] = "Reed pipes";
     },
     "the question gives the answer away: \"7\" is in the question and the right option only"},
    {"number_unit_shared_by_every_option",
     [](QuizItem& q) {
         // The question shares only "years" with the right option, and 400, 40 and 70 years have
         // that word too. The number that sets the right option apart is not in the question, so
         // the item passes.
         q.question = "For how many years did Israel sojourn in Egypt?";
         q.right = q.pool[0] = "430 years";
         q.pool[1] = "400 years";
         q.pool[2] = "40 years";
         q.pool[3] = "70 years";
     },
     nullptr},
    {"number_also_in_a_wrong_option",
     [](QuizItem& q) {
         // Each half of the answer also has a wrong option beside it: "430" is in "430 days" and
         // "years" is in "40 years" and "70 years". No single word points to the right option,
         // although the question has the whole phrase.
         q.question = "Was it 430 years or 430 days that Israel sojourned in Egypt?";
         q.right = q.pool[0] = "430 years";
         q.pool[1] = "430 days";
         q.pool[2] = "40 years";
         q.pool[3] = "70 years";
     },
     nullptr},
    {"thousands_share_no_digit_group",
     [](QuizItem& q) {
         // The comma belongs to the number. If 10,000 and 20,000 were split there, both would
         // yield "000", found in the question and the right option only, and this item would fail.
         // Read whole they are 10000 and 20000, which differ.
         q.question = "A king with 10,000 men weighs what?";
         q.right = q.pool[0] = "Meeting one with 20,000";
         q.pool[1] = "The price of bread";
     },
     nullptr},
    {"thousands_in_question_and_right_only",
     [](QuizItem& q) {
         // The counterpart of the case above: now the same whole number is on both sides, and the
         // wrong option has 20,000. The message gives it without its comma, as 10000.
         q.question = "With 10,000 men, what may a king meet?";
         q.right = q.pool[0] = "One with 10,000 less";
         q.pool[1] = "One with 20,000";
     },
     "the question gives the answer away: \"10000\" is in the question and the right option only"},
    {"short_common_word_shared", [](QuizItem& q) { q.right = q.pool[0] = "The son of Amittai"; q.question = "Who was the son swallowed?"; }, nullptr},
    {"gloss_on_right_only", [](QuizItem& q) { q.right = q.pool[0] = "Jonah (Jonas)"; },
     "only the right option has a bracketed gloss: \"Jonah (Jonas)\""},
    {"gloss_on_a_wrong_one_too",
     [](QuizItem& q) {
         // With a bracket on a wrong option as well, the gloss no longer marks the right one, so
         // the same right option that fails in the case before passes here.
         q.right = q.pool[0] = "Jonah (Jonas)";
         q.pool[1] = "Jeremiah (Jeremy)";
     },
     nullptr},
    {"prayer_without_describe", [](QuizItem& q) { q.describe.reset(); }, nullptr},
    {"three_options", [](QuizItem& q) { q.pool.pop_back(); }, nullptr},
    {"right_missing", [](QuizItem& q) { q.right = "Jona"; }, "q1: Right \"Jona\" is not among the options"},
    {"right_twice", [](QuizItem& q) { q.pool[3] = "Jonah"; }, "Right \"Jonah\" is among the options 2 times"},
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

// The table's cases run under the suite name Cases/QuizRules, so the plain TEST(QuizRules, ...)
// tests further down form a suite of their own and do not clash with this fixture.
class QuizRules : public ::testing::TestWithParam<QuizCase> {};

TEST_P(QuizRules, FindsTheFault) {
    QuizItem item = Good();
    GetParam().spoil(item);
    Report report;
    CheckQuizItems({item}, report);
    // The two branches differ in strictness. A case without a message must cause no failure at
    // all, while a case with one only needs that text somewhere, so a change that breaks a second
    // rule as well still passes.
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
    // Lower case, a double space and no question mark: this reduces to the same key as q1,
    // "whowasswallowedbyagreatfish". The third question differs by a word, "whale", and is not
    // reported. The failure is filed under the later item and names the earlier one.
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

// Puts the right answer at index wrong.size() / 2: two wrong answers give wrong, right, wrong, and
// three give it index 1 of four. The insert copies right, which must happen before right is moved
// into the item. The explanation stays unset, so rules that read a passage from it have nothing to
// work on unless the caller adds one.
QuizItem Item(std::string where, std::string question, std::string right, std::vector<std::string> wrong) {
    wrong.insert(wrong.begin() + static_cast<std::ptrdiff_t>(wrong.size() / 2), right);
    return {std::move(where), std::move(question), std::move(wrong), std::move(right), std::nullopt};
}

TEST(NeighbourRules, CloseQuestionsMayNotShareOrNameAnAnswer) {
    const std::vector<QuizItem> items{
        Item("q1", "On which mountain did Moses receive the Ten Commandments?", "Sinai", {"Carmel", "Zion"}),
        Item("q2", "Who led Israel out of Egypt?", "Moses", {"Aaron", "Joshua"}),
        Item("q3", "How many commandments were on the tablets?", "Ten", {"Seven", "Twelve"}),
        Item("q4", "Who was thrown into the lions' den?", "Daniel", {"Ezra", "Jonah"}),
        Item("q5", "Who spoke to Moses from the bush?", "God", {"An angel", "Aaron"}),
        Item("q6", "Who read the writing on the wall?", "Daniel", {"Joseph", "Ezra"}),
        Item("q7", "Who answered God from the whirlwind?", "Job", {"Elihu", "Jonah"}),
        Item("q8", "Which prophet was swallowed by a fish?", "Jonah", {"Amos", "Hosea"}),
        Item("q9", "Who sat under a juniper tree?", "Elijah", {"Elisha", "Moses"}),
        Item("q10", "Who was Sinai's lawgiver, in the song?", "Miriam", {"Deborah", "Hannah"}),
        Item("q11", "Whose staff budded?", "Aaron", {"Korah", "Moses"}),
    };
    Report report;
    // The 3 is how far apart two questions may be and still count as close, the limit included: q5
    // names Moses, the answer of q2, three places back. It works in both directions, since q1 is
    // reported for answers that come after it. q10 names the answer of q1 from nine places away
    // and is left alone.
    CheckNeighbours(items, report, 3);
    EXPECT_THAT(Messages(report),
                ::testing::AllOf(
                    HasSubstr("q1: the question names \"Moses\", the answer of q2 played close by"),
                    HasSubstr("q1: the question names \"Ten\", the answer of q3 played close by"),
                    HasSubstr("q6: the same right answer \"Daniel\" as q4, played just before"),
                    HasSubstr("q5: the question names \"Moses\", the answer of q2 played close by")));
    const std::string all = Messages(report);
    EXPECT_THAT(all, ::testing::Not(HasSubstr("answer of q5")));   // "God" is named everywhere
    EXPECT_THAT(all, ::testing::Not(HasSubstr("q10:")));           // Sinai (q1) is too far away
    // With exactly four failures the expected texts above account for the whole report, so a new
    // false alarm breaks the test even if its wording is not listed.
    EXPECT_EQ(report.Failures().size(), 4u) << all;
}

TEST(NeighbourRules, ANumberIsPartOfTheAnswerANeighbourNames) {
    struct Case {
        const char* question;  // played just after the question whose answer is "430 years"
        bool names;
    } const cases[] = {
        {"How many years did Jacob serve for Rachel?", false},       // the unit alone
        {"How many years passed before the 430 in Egypt?", false},  // the number alone
        {"What ended the 430 years in Egypt?", true},
        {"What ended the 430 Years in Egypt?", true},
        {"What came after 400 years of silence?", false},
        {"Which 4300 years?", false},
    };
    // The answer must appear as a whole phrase, whatever its case. "430 Years" matches, but "430"
    // or "years" alone does not, and "4300 years" does not match merely because it begins with the
    // same digits.
    for (const Case& c : cases) {
        const std::vector<QuizItem> items{
            Item("q1", "How long did Israel sojourn in Egypt?", "430 years", {"400 years", "40 years"}),
            Item("q2", c.question, "Seven", {"Fourteen", "Twenty"}),
        };
        Report report;
        CheckNeighbours(items, report, 3);
        const std::string all = Messages(report);
        EXPECT_EQ(all.find("q2: the question names \"430 years\"") != std::string::npos, c.names)
            << c.question << "\n" << all;
    }
}

TEST(NeighbourRules, NeighboursComeFromDifferentBooks) {
    // Adds the explanation that Item leaves unset, because the book of a question is read from the
    // passage named there. The answers all differ, so they cannot cause a failure of their own.
    auto cited = [](std::string where, std::string answer, std::string describe) {
        QuizItem item = Item(std::move(where), "Which one?", std::move(answer), {"Other", "Another"});
        item.describe = std::move(describe);
        return item;
    };
    const std::vector<QuizItem> items{
        cited("q1", "Abel", "Abel kept sheep. Genesis 4:2"),
        cited("q2", "Caleb", "\"Give me this mountain\" Joshua 14:12 (KJV)"),
        cited("q3", "Rahab", "Rahab hid the spies (Joshua 2:4), as Hebrews 11:31 recalls."),
        cited("q4", "A harp", "David played. 1 Samuel 16:23"),
        cited("q5", "Sheep", "Psalm 23:1 (KJV)"),
        cited("q6", "Shepherd", "\"The LORD is my shepherd\" Psalms 23:1 (KJV)"),
        cited("q7", "Solomon", "Song of Solomon 1:1 (KJV)"),
    };
    Report report;
    // Even with a distance of 0 each question is compared by book with the one just before it. q3
    // follows q2 in Joshua although it also names Hebrews, and "Psalm" and "Psalms" are one book.
    // "Song of Solomon" is read as a full name, with no clash with the answer Solomon.
    CheckNeighbours(items, report, 0);
    EXPECT_EQ(Messages(report),
              "q3: from the same book (Joshua) as q2, played just before\n"
              "q6: from the same book (Psalms) as q5, played just before\n");
}

TEST(NeighbourRules, AQuestionOfOneSetMayNotBeAskedInAnother) {
    const std::vector<QuizItem> level{Item("tbquestionconfig Id 1", "Who built the ark?", "Noah", {"Shem"})};
    const std::vector<QuizItem> prayer{Item("tbprayquestion Id 4", "who built the ARK", "Noah", {"Lot"}),
                                       Item("tbprayquestion Id 5", "Who built the temple?", "Solomon", {"Saul"})};
    Report report;
    // The order of the sets matters: the failure is filed under the item of the second set and
    // names its twin in the first. The questions are compared without case and punctuation, but
    // the message quotes the second as it was written.
    CheckDistinctAcross(level, prayer, report);
    EXPECT_EQ(Messages(report), "tbprayquestion Id 4: the same question as tbquestionconfig Id 1: \"who built the ARK\"\n");
}

TEST(LengthRules, TheLongestOptionMayNotBeRightFarMoreOftenThanChance) {
    // 20 questions of four options; `longest` of them have the right answer as the longest.
    auto set = [](int longest) {
        std::vector<QuizItem> items;
        for (int i = 0; i < 20; ++i) {
            const bool isLongest = i < longest;
            // In the first `longest` items the right answer has 11 characters against 8 for the
            // longest wrong one; in the others "Mid" has 3 against 10. "A" is in every item, so
            // the right answer is never the shortest.
            items.push_back(Item("q" + std::to_string(i), "Q" + std::to_string(i) + "?", isLongest ? "Longest one" : "Mid",
                                 {"A", "Bb", isLongest ? "Long one" : "Longer one"}));
        }
        return items;
    };
    // 7 of 20 is exactly 35%, which is still allowed; 8 of 20 is 40% and fails below. Chance is
    // 0.25 because each question has four options.
    const LengthBias fair = MeasureLengthBias(set(7));
    EXPECT_EQ(fair.items, 20u);
    EXPECT_EQ(fair.longest, 7u);
    EXPECT_EQ(fair.shortest, 0u);
    EXPECT_DOUBLE_EQ(fair.chance, 0.25);
    Report ok;
    CheckLengthBias("t", fair, ok);
    EXPECT_TRUE(ok.Ok()) << Messages(ok);

    Report biased;
    CheckLengthBias("t", MeasureLengthBias(set(8)), biased);
    EXPECT_THAT(Messages(biased), HasSubstr("t: the right answer is the longest option in 8 of 20 questions, more than 35% allow"));
    // A tie with a wrong option is not "longest".
    auto tied = set(0);
    tied[0].pool[2] = "Mid";  // right "Mid" now ties; also equal options, but length is all that counts here
    EXPECT_EQ(MeasureLengthBias(tied).longest, 0u);
    Report small;
    auto few = set(19);
    // The ten items kept all have the right answer as the longest, 10 of 10, yet nothing is
    // reported: a set this small is not judged.
    few.resize(10);
    CheckLengthBias("t", MeasureLengthBias(few), small);
    EXPECT_TRUE(small.Ok());
}

TEST(QuizRules, QuestionKeyKeepsLettersDigitsAndOtherScripts) {
    EXPECT_EQ(QuestionKey("Who? Said: 'It is finished'!"), "whosaiditisfinished");
    // The colon and spaces go, but the dash stays, because bytes outside ASCII are kept; that is
    // also what keeps the Chinese question below intact. The literal is split after \x94 since a
    // hex escape would otherwise take in the digits 276.
    EXPECT_EQ(QuestionKey("Acts 27:37 — 276 souls"), "acts2737\xE2\x80\x94" "276souls");
    EXPECT_EQ(QuestionKey("谁 建造 方舟?"), "谁建造方舟");
}

TEST(LevelRules, QuizNumSumMustEqualTheQuestionCount) {
    // A row holds Id, QuizNum, the card multipliers and their weights. The QuizNum values add up
    // to 3 + 3 + 4 = 10. The weights need not add up to 100, as the last row shows with a single
    // weight of 1.
    const std::vector<LevelRow> levels{{1, 3, {1, 2}, {60, 40}}, {2, 3, {1, 2, 3}, {50, 30, 20}}, {3, 4, {1}, {1}}};
    Report ok;
    CheckLevels(levels, 10, ok);
    EXPECT_TRUE(ok.Ok()) << Messages(ok);

    Report off;
    CheckLevels(levels, 11, off);
    EXPECT_THAT(Messages(off), HasSubstr("tblevelconfig: the QuizNum sum is 10 but there are 11 questions"));
}

TEST(LevelRules, FindsBadRows) {
    // Several faults in one table, all expected in one report, so the check must go on after the
    // first. The QuizNum values 0 + 5 + 2 equal the 7 questions passed in, which keeps the sum
    // rule out of it. The second row has Id 3, where 2 is due.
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
    // A wrong start, a gap and a repeat. Each list gives one failure, even 0, 1, where both places
    // are off by one: the check reports a list at most once.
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
    // Equal levels in a row are fine, as 3, 3 above shows. Here 0 is below the first level and 8
    // comes after 9; the steps from 0 to 9 and from 8 to 10 rise and pass.
    CheckPrayerUnlocks({{1, 0}, {2, 9}, {3, 8}, {4, 10}}, bad);
    ASSERT_EQ(bad.Failures().size(), 2u) << Messages(bad);
    EXPECT_EQ(Messages(bad),
              "tbprayquestion Id 1: UnlockLv 0 is below level 1\n"
              "tbprayquestion Id 3: UnlockLv 8 is lower than 9, the level of the piece before\n");
}

// Gives each test its own small Assets tree, named after the test so that two of them do not share
// files. It has App/Sprite with one icon and no App/Res/Sound, and the tests rely on both.
class AssetRules : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::path(::testing::TempDir()) /
                ("contentcheck_assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that was cut short may have left, since TearDown would not have run
        // then.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "App/Sprite/Common");
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before a check looks for it.
        std::ofstream(root_ / "App/Sprite/Common/iconGold.svg") << "<svg/>";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(AssetRules, FilesMustExistWhereTheirFolderDoes) {
    Report report;
    // A row gives its label, folder, path and possible endings. One ending that exists is enough,
    // so iconGold needs no .png; with no endings the path is taken as written. Both sound rows lie
    // in a folder that is not there, which gives one notice between them and no failure.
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
    // This file really exists, one level above App/Sprite, so "../secret" with .svg would be found
    // if only existence were tested. The failure must come from the path leaving its folder.
    std::ofstream(root_ / "App/secret.svg") << "x";
    Report report;
    CheckAssetFiles(root_,
                    {{"a", "App/Sprite", "../secret", {".svg"}},
                     {"b", "App/Sprite", "/etc/passwd", {}},
                     {"c", "App/Sprite", "", {".svg"}}},
                    report);
    // An absolute path and an empty one fail as well. Joining a folder with an absolute path would
    // drop the folder, so such a path has to be refused before the lookup.
    EXPECT_EQ(report.Failures().size(), 3u) << Messages(report);
    EXPECT_THAT(Messages(report), HasSubstr("a: \"../secret\" is not a path inside Assets/App/Sprite"));
}

}  // namespace
