#pragma once

#include "app/core/Language.h"
#include "app/core/Singleton.h"
#include "engine/loop/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovf {

// Holds the registered languages and the current one, and answers every text lookup of the app.
// Language names are the names of system languages: "Dutch", "English".
class LanguageManager : public Singleton<LanguageManager> {
  public:
    using LanguageEvent = engine::Event<>;

    // The settings-store key of the current language's name.
    static constexpr const char* CURRENT_LANGUAGE_SAVE_ID_ = "CurrentLanguage";

    // Reads the stored name of the last language set (empty when there is none) and forgets any
    // registered languages; no language is current afterwards.
    void Init() override;

    // Registering a name twice is an error (LanguageError).
    void RegisterLanguage(const std::string& languageName, std::unique_ptr<Language> language);
    bool HasLanguage(std::string_view languageName) const;

    // Makes the named language current, fills the shared table with its texts, stores its name and
    // raises OnLanguageChanged. Nothing happens when it is already current, unless forceReset. An
    // unregistered name is an error (LanguageError) that changes nothing but clearing the table.
    void SetCurrentLanguage(const std::string& languageName, bool forceReset);

    // The stored language, or else the system's language when it is registered, or else "English".
    void DetermineAndSetInitialLanguage();

    // The current language's text for the id; an unknown id or no current language is an error
    // (LanguageError).
    std::string GetLanguageText(std::string_view languageTextID) const;

    const std::string& currentLanguageName() const { return currentLanguageName_; }
    std::vector<std::string> languageNames() const;

    // The name of the system's language from the locale variables ("nl_NL.UTF-8" -> "Dutch"); empty when
    // the locale names none or one the app does not know by name.
    static std::string SystemLanguageName();

    LanguageEvent OnLanguageChanged;

  private:
    Language* Find(std::string_view languageName) const;

    std::vector<std::pair<std::string, std::unique_ptr<Language>>> languages_;
    std::string currentLanguageName_;
    Language* currentLanguage_ = nullptr;
};

}  // namespace ovf
