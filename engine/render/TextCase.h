#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Unicode-aware text helpers over UTF-8 (utf8proc). Invalid bytes read as U+FFFD, never a crash.
std::string ToUpper(std::string_view text);  // "ingrediënten" -> "INGREDIËNTEN"
std::string ToLower(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
std::size_t Utf8Length(std::string_view text);                    // in code points
std::string Utf8Prefix(std::string_view text, std::size_t count);  // the first `count` code points

}  // namespace engine
