/*
 * Shows the outcome of the last search and loads further pages as the user scrolls. PrepareForShow
 * either refills the list from the results WWWManager still holds, when the user returns from a
 * recipe, or clears them and requests the first page. Answers arrive through
 * OnSearchResultsDataReceived, which appends cards and, for the first page, completes the show.
 * isRetrievingData_ and hasMoreData_ together decide whether scrolling may ask for more. Hide
 * drops the subscription, and the end of the hide animation resets the loading state.
 */
#include "app/screens/SearchResultsView.h"

#include "app/backend/records/Category.h"
#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcesManager.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/render/TextCase.h"
#include "engine/scene/Element.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

namespace {
constexpr const char* HEADER_PANEL = "BasicRecipesListItem/ScrollContent/HeaderPanel/";
}

void SearchResultsView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    basicRecipeListItem_ = FindComponent<BasicRecipesListItem>(root, "BasicRecipesListItem");
    BasicRecipesListItem* list = basicRecipeListItem_.get();
    if (list == nullptr) return;
    // The term and the no-results card are the list's fixed header entry, in place of the list's own
    // empty one; the spinner follows the cards. Both must be in place before the list takes its entries.
    if (engine::Element* content = list->element().Find("ScrollContent")) {
        ResourcesManager& resources = *ResourcesManager::Instance();
        if (engine::Element* header = resources.GetResourceInstance(HEADER_PANEL_TEMPLATE)) {
            header->SetParent(content, 0);
            // The list's own empty header goes out of the list, kept out of sight under this one.
            if (engine::Element* placeholder = content->Find("Header")) {
                placeholder->SetActive(false);
                placeholder->SetParent(header);
            }
        }
    }
    // Init comes after the header swap so that the list starts with the new header in place and
    // the old one already out of its content.
    list->Init();
    if (engine::Element* content = list->element().Find("ScrollContent"))
        if (engine::Element* loading = ResourcesManager::Instance()->GetResourceInstance(LOADING_ITEM_TEMPLATE)) {
            loading->SetParent(content);
            // The spinner starts inactive, and ShowLoadingMore_ relies on that state to tell
            // whether anything has to change.
            loading->SetActive(false);
            loadingItem_ = loading;
        }
    if (auto* scroll = list->GetComponent<engine::ScrollRect>())
        scroll->onValueChanged.Add(this, &SearchResultsView::OnScrollRectValueChanged);
    // These paths run through ScrollContent, so the lookups have to follow the placing of the
    // header panel there.
    const std::string header = HEADER_PANEL;
    searchedForText_ = FindComponent<engine::Text>(root, header + "SearchedForText");
    searchTermText_ = FindComponent<engine::Text>(root, header + "SearchTermText");
    noResultsText_ = root.Find(header + "NoResultsText");
    if (engine::Text* label = searchedForText_.get()) label->text(ScreenTexts::Get(LanguageTextIDs::SEARCH_RESULTS_SEARCHED_FOR_TEXT));
    if (engine::Element* card = noResultsText_.get())
        if (auto* label = FindComponent<engine::Text>(*card, "Card/Text"))
            label->text(ScreenTexts::Get(LanguageTextIDs::SEARCH_RESULTS_NO_RESULTS_TEXT));
}

// Reports one view event per search, taking the first criterion that is set: category, then
// difficulty, then keyword. A request with both a category and a difficulty is therefore reported
// by category. A request with none of them sends nothing.
void SearchResultsView::TrackSearch_() const {
    WWWManager& www = *WWWManager::Instance();
    const Ref<RequestSearch>& request = www.lastSearchRequest();
    if (!request) return;
    const char* index = AnalyticsManager::EVENT_TYPE_INDEX;
    if (request->categories && !request->categories->empty()) {
        // The top-rated category has a fixed label; other categories are reported under the search
        // string, which is the text of the tapped chip.
        const bool topRated = request->categories->front() == Category::TOP_RATED_UID;
        AnalyticsManager::TrackView("", "", "", topRated ? "zoekresultaat - hoogst_gewaardeerd" : "zoekresultaat - " + www.lastSearchString(), index);
    } else if (request->difficulty > 0) {
        const std::string level = ScreenTexts::Get(std::string(LanguageTextIDs::DIFFICULTY_PREFIX) + std::to_string(request->difficulty));
        AnalyticsManager::TrackView("", "", "", "zoekresultaat - " + engine::ToLower(level), index);
    } else if (request->keywords && !request->keywords->empty()) {
        AnalyticsManager::TrackView("gezocht_op", "", "", request->keywords->front(), index);
    }
}

void SearchResultsView::PrepareForShow() {
    TrackSearch_();
    View::PrepareForShow();
    WWWManager& www = *WWWManager::Instance();
    if (engine::Text* term = searchTermText_.get()) term->text("\"" + www.lastSearchString() + "\"");
    ShowNoResults_(false);
    BasicRecipesListItem* list = basicRecipeListItem_.get();
    ViewsManager& views = *ViewsManager::Instance();

    View* last = views.lastView();
    // Both conditions are needed: the user must come from the recipe view, and that recipe must
    // have been opened from here. A recipe opened from another view leads to a new search.
    const bool backFromRecipe = last != nullptr && last->viewName() == RECIPE_DETAILS_VIEW &&
                                views.GetBackViewForView(RECIPE_DETAILS_VIEW) == viewName();
    if (backFromRecipe) {
        // No request goes out on this path, so the show is completed directly instead of by the
        // data handler. hasMoreData_ keeps its earlier value, so a list that had reached its end
        // does not ask again.
        if (www.allSearchResults() && !www.allSearchResults()->empty()) {
            if (list) {
                list->PrepareForShow(false);
                list->FillWithRecipes(www.allSearchResults());
            }
            isRetrievingData_ = false;
            Subscribe_();
            HandlePrepareForShowCompleted_();
        } else {
            if (list) list->PrepareForShow(true);
            HandleNoSearchResults_();
        }
        return;
    }

    if (list) list->PrepareForShow(true);
    // Set before the first request so that scroll events during the wait cannot send a second one.
    // hasMoreData_ is raised again because the previous search may have ended with an empty page.
    isRetrievingData_ = true;
    hasMoreData_ = true;
    views.DisableInteraction(true);
    www.ClearAllSearchResults();
    // Subscribing comes before the request, so that even an immediate answer is heard.
    Subscribe_();
    www.GetSearchResultsData();
}

void SearchResultsView::Subscribe_() {
    WWWManager& www = *WWWManager::Instance();
    // Removing first keeps a single subscription when the view is prepared twice without a Hide
    // between; two would add each page's cards twice.
    www.OnSearchResultsDataReceived.Remove(this, &SearchResultsView::HandleSearchResultsDataReceived_);
    www.OnSearchResultsDataReceived.Add(this, &SearchResultsView::HandleSearchResultsDataReceived_);
}

void SearchResultsView::Unsubscribe_() {
    // The manager is asked for only if it still exists, so hiding the view does not depend on it
    // being alive.
    if (WWWManager::Exists())
        WWWManager::Instance()->OnSearchResultsDataReceived.Remove(this, &SearchResultsView::HandleSearchResultsDataReceived_);
}

void SearchResultsView::ShowNoResults_(bool show) {
    SetActive(noResultsText_.get(), show);
    RefreshList_();
}

void SearchResultsView::RefreshList_() {
    // While the list scrolls its layout is off; what changed above or below the cards needs it once.
    if (BasicRecipesListItem* list = basicRecipeListItem_.get())
        if (ScrollRectOcclusion* occlusion = list->scrollRectOcclusion()) occlusion->Refresh();
}

void SearchResultsView::ShowLoadingMore_(bool show) {
    engine::Element* loading = loadingItem_.get();
    if (loading == nullptr) return;
    // New cards are added to the same content, so the spinner is moved to the end each time it is
    // shown, before the early return for an unchanged state.
    if (show) loading->SetAsLastSibling();
    if (loading->activeSelf() == show) return;
    SetActive(loading, show);
    RefreshList_();
}

void SearchResultsView::HandleSearchResultsDataReceived_() {
    ViewsManager& views = *ViewsManager::Instance();
    // Interaction was switched off for the first page only. Later pages load while the canvas is
    // usable, and then this changes nothing.
    if (ViewsCanvas* canvas = views.currentViewsCanvas(); canvas && !canvas->isInteractable()) views.DisableInteraction(false);
    WWWManager& www = *WWWManager::Instance();
    const auto& page = www.searchResults();
    if (page && !page->empty()) {
        if (BasicRecipesListItem* list = basicRecipeListItem_.get()) list->FillWithRecipes(page);
    } else {
        // A null or empty page ends the paging. The no-results card appears only if nothing was
        // found at all: an empty third page after two full ones just stops further requests.
        hasMoreData_ = false;
        if (!www.allSearchResults() || www.allSearchResults()->empty()) ShowNoResults_(true);
    }
    isRetrievingData_ = false;
    ShowLoadingMore_(false);
    const Ref<RequestSearch>& request = www.lastSearchRequest();
    // Offset 0 marks the first page, the one the show is waiting for. Pages at higher offsets add
    // cards to a view that is already shown.
    if (request && request->offset == 0) HandlePrepareForShowCompleted_();
}

void SearchResultsView::HandleNoSearchResults_() {
    ViewsManager::Instance()->DisableInteraction(false);
    ShowNoResults_(true);
    HandlePrepareForShowCompleted_();
}

void SearchResultsView::OnScrollRectValueChanged(engine::Vector2 value) {
    BasicRecipesListItem* list = basicRecipeListItem_.get();
    if (list == nullptr || list->basicRecipeItems().empty() || isRetrievingData_ || !hasMoreData_) return;
    engine::RectTransform* content = list->scrollContentRectTransform();
    // The vertical scroll fraction times the content height approximates the distance left to the
    // foot. With a height of 5000, a value of 0.3 gives 1500 and waits, while 0.1 gives 500, below
    // NEXT_PAGE_DISTANCE, and asks for the next page.
    if (content == nullptr || value.y * content->size().y >= NEXT_PAGE_DISTANCE) return;
    // Raised before the request, since scrolling goes on and each further event would otherwise
    // ask again.
    isRetrievingData_ = true;
    ShowLoadingMore_(true);
    WWWManager::Instance()->GetSearchResultsData();
}

void SearchResultsView::Show() {
    AnimatedView::Show();
    if (BasicRecipesListItem* list = basicRecipeListItem_.get(); list && !list->basicRecipeItems().empty()) list->PreloadItem();
}

void SearchResultsView::Hide() {
    if (BasicRecipesListItem* list = basicRecipeListItem_.get()) list->Hide();
    // A page still on its way is no longer handled after this, so it cannot add cards to a view
    // that is leaving.
    Unsubscribe_();
    AnimatedView::Hide();
}

void SearchResultsView::HandleHideAnimationCompleted_() {
    if (BasicRecipesListItem* list = basicRecipeListItem_.get()) list->HandleHideAnimationCompleted();
    // With the subscription gone, the data handler may never lower this flag or hide the spinner,
    // so both are reset here.
    isRetrievingData_ = false;
    ShowLoadingMore_(false);
    AnimatedView::HandleHideAnimationCompleted_();
}

void SearchResultsView::GoBack() { GoBackToBackView_(); }

}  // namespace ovf
