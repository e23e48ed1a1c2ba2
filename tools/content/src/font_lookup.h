#pragma once
// Finds installed font files through fontconfig, by family and style.

#include <string>

namespace ovf::tools {

// The file of the installed font that best matches `pattern` (fontconfig syntax, such as
// "Roboto Condensed:style=Bold"). Empty when fontconfig finds nothing, or when its best match belongs to
// another family than the one asked for: drawing in a fallback font would go unnoticed.
std::string FindFontFile(const std::string& pattern);

}  // namespace ovf::tools
