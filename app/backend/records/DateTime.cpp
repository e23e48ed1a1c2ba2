/*
 * Converts date-times between Unix seconds, ISO 8601 text and the fourteen-digit stamp. ISO text
 * with an offset is first reduced to UTC seconds and then goes through FromUnixSeconds, so it
 * comes out in the device's time zone; text without an offset, and stamps, keep their fields as
 * written. The small readers share a position that moves forward only on success, and both parsers
 * check the calendar before they return a value. Failed parsing gives nullopt, while an unusable
 * number of seconds gives the empty date-time.
 */
#include "app/backend/records/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ovf {

namespace {

// The first and last second that a date-time can hold: 0001-01-01 and 9999-12-31 23:59:59 UTC.
constexpr int64_t MIN_UNIX_SECONDS_ = -62135596800LL;
constexpr int64_t MAX_UNIX_SECONDS_ = 253402300799LL;

// Rounds the quotient down, where C++ division rounds towards zero. For -1500 and 1000 the plain
// quotient is -1 with remainder -500, so the result is -2, which leaves 500 milliseconds instead
// of a negative count.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Reads exactly `count` decimal digits at text[pos], advancing pos.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t count, int32_t& out) {
  // The length is checked before any character is read. On failure neither pos nor out changes.
  if (pos + count > text.size()) return false;
  int32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  out = value;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

std::chrono::year_month_day CalendarDate(const DateTime& value) {
  return std::chrono::year_month_day{std::chrono::year{value.year}, std::chrono::month{static_cast<unsigned>(value.month)},
                                     std::chrono::day{static_cast<unsigned>(value.day)}};
}

// A real calendar date in the years from 1 and a time of day within it.
bool ValidFields(const DateTime& value) {
  // Only upper limits are tested for the time because ReadDigits cannot produce a negative number.
  // The calendar check rejects dates such as 30 February, and a leap second written as 60 is
  // refused.
  return value.year >= 1 && CalendarDate(value).ok() && value.hour <= 23 && value.minute <= 59 && value.second <= 59;
}

}  // namespace

DateTime DateTime::FromUnixSeconds(double unixSeconds) {
  if (!std::isfinite(unixSeconds)) return {};
  // Rounding comes before the split into seconds and milliseconds, so 1.9996 becomes 2000 and
  // carries into second 2 instead of leaving 1000 milliseconds in second 1.
  const double milliseconds = std::round(unixSeconds * 1000.0);
  // Must precede the cast below: converting a double that does not fit int64_t is undefined. The
  // extra 999 admits the whole of the last second.
  if (milliseconds < static_cast<double>(MIN_UNIX_SECONDS_) * 1000.0 ||
      milliseconds > static_cast<double>(MAX_UNIX_SECONDS_) * 1000.0 + 999.0) {
    return {};
  }
  const auto totalMilliseconds = static_cast<int64_t>(milliseconds);
  const int64_t seconds = FloorDiv(totalMilliseconds, 1000);
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return {};
  DateTime result;
  result.year = local.tm_year + 1900;
  // The local offset can carry an instant over the edge: the last second of 9999 in UTC falls in
  // year 10000 east of Greenwich.
  if (result.year < 1 || result.year > 9999) return {};
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = local.tm_sec;
  result.millisecond = static_cast<int32_t>(totalMilliseconds - seconds * 1000);
  result.utcOffsetSeconds = static_cast<int32_t>(local.tm_gmtoff);
  return result;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  DateTime result;
  std::size_t pos = 0;
  if (!ReadDigits(text, pos, 4, result.year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, result.month) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, result.day)) {
    return std::nullopt;
  }
  // Stays empty when the text names no offset, which differs from the 0 that "Z" gives.
  std::optional<int32_t> offset;
  if (pos < text.size()) {
    if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
    ++pos;
    if (!ReadDigits(text, pos, 2, result.hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, result.minute)) {
      return std::nullopt;
    }
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadDigits(text, pos, 2, result.second)) return std::nullopt;
      if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t fractionStart = pos;
        int32_t scale = 100;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
          // Weights the digits 100, 10 and 1: ".5" gives 500 and ".1239" gives 123. From the
          // fourth digit the scale is 0, so further digits are consumed but cut off, not rounded.
          result.millisecond += (text[pos] - '0') * scale;
          scale /= 10;
          ++pos;
        }
        if (pos == fractionStart) return std::nullopt;
      }
    }
    if (pos < text.size()) {
      if (text[pos] == 'Z') {
        ++pos;
        offset = 0;
      } else if (text[pos] == '+' || text[pos] == '-') {
        const int32_t sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int32_t hours = 0;
        int32_t minutes = 0;
        if (!ReadDigits(text, pos, 2, hours)) return std::nullopt;
        // The colon is optional, so "+0130" and "+01:30" both give 5400 seconds.
        if (pos < text.size() && text[pos] == ':') ++pos;
        if (!ReadDigits(text, pos, 2, minutes) || hours > 23 || minutes > 59) return std::nullopt;
        offset = sign * (hours * 3600 + minutes * 60);
      }
    }
    if (pos != text.size()) return std::nullopt;
  }

  // Needed before the day count below, which relies on a real date.
  if (!ValidFields(result)) return std::nullopt;
  if (!offset) return result;
  const std::chrono::year_month_day date = CalendarDate(result);

  const int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
  // Subtracting the offset gives UTC: 1970-01-01T01:00:00+01:00 is 0 + 3600 - 3600 = 0.
  const int64_t utcSeconds = days * 86400 + result.hour * 3600 + result.minute * 60 + result.second - *offset;
  // Reports an instant outside the limits as a failure; FromUnixSeconds would return the empty
  // date-time for it.
  if (utcSeconds < MIN_UNIX_SECONDS_ || utcSeconds > MAX_UNIX_SECONDS_) return std::nullopt;
  return FromUnixSeconds(static_cast<double>(utcSeconds) + result.millisecond / 1000.0);
}

std::string DateTime::ToIso8601() const {
  char buffer[48];
  int length = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                             minute, second);
  std::string text(buffer, static_cast<std::size_t>(length));
  if (millisecond != 0) {
    length = std::snprintf(buffer, sizeof buffer, ".%03d", millisecond);
    text.append(buffer, static_cast<std::size_t>(length));
  }
  if (utcOffsetSeconds) {
    const int32_t offset = *utcOffsetSeconds;
    // The sign is written separately, so the divisions work on the magnitude: -5400 gives
    // "-01:30". Seconds beyond a whole minute are dropped.
    const int32_t magnitude = offset < 0 ? -offset : offset;
    length = std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 3600,
                           (magnitude / 60) % 60);
    text.append(buffer, static_cast<std::size_t>(length));
  }
  return text;
}

std::string DateTime::ToStamp() const {
  char buffer[32];
  const int length =
      std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::optional<DateTime> DateTime::ParseStamp(std::string_view text) {
  DateTime result;
  std::size_t pos = 0;
  // The length test rules out trailing text, so the readers need no end check. Milliseconds and
  // the offset keep their defaults, as a stamp holds neither.
  if (text.size() != 14 || !ReadDigits(text, pos, 4, result.year) || !ReadDigits(text, pos, 2, result.month) ||
      !ReadDigits(text, pos, 2, result.day) || !ReadDigits(text, pos, 2, result.hour) ||
      !ReadDigits(text, pos, 2, result.minute) || !ReadDigits(text, pos, 2, result.second)) {
    return std::nullopt;
  }
  if (!ValidFields(result)) return std::nullopt;
  return result;
}

}  // namespace ovf

namespace ovf::json {

bool TextValue<DateTime>::FromText(std::string_view text, DateTime& out) {
  auto parsed = DateTime::ParseIso8601(text);
  if (!parsed) return false;
  out = *parsed;
  return true;
}

}  // namespace ovf::json
