/*
 * Fills one line of a shopping list and flips its tick when tapped. Filling and tapping both end
 * in ToggleChecked_, which derives the checkmark, the text and its colour from one flag. A tap
 * also writes that flag to ShoppingListManager, under the recipe's uid and the line's index.
 */
#include "app/screens/ShoppingIngredientItem.h"

#include "app/personal/ShoppingListManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenNavigation.h"

namespace ovf {

void ShoppingIngredientItem::Init_() {
    if (initialized_) return;
    initialized_ = true;
    // The text's colour is read once, before ToggleChecked_ can dim it, so that unticking has a
    // colour to go back to.
    ingredientText_ = FindComponent<engine::Text>(element(), "IngredientText");
    checkmark_ = engine::Handle<engine::Element>(element().Find("Checkbox/Checkmark"));
    if (engine::Text* text = ingredientText_.get()) defaultIngredientTextColor_ = text->color();
}

void ShoppingIngredientItem::SetContent(const std::string& ingredient, int32_t recipeUID, int ingredientIndex) {
    Init_();
    ingredient_ = ingredient;
    recipeUID_ = recipeUID;
    ingredientIndex_ = ingredientIndex;
    // Comes after the fields are set, since ToggleChecked_ builds the text from ingredient_.
    ToggleChecked_(ShoppingListManager::Instance()->IsIngredientChecked(recipeUID, ingredientIndex), false);
}

void ShoppingIngredientItem::HandleIngredientItemClicked() {
    ScreenNavigation::LogButton("IngredientItem");
    ToggleChecked_(!checked_, true);
}

void ShoppingIngredientItem::ToggleChecked_(bool checked, bool updateSaveData) {
    checked_ = checked;
    if (engine::Element* mark = checkmark_.get()) mark->SetActive(checked);
    if (engine::Text* text = ingredientText_.get()) {
        // Only a ticked line is read as markup, for its strike-through; the line itself stays as sent.
        text->richText(checked);
        // The tags go around a copy, so repeated ticking does not nest them.
        text->text(checked ? "<s>" + ingredient_ + "</s>" : ingredient_);
        text->color(checked ? checkedIngredientTextColor : defaultIngredientTextColor_);
    }
    if (!updateSaveData) return;
    ShoppingListManager& list = *ShoppingListManager::Instance();
    if (checked)
        list.AddCheckedIngredient(recipeUID_, ingredientIndex_);
    else
        list.RemoveCheckedIngredient(recipeUID_, ingredientIndex_);
}

}  // namespace ovf
