/*
 * Lower-cases UTF-8 text one code point at a time, decoding, mapping and encoding again into a new
 * string.
 */
#include "app/backend/records/TextCase.h"

#include <utf8proc.h>

namespace ovf {

std::string ToLowerUtf8(std::string_view text) {
  std::string result;
  // Only a first guess: Ⱥ takes two bytes and its lower case ⱥ three, so the result may grow.
  result.reserve(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t length =
        utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &codePoint);
    // Stepping one byte guarantees progress on malformed input.
    if (length <= 0) {
      result.push_back(text[pos]);
      ++pos;
      continue;
    }
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t written = utf8proc_encode_char(utf8proc_tolower(codePoint), encoded);
    result.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
    pos += static_cast<std::size_t>(length);
  }
  return result;
}

}  // namespace ovf
