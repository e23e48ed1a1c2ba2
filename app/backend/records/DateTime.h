#pragma once

// A calendar date and time as the phone's clock shows it. The empty value is 1 January of the year 1,
// 00:00:00, the date-time of a record whose date was never set.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/backend/json/Field.h"

namespace ovf {

struct DateTime {
  int32_t year = 1;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
  // Offset from UTC in seconds of these fields, when known (a local time converted from an instant).
  std::optional<int32_t> utcOffsetSeconds;

  // The instant unixSeconds seconds after 1 January 1970 00:00 UTC in local time, to the nearest
  // millisecond. An instant outside the years 1 to 9999 gives the empty value.
  static DateTime FromUnixSeconds(double unixSeconds);

  // Reads "yyyy-MM-ddTHH:mm:ss" with optional fractional seconds and an optional "Z" or "+HH:MM"
  // offset. With an offset the instant is converted to local time; without one the fields are taken
  // as written.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

  // "yyyy-MM-ddTHH:mm:ss", then ".fff" when there are milliseconds and the offset when known.
  std::string ToIso8601() const;

  // "yyyyMMddHHmmss": the form in which dates are stored.
  std::string ToStamp() const;
  // The reverse of ToStamp: exactly fourteen digits forming a valid date and time, taken as written.
  static std::optional<DateTime> ParseStamp(std::string_view text);

  bool IsEmpty() const { return *this == DateTime{}; }

  friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace ovf

namespace ovf::json {

template <>
struct TextValue<DateTime> {
  static bool FromText(std::string_view text, DateTime& out);
  static std::string ToText(const DateTime& value) { return value.ToIso8601(); }
};

}  // namespace ovf::json
