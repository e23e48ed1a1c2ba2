#include "app/core/Language.h"
#include "app/core/LanguageDutch.h"
#include "app/core/LanguageEnglish.h"
#include "app/core/LanguageTextIDs.h"

#include <gtest/gtest.h>

#include <string>

namespace ovf {
namespace {

std::string Difficulty(int level) {
    return LanguageTextIDs::DIFFICULTY_PREFIX + std::to_string(level);
}

TEST(LanguageTest, DutchTableHoldsEveryTextInOrder) {
    LanguageDutch dutch;
    dutch.FillDictionary();
    const LanguageTable* table = Language::dictionary();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 113u);

    struct Position {
        size_t index;
        const char* id;
    };
    const Position positions[] = {
        {0, "Yes"},
        {1, "No"},
        {2, "OK"},
        {6, "Quit"},
        {18, "RecipeShareMessage"},
        {31, "MoreFood"},
        {75, "Difficulty_1"},
        {78, "Difficulty_4"},
        {79, "DefaultErrorTitle"},
        {112, "NoGalleryPermissionPopupMessage"},
    };
    for (const auto& p : positions) EXPECT_EQ(table->entries()[p.index].first, p.id) << p.index;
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
    for (const char* id : LanguageTextIDs::pickerOptions) EXPECT_EQ(english.GetLanguageText(id), id);
    EXPECT_THROW(english.GetLanguageText(LanguageTextIDs::MORE_FOOD), LanguageError);
}

TEST(LanguageTest, LookupsWithoutATextAreErrors) {
    LanguageDutch dutch;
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
    base.FillDictionary();
    ASSERT_NE(Language::dictionary(), nullptr);
    EXPECT_EQ(Language::dictionary()->size(), 0u);
    EXPECT_THROW(base.GetLanguageText("Yes"), LanguageError);
}

}  // namespace
}  // namespace ovf
