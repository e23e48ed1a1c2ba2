#pragma once

#include <string>
#include <string_view>

namespace ovf {

// Turns the content API's light HTML markup into the rich-text markup of the app's labels.
class TextProcessingUtil {
  public:
    // Nine plain replacements over the whole text, in a fixed order: the entities for quote, no-break
    // space and ampersand (the ampersand last, so an escaped entity stays as written), every line break
    // doubled, and list markup turned into bullets with an indent.
    static std::string ProcessText(std::string_view text);

    // Every occurrence of `from` replaced by `to`, left to right, never scanning a replacement again.
    static std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
};

}  // namespace ovf
