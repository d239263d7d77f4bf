// The card multiplier is drawn from integer weights; a broken table gives x1.
#include <gtest/gtest.h>

#include <map>

#include "quiz/EndPanel.h"

namespace {

TEST(CardWeightTest, EachMultiplierComesAsOftenAsItsWeight) {
    const std::vector<int> multi{1, 2, 3}, rate{5, 3, 2};
    ASSERT_EQ(quiz::EndPanel::TotalWeight(multi, rate), 10);
    std::map<int, int> seen;
    // Rolls 0 to 9 cover the whole total of 10 once each, so the counts must equal the weights
    // exactly, with no randomness involved.
    for (int roll = 0; roll < 10; ++roll) ++seen[quiz::EndPanel::DrawMultiplier(multi, rate, roll)];
    EXPECT_EQ(seen, (std::map<int, int>{{1, 5}, {2, 3}, {3, 2}}));
}

TEST(CardWeightTest, AnEmptyOrMismatchedTableGivesTimesOne) {
    struct Case {
        std::vector<int> multi, rate;
    };
    // In order: no entries, lists of unequal length, weights adding up to zero, and a negative
    // weight.
    const Case cases[] = {{{}, {}}, {{2, 3}, {1}}, {{2, 3}, {0, 0}}, {{5}, {-4}}};
    for (const Case& c : cases) {
        EXPECT_EQ(quiz::EndPanel::TotalWeight(c.multi, c.rate), 0);
        EXPECT_EQ(quiz::EndPanel::DrawMultiplier(c.multi, c.rate, 0), 1);
    }
}

}  // namespace
