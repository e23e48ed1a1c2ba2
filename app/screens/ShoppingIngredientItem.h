#pragma once

#include <cstdint>
#include <string>

#include "app/core/ResourcePaths.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

// One line of a recipe's shopping list (template "UI/ShoppingLists/ShoppingIngredientItem"): a tap
// ticks it off or back on, and the tick is stored at once by the line's index. A ticked line shows
// its checkmark and is struck through in the dimmed colour of the template.
class ShoppingIngredientItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = ResourcePaths::SHOPPING_INGREDIENT_ITEM;

    // Set in the template.
    engine::Color checkedIngredientTextColor{0.55f, 0.48f, 0.44f, 1};

    // Shows the line with the tick stored for it, storing nothing.
    void SetContent(const std::string& ingredient, int32_t recipeUID, int ingredientIndex);
    void HandleIngredientItemClicked();
    void HandleHideAnimationCompleted() {}

    const std::string& ingredient() const { return ingredient_; }
    int ingredientIndex() const { return ingredientIndex_; }
    int32_t recipeUID() const { return recipeUID_; }
    bool isChecked() const { return checked_; }
    engine::Text* ingredientText() const { return ingredientText_.get(); }

  private:
    void Init_();
    void ToggleChecked_(bool checked, bool updateSaveData);

    engine::Color defaultIngredientTextColor_;
    engine::Handle<engine::Text> ingredientText_;
    engine::Handle<engine::Element> checkmark_;
    std::string ingredient_;
    bool checked_ = false;
    int ingredientIndex_ = 0;
    int32_t recipeUID_ = 0;
    bool initialized_ = false;
};

}  // namespace ovf
