#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "app/core/Singleton.h"

namespace ovf {

// The recipes on the viewer's shopping list and the lines ticked off in each, on the phone only.
// "SavedRecipes" holds the listed uids in the order they were added, joined by "_" ("812_93");
// "CheckedIngredients_" + uid the ticked line indexes of that recipe in the order they were ticked
// ("3_0"). A line's index is its place in the recipe's shopping list split at "\r\n", empty lines
// counted. Read once at start-up, written through (with the store saved) on every change.
class ShoppingListManager : public Singleton<ShoppingListManager> {
  public:
    static constexpr const char* SAVED_RECIPES_SAVE_ID_ = "SavedRecipes";
    static constexpr const char* CHECKED_INGREDIENTS_SAVE_ID_PREFIX_ = "CheckedIngredients_";
    static constexpr const char* SEPARATION_CHARACTER_ = "_";

    // Reads the stored list and ticks (start-up). Calling it again reads the store afresh.
    void Init() override;

    // Listed uids as decimal texts, oldest first, without duplicates.
    const std::vector<std::string>& GetSavedRecipes() const { return savedRecipes_; }
    bool IsRecipeListed(int32_t recipeID) const;

    // Lists the recipe with nothing ticked; nothing when it is listed already.
    void AddRecipe(const Recipe& recipe);
    // Takes the recipe off the list and deletes its ticks; nothing when it is not listed.
    void RemoveRecipe(const Recipe& recipe);
    void RemoveRecipe(int32_t recipeID);

    // Ticks and unticks a line of a listed recipe; nothing for a recipe that is not listed.
    void AddCheckedIngredient(int32_t recipeID, int ingredientIndex);
    void RemoveCheckedIngredient(int32_t recipeID, int ingredientIndex);
    // The ticked line indexes in decimal, in the order they were ticked; none for a recipe that is not
    // listed.
    const std::vector<std::string>& GetSavedCheckedIngredients(int32_t recipeID) const;
    bool IsIngredientChecked(int32_t recipeID, int ingredientIndex) const;

    // Takes off the list every recipe that is not among the content API's answer, with its ticks.
    void CleanupSavedRecipes(const List<Ref<Recipe>>& validRecipes);

  private:
    void SaveRecipes_();
    void SaveCheckedIngredients_(const std::string& recipeIDString, const std::vector<std::string>& checked);
    static std::string CheckedKey_(const std::string& recipeIDString);

    std::vector<std::string> savedRecipes_;
    std::map<std::string, std::vector<std::string>> checkedIngredients_;
};

}  // namespace ovf
