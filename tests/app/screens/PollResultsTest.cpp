// The shares of a poll's answers as percentages, and the countdown's parts.
#include <gtest/gtest.h>

#include <vector>

#include "app/screens/PollResults.h"

namespace ovf::test {
namespace {

TEST(PollResults, SharesAndTheirPercentagesStayWithinZeroToAHundred) {
    struct Case {
        std::vector<int> counters;
        std::vector<const char*> shown;
    };
    // Each share is rounded by itself, so a row need not add up to 100: three equal votes give 33%
    // each, 99 together. The four large counts total 1158, of which 412 is 35.58%, shown as 36%.
    const std::vector<Case> cases = {
        {{1, 1, 2}, {"25%", "25%", "50%"}},
        {{0, 0, 0}, {"0%", "0%", "0%"}},
        {{1, 1, 1}, {"33%", "33%", "33%"}},
        {{1, 7}, {"12%", "88%"}},  // 12.5 goes to the even 12, 87.5 to 88
        {{3, 0}, {"100%", "0%"}},
        {{412, 268, 351, 127}, {"36%", "23%", "30%", "11%"}},
        {{-5, 5}, {"0%", "100%"}},  // a damaged negative count counts as none
        {{}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<float> fractions = PollResults::Fractions(c.counters);
        // Fatal, because the loop indexes both vectors with i; the empty row passes and never
        // enters the loop.
        ASSERT_EQ(fractions.size(), c.shown.size());
        for (std::size_t i = 0; i < fractions.size(); ++i) {
            EXPECT_GE(fractions[i], 0.0f);
            EXPECT_LE(fractions[i], 1.0f);
            EXPECT_EQ(PollResults::PercentageText(fractions[i]), c.shown[i]) << i;
        }
    }
}

TEST(PollResults, TheCountdownSplitsWholeSecondsAndShowsZerosBelowOne) {
    // 277629.8 seconds in all; the last 0.8 is dropped, not rounded up.
    const auto parts = PollResults::Split(3 * 86400 + 5 * 3600 + 7 * 60 + 9.8);
    EXPECT_EQ(parts.days, 3);
    EXPECT_EQ(parts.hours, 5);
    EXPECT_EQ(parts.minutes, 7);
    EXPECT_EQ(parts.seconds, 9);
    // 0.99 holds no whole second, and an hour below zero must not come out as minus one hour.
    for (double below : {0.99, 0.0, -3600.0}) {
        const auto zero = PollResults::Split(below);
        EXPECT_EQ(zero.days + zero.hours + zero.minutes + zero.seconds, 0) << below;
    }
}

}  // namespace
}  // namespace ovf::test
