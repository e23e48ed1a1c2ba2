#pragma once

#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

// One ingredient line: "1,5 eetlepel suiker", "125 gram bloem", "2 eieren", "snufje zout". The amount
// with its unit stands in a column of its own, so that the ingredients of a recipe line up after it.
class RecipeIngredientItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/RecipeDetails/RecipeIngredientItem";

    // The amount in its shortest decimal form (up to 15 significant digits) with a decimal comma, and
    // the unit, each left out when empty (an amount of 0 counts as empty).
    static std::string Amount(const Ingredient& ingredient);
    // The amount, the unit and the ingredient: the line as it reads across both columns.
    static std::string Line(const Ingredient& ingredient);

    void Init();
    void SetContent(Ref<Ingredient> ingredient);
    void HandleHideAnimationCompleted() {}
    engine::Text* amountText() const { return amountText_.get(); }
    engine::Text* ingredientText() const { return ingredientText_.get(); }
    // The width the amount would take on one line, and the width its column is given (0 hides it).
    float amountPreferredWidth() const;
    void amountColumnWidth(float width);
    // The hairline under the line; the last line of a card goes without.
    void divider(bool shown);

  private:
    engine::Handle<engine::Text> amountText_;
    engine::Handle<engine::Text> ingredientText_;
    engine::Handle<engine::Element> divider_;
    Ref<Ingredient> ingredient_;
};

// The ingredients of one recipe part under the part's name.
class RecipeIngredientsSubListItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/RecipeDetails/RecipeIngredientsSubListItem";

    void SetContent(Ref<Part> part);
    void HandleHideAnimationCompleted();
    const std::vector<engine::Handle<RecipeIngredientItem>>& recipeIngredientItems() const { return recipeIngredientItems_; }
    engine::Text* subHeaderText() const { return subHeaderText_.get(); }

  private:
    void Init_();

    engine::Handle<engine::Text> subHeaderText_;
    Ref<Part> part_;
    std::vector<engine::Handle<RecipeIngredientItem>> recipeIngredientItems_;
    bool initialized_ = false;
};

// The ingredients block of the details view: its header, one sub-list per part with ingredients, and at
// its end the shopping-list button, a separator and the notes button.
class RecipeIngredientsListItem : public engine::Component {
  public:
    void Init();
    void SetContent(Ref<Recipe> recipe);
    void HandleHideAnimationCompleted();
    const std::vector<engine::Handle<RecipeIngredientsSubListItem>>& recipeIngredientSubListItems() const {
        return recipeIngredientSubListItems_;
    }

    // The widest amount column any line may take; a longer amount wraps within it.
    static constexpr float MAX_AMOUNT_COLUMN_WIDTH = 140;

  private:
    // Gives every line of the recipe the same amount column, as wide as its widest amount.
    void AlignAmounts_();

    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Element> addToShoppingListButton_;
    engine::Handle<engine::Element> notesButtonSeparator_;
    engine::Handle<engine::Element> notesButton_;
    std::vector<engine::Handle<RecipeIngredientsSubListItem>> recipeIngredientSubListItems_;
    Ref<Recipe> recipe_;
};

}  // namespace ovf
