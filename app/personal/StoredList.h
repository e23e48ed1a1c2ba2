#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ovf {

// The id lists the personal data keeps in the settings store: decimal numbers joined by one separator
// ("12 7 30", "3_0"). Only this app writes them; a damaged value loses its empty pieces, anything that
// is not a decimal number and repeats, and keeps the rest in order.
std::vector<std::string> SplitStoredList(std::string_view stored, std::string_view separator);
std::string JoinStoredList(const std::vector<std::string>& pieces, std::string_view separator);

}  // namespace ovf
