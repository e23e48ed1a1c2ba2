#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include "engine/scene/Element.h"

namespace ovf {

// The last search terms typed, newest first, kept in the settings store.
class RecentSearches {
  public:
    static constexpr const char* PREFS_KEY = "RecentSearchTerms";
    static constexpr std::size_t MAX_TERMS = 10;

    static std::vector<std::string> Load();
    // Puts the term first; the same term further down goes, and the eleventh drops off.
    static void Remember(const std::string& term);
};

// One of the last terms under the search field; a tap searches it again.
class RecentSearchItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/Search/RecentSearchItem";

    void SetContent(const std::string& term, std::function<void(const std::string&)> onChosen);
    void HandleRecentSearchItemClicked();
    const std::string& term() const { return term_; }

  private:
    std::string term_;
    std::function<void(const std::string&)> onChosen_;
};

// The panel of the last terms, opened by the search view when its field starts editing with nothing
// typed; it stays hidden while there are no terms.
class RecentSearchesItem : public engine::Component {
  public:
    void Init(std::function<void(const std::string&)> onChosen);
    void Open();
    void Close();
    bool isOpen() const { return open_; }
    const std::vector<engine::Handle<RecentSearchItem>>& items() const { return items_; }

  private:
    void Release_();

    engine::Handle<engine::Element> itemsPanel_;
    std::vector<engine::Handle<RecentSearchItem>> items_;
    std::function<void(const std::string&)> onChosen_;
    bool open_ = false;
};

}  // namespace ovf
