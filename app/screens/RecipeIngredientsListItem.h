#pragma once

#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

// One ingredient line: "1,5 eetlepel suiker", "125 gram bloem", "2 eieren", "snufje zout".
class RecipeIngredientItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/RecipeDetails/RecipeIngredientItem";

    // The amount in its shortest decimal form (up to 15 significant digits) with a decimal comma, the
    // unit and the ingredient, each left out when empty (an amount of 0 counts as empty).
    static std::string Line(const Ingredient& ingredient);

    void Init();
    void SetContent(Ref<Ingredient> ingredient);
    void HandleHideAnimationCompleted() {}
    engine::Text* ingredientText() const { return ingredientText_.get(); }

  private:
    engine::Handle<engine::Text> ingredientText_;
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

  private:
    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Element> addToShoppingListButton_;
    engine::Handle<engine::Element> notesButtonSeparator_;
    engine::Handle<engine::Element> notesButton_;
    std::vector<engine::Handle<RecipeIngredientsSubListItem>> recipeIngredientSubListItems_;
    Ref<Recipe> recipe_;
};

}  // namespace ovf
