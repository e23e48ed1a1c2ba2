/*
 * Keeps languages under their names, makes one of them current and passes text lookups on to it.
 * Init comes first because it drops earlier registrations; RegisterLanguage follows, then
 * DetermineAndSetInitialLanguage, and only then can GetLanguageText answer. The chosen name is
 * kept in the preferences, where a later start finds it again.
 */
#include "app/core/LanguageManager.h"

#include "engine/io/Prefs.h"

#include <cstdlib>

namespace ovf {

void LanguageManager::Init() {
    currentLanguageName_ = engine::Prefs::Instance().GetString(CURRENT_LANGUAGE_SAVE_ID_, "");
    // Reset along with the list: the pointer is borrowed from languages_, whose clearing destroys
    // the language it points to.
    currentLanguage_ = nullptr;
    languages_.clear();
}

void LanguageManager::RegisterLanguage(const std::string& languageName, std::unique_ptr<Language> language) {
    if (HasLanguage(languageName)) throw LanguageError("Language " + languageName + " is registered twice");
    languages_.emplace_back(languageName, std::move(language));
}

bool LanguageManager::HasLanguage(std::string_view languageName) const {
    return Find(languageName) != nullptr;
}

Language* LanguageManager::Find(std::string_view languageName) const {
    for (const auto& [name, language] : languages_) {
        if (name == languageName) return language.get();
    }
    return nullptr;
}

void LanguageManager::SetCurrentLanguage(const std::string& languageName, bool forceReset) {
    // Init already puts the stored name in currentLanguageName_ while no language is current, so
    // equal names do not prove that the table is filled; the first call therefore needs
    // forceReset.
    if (languageName == currentLanguageName_ && !forceReset) return;
    if (currentLanguage_ != nullptr) currentLanguage_->ClearDictionary();

    Language* language = Find(languageName);
    if (language == nullptr) throw LanguageError("Language " + languageName + " is not registered");
    currentLanguageName_ = languageName;
    currentLanguage_ = language;
    // The table must be filled before the event below, so that handlers asking for texts get the
    // new language's.
    currentLanguage_->FillDictionary();

    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetString(CURRENT_LANGUAGE_SAVE_ID_, languageName);
    prefs.Save();

    OnLanguageChanged.Raise();
}

void LanguageManager::DetermineAndSetInitialLanguage() {
    std::string name = engine::Prefs::Instance().GetString(CURRENT_LANGUAGE_SAVE_ID_, "");
    if (name.empty()) {
        name = SystemLanguageName();
        // With "fr_FR" the name is "French"; if that is not registered, "English" takes its place.
        if (!HasLanguage(name)) name = "English";
    }
    SetCurrentLanguage(name, true);
}

std::string LanguageManager::GetLanguageText(std::string_view languageTextID) const {
    if (currentLanguage_ == nullptr) {
        throw LanguageError("Language text \"" + std::string(languageTextID) +
                            "\" asked before a language was set");
    }
    return currentLanguage_->GetLanguageText(languageTextID);
}

std::vector<std::string> LanguageManager::languageNames() const {
    std::vector<std::string> names;
    names.reserve(languages_.size());
    for (const auto& entry : languages_) names.push_back(entry.first);
    return names;
}

std::string LanguageManager::SystemLanguageName() {
    struct Known {
        std::string_view code;
        const char* name;
    };
    static constexpr Known known[] = {
        {"nl", "Dutch"},   {"en", "English"}, {"de", "German"},     {"fr", "French"},
        {"es", "Spanish"}, {"it", "Italian"}, {"pt", "Portuguese"}, {"fy", "Frisian"},
    };
    // The first locale variable that is set decides, as it does for every other program.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale(value);
        // "nl_NL.UTF-8" is cut at the underscore to "nl"; without a separator, as in "C", the
        // whole value is the code.
        const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
        for (const Known& k : known) {
            if (k.code == code) return k.name;
        }
        // An unknown code ends the search too: LC_ALL=C gives an empty name even when LANG is
        // "nl_NL".
        return {};
    }
    return {};
}

}  // namespace ovf
