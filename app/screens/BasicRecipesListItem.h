#pragma once

#include <vector>

#include "app/backend/records/Records.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/CardsListItem.h"

namespace ovf {

// A vertical list of recipe cards (search results, saved recipes), culled while scrolling, its
// scroll position kept from one showing to the next unless the host asks to start at the top.
class BasicRecipesListItem : public CardsListItem<BasicRecipeItem> {
  public:
    static constexpr const char* BASIC_RECIPE_ITEM = "UI/_General/BasicRecipeItem";

    // Appends a card per recipe; filling again without a hide lists both sets.
    void FillWithRecipes(const List<Ref<Recipe>>& recipesList) {
        Fill_(BASIC_RECIPE_ITEM, recipesList, [](BasicRecipeItem& card, const Ref<Recipe>& recipe) { card.SetContent(recipe, false, false); });
    }

    const std::vector<engine::Handle<BasicRecipeItem>>& basicRecipeItems() const { return cards_; }
};

}  // namespace ovf
