/*
 * Shows the saved recipes as cards and keeps paging, empty text and card subscriptions in step.
 * PrepareForShow takes one of three ways: nothing saved, a return from a recipe opened here, or a
 * fresh start that requests the first page. Pages arrive through HandleSavedRecipesDataReceived_,
 * which adds cards, and scrolling near the end asks for the next one. isRetrievingData_ holds back
 * a second request while one is running, and hasMoreData_ ends paging after an empty page. The
 * page subscription is dropped on Hide, the card subscriptions once the hide animation is over.
 */
#include "app/screens/SavedRecipesView.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/device/AnalyticsManager.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/scene/Element.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

void SavedRecipesView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    headerText_ = FindComponent<engine::Text>(root, "BasicRecipesListItem/ScrollContent/HeaderPanel/HeaderText");
    noResultsText_ = FindComponent<engine::Text>(root, "BasicRecipesListItem/ScrollContent/HeaderPanel/NoResultsText");
    basicRecipeListItem_ = FindComponent<BasicRecipesListItem>(root, "BasicRecipesListItem");
    if (BasicRecipesListItem* list = basicRecipeListItem_.get()) {
        list->Init();
        if (auto* scroll = list->GetComponent<engine::ScrollRect>())
            scroll->onValueChanged.Add(this, &SavedRecipesView::OnScrollRectValueChanged);
    }
    if (engine::Text* header = headerText_.get()) header->text(ScreenTexts::Get(LanguageTextIDs::SAVED_RECIPES_HEADER_TEXT));
    if (engine::Text* none = noResultsText_.get()) none->text(ScreenTexts::Get(LanguageTextIDs::SAVED_RECIPES_NO_RESULTS_TEXT));
    ShowNoResults_(false);
    isRetrievingData_ = false;
    hasMoreData_ = true;
}

void SavedRecipesView::PrepareForShow() {
    AnalyticsManager::TrackView("", "", "", "bewaarde recepten", AnalyticsManager::EVENT_TYPE_INDEX);
    View::PrepareForShow();
    BasicRecipesListItem* list = basicRecipeListItem_.get();
    ViewsManager& views = *ViewsManager::Instance();
    WWWManager& www = *WWWManager::Instance();
    // A page asked for by an earlier showing may still be on its way; one subscription at a time.
    www.OnSavedRecipesDataReceived.Remove(this, &SavedRecipesView::HandleSavedRecipesDataReceived_);
    ShowNoResults_(false);

    // With nothing saved no request is made and the page event stays unsubscribed, so the showing
    // has to be completed here instead of by an arriving page.
    if (SavedRecipesManager::Instance()->savedRecipes().empty()) {
        if (list) list->PrepareForShow(true);
        HandleNoSavedRecipes_();
        return;
    }

    const View* last = views.lastView();
    // Having come from the details view is not enough: its back view must be this one too, or the
    // recipe was opened from another screen and the list starts afresh.
    const bool backFromRecipe = last != nullptr && last->viewName() == RECIPE_DETAILS_VIEW &&
                                views.GetBackViewForView(RECIPE_DETAILS_VIEW) == viewName();
    if (backFromRecipe) {
        // The cards of this visit come back with their scroll position, less those un-saved meanwhile.
        if (list) list->PrepareForShow(false);
        www.ValidateAllSavedRecipes();
        isRetrievingData_ = false;
        AddRecipeItems_(www.allSavedRecipes());
        if (www.allSavedRecipes()->empty()) ShowNoResults_(true);
        www.OnSavedRecipesDataReceived.Add(this, &SavedRecipesView::HandleSavedRecipesDataReceived_);
        HandlePrepareForShowCompleted_();
        return;
    }

    if (list) list->PrepareForShow(true);
    // Set before the request, so that scroll events raised while the list is being reset cannot
    // ask for a page as well.
    isRetrievingData_ = true;
    hasMoreData_ = true;
    views.DisableInteraction(true, false, false);
    // Clearing and subscribing come before the request, so even an answer delivered at once would
    // find an emptied collection and a listening handler.
    www.ClearAllSavedRecipes();
    www.OnSavedRecipesDataReceived.Add(this, &SavedRecipesView::HandleSavedRecipesDataReceived_);
    www.GetSavedRecipesData();
}

void SavedRecipesView::HandleNoSavedRecipes_() {
    ViewsManager::Instance()->DisableInteraction(false, false, false);
    ShowNoResults_(true);
    if (BasicRecipesListItem* list = basicRecipeListItem_.get())
        if (ScrollRectOcclusion* occlusion = list->scrollRectOcclusion()) occlusion->Refresh();
    HandlePrepareForShowCompleted_();
}

void SavedRecipesView::HandleSavedRecipesDataReceived_() {
    ViewsManager& views = *ViewsManager::Instance();
    // The first page ends the block set in PrepareForShow. A page fetched while scrolling finds
    // the canvas interactable and changes nothing.
    if (ViewsCanvas* canvas = views.currentViewsCanvas(); canvas && !canvas->isInteractable())
        views.DisableInteraction(false, false, false);
    WWWManager& www = *WWWManager::Instance();
    const List<Ref<Recipe>>& page = www.savedRecipes();
    // A null page counts as an empty one: both end paging. The empty text appears only if no
    // earlier page brought recipes, so reaching the end of a filled list shows nothing.
    if (!page || page->empty()) {
        hasMoreData_ = false;
        if (!www.allSavedRecipes() || www.allSavedRecipes()->empty()) ShowNoResults_(true);
    } else {
        AddRecipeItems_(page);
    }
    isRetrievingData_ = false;
    // While the first page is awaited the view is still inactive, and its showing is completed
    // here. Pages that arrive while it is active only add cards.
    if (!element().activeSelf()) HandlePrepareForShowCompleted_();
}

void SavedRecipesView::AddRecipeItems_(const List<Ref<Recipe>>& recipes) {
    BasicRecipesListItem* list = basicRecipeListItem_.get();
    if (list == nullptr || !recipes) return;
    // Only cards from this index on are subscribed. With 10 cards present and 20 added, the loop
    // covers 10 to 29, and the first 10 do not get a second subscription that would run the
    // handler twice per tap.
    const std::size_t before = list->basicRecipeItems().size();
    list->FillWithRecipes(recipes);
    const auto& cards = list->basicRecipeItems();
    for (std::size_t i = before; i < cards.size(); ++i)
        if (BasicRecipeItem* card = cards[i].get())
            card->OnSaveButtonClicked.Add(this, &SavedRecipesView::HandleRecipeSavedButtonClicked);
}

void SavedRecipesView::OnScrollRectValueChanged(engine::Vector2 value) {
    BasicRecipesListItem* list = basicRecipeListItem_.get();
    if (list == nullptr || list->basicRecipeItems().empty() || isRetrievingData_ || !hasMoreData_) return;
    const engine::RectTransform* content = list->scrollContentRectTransform();
    // The normalised y times the content height approximates the distance left to the bottom. At a
    // height of 5000, y = 0.3 gives 1500 and nothing happens, while y = 0.15 gives 750 and the
    // next page is requested.
    if (content == nullptr || value.y * content->size().y >= LOAD_MORE_DISTANCE) return;
    WWWManager& www = *WWWManager::Instance();
    www.ValidateAllSavedRecipes();
    isRetrievingData_ = true;
    www.GetSavedRecipesData();
}

void SavedRecipesView::HandleRecipeSavedButtonClicked(BasicRecipeItem* item) {
    BasicRecipesListItem* list = basicRecipeListItem_.get();
    if (item == nullptr || list == nullptr) return;
    item->OnSaveButtonClicked.Remove(this, &SavedRecipesView::HandleRecipeSavedButtonClicked);
    // The count is taken while the card is still in the list, so below 2 means that the last one
    // is leaving. With 2 cards one remains and the text stays hidden.
    ShowNoResults_(list->basicRecipeItems().size() < 2);
    list->RemoveItem(item);
}

void SavedRecipesView::HandleShoppingListsButtonClicked() {
    LogViewButton_("ShoppingListsButton");
    ViewsManager& views = *ViewsManager::Instance();
    views.SetBackViewForView(SHOPPING_LISTS_VIEW, viewName());
    views.ShowView(SHOPPING_LISTS_VIEW, false);
}

void SavedRecipesView::Show() {
    AnimatedView::Show();
    if (BasicRecipesListItem* list = basicRecipeListItem_.get(); list && !list->basicRecipeItems().empty()) {
        // The cards were laid out while the view was still inactive, which lays nothing out; the list
        // holds its layout still once it scrolls, so it is laid out here, now that it is shown.
        if (ScrollRectOcclusion* occlusion = list->scrollRectOcclusion()) occlusion->Refresh();
        list->PreloadItem();
    }
}

void SavedRecipesView::Hide() {
    if (BasicRecipesListItem* list = basicRecipeListItem_.get()) list->Hide();
    if (WWWManager::Exists())
        WWWManager::Instance()->OnSavedRecipesDataReceived.Remove(this, &SavedRecipesView::HandleSavedRecipesDataReceived_);
    AnimatedView::Hide();
}

void SavedRecipesView::HandleHideAnimationCompleted_() {
    // This runs before the list's own clean-up, so the walk still sees the cards this view
    // subscribed to.
    UnsubscribeCards_();
    if (BasicRecipesListItem* list = basicRecipeListItem_.get()) list->HandleHideAnimationCompleted();
    isRetrievingData_ = false;
    AnimatedView::HandleHideAnimationCompleted_();
}

void SavedRecipesView::UnsubscribeCards_() {
    if (BasicRecipesListItem* list = basicRecipeListItem_.get())
        for (const auto& handle : list->basicRecipeItems())
            if (BasicRecipeItem* card = handle.get())
                card->OnSaveButtonClicked.Remove(this, &SavedRecipesView::HandleRecipeSavedButtonClicked);
}

void SavedRecipesView::ShowNoResults_(bool show) {
    if (engine::Text* none = noResultsText_.get()) none->element().SetActive(show);
}

}  // namespace ovf
