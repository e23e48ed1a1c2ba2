/*
 * Builds and colours a set of option chips from the lists held by WWWManager. Init must run first,
 * since it finds the panel that receives the chips. The Set...Content methods then add chips
 * through AddOption_, which clears colorsSet_ so that the next Update paints the whole group.
 * HandleHideAnimationCompleted gives the chips back and empties the group for its next filling.
 */
#include "app/screens/SearchOptionsGroupItem.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcesManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenTexts.h"
#include "engine/scene/Element.h"
#include "engine/ui/Text.h"

namespace ovf {

void SearchOptionsGroupItem::Init(bool useDefaultColors) {
    useDefaultColors_ = useDefaultColors;
    headerText_ = FindComponent<engine::Text>(element(), "HeaderText");
    // A layout without a HeaderText leaves this false, and SetHeader_ then skips the text lookup.
    displayHeader_ = headerText_.get() != nullptr;
    searchOptionItemsPanel_ = element().Find("SearchOptionItemsPanel");
    searchOptionItems_.clear();
}

void SearchOptionsGroupItem::SetHeader_(const char* textId) {
    if (!displayHeader_) return;
    if (engine::Text* header = headerText_.get()) header->text(ScreenTexts::Get(textId));
}

// Returns null when the panel, the template or its component is missing, and callers skip that
// entry. An instance lacking the component is given back first, so it is not left without an
// owner.
SearchOptionItem* SearchOptionsGroupItem::AddOption_() {
    engine::Element* panel = searchOptionItemsPanel_.get();
    if (panel == nullptr) return nullptr;
    engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(SearchOptionItem::TEMPLATE);
    auto* option = instance ? instance->GetComponent<SearchOptionItem>() : nullptr;
    if (option == nullptr) {
        if (instance) ResourcesManager::Instance()->RemoveResourceInstance(instance, false);
        return nullptr;
    }
    option->Init_();
    option->PrepareForShow();
    instance->SetParent(panel);
    searchOptionItems_.emplace_back(option);
    colorsSet_ = false;
    return option;
}

void SearchOptionsGroupItem::SetCategoriesContent() {
    SetHeader_(LanguageTextIDs::SEARCH_OPTIONS_GROUP_HEADER_CATEGORIES);
    // The list is dereferenced directly and must exist by now. Chips are appended without a check
    // for earlier ones, so a caller refilling the group has to empty it first;
    // SetDifficultiesContent works the same way.
    for (const auto& category : *WWWManager::Instance()->searchCategories())
        if (SearchOptionItem* option = AddOption_()) option->SetCategoryContent(category);
}

void SearchOptionsGroupItem::SetDifficultiesContent() {
    SetHeader_(LanguageTextIDs::SEARCH_OPTIONS_GROUP_HEADER_DIFFICULTIES);
    for (int32_t level : *WWWManager::Instance()->searchDifficulties())
        if (SearchOptionItem* option = AddOption_()) option->SetDifficultyContent(level);
}

void SearchOptionsGroupItem::SetPagesContent(SearchOptionType searchOptionType) {
    // Keeps a group that is filled again while still holding chips from listing its tags twice. To
    // load new tags, call HandleHideAnimationCompleted first.
    if (!searchOptionItems_.empty()) return;
    WWWManager& www = *WWWManager::Instance();
    const bool articles = searchOptionType == SearchOptionType::ARTICLE;
    SetHeader_(articles ? LanguageTextIDs::SEARCH_OPTIONS_GROUP_HEADER_ARTICLES : LanguageTextIDs::SEARCH_OPTIONS_GROUP_HEADER_VIDEOS);
    const auto& tags = articles ? www.searchArticleTags() : www.searchVideoTags();
    for (const auto& tag : *tags)
        if (SearchOptionItem* option = AddOption_()) option->SetPageContent(tag, searchOptionType);
}

// Asks for a repaint on the next Update, since the tag filter may have changed while the chips
// stayed the same.
void SearchOptionsGroupItem::Show() { colorsSet_ = false; }

void SearchOptionsGroupItem::Update() {
    if (!colorsSet_) SetSearchOptionItemColors_();
}

void SearchOptionsGroupItem::SetSearchOptionItemColors_() {
    for (auto& handle : searchOptionItems_)
        if (SearchOptionItem* option = handle.get()) option->SwitchColor(useDefaultColors_);
    colorsSet_ = true;
}

void SearchOptionsGroupItem::HandleHideAnimationCompleted() {
    for (auto& handle : searchOptionItems_)
        if (SearchOptionItem* option = handle.get()) option->Release();
    searchOptionItems_.clear();
}

}  // namespace ovf
