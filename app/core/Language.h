#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ovf {

// Raised for a text id that is not in the table, a lookup before any language was set, and a language
// name that is not registered. There is no fallback text: every id the app uses is in the table.
class LanguageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Texts by id, in the order they were added.
class LanguageTable {
  public:
    // Adding an id twice is a programming error and throws LanguageError.
    void Add(std::string id, std::string text);
    // nullptr when the id is not in the table.
    const std::string* Find(std::string_view id) const;

    size_t size() const { return entries_.size(); }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

// A language of the app. There is one shared table for the whole app, holding the texts of the current
// language (or nothing before the first language is set); each language fills it in its own way.
class Language {
  public:
    // Creating any language empties the shared table to nothing.
    Language();
    virtual ~Language() = default;

    // The shared table becomes a new, empty table; a language adds its texts to it.
    virtual void FillDictionary();
    // The shared table becomes nothing.
    void ClearDictionary();
    // The shared table's text for the id; throws LanguageError when there is no table or no such id.
    std::string GetLanguageText(std::string_view languageTextID) const;

    // The shared table, or nullptr when no language is set.
    static const LanguageTable* dictionary() { return languageDictionary_.get(); }

  protected:
    // Replaces the shared table with a new, empty one and returns it for filling.
    static LanguageTable& NewDictionary();

  private:
    static inline std::unique_ptr<LanguageTable> languageDictionary_;
};

}  // namespace ovf
