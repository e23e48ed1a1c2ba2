#pragma once

#include <string>
#include <vector>

namespace ovf {

// The arithmetic of a poll's results and countdown, apart from the widgets that show them.
struct PollResults {
    // Each answer's share of the votes (0..1): its count over the sum, 0 for every answer when there
    // are no votes at all. A negative count in the answer counts as no votes, so no share is negative
    // or above one.
    static std::vector<float> Fractions(const std::vector<int>& counters);
    // The share as shown: fraction x 100 rounded to the nearest whole number, halves to the even one,
    // then "%" ("25%").
    static std::string PercentageText(float fraction);

    struct TimeParts {
        long long days = 0;
        int hours = 0, minutes = 0, seconds = 0;
    };
    // Whole days, hours (0..23), minutes and seconds (0..59) of the whole seconds remaining; a
    // remaining time below one second is zero.
    static TimeParts Split(double remainingSeconds);
};

}  // namespace ovf
