#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The calendar time of the machine, in local time: what a kitchen timer compares against after the app
// was closed, when the loop's own clock started afresh. Tests put a clock of their own in place
// (SetSource), so no test depends on the real date.
class WallClock {
public:
    // Seconds since the epoch, now.
    static std::time_t Now();
    // Replaces where Now() reads the time; an empty function gives back the system's clock.
    static void SetSource(std::function<std::time_t()> source);

    // Local date and time as "yyyyMMddHHmmss" (20240131174502).
    static std::string FormatCompact(std::time_t when);
    // The reverse of FormatCompact: exactly fourteen digits forming a valid local date and time, or
    // nothing.
    static std::optional<std::time_t> ParseCompact(std::string_view text);
};

}  // namespace engine
