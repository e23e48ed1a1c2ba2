#include "app/backend/json/JsonWrite.h"

#include <charconv>
#include <cmath>

namespace ovf::json::detail {

namespace {

constexpr char HEX_DIGITS_[] = "0123456789abcdef";
constexpr std::string_view REPLACEMENT_CHARACTER_ = "\xEF\xBF\xBD";

void AppendUnicodeEscape(std::string& out, unsigned char c) {
  out += "\\u00";
  out.push_back(HEX_DIGITS_[c >> 4]);
  out.push_back(HEX_DIGITS_[c & 0xF]);
}

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one (overlong forms,
// surrogates and values above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

template <class T>
void AppendChars(std::string& out, T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

template <class F>
void AppendFloating(std::string& out, F value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const std::size_t start = out.size();
  AppendChars(out, value);
  if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}

// A byte that a JSON text holds as it is: printable ASCII other than the quote and the backslash.
bool IsPlainAscii(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

void AppendString(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    // Most of a text is printable ASCII that stands as it is: copy each such run at once.
    std::size_t plain = i;
    while (plain < text.size() && IsPlainAscii(static_cast<unsigned char>(text[plain]))) ++plain;
    if (plain > i) {
      out.append(text.data() + i, plain - i);
      i = plain;
      if (i == text.size()) break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20) {
            AppendUnicodeEscape(out, c);
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      out += REPLACEMENT_CHARACTER_;
      ++i;
      continue;
    }
    // U+2028 and U+2029 end a line in script code; escaped, the text can be pasted into a page safely.
    if (length == 3 && c == 0xE2 && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
  }
  out.push_back('"');
}

void AppendNumber(std::string& out, int64_t value) { AppendChars(out, value); }
void AppendNumber(std::string& out, uint64_t value) { AppendChars(out, value); }
void AppendNumber(std::string& out, double value) { AppendFloating(out, value); }
void AppendNumber(std::string& out, float value) { AppendFloating(out, value); }

}  // namespace ovf::json::detail
