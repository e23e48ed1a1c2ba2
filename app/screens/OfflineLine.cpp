/*
 * Turns one of three WWWManager offline flags into a visible or collapsed line; the answer field
 * chooses both the flag and the event listened to. OnEnable subscribes and refreshes, each later
 * event runs Refresh again, and OnDisable unsubscribes. The answer must not change while the
 * component is enabled, because OnDisable would then remove the listener from a different event.
 */
#include "app/screens/OfflineLine.h"

#include "app/backend/www/WWWManager.h"
#include "app/widgets/ScrollRectOcclusion.h"
#include "engine/scene/Element.h"
#include "engine/ui/LayoutGroup.h"

namespace ovf {

namespace {

WWWManager::WWWEvent& AnswerEvent(WWWManager& www, OfflineLine::Answer answer) {
    switch (answer) {
        case OfflineLine::Answer::ShoppingListRecipes:
            return www.OnShoppingListRecipesDataReceived;
        case OfflineLine::Answer::RecipeDetails:
            return www.OnRecipeDetailsReceived;
        case OfflineLine::Answer::SavedRecipes:
            break;
    }
    return www.OnSavedRecipesDataReceived;
}

}  // namespace

void OfflineLine::OnEnable() {
    AnswerEvent(*WWWManager::Instance(), answer).Add(this, &OfflineLine::Refresh);
    // Picks up an answer that arrived before the listener was added.
    Refresh();
}

void OfflineLine::OnDisable() {
    // At shutdown the manager may be gone before this element, and then there is no event to
    // leave.
    if (WWWManager::Exists()) AnswerEvent(*WWWManager::Instance(), answer).Remove(this, &OfflineLine::Refresh);
}

void OfflineLine::Refresh() {
    // Kept to tell a real change from a repeated answer, so the enclosing list is refreshed only
    // when the line appears or disappears.
    const bool was = shown_;
    const WWWManager& www = *WWWManager::Instance();
    switch (answer) {
        case Answer::SavedRecipes:
            shown_ = www.savedRecipesOffline();
            break;
        case Answer::ShoppingListRecipes:
            shown_ = www.shoppingListRecipesOffline();
            break;
        case Answer::RecipeDetails:
            shown_ = www.recipeDetailsOffline();
            break;
    }
    if (engine::Element* text = element().Find("Text")) text->SetActive(shown_);
    // Hidden, the line leaves the layout altogether, spacing included.
    if (auto* layout = GetComponent<engine::LayoutElement>()) {
        layout->preferredHeight(shown_ ? LINE_HEIGHT : 0);
        layout->ignoreLayout(!shown_);
    }
    // A culled list holds its layout still while it scrolls; the header's new height must move its
    // cards all the same.
    if (shown_ != was)
        if (auto* occlusion = element().GetComponentInParent<ScrollRectOcclusion>()) occlusion->Refresh();
}

}  // namespace ovf
