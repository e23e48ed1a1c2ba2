#include "app/core/StringExtensions.h"

#include "app/core/LanguageDutch.h"
#include "app/core/LanguageTextIDs.h"

#include <gtest/gtest.h>

#include <string>

namespace ovf {
namespace {

TEST(StringExtensionsTest, RemoveDiacritics) {
    struct Case {
        std::string text;
        std::string identifier;
    };
    const Case cases[] = {
        {"", ""},
        {"Crème brûlée - Deel 2", "creme_brulee___deel_2"},
        {"Überraschung!", "uberraschung"},
        {"INGREDIËNTEN", "ingredienten"},
        {"Appeltaart met slagroom 🍰", "appeltaart_met_slagroom_"},
        {"Ça-va? Ñandú", "ca_va_nandu"},
        {"Straße", "strae"},                 // no decomposition for ß: it is dropped
        {"e\xCC\x81", "e"},                  // an already decomposed accent
        {"ﬁne", "ne"},                       // a ligature has no canonical decomposition and is dropped
        {"Tab\there", "tabhere"},            // only blanks become underscores
        {"bad\xFF\xFEutf8\xC3", "badutf8"},  // invalid bytes are skipped
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtensions::RemoveDiacritics(c.text), c.identifier) << c.text;
}

TEST(StringExtensionsTest, Format) {
    LanguageDutch dutch;
    dutch.FillDictionary();
    EXPECT_EQ(
        StringExtensions::Format(dutch.GetLanguageText(LanguageTextIDs::MAX_NOTES_LENGTH_POPUP_MESSAGE),
                                 "500"),
        "Je notities voor dit recept zijn te lang en zijn niet opgeslagen. Gebruik maximaal 500 karakters.");
    struct Case {
        const char* text;
        const char* value;
        const char* formatted;
    };
    const Case cases[] = {
        {"", "x", ""},
        {"geen plaats", "x", "geen plaats"},
        {"{0}{0}", "ab", "abab"},
        {"{0} en {1}", "{0}", "{0} en {1}"},  // a value is put in once, never read again
        {"{0", "x", "{0"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtensions::Format(c.text, c.value), c.formatted) << c.text;
}

}  // namespace
}  // namespace ovf
