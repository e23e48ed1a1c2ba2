/*
 * Fills one option chip with a category, a difficulty level or a tag, and turns a tap on it into a
 * search request or a filter change. An owner calls PrepareForShow to clear old content, then one
 * of the Set...Content methods, which also fix the type that later decides what a tap does.
 * SwitchColor paints the chip according to selected(), which compares its tag with the filter held
 * by WWWManager. HandleButtonClicked writes the request and search string to that same manager
 * before it shows the target view. Release ends the cycle.
 */
#include "app/screens/SearchOptionItem.h"

#include <algorithm>

#include "app/backend/records/Category.h"
#include "app/backend/www/WWWManager.h"
#include "app/core/CategoriesManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcesManager.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/PagesView.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

// Looks the parts up once; later calls return at the flag, so each setter can call this first
// without cost.
void SearchOptionItem::Init_() {
    if (initialized_) return;
    engine::Element& root = element();
    backgroundImage_ = FindComponent<engine::Image>(root, "BackgroundImage");
    optionText_ = FindComponent<engine::Text>(root, "SearchOptionText");
    initialized_ = true;
}

// Clears the icon, category, tag and level left by earlier content. The type and the label stay as
// they were until a setter replaces them.
void SearchOptionItem::PrepareForShow() {
    Init_();
    ReleaseIcon_();
    category_ = nullptr;
    tag_ = nullptr;
    difficulty_ = 0;
}

void SearchOptionItem::SetText_(const std::string& text) {
    if (engine::Text* label = optionText_.get()) label->text(text);
}

std::string SearchOptionItem::text() const {
    engine::Text* label = optionText_.get();
    return label ? label->text() : std::string();
}

void SearchOptionItem::SetCategoryContent(const Ref<Category>& category) {
    Init_();
    searchOptionType_ = SearchOptionType::CATEGORY;
    category_ = category;
    SetText_(category ? category->title : std::string());
    // The old holder goes back before a new one is asked for, so a chip filled twice does not keep
    // two icons. A null category stops here with an empty label, which also makes the chip ignore
    // taps.
    ReleaseIcon_();
    if (!category) return;
    const std::string id = category->titleAsID();
    const auto& available = CategoriesManager::Instance()->availableCategoryIDs();
    // Only an ID listed by CategoriesManager is used in the resource name; another one falls back
    // to DEFAULT_CATEGORY_ID, so a category without its own icon still gets the default one.
    const bool known = std::find(available.begin(), available.end(), id) != available.end();
    engine::Element* holder = ResourcesManager::Instance()->GetResourceInstance(
        std::string(ICON_HOLDER_PREFIX) + (known ? id : std::string(CategoriesIds::DEFAULT_CATEGORY_ID)));
    if (holder == nullptr) return;
    holder->SetParent(&element(), 1);
    optionIconHolder_ = holder;
    optionIcon_ = FindComponent<engine::Image>(*holder, "Icon");
}

void SearchOptionItem::SetDifficultyContent(int32_t difficulty) {
    Init_();
    searchOptionType_ = SearchOptionType::DIFFICULTY;
    difficulty_ = difficulty;
    // The level is part of the text ID: level 2 looks up DIFFICULTY_PREFIX followed by "2".
    SetText_(ScreenTexts::Get(std::string(LanguageTextIDs::DIFFICULTY_PREFIX) + std::to_string(difficulty)));
}

void SearchOptionItem::SetPageContent(const Ref<Tag>& tagIn, SearchOptionType searchOptionTypeIn) {
    Init_();
    searchOptionType_ = searchOptionTypeIn;
    tag_ = tagIn;
    SetText_(tagIn && tagIn->title ? *tagIn->title : std::string());
}

// Tags are compared by uid, so two separate records of the same tag count as equal. Category and
// difficulty chips are never selected.
bool SearchOptionItem::selected() const {
    if (searchOptionType_ != SearchOptionType::VIDEO && searchOptionType_ != SearchOptionType::ARTICLE) return false;
    const Ref<Tag>& filter = WWWManager::Instance()->lastSearchTag();
    return filter && tag_ && filter->uid == tag_->uid;
}

void SearchOptionItem::SwitchColor(bool useDefaultColor) {
    const bool on = selected();
    const engine::Color panel = useDefaultColor ? (on ? selectedPanelColor1 : normalPanelColor1)
                                                : (on ? selectedPanelColor2 : normalPanelColor2);
    const engine::Color textColor = useDefaultColor ? (on ? selectedTextColor1 : normalTextColor1)
                                                    : (on ? selectedTextColor2 : normalTextColor2);
    if (engine::Image* background = backgroundImage_.get()) background->color(panel);
    if (engine::Text* label = optionText_.get()) label->color(textColor);
    // The icon takes the text colour, so it changes together with the label.
    if (engine::Image* icon = optionIcon_.get()) icon->color(textColor);
}

void SearchOptionItem::HandleButtonClicked() {
    const std::string optionText = text();
    // A chip without a label has no search string to pass on, so the tap does nothing.
    if (optionText.empty()) return;
    auto request = std::make_shared<RequestSearch>();
    std::string target = View::SEARCH_RESULTS_VIEW;
    switch (searchOptionType_) {
        case SearchOptionType::CATEGORY: {
            ScreenNavigation::LogButton("SearchOptionItem_" + (category_ ? category_->title : std::string()));
            // CategorySearch supplies a whole request in place of the blank one made above;
            // without a category it is asked for uid 0.
            request = ScreenNavigation::CategorySearch(category_ ? category_->uid : 0);
            break;
        }
        case SearchOptionType::DIFFICULTY:
            ScreenNavigation::LogButton("SearchOptionItem_" + std::to_string(difficulty_));
            request->difficulty = difficulty_;
            break;
        case SearchOptionType::VIDEO:
        case SearchOptionType::ARTICLE: {
            const bool video = searchOptionType_ == SearchOptionType::VIDEO;
            target = video ? View::VIDEOS_VIEW : View::ARTICLES_VIEW;
            const std::string title = tag_ && tag_->title ? *tag_->title : std::string();
            ScreenNavigation::LogButton("SearchOptionItem_" + title);
            AnalyticsManager::TrackClick(video ? "videos" : "artikelen", "", "", title);
            WWWManager& www = *WWWManager::Instance();
            // A tap on the tag already in force clears the filter, and a tap on another replaces
            // it. With tag 7 in force, tapping 7 leaves no filter and tapping 9 leaves 9.
            www.lastSearchTag(selected() ? nullptr : tag_);
            PagesView::KeepTagFilterOnNextShow();
            break;
        }
    }
    WWWManager& www = *WWWManager::Instance();
    // The request and string must be stored before ShowView, because SearchResultsView reads both
    // while it prepares to show.
    www.lastSearchRequest(std::move(request));
    www.lastSearchString(optionText);
    ViewsManager& views = *ViewsManager::Instance();
    const std::string current = ScreenNavigation::CurrentViewName();
    // A filter chip tapped inside its own list targets the view already open; the test keeps that
    // view from becoming its own back view.
    if (target != current) views.SetBackViewForView(target, current);
    views.ShowView(target, true);
}

// Clears both handles after giving the holder back, so a repeated call finds nothing to return.
void SearchOptionItem::ReleaseIcon_() {
    if (engine::Element* holder = optionIconHolder_.get()) ResourcesManager::Instance()->RemoveResourceInstance(holder, false);
    optionIconHolder_ = nullptr;
    optionIcon_ = nullptr;
}

void SearchOptionItem::Release() {
    // The icon holder is a separate resource parented under this chip, so it is given back before
    // the chip's own element.
    ReleaseIcon_();
    ResourcesManager::Instance()->RemoveResourceInstance(&element(), false);
}

}  // namespace ovf
