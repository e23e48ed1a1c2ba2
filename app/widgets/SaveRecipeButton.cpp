/*
 * Shows whether a recipe is saved and lets a tap change that. Bind subscribes to the manager's
 * event and shows the current state; Toggle changes only the manager's list, and the heart changes
 * its face when the event comes back through HandleRecipeSaved_. Hearts bound to the same recipe
 * therefore follow one another.
 */
#include "app/widgets/SaveRecipeButton.h"

#include "app/personal/SavedRecipesManager.h"
#include "engine/ui/Image.h"

namespace ovf {

void SaveRecipeButton::Init() {
    initialized_ = true;
    // The heart is the child "Icon" on a plate of its own where there is one, else this image.
    engine::Element* icon = element().Find("Icon");
    image_ = icon && icon->GetComponent<engine::Image>() ? icon->GetComponent<engine::Image>() : GetComponent<engine::Image>();
    // Defaults fill only the sprites that a layout or caller has not set.
    if (!normalSprite) normalSprite = engine::Sprites::Find("icon:heart-outline");
    if (!selectedSprite) selectedSprite = engine::Sprites::Find("icon:heart");
}

void SaveRecipeButton::DisplayAsSelected(bool selected) {
    // Sets up on first use, so the heart can be shown before anything is bound.
    if (!initialized_) Init();
    selected_ = selected;
    if (engine::Image* image = image_.get()) image->sprite(selected ? selectedSprite : normalSprite);
}

void SaveRecipeButton::Bind(const std::string& uid) {
    recipeUid_ = uid;
    // Unbinding ends the subscription but leaves the last face showing.
    if (recipeUid_.empty()) {
        if (listening_ && SavedRecipesManager::Exists())
            SavedRecipesManager::Instance()->OnRecipeSaved.Remove(this,
                                                                  &SaveRecipeButton::HandleRecipeSaved_);
        listening_ = false;
        return;
    }
    SavedRecipesManager& saved = *SavedRecipesManager::Instance();
    // Binding again to another recipe keeps the one subscription; only the uid it is filtered by
    // changes.
    if (!listening_) saved.OnRecipeSaved.Add(this, &SaveRecipeButton::HandleRecipeSaved_);
    listening_ = true;
    DisplayAsSelected(saved.IsRecipeSaved(recipeUid_));
}

bool SaveRecipeButton::isSaved() const {
    return !recipeUid_.empty() && SavedRecipesManager::Instance()->IsRecipeSaved(recipeUid_);
}

bool SaveRecipeButton::Toggle() {
    if (recipeUid_.empty()) return false;
    SavedRecipesManager& saved = *SavedRecipesManager::Instance();
    // A copy: the handlers of the event may bind this heart to another recipe.
    const std::string uid = recipeUid_;
    if (saved.IsRecipeSaved(uid))
        saved.RemoveIDFromSavedRecipes(uid);
    else
        saved.AddIDToSavedRecipes(uid);
    // Asked again rather than negated, so the answer is what the manager really holds after the
    // change.
    return saved.IsRecipeSaved(uid);
}

void SaveRecipeButton::HandleRecipeSaved_(const std::string& uid, bool isSaved) {
    if (uid == recipeUid_) DisplayAsSelected(isSaved);
}

void SaveRecipeButton::OnDestroy() {
    // Unbinding removes the subscription, so the event cannot call a destroyed heart.
    Bind("");
}

}  // namespace ovf
