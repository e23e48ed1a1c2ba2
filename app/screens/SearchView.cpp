/*
 * Runs the search screen: a text field with recent terms and four groups of option chips.
 * PrepareForShow blocks interaction and requests the options; the answer fills the groups, lifts
 * the block and completes the show. Typed and recent terms both end in SearchFor, which builds a
 * keyword request and opens the results, while the chips handle their own taps. The groups give
 * their chips back once the hide animation is over.
 */
#include "app/screens/SearchView.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/ViewsManager.h"
#include "engine/scene/Element.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

namespace {
constexpr const char* GROUPS = "ScrollContent/SearchOptionsGroupsPanel/";
}

// Visits the groups in screen order and skips those the layout lacks. The loop goes over pointers
// to the handles, so the handles are not copied.
template <class F>
void SearchView::ForEachGroup_(F f) const {
    for (const auto* group : {&groupItemCategories_, &groupItemDifficulties_, &groupItemVideos_, &groupItemArticles_})
        if (SearchOptionsGroupItem* item = group->get()) f(*item);
}

void SearchView::Init_() {
    AnimatedView::Init_();
    scrollRect_ = FindComponent<engine::ScrollRect>(element(), "ScrollRect");
    engine::Element* scroll = element().Find("ScrollRect");
    // Without the scroll area the handles below stay empty; the other methods test each one before
    // use.
    if (scroll == nullptr) return;
    const std::string groups = GROUPS;
    groupItemCategories_ = FindComponent<SearchOptionsGroupItem>(*scroll, groups + "SearchOptionsGroupItemCategories");
    groupItemDifficulties_ = FindComponent<SearchOptionsGroupItem>(*scroll, groups + "SearchOptionsGroupItemDifficulties");
    groupItemVideos_ = FindComponent<SearchOptionsGroupItem>(*scroll, groups + "SearchOptionsGroupItemVideos");
    groupItemArticles_ = FindComponent<SearchOptionsGroupItem>(*scroll, groups + "SearchOptionsGroupItemArticles");
    inputField_ = FindComponent<engine::InputField>(*scroll, "ScrollContent/InputFieldPanel/InputField");
    inputFieldPlaceholderText_ = FindComponent<engine::Text>(*scroll, "ScrollContent/InputFieldPanel/InputField/Placeholder");
    recentSearches_ = FindComponent<RecentSearchesItem>(*scroll, "ScrollContent/RecentSearchesItem");
    if (engine::Text* placeholder = inputFieldPlaceholderText_.get())
        placeholder->text(ScreenTexts::Get(LanguageTextIDs::SEARCH_VIEW_INPUTFIELD_PLACEHOLDER_TEXT));
    if (engine::InputField* field = inputField_.get()) field->onEndEdit.Add(this, &SearchView::HandleOnInputFieldEndEdit);
    // Each group needs Init before it is filled, because that finds the panel for its chips. The
    // argument picks the colour scheme, which alternates from group to group.
    if (SearchOptionsGroupItem* g = groupItemCategories_.get()) g->Init(true);
    if (SearchOptionsGroupItem* g = groupItemDifficulties_.get()) g->Init(false);
    if (SearchOptionsGroupItem* g = groupItemVideos_.get()) g->Init(true);
    if (SearchOptionsGroupItem* g = groupItemArticles_.get()) g->Init(false);
    if (RecentSearchesItem* recent = recentSearches_.get())
        recent->Init([this](const std::string& term) { SearchFor(term); });
}

void SearchView::PrepareForShow() {
    AnalyticsManager::TrackView("zoek", "", "", "overzicht", AnalyticsManager::EVENT_TYPE_INDEX);
    View::PrepareForShow();
    // Stays in force until the options arrive; HandleSearchOptionsDataReceived_ lifts it.
    ViewsManager::Instance()->DisableInteraction(true);
    // Empties the field without raising its change notification, so the reset is not taken for
    // input.
    if (engine::InputField* field = inputField_.get()) field->SetTextWithoutNotify("");
    if (RecentSearchesItem* recent = recentSearches_.get()) recent->Close();
    if (engine::ScrollRect* scroll = scrollRect_.get()) {
        // Movement left from the last visit would carry the content away from the top again, so it
        // is stopped before the position is set.
        scroll->StopMovement();
        scroll->verticalNormalizedPosition(1);
    }
    WWWManager& www = *WWWManager::Instance();
    // An options request that failed left its subscription; one answer must fill the groups once.
    www.OnSearchOptionsDataReceived.Remove(this, &SearchView::HandleSearchOptionsDataReceived_);
    www.OnSearchOptionsDataReceived.Add(this, &SearchView::HandleSearchOptionsDataReceived_);
    // Sent last, once the handler is subscribed and the old input is cleared.
    www.GetSearchOptionsData();
}

void SearchView::HandleSearchOptionsDataReceived_() {
    // The subscription serves one answer; the next PrepareForShow adds it again.
    WWWManager::Instance()->OnSearchOptionsDataReceived.Remove(this, &SearchView::HandleSearchOptionsDataReceived_);
    ViewsManager::Instance()->DisableInteraction(false);
    // A second answer while the view stays on screen must not list the options twice.
    ForEachGroup_([](SearchOptionsGroupItem& group) { group.HandleHideAnimationCompleted(); });
    // The groups read their lists from WWWManager, which has them once this event is raised. They
    // are filled before the show completes, so the view does not appear with empty groups.
    if (SearchOptionsGroupItem* g = groupItemCategories_.get()) g->SetCategoriesContent();
    if (SearchOptionsGroupItem* g = groupItemDifficulties_.get()) g->SetDifficultiesContent();
    if (SearchOptionsGroupItem* g = groupItemVideos_.get()) g->SetPagesContent(SearchOptionType::VIDEO);
    if (SearchOptionsGroupItem* g = groupItemArticles_.get()) g->SetPagesContent(SearchOptionType::ARTICLE);
    HandlePrepareForShowCompleted_();
}

void SearchView::Show() {
    AnimatedView::Show();
    // Makes each group repaint its chips on its next Update.
    ForEachGroup_([](SearchOptionsGroupItem& group) { group.Show(); });
}

void SearchView::Update() {
    // The last terms open with the field and close once something is typed.
    engine::InputField* field = inputField_.get();
    RecentSearchesItem* recent = recentSearches_.get();
    if (field == nullptr || recent == nullptr) return;
    // Losing focus alone does not close the list: it stays open while the field is empty. Typing
    // "p" closes it, and deleting that letter with the field still focused opens it again.
    if (field->isFocused() && field->text().empty() && !recent->isOpen())
        recent->Open();
    else if (recent->isOpen() && !field->text().empty())
        recent->Close();
}

void SearchView::Hide() {
    // An answer that comes after this point no longer fills the groups of a hidden view.
    if (WWWManager::Exists())
        WWWManager::Instance()->OnSearchOptionsDataReceived.Remove(this, &SearchView::HandleSearchOptionsDataReceived_);
    AnimatedView::Hide();
}

void SearchView::HandleHideAnimationCompleted_() {
    // Done here and not in Hide, so the chips stay visible while the view animates out.
    ForEachGroup_([](SearchOptionsGroupItem& group) { group.HandleHideAnimationCompleted(); });
    if (RecentSearchesItem* recent = recentSearches_.get()) recent->Close();
    AnimatedView::HandleHideAnimationCompleted_();
}

void SearchView::GoBack() { GoBackToBackView_(); }

void SearchView::HandleOnInputFieldEndEdit(const std::string& text) {
    // The field also ends its editing when the view goes away under it; that starts nothing.
    if (ScreenNavigation::CurrentViewName() != viewName()) return;
    SearchFor(text);
}

// Shared by the text field and the recent searches. A term such as " soup " passes the blank test
// and is used as it is, with its outer spaces.
void SearchView::SearchFor(const std::string& term) {
    // Blanks alone are no term: the service would answer them with every recipe.
    if (term.find_first_not_of(" \t\r\n") == std::string::npos) return;
    RecentSearches::Remember(term);
    auto request = std::make_shared<RequestSearch>();
    // The term is pushed straight into the request's keyword list. SearchResultsView later reports
    // the first keyword to analytics, and the same term is passed on as the search string.
    request->keywords->push_back(term);
    ScreenNavigation::OpenSearchResults(std::move(request), term);
}

}  // namespace ovf
