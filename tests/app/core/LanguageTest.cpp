/*
 * Checks the text tables behind the languages: the Dutch one entry by entry against a fixture
 * file, the English one against the picker options, and the errors for lookups that find nothing.
 * A language fills its table with FillDictionary, and GetLanguageText reads from it. The table is
 * reached through the static Language::dictionary() and shared by all languages, so a test fills
 * it before reading and creating a language empties what an earlier one left.
 */
#include "app/core/Language.h"
#include "app/core/LanguageDutch.h"
#include "app/core/LanguageEnglish.h"
#include "app/core/LanguageTextIDs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace ovf {
namespace {

// Builds the id of a difficulty text by putting the level after the prefix, so level 3 gives the
// prefix followed by "3", whose Dutch text is "Moeilijk".
std::string Difficulty(int level) {
    return LanguageTextIDs::DIFFICULTY_PREFIX + std::to_string(level);
}

// The fixture holds the Dutch table as written down for the app: every id and text, in order.
std::vector<std::pair<std::string, std::string>> DutchFixture() {
    // The path starts at the source folder set by the build, so the working directory does not
    // matter. Binary mode keeps the bytes of the texts as they are in the file.
    std::ifstream in(std::string(OVF_SOURCE_DIR) + "/tests/app/core/fixtures/DutchTexts.tsv", std::ios::binary);
    std::vector<std::pair<std::string, std::string>> entries;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are not entries and do not count towards the 113.
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        // Only the first tab separates id from text; a later tab would stay part of the text.
        std::string text = line.substr(tab + 1);
        // A line break is written in the file as a backslash and an n, since a real one would end
        // the entry. Each pair becomes one newline: in "je\nfoto" the pair at index 2 is replaced,
        // and the search goes on at index 3.
        for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
            text.replace(at, 2, "\n");
        entries.emplace_back(line.substr(0, tab), text);
    }
    return entries;
}

TEST(LanguageTest, DutchTableHoldsEveryTextInOrder) {
    LanguageDutch dutch;
    dutch.FillDictionary();
    const LanguageTable* table = Language::dictionary();
    ASSERT_NE(table, nullptr);
    const auto expected = DutchFixture();
    // Both size checks are ASSERTs because the loop below indexes the two lists together. The
    // fixed count also stops the test when the fixture file could not be opened and the list is
    // empty.
    ASSERT_EQ(expected.size(), 113u);
    ASSERT_EQ(table->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table->entries()[i].first, expected[i].first) << i;
        EXPECT_EQ(table->entries()[i].second, expected[i].second) << expected[i].first;
    }
}

TEST(LanguageTest, DutchTextsOtherFeaturesRelyOn) {
    LanguageDutch dutch;
    dutch.FillDictionary();
    struct Case {
        std::string id;
        const char* text;
    };
    const Case cases[] = {
        {LanguageTextIDs::DEFAULT_ERROR_TITLE, "Helaas"},
        {LanguageTextIDs::DEFAULT_ERROR_MESSAGE, "Er is iets fout gegaan."},
        {LanguageTextIDs::TIMEOUT_ERROR_TITLE, "Helaas"},
        {LanguageTextIDs::NO_CONNECTION_TITLE, "Verbindingsfout"},
        {LanguageTextIDs::REDIRECT_TO_ERROR_VIEW_MESSAGE, " Je gaat nu naar een scherm met meer informatie."},
        {LanguageTextIDs::REDIRECT_TO_MAIN_MENU_VIEW_MESSAGE, " Je gaat nu terug naar het hoofdscherm."},
        {LanguageTextIDs::CLOSE_APP_POPUP_TITLE, "Afsluiten"},
        {LanguageTextIDs::CLOSE_APP_POPUP_MESSAGE, "Weet je zeker dat je de app wilt afsluiten?"},
        {LanguageTextIDs::QUIT, "Afsluiten"},
        {LanguageTextIDs::MORE_FOOD, "MEER LEKKERS"},
        {LanguageTextIDs::RECIPE_DETAILS_INGREDIENTS_HEADER, "INGREDIËNTEN"},
        {LanguageTextIDs::UPLOAD_RECIPE_TITLE, "Stuur ons je\nfoto of video!"},
        {LanguageTextIDs::APP_SHARE_MESSAGE,
         "Ik installeerde zojuist de heuse Ovenfeest-app. Waar wacht je nog op? Klaar… Downloaden maar 🍰! "
         "#ovf {0}"},
        {LanguageTextIDs::MAX_NOTES_LENGTH_POPUP_MESSAGE,
         "Je notities voor dit recept zijn te lang en zijn niet opgeslagen. Gebruik maximaal {0} karakters."},
        {Difficulty(3), "Moeilijk"},
    };
    for (const Case& c : cases) EXPECT_EQ(dutch.GetLanguageText(c.id), c.text) << c.id;
}

TEST(LanguageTest, EnglishHoldsOnlyThePickerOptions) {
    LanguageEnglish english;
    english.FillDictionary();
    ASSERT_EQ(Language::dictionary()->size(), 4u);
    // For the picker options the English text is the id itself, so the id serves as the expected
    // value.
    for (const char* id : LanguageTextIDs::pickerOptions) EXPECT_EQ(english.GetLanguageText(id), id);
    EXPECT_THROW(english.GetLanguageText(LanguageTextIDs::MORE_FOOD), LanguageError);
}

TEST(LanguageTest, LookupsWithoutATextAreErrors) {
    LanguageDutch dutch;
    // Holds even after tests that filled the table, because creating the language has just emptied
    // it.
    EXPECT_THROW(dutch.GetLanguageText("Yes"), LanguageError);  // nothing filled yet
    dutch.FillDictionary();
    EXPECT_THROW(dutch.GetLanguageText("NoSuchText"), LanguageError);
    EXPECT_THROW(dutch.GetLanguageText("yes"), LanguageError);  // ids are matched exactly
    dutch.ClearDictionary();
    EXPECT_EQ(Language::dictionary(), nullptr);
    EXPECT_THROW(dutch.GetLanguageText("Yes"), LanguageError);

    // Creating another language empties the shared table too.
    dutch.FillDictionary();
    LanguageEnglish english;
    EXPECT_EQ(Language::dictionary(), nullptr);
}

TEST(LanguageTest, TheBaseFillsAnEmptyTable) {
    Language base;
    // A filled but empty table differs from a cleared one: dictionary() is not null here, yet a
    // lookup throws in both states.
    base.FillDictionary();
    ASSERT_NE(Language::dictionary(), nullptr);
    EXPECT_EQ(Language::dictionary()->size(), 0u);
    EXPECT_THROW(base.GetLanguageText("Yes"), LanguageError);
}

}  // namespace
}  // namespace ovf
