#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/backend/records/Records.h"

namespace ovf {

// What the recipe details view asks of the shopping lists and the recipe notes, which are built
// elsewhere: ShoppingListManager.GetSavedRecipes, AddRecipe and RemoveRecipe,
// SavedRecipesManager.GetRecipeNotes and the notes popup. Each installs its side with Install as it
// lands. Until then this base stands in: the shopping list is a list of uids kept while the app runs,
// a recipe has no notes and the notes popup closes at once (the log says so).
class DetailsPartners {
  public:
    virtual ~DetailsPartners() = default;

    // The uids, as decimal texts, of the recipes on the shopping list.
    virtual std::vector<std::string> ShoppingListRecipes() const { return shoppingList_; }
    virtual void AddToShoppingList(const Ref<Recipe>& recipe);
    virtual void RemoveFromShoppingList(const Ref<Recipe>& recipe);
    virtual std::string RecipeNotes(const std::string& /*uid*/) const { return {}; }
    // Opens the notes popup filled for the recipe; closed runs once it has closed.
    virtual void OpenNotes(const Ref<Recipe>& recipe, std::function<void()> closed);

    static DetailsPartners& Current();
    // Empty puts the stand-in back.
    static void Install(std::shared_ptr<DetailsPartners> partners);

  private:
    std::vector<std::string> shoppingList_;
};

}  // namespace ovf
