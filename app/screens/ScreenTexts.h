#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ovf {

// Screen texts of the content screens from the language table.
class ScreenTexts {
  public:
    static std::string Get(std::string_view id);
    static std::string Upper(std::string_view text);
    // The language text "Difficulty_" + level, in upper case ("GOED TE DOEN").
    static std::string Difficulty(int32_t level);
};

}  // namespace ovf
