#pragma once

#include <string>
#include <string_view>

namespace ovf::server {

// The form in which search terms and catalogue texts are compared: markup tags removed, the common
// character entities resolved, letters case-folded and stripped of their accents ("Crème" -> "creme").
std::string FoldForSearch(std::string_view text);

}  // namespace ovf::server
