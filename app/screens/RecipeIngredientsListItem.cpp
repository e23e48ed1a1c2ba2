#include "app/screens/RecipeIngredientsListItem.h"

#include <cstdio>

#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcesManager.h"
#include "app/screens/DetailsItems.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/ScreenTexts.h"

namespace ovf {

std::string RecipeIngredientItem::Line(const Ingredient& ingredient) {
    std::string line;
    auto add = [&line](const std::string& piece) {
        if (piece.empty()) return;
        if (!line.empty()) line += ' ';
        line += piece;
    };
    if (ingredient.amount != 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", ingredient.amount);
        std::string amount = buffer;
        for (char& c : amount)
            if (c == '.') c = ',';
        line = amount;
    }
    add(ingredient.unit);
    // The ingredient always follows its blank, even when empty, as the line is put together.
    if (!line.empty()) line += ' ';
    line += ingredient.ingredient;
    return line;
}

void RecipeIngredientItem::Init() {
    if (ingredientText_.get() == nullptr) ingredientText_ = FindComponent<engine::Text>(element(), "IngredientText");
}

void RecipeIngredientItem::SetContent(Ref<Ingredient> ingredient) {
    ingredient_ = std::move(ingredient);
    if (engine::Text* text = ingredientText_.get()) text->text(ingredient_ ? Line(*ingredient_) : std::string());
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
        if (item == nullptr) continue;
        item->Init();
        item->SetContent(ingredient);
        recipeIngredientItems_.emplace_back(item);
    }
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
            if (!part || !part->ingredients || part->ingredients->empty()) continue;
            auto* sub = details_items::Add<RecipeIngredientsSubListItem>(RecipeIngredientsSubListItem::TEMPLATE, element());
            if (sub == nullptr) continue;
            sub->SetContent(part);
            recipeIngredientSubListItems_.emplace_back(sub);
        }
    for (const auto& handle : {addToShoppingListButton_, notesButtonSeparator_, notesButton_})
        if (engine::Element* e = handle.get()) e->SetAsLastSibling();
}

void RecipeIngredientsListItem::HandleHideAnimationCompleted() { details_items::Release(recipeIngredientSubListItems_); }

}  // namespace ovf
