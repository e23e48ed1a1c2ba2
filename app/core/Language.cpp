/*
 * Keeps one static text table for the whole app, which a language fills through NewDictionary and
 * GetLanguageText reads. Constructing, filling or clearing one language therefore changes what
 * every other Language object returns.
 */
#include "app/core/Language.h"

namespace ovf {

void LanguageTable::Add(std::string id, std::string text) {
    if (index_.count(id) != 0) throw LanguageError("Language text id \"" + id + "\" was added twice");
    // The index takes a copy of the id and its coming position before the id is moved away below.
    // It holds positions, not pointers, because a growing vector moves its entries.
    index_.emplace(id, entries_.size());
    entries_.emplace_back(std::move(id), std::move(text));
}

// The pointer leads into entries_, so it is good only until the next Add or until the table is
// replaced.
const std::string* LanguageTable::Find(std::string_view id) const {
    auto found = index_.find(std::string(id));
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

Language::Language() {
    languageDictionary_.reset();
}

void Language::FillDictionary() {
    NewDictionary();
}

void Language::ClearDictionary() {
    languageDictionary_.reset();
}

std::string Language::GetLanguageText(std::string_view languageTextID) const {
    if (!languageDictionary_) {
        throw LanguageError("Language text \"" + std::string(languageTextID) +
                            "\" asked before a language was set");
    }
    const std::string* text = languageDictionary_->Find(languageTextID);
    if (text == nullptr)
        throw LanguageError("Language text id \"" + std::string(languageTextID) + "\" is not in the table");
    // Returns a copy, so the caller's text outlives a change of language.
    return *text;
}

LanguageTable& Language::NewDictionary() {
    languageDictionary_ = std::make_unique<LanguageTable>();
    return *languageDictionary_;
}

}  // namespace ovf
