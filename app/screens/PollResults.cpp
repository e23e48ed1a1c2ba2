/*
 * Turns vote counts into fractions and percentage texts, and a remaining time into its parts, with
 * functions that keep no state.
 */
#include "app/screens/PollResults.h"

#include <cmath>

namespace ovf {

std::vector<float> PollResults::Fractions(const std::vector<int>& counters) {
    // Wider than the counters, whose total may not fit an int. Counts of 3, 1 and -2 sum to 4 and
    // give 0.75, 0.25 and 0.
    long long sum = 0;
    for (int counter : counters) sum += counter > 0 ? counter : 0;
    std::vector<float> fractions;
    fractions.reserve(counters.size());
    for (int counter : counters)
        fractions.push_back(sum > 0 && counter > 0 ? static_cast<float>(static_cast<double>(counter) / static_cast<double>(sum)) : 0.0f);
    return fractions;
}

std::string PollResults::PercentageText(float fraction) {
    // nearbyint rounds to nearest with halves to even in the default rounding mode.
    const double percent = std::nearbyint(static_cast<double>(fraction) * 100.0);
    const long long shown = percent > 0 ? static_cast<long long>(percent) : 0;
    return std::to_string(shown) + "%";
}

PollResults::TimeParts PollResults::Split(double remainingSeconds) {
    TimeParts parts;
    // Written as a negation so that NaN gives zero parts too.
    if (!(remainingSeconds >= 1)) return parts;
    const long long whole = static_cast<long long>(std::floor(remainingSeconds));
    // 90061 seconds give 1 day, 1 hour, 1 minute and 1 second.
    parts.days = whole / 86400;
    parts.hours = static_cast<int>(whole / 3600 % 24);
    parts.minutes = static_cast<int>(whole / 60 % 60);
    parts.seconds = static_cast<int>(whole % 60);
    return parts;
}

}  // namespace ovf
