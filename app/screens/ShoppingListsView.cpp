/*
 * Requests the recipes saved on the shopping list and shows them as cards in alternating colours.
 * PrepareForShow sends the request, and the answer's handler builds the cards; an empty list skips
 * the request, and both ways end in HandlePrepareForShowCompleted_. Show then lets the cards ask
 * for their pictures. HandleHideAnimationCompleted_ releases the cards, so each showing builds
 * them anew. hasResults_ and shoppingListItems_ carry the state between these steps.
 */
#include "app/screens/ShoppingListsView.h"

#include <algorithm>
#include <charconv>

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcesManager.h"
#include "app/device/AnalyticsManager.h"
#include "app/personal/ShoppingListManager.h"
#include "app/screens/DetailsItems.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

void ShoppingListsView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    headerText_ = FindComponent<engine::Text>(root, "ScrollRect/ScrollContent/HeaderPanel/HeaderText");
    noResultsText_ = FindComponent<engine::Text>(root, "ScrollRect/ScrollContent/HeaderPanel/NoResultsText");
    scrollContent_ = engine::Handle<engine::Element>(root.Find("ScrollRect/ScrollContent"));
    scrollRect_ = FindComponent<engine::ScrollRect>(root, "ScrollRect");
    hasResults_ = false;
}

void ShoppingListsView::PrepareForShow() {
    AnalyticsManager::TrackView("", "", "", "boodschappenlijst", AnalyticsManager::EVENT_TYPE_INDEX);
    View::PrepareForShow();
    if (engine::ScrollRect* scroll = scrollRect_.get()) scroll->verticalNormalizedPosition(1);
    ShowNoResults_(false);
    if (engine::Text* header = headerText_.get()) header->text(ScreenTexts::Get(LanguageTextIDs::SHOPPINGLIST_VIEW_HEADER_TEXT));
    if (engine::Text* none = noResultsText_.get()) none->text(ScreenTexts::Get(LanguageTextIDs::SHOPPINGLIST_NO_RESULTS_TEXT));

    auto request = std::make_shared<RequestSearch>();
    for (const std::string& id : ShoppingListManager::Instance()->GetSavedRecipes()) {
        int32_t uid = 0;
        const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), uid);
        // An id counts only if the whole string is a number that fits int32_t. "1204" is taken;
        // "12a" is dropped because parsing stops at the a, and a number too large is dropped by
        // its error code.
        if (!id.empty() && error == std::errc() && end == id.data() + id.size()) request->recipes->push_back(uid);
    }
    WWWManager& www = *WWWManager::Instance();
    // An answer asked for by an earlier showing may still be on its way; one subscription at a time.
    www.OnShoppingListRecipesDataReceived.Remove(this, &ShoppingListsView::HandleShoppingListRecipesDataReceived_);
    // Also reached when ids are saved but none of them could be parsed; no request is sent then.
    if (request->recipes->empty()) {
        hasResults_ = false;
        HandleListEmpty_();
        return;
    }
    // Interaction is turned off for the wait, and the answer's handler turns it on again.
    // Subscribing before the request means an answer that comes at once is not missed.
    ViewsManager::Instance()->DisableInteraction(true, false, false);
    www.OnShoppingListRecipesDataReceived.Add(this, &ShoppingListsView::HandleShoppingListRecipesDataReceived_);
    www.GetShoppingListRecipesData(request);
}

void ShoppingListsView::HandleListEmpty_() {
    ViewsManager::Instance()->DisableInteraction(false, false, false);
    hasResults_ = false;
    ShowNoResults_(true);
    HandlePrepareForShowCompleted_();
}

void ShoppingListsView::HandleShoppingListRecipesDataReceived_() {
    ViewsManager::Instance()->DisableInteraction(false, false, false);
    WWWManager& www = *WWWManager::Instance();
    www.OnShoppingListRecipesDataReceived.Remove(this, &ShoppingListsView::HandleShoppingListRecipesDataReceived_);
    const List<Ref<Recipe>>& recipes = www.shoppingListRecipes();
    engine::Element* content = scrollContent_.get();
    // A null list, an empty one and a missing content element all lead to the text for no results.
    if (recipes && !recipes->empty() && content != nullptr) {
        bool flip = false;
        for (const Ref<Recipe>& recipe : *recipes) {
            if (!recipe) continue;
            auto* card = details_items::Add<ShoppingListItem>(ShoppingListItem::TEMPLATE, *content);
            if (card == nullptr) continue;
            card->SetContent(recipe);
            card->FlipColor(flip);
            // Flipped only after a card was made, so skipped entries do not break the pattern: for
            // A, null, B the flags are false for A and true for B.
            flip = !flip;
            card->OnItemDeleted.Add(this, &ShoppingListsView::HandleOnItemDeleted_);
            shoppingListItems_.emplace_back(card);
        }
        hasResults_ = true;
    } else {
        hasResults_ = false;
        ShowNoResults_(true);
    }
    HandlePrepareForShowCompleted_();
}

void ShoppingListsView::Show() {
    AnimatedView::Show();
    if (hasResults_)
        for (const auto& handle : shoppingListItems_)
            if (ShoppingListItem* card = handle.get()) card->Show();
}

void ShoppingListsView::Hide() {
    // Asks whether the manager exists first, so that hiding does not reach for one that is already
    // gone.
    if (WWWManager::Exists())
        WWWManager::Instance()->OnShoppingListRecipesDataReceived.Remove(this, &ShoppingListsView::HandleShoppingListRecipesDataReceived_);
    AnimatedView::Hide();
}

void ShoppingListsView::HandleHideAnimationCompleted_() {
    // The subscriptions come off while the handles still lead to the cards; Release comes after.
    for (const auto& handle : shoppingListItems_)
        if (ShoppingListItem* card = handle.get()) card->OnItemDeleted.Remove(this, &ShoppingListsView::HandleOnItemDeleted_);
    details_items::Release(shoppingListItems_);
    AnimatedView::HandleHideAnimationCompleted_();
}

// Takes one card out while the view stays open. The card first drops its subscription, lines and
// picture request, then leaves the vector, and its element is given back last, as the steps before
// still use it.
void ShoppingListsView::HandleOnItemDeleted_(ShoppingListItem* itemToRemove) {
    if (itemToRemove == nullptr) return;
    itemToRemove->OnItemDeleted.Remove(this, &ShoppingListsView::HandleOnItemDeleted_);
    itemToRemove->HandleHideAnimationCompleted();
    // Handles whose card no longer exists go in the same pass, so that the empty() test below
    // counts live cards.
    std::erase_if(shoppingListItems_, [itemToRemove](const engine::Handle<ShoppingListItem>& handle) {
        return handle.get() == itemToRemove || handle.get() == nullptr;
    });
    ResourcesManager::Instance()->RemoveResourceInstance(&itemToRemove->element(), false);
    // Deleting the middle one of three cards leaves two neighbours with the same flag, false;
    // recolouring gives the second one true.
    Recolour_();
    if (shoppingListItems_.empty()) {
        hasResults_ = false;
        ShowNoResults_(true);
    }
}

void ShoppingListsView::Recolour_() {
    bool flip = false;
    for (const auto& handle : shoppingListItems_)
        if (ShoppingListItem* card = handle.get()) {
            card->FlipColor(flip);
            flip = !flip;
        }
}

void ShoppingListsView::ShowNoResults_(bool show) {
    if (engine::Text* none = noResultsText_.get()) none->element().SetActive(show);
}

}  // namespace ovf
