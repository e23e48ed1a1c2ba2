#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/backend/records/Records.h"

namespace ovf {

// What the recipe details view asks of the shopping list and the recipe notes: the shopping list
// manager's listed recipes, AddRecipe and RemoveRecipe, the saved recipes manager's notes, and the
// notes popup (app/personal/NotesPopup.h). Tests install their own with Install.
class DetailsPartners {
  public:
    virtual ~DetailsPartners() = default;

    // The uids, as decimal texts, of the recipes on the shopping list.
    virtual std::vector<std::string> ShoppingListRecipes() const;
    virtual void AddToShoppingList(const Ref<Recipe>& recipe);
    virtual void RemoveFromShoppingList(const Ref<Recipe>& recipe);
    virtual std::string RecipeNotes(const std::string& uid) const;
    // Opens the notes popup filled for the recipe; closed runs once it has closed.
    virtual void OpenNotes(const Ref<Recipe>& recipe, std::function<void()> closed);

    static DetailsPartners& Current();
    // Empty puts the stand-in back.
    static void Install(std::shared_ptr<DetailsPartners> partners);
};

}  // namespace ovf
