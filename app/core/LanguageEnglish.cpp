/*
 * Fills a new dictionary with English texts for the four ids that LanguageTextIDs::pickerOptions
 * lists, and for no others.
 */
#include "app/core/LanguageEnglish.h"

#include "app/core/LanguageTextIDs.h"

namespace ovf {

void LanguageEnglish::FillDictionary() {
    LanguageTable& table = NewDictionary();
    table.Add(LanguageTextIDs::YES, "Yes");
    table.Add(LanguageTextIDs::NO, "No");
    table.Add(LanguageTextIDs::OK, "OK");
    table.Add(LanguageTextIDs::CANCEL, "Cancel");
}

}  // namespace ovf
