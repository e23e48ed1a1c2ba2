/*
 * Checks how the language manager registers languages, switches between them and remembers the
 * choice. The fixture clears the settings store, runs Init and counts change notifications. The
 * tests then register languages and set one, by name or through the locale. Each setting has up to
 * four visible effects: the current name, the stored name, the shared text table and the
 * notification count. Registering comes before setting, because an unregistered name is an error.
 */
#include "app/core/LanguageManager.h"

#include "app/core/InitLanguagesCommand.h"
#include "app/core/LanguageEnglish.h"
#include "app/core/LanguageTextIDs.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Scene.h"
#include "tests/app/core/TempDataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ovf {
namespace {

class LanguageManagerTest : public ::testing::Test {
  protected:
    // The store is emptied before Init because Init reads the stored language name. The listener
    // is added last, so changes_ starts at 0 for each test.
    void SetUp() override {
        test::ClearPrefs();
        manager_ = LanguageManager::Instance();
        manager_->Init();
        manager_->OnLanguageChanged.Add([this] { ++changes_; });
    }

    engine::Scene scene_;
    LanguageManager* manager_ = nullptr;
    int changes_ = 0;
};

TEST_F(LanguageManagerTest, SettingDutchStoresItsNameAndFillsTheTable) {
    InitLanguagesCommand::Execute();
    EXPECT_TRUE(manager_->HasLanguage("Dutch"));
    EXPECT_EQ(manager_->languageNames(), std::vector<std::string>{"Dutch"});
    // Registering only makes the language known: no name is current and no text can be looked up
    // until SetCurrentLanguage runs.
    EXPECT_EQ(manager_->currentLanguageName(), "");
    EXPECT_THROW(manager_->GetLanguageText(LanguageTextIDs::YES), LanguageError);

    manager_->SetCurrentLanguage("Dutch", true);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(manager_->currentLanguageName(), "Dutch");
    EXPECT_EQ(engine::Prefs::Instance().GetString(LanguageManager::CURRENT_LANGUAGE_SAVE_ID_), "Dutch");
    EXPECT_EQ(manager_->GetLanguageText(LanguageTextIDs::DIFFICULTY_PREFIX + std::to_string(3)), "Moeilijk");
    EXPECT_THROW(manager_->GetLanguageText("NotAnId"), LanguageError);
}

TEST_F(LanguageManagerTest, SettingTheCurrentLanguageAgainNeedsForceReset) {
    InitLanguagesCommand::Execute();
    manager_->SetCurrentLanguage("Dutch", true);
    // The table's address is kept so that the call without forceReset can be shown to leave the
    // very same table in place, not an equal refilled one.
    const LanguageTable* table = Language::dictionary();

    manager_->SetCurrentLanguage("Dutch", false);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(Language::dictionary(), table);

    manager_->SetCurrentLanguage("Dutch", true);
    EXPECT_EQ(changes_, 2);
    ASSERT_NE(Language::dictionary(), nullptr);
    EXPECT_EQ(Language::dictionary()->size(), 113u);
}

TEST_F(LanguageManagerTest, InitReadsTheStoredNameWithoutSettingALanguage) {
    engine::Prefs::Instance().SetString(LanguageManager::CURRENT_LANGUAGE_SAVE_ID_, "Dutch");
    manager_->Init();
    EXPECT_EQ(manager_->currentLanguageName(), "Dutch");
    InitLanguagesCommand::Execute();
    // The stored name equals the one asked for, so without forceReset nothing is set.
    manager_->SetCurrentLanguage("Dutch", false);
    // Init took over the name but filled no table, so the name can read "Dutch" while lookups
    // still throw. A caller that needs the texts at this point has to pass forceReset.
    EXPECT_EQ(changes_, 0);
    EXPECT_THROW(manager_->GetLanguageText(LanguageTextIDs::YES), LanguageError);
}

TEST_F(LanguageManagerTest, UnregisteredLanguagesAndDoubleRegistrationsAreErrors) {
    InitLanguagesCommand::Execute();
    EXPECT_THROW(InitLanguagesCommand::Execute(), LanguageError);
    manager_->SetCurrentLanguage("Dutch", true);

    // A failed switch is not undone as a whole: the name, the stored name and the count stay as
    // they were, but the texts are gone until a language is set again.
    EXPECT_THROW(manager_->SetCurrentLanguage("Klingon", false), LanguageError);
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(manager_->currentLanguageName(), "Dutch");
    EXPECT_EQ(engine::Prefs::Instance().GetString(LanguageManager::CURRENT_LANGUAGE_SAVE_ID_), "Dutch");
    // The table was cleared before the name was found missing.
    EXPECT_EQ(Language::dictionary(), nullptr);
    EXPECT_THROW(manager_->GetLanguageText(LanguageTextIDs::YES), LanguageError);
}

TEST_F(LanguageManagerTest, DetermineAndSetInitialLanguage) {
    struct Case {
        const char* stored;
        const char* locale;
        const char* chosen;
    };
    const Case cases[] = {
        {"", "nl_NL.UTF-8", "Dutch"},
        {"", "de_DE.UTF-8", "English"},  // not registered: English
        {"", "C", "English"},
        {"Dutch", "en_GB.UTF-8", "Dutch"},  // the stored name wins
    };
    const char* saved = std::getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer getenv returned. The null
    // check on saved later tells an unset variable from an empty one.
    const std::string savedLocale = saved ? saved : "";
    for (const Case& c : cases) {
        // The round before stored its choice, and a stored name wins over the locale. Without
        // this, the German row would still find "Dutch" from the first row.
        engine::Prefs::Instance().DeleteAll();
        if (*c.stored != '\0')
            engine::Prefs::Instance().SetString(LanguageManager::CURRENT_LANGUAGE_SAVE_ID_, c.stored);
        setenv("LC_ALL", c.locale, 1);
        // Init must also drop the languages of the round before, since registering "Dutch" a
        // second time throws.
        manager_->Init();
        InitLanguagesCommand::Execute();
        manager_->RegisterLanguage("English", std::make_unique<LanguageEnglish>());
        manager_->DetermineAndSetInitialLanguage();
        EXPECT_EQ(manager_->currentLanguageName(), c.chosen) << c.locale;
        EXPECT_EQ(engine::Prefs::Instance().GetString(LanguageManager::CURRENT_LANGUAGE_SAVE_ID_), c.chosen);
    }
    if (saved) {
        setenv("LC_ALL", savedLocale.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

}  // namespace
}  // namespace ovf
