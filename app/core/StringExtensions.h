#pragma once

#include <string>
#include <string_view>

namespace ovf {

class StringExtensions {
  public:
    // Turns a display text into a plain identifier for analytics: accents dropped, blanks and hyphens
    // made underscores, lower case, and only a-z, 0-9 and "_" kept ("Crème brûlée - Deel 2" ->
    // "creme_brulee___deel_2"). An empty text comes back unchanged. Bytes that are not valid UTF-8 are
    // skipped.
    static std::string RemoveDiacritics(std::string_view text);

    // Puts value in place of every "{0}" of a format text from the language table
    // ("Gebruik maximaal {0} karakters." with "500").
    static std::string Format(std::string_view text, std::string_view value);
};

}  // namespace ovf
