#pragma once
// Checks the sample catalogue: every file is valid JSON in the record form, every uid, picture and clip
// that a record names exists, and every interactive video's timeline obeys the playing rules.

#include <string>
#include <vector>

namespace ovf::tools {

// One message per problem found in the catalogue folder; empty when it is consistent.
std::vector<std::string> CheckCatalogue(const std::string& contentDir);

}  // namespace ovf::tools
