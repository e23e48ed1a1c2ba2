/*
 * Keeps a short list of search terms in the settings store and shows it as a panel of items to
 * tap. Open loads the terms and takes one template instance for each from ResourcesManager; Close
 * gives them back. Init has to come before Open, because it finds the panel and sets the callback
 * handed to each item.
 */
#include "app/screens/RecentSearches.h"

#include <algorithm>
#include <sstream>

#include "app/core/ResourcesManager.h"
#include "app/screens/ElementPaths.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Element.h"
#include "engine/ui/Text.h"

namespace ovf {

namespace {
// The terms are stored one a line; a single-line field gives no line breaks, pasted ones become blanks.
constexpr char SEPARATOR = '\n';
}  // namespace

std::vector<std::string> RecentSearches::Load() {
    std::vector<std::string> terms;
    std::istringstream in(engine::Prefs::Instance().GetString(PREFS_KEY));
    // Empty lines are skipped and do not count towards the limit.
    for (std::string line; std::getline(in, line, SEPARATOR) && terms.size() < MAX_TERMS;)
        if (!line.empty()) terms.push_back(line);
    return terms;
}

void RecentSearches::Remember(const std::string& term) {
    std::string clean = term;
    std::replace(clean.begin(), clean.end(), SEPARATOR, ' ');
    std::vector<std::string> terms = Load();
    // Compared after the cleaning, in the form the terms are stored in. With a, b, c stored,
    // searching b gives b, a, c.
    std::erase(terms, clean);
    terms.insert(terms.begin(), clean);
    if (terms.size() > MAX_TERMS) terms.resize(MAX_TERMS);
    std::string stored;
    for (const auto& t : terms) stored += t + SEPARATOR;
    engine::Prefs::Instance().SetString(PREFS_KEY, stored);
}

void RecentSearchItem::SetContent(const std::string& term, std::function<void(const std::string&)> onChosen) {
    term_ = term;
    onChosen_ = std::move(onChosen);
    if (auto* text = FindComponent<engine::Text>(element(), "Text")) text->text(term);
}

void RecentSearchItem::HandleRecentSearchItemClicked() {
    // The handler may take the view away, and this item with it.
    auto onChosen = onChosen_;
    const std::string term = term_;
    if (onChosen) onChosen(term);
}

void RecentSearchesItem::Init(std::function<void(const std::string&)> onChosen) {
    onChosen_ = std::move(onChosen);
    itemsPanel_ = element().Find("Items");
    SetActive(&element(), false);
}

void RecentSearchesItem::Open() {
    // Instances from an earlier Open go back first, or their terms would be listed twice.
    Release_();
    // Says that the panel was asked for, and stays true even when a lack of terms keeps it hidden.
    open_ = true;
    engine::Element* panel = itemsPanel_.get();
    const std::vector<std::string> terms = RecentSearches::Load();
    SetActive(&element(), panel != nullptr && !terms.empty());
    if (panel == nullptr) return;
    for (const auto& term : terms) {
        engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(RecentSearchItem::TEMPLATE);
        auto* item = instance ? instance->GetComponent<RecentSearchItem>() : nullptr;
        if (item == nullptr) continue;
        item->SetContent(term, onChosen_);
        instance->SetParent(panel);
        items_.emplace_back(item);
    }
}

void RecentSearchesItem::Close() {
    open_ = false;
    Release_();
    SetActive(&element(), false);
}

// Handles whose item is already gone are passed over, and the list ends up empty either way.
void RecentSearchesItem::Release_() {
    for (auto& handle : items_)
        if (RecentSearchItem* item = handle.get()) ResourcesManager::Instance()->RemoveResourceInstance(&item->element(), false);
    items_.clear();
}

}  // namespace ovf
