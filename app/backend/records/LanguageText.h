#pragma once

// The few screen texts that records carry themselves (the title of the suggestions row). The language
// table lives in the application core, which plugs its lookup in at start-up with
// SetRecordsLanguageTextSource(LanguageManager's GetLanguageText); until then the Dutch texts below
// are used, so the records work on their own.

#include <functional>
#include <string>
#include <string_view>

namespace ovf {

inline constexpr std::string_view MORE_FOOD_TEXT_ID = "MoreFood";

using LanguageTextSource = std::function<std::string(std::string_view textID)>;

// An empty source brings back the built-in Dutch texts.
void SetRecordsLanguageTextSource(LanguageTextSource source);

std::string RecordsLanguageText(std::string_view textID);

}  // namespace ovf
