/*
 * Looks up record texts through one replaceable function shared by the whole process.
 */
#include "app/backend/records/LanguageText.h"

#include <utility>

namespace ovf {

namespace {

LanguageTextSource& Source() {
  static LanguageTextSource source;
  return source;
}

}  // namespace

void SetRecordsLanguageTextSource(LanguageTextSource source) { Source() = std::move(source); }

std::string RecordsLanguageText(std::string_view textID) {
  if (Source()) return Source()(textID);
  if (textID == MORE_FOOD_TEXT_ID) return "MEER LEKKERS";
  // An unknown id comes back as its own text, never empty-handed.
  return std::string(textID);
}

}  // namespace ovf
