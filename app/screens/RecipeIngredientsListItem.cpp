/*
 * Builds the ingredients block in three levels: the list makes a sub-list for each part that has
 * ingredients, and the sub-list makes a line for each ingredient. Once all lines exist, the list
 * measures their amounts and gives them one shared column width. Init has to come before
 * SetContent, which moves the buttons found there to the end. SetContent on the list only appends,
 * so it counts on HandleHideAnimationCompleted having released the sub-lists of the recipe before.
 */
#include "app/screens/RecipeIngredientsListItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcesManager.h"
#include "app/screens/DetailsItems.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenTexts.h"
#include "engine/ui/LayoutGroup.h"

namespace ovf {

std::string RecipeIngredientItem::Amount(const Ingredient& ingredient) {
    std::string amount;
    if (ingredient.amount != 0) {
        char buffer[64];
        // This format drops trailing zeros, so 1.50 becomes "1.5" and then "1,5", while 2 stays
        // "2".
        std::snprintf(buffer, sizeof buffer, "%.15g", ingredient.amount);
        amount = buffer;
        for (char& c : amount)
            if (c == '.') c = ',';
    }
    // The blank is added only after a number: 125 with "gram" gives "125 gram", and 0 with
    // "snufje" gives just "snufje".
    if (!ingredient.unit.empty()) amount += (amount.empty() ? "" : " ") + ingredient.unit;
    return amount;
}

std::string RecipeIngredientItem::Line(const Ingredient& ingredient) {
    // The ingredient always follows its blank, even when empty, as the line is put together.
    const std::string amount = Amount(ingredient);
    return amount.empty() ? ingredient.ingredient : amount + " " + ingredient.ingredient;
}

void RecipeIngredientItem::Init() {
    // The ingredient text doubles as the mark that the lookup has been done, so a repeated call
    // costs nothing.
    if (ingredientText_.get() != nullptr) return;
    amountText_ = FindComponent<engine::Text>(element(), "AmountText");
    ingredientText_ = FindComponent<engine::Text>(element(), "IngredientText");
    divider_ = element().Find("Divider");
}

void RecipeIngredientItem::SetContent(Ref<Ingredient> ingredient) {
    ingredient_ = std::move(ingredient);
    // A null ingredient empties both texts, so nothing from an earlier one remains.
    if (engine::Text* text = amountText_.get()) text->text(ingredient_ ? Amount(*ingredient_) : std::string());
    if (engine::Text* text = ingredientText_.get()) text->text(ingredient_ ? ingredient_->ingredient : std::string());
}

float RecipeIngredientItem::amountPreferredWidth() const {
    const engine::Text* text = amountText_.get();
    // An empty amount counts as 0, so it does not widen the shared column.
    return text && !text->text().empty() ? text->preferredWidth() : 0;
}

void RecipeIngredientItem::amountColumnWidth(float width) {
    engine::Text* text = amountText_.get();
    if (text == nullptr) return;
    text->element().SetActive(width > 0);
    if (auto* layout = text->element().GetComponent<engine::LayoutElement>()) {
        // The minimum equals the preferred width, so a long ingredient cannot squeeze the column
        // on its own line and break the alignment.
        layout->minWidth(width);
        layout->preferredWidth(width);
    }
}

void RecipeIngredientItem::divider(bool shown) {
    if (engine::Element* line = divider_.get()) line->SetActive(shown);
}

void RecipeIngredientsSubListItem::Init_() {
    if (initialized_) return;
    initialized_ = true;
    subHeaderText_ = FindComponent<engine::Text>(element(), "SubHeaderPanel/SubHeaderText");
}

void RecipeIngredientsSubListItem::SetContent(Ref<Part> part) {
    Init_();
    part_ = std::move(part);
    if (!part_) return;
    if (engine::Text* header = subHeaderText_.get()) header->text(part_->name);
    recipeIngredientItems_.clear();
    if (!part_->ingredients) return;
    for (const auto& ingredient : *part_->ingredients) {
        auto* item = details_items::Add<RecipeIngredientItem>(RecipeIngredientItem::TEMPLATE, element());
        // A line that could not be made is left out, so the dividers below are counted over the
        // lines that exist.
        if (item == nullptr) continue;
        item->Init();
        item->SetContent(ingredient);
        recipeIngredientItems_.emplace_back(item);
    }
    // Needs its own pass, because the last line is known only after the loop: of three lines the
    // first two get a divider, and a single line gets none.
    for (std::size_t i = 0; i < recipeIngredientItems_.size(); ++i)
        if (RecipeIngredientItem* item = recipeIngredientItems_[i].get()) item->divider(i + 1 < recipeIngredientItems_.size());
}

void RecipeIngredientsSubListItem::HandleHideAnimationCompleted() { details_items::Release(recipeIngredientItems_); }

void RecipeIngredientsListItem::Init() {
    engine::Element& root = element();
    headerText_ = FindComponent<engine::Text>(root, "HeaderPanel/HeaderText");
    addToShoppingListButton_ = root.Find("AddToShoppingListButton");
    notesButtonSeparator_ = root.Find("NotesButtonSeparator");
    notesButton_ = root.Find("NotesButton");
    if (engine::Text* header = headerText_.get()) header->text(ScreenTexts::Get(LanguageTextIDs::RECIPE_DETAILS_INGREDIENTS_HEADER));
    recipeIngredientSubListItems_.clear();
}

void RecipeIngredientsListItem::SetContent(Ref<Recipe> recipe) {
    recipe_ = std::move(recipe);
    if (recipe_ && recipe_->parts)
        for (const auto& part : *recipe_->parts) {
            // Skips parts without ingredients, so no part name stands above an empty list.
            if (!part || !part->ingredients || part->ingredients->empty()) continue;
            auto* sub = details_items::Add<RecipeIngredientsSubListItem>(RecipeIngredientsSubListItem::TEMPLATE, element());
            if (sub == nullptr) continue;
            sub->SetContent(part);
            recipeIngredientSubListItems_.emplace_back(sub);
        }
    // Has to wait until every part is built, since the widest amount may be in the last one.
    AlignAmounts_();
    // The sub-lists were added behind the buttons. Moving each button to the end in this order
    // puts them below the ingredients again, with the separator between the two.
    for (const auto& handle : {addToShoppingListButton_, notesButtonSeparator_, notesButton_})
        if (engine::Element* e = handle.get()) e->SetAsLastSibling();
}

// Measures all lines first and sets the widths in a second pass. A widest amount of 61.3 gives 62
// + 1 = 63, one of 180.2 is cut to 140, and a recipe without amounts gives 0, which hides the
// column.
void RecipeIngredientsListItem::AlignAmounts_() {
    float widest = 0;
    for (const auto& sub : recipeIngredientSubListItems_)
        if (sub)
            for (const auto& item : sub->recipeIngredientItems())
                if (item) widest = std::max(widest, item->amountPreferredWidth());
    // A unit's width in whole units, so the widest amount is not wrapped by a rounding of its own.
    const float width = widest > 0 ? std::min(std::ceil(widest) + 1, MAX_AMOUNT_COLUMN_WIDTH) : 0;
    for (const auto& sub : recipeIngredientSubListItems_)
        if (sub)
            for (const auto& item : sub->recipeIngredientItems())
                if (item) item->amountColumnWidth(width);
}

void RecipeIngredientsListItem::HandleHideAnimationCompleted() { details_items::Release(recipeIngredientSubListItems_); }

}  // namespace ovf
