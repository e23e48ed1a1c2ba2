/*
 * Reads the current time from a replaceable source or the system clock, and converts times to and
 * from fourteen local digits. The source is shared by all threads behind one mutex; the
 * conversions use only their argument and the machine's time zone.
 */
#include "engine/loop/WallClock.h"

#include <chrono>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex& SourceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<std::time_t()>& Source() {
    static std::function<std::time_t()> source;
    return source;
}

// Needs digits only, and at + count within the text, which ParseCompact checks first. For "01" the
// value goes 0, then 1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

std::time_t WallClock::Now() {
    {
        std::lock_guard lock(SourceMutex());
        // The source runs with the mutex held, so it must not call Now() or SetSource() itself.
        if (Source()) return Source()();
    }
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

void WallClock::SetSource(std::function<std::time_t()> source) {
    std::lock_guard lock(SourceMutex());
    Source() = std::move(source);
}

std::string WallClock::FormatCompact(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<std::time_t> WallClock::ParseCompact(std::string_view text) {
    if (text.size() != 14) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::tm local{};
    local.tm_year = Digits(text, 0, 4) - 1900;
    local.tm_mon = Digits(text, 4, 2) - 1;
    local.tm_mday = Digits(text, 6, 2);
    local.tm_hour = Digits(text, 8, 2);
    local.tm_min = Digits(text, 10, 2);
    local.tm_sec = Digits(text, 12, 2);
    // Lets mktime work out whether daylight saving applies at that date.
    local.tm_isdst = -1;
    // mktime rewrites its argument, so the fields as read are kept to compare; hour 25 shows up
    // there as a changed day.
    const std::tm asGiven = local;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) return std::nullopt;
    // mktime folds an impossible date (month 13, 31 February) into a real one: such a text is no date.
    if (local.tm_year != asGiven.tm_year || local.tm_mon != asGiven.tm_mon || local.tm_mday != asGiven.tm_mday ||
        local.tm_min != asGiven.tm_min || local.tm_sec != asGiven.tm_sec)
        return std::nullopt;
    return when;
}

}  // namespace engine
