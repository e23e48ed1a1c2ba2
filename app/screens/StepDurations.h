#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ovf::step_durations {

// A duration a step names: "20 minuten" is kind 1 (minutes) and amount 20.
struct Duration {
    int kind = 0;          // 0 seconds, 1 minutes, 2 hours: the power of 60 of one unit in seconds
    int32_t amount = 0;
    int64_t seconds() const;
    bool operator==(const Duration&) const = default;
};

// The unit words in the order they are looked for, with their kind.
struct Unit {
    std::string_view word;
    int kind;
};
inline constexpr Unit UNITS[] = {{"seconden", 0}, {"minuten", 1}, {"minuut", 1}, {"uur", 2}};

// The number before the first blank-and-unit ("Bak 20 minuten" with "minuten" gives 20), or -1: no such
// occurrence, or the word before it is no whole number ("een paar minuten"). The word before is what
// follows the last blank before the unit, or all of it when the number opens the text ("5 minuten
// rusten"); a range counts from its first number ("20-25" is 20). Nothing needs to follow the unit,
// so "uur" also matches "uurtje". Only the first occurrence of each unit counts.
int32_t TimeForUnit(std::string_view text, std::string_view unit);

// One duration per unit found, in the order of UNITS.
std::vector<Duration> FindDurations(std::string_view text);

}  // namespace ovf::step_durations
