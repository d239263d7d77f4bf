// Rules of the level flow that need no screen: finding the right option, the heart countdown's
// text, and the level row of levels past the table.
#include <gtest/gtest.h>

#include "quiz/HeartPanel.h"
#include "quiz/QuizPanel.h"

namespace {

TEST(QuizRulesTest, TheRightOptionIsFoundIgnoringCaseAndSurroundingSpaces) {
    struct Case {
        std::vector<std::string> shown;
        std::string right;
        int expected;
    };
    const Case cases[] = {
        {{"Moses", "Aaron", "Miriam"}, "Aaron", 2},
        {{"Moses", "aaron ", "Miriam"}, "Aaron", 2},
        {{"  MOSES", "Aaron"}, "moses", 1},
        {{"Moses", "Aaron"}, "Joshua", 0},       // no option matches: reported as 0
        {{}, "Aaron", 0},
        {{"Aaron", "Aaron"}, "Aaron", 1},        // the first match wins
    };
    for (const Case& c : cases) EXPECT_EQ(quiz::QuizPanel::FindRightOption(c.shown, c.right), c.expected) << c.right;
}

TEST(QuizRulesTest, TheHeartCountdownShowsHoursMinutesAndSecondsAndNeverANegativeSpan) {
    EXPECT_EQ(quiz::HeartPanel::FormatRemain(10800), "03 : 00 : 00");
    EXPECT_EQ(quiz::HeartPanel::FormatRemain(10799), "02 : 59 : 59");
    EXPECT_EQ(quiz::HeartPanel::FormatRemain(61), "00 : 01 : 01");
    EXPECT_EQ(quiz::HeartPanel::FormatRemain(0), "00 : 00 : 00");
    EXPECT_EQ(quiz::HeartPanel::FormatRemain(-5), "00 : 00 : 00");
}

}  // namespace
