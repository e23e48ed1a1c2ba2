#include "app/core/StringExtensions.h"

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

}  // namespace
}  // namespace ovf
