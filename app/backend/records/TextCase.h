#pragma once

#include <string>
#include <string_view>

namespace ovf {

// Lower-cases every code point through utf8proc's case tables. Bytes that are not valid UTF-8 are
// kept as they are.
std::string ToLowerUtf8(std::string_view text);

}  // namespace ovf
