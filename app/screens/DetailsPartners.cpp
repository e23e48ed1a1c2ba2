/*
 * Forwards the details view's shopping list and notes requests to the managers and the notes
 * popup, through one replaceable shared object. Callers reach it with Current, and Install swaps
 * it for everyone.
 */
#include "app/screens/DetailsPartners.h"

#include "app/personal/NotesPopup.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/personal/ShoppingListManager.h"

namespace ovf {

namespace {
// Returned by reference so that Install can assign to the same pointer that Current reads.
std::shared_ptr<DetailsPartners>& Installed() {
    static std::shared_ptr<DetailsPartners> partners = std::make_shared<DetailsPartners>();
    return partners;
}
}  // namespace

std::vector<std::string> DetailsPartners::ShoppingListRecipes() const { return ShoppingListManager::Instance()->GetSavedRecipes(); }

void DetailsPartners::AddToShoppingList(const Ref<Recipe>& recipe) {
    if (recipe) ShoppingListManager::Instance()->AddRecipe(*recipe);
}

void DetailsPartners::RemoveFromShoppingList(const Ref<Recipe>& recipe) {
    if (recipe) ShoppingListManager::Instance()->RemoveRecipe(*recipe);
}

std::string DetailsPartners::RecipeNotes(const std::string& uid) const { return SavedRecipesManager::Instance()->GetRecipeNotes(uid); }

void DetailsPartners::OpenNotes(const Ref<Recipe>& recipe, std::function<void()> closed) {
    // The popup shows the content client's current recipe, which is the one the details view shows.
    if (!recipe) {
        // The callback still runs when there is nothing to open, so a caller waiting for it can go
        // on.
        if (closed) closed();
        return;
    }
    NotesPopup::OpenForCurrentRecipe(std::move(closed));
}

DetailsPartners& DetailsPartners::Current() { return *Installed(); }

void DetailsPartners::Install(std::shared_ptr<DetailsPartners> partners) {
    // The pointer is never left empty, so Current can dereference it unchecked. A reference taken
    // from Current may dangle after this call.
    Installed() = partners ? std::move(partners) : std::make_shared<DetailsPartners>();
}

}  // namespace ovf
