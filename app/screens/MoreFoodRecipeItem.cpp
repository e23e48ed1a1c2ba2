/*
 * Fills a recipe tile, ties its heart to the recipe and passes taps on to navigation or to the
 * saved list. SetContent must come before Show, because Show binds the heart to the uid text that
 * SetContent stores. The save handler uses that same text, so the heart and the saved list speak
 * of the same recipe.
 */
#include "app/screens/MoreFoodRecipeItem.h"

#include "app/screens/ElementPaths.h"
#include "app/screens/Pictures.h"
#include "app/screens/ScreenNavigation.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/screens/ScreenTexts.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

void MoreFoodRecipeItem::Init_() {
    // The child lookups are done once per tile; later SetContent calls reuse the handles.
    if (initialized_) return;
    engine::Element& root = element();
    InitPicture_(FindComponent<engine::Image>(root, "TopPanel/RecipeImage"));
    recipeTitle_ = FindComponent<engine::Text>(root, "HeaderTextPro");
    difficultyText_ = FindComponent<engine::Text>(root, "TopPanel/DifficultyText");
    playButton_ = root.Find("TopPanel/PlayButton");
    newIndicator_ = root.Find("TopPanel/NewIndicator");
    glutenFreeIcon_ = root.Find("TopPanel/GlutenFreeIcon");
    saveRecipeButton_ = FindComponent<SaveRecipeButton>(root, "TopPanel/SaveRecipeButton");
    initialized_ = true;
}

void MoreFoodRecipeItem::SetContent(Ref<Recipe> recipe) {
    Init_();
    recipe_ = std::move(recipe);
    // Set before the null check, so a null recipe still replaces the old picture address, while
    // the texts and marks stay as they were.
    SetPictureUrl_(recipe_ ? pictures::FirstImageUrl(*recipe_) : std::string());
    if (!recipe_) return;
    // The saved list and the heart take the uid as text, so uid 42 is kept as "42".
    recipeUid_ = std::to_string(recipe_->uid);
    if (auto* title = recipeTitle_.get()) title->text(recipe_->name);
    if (auto* difficulty = difficultyText_.get()) difficulty->text(ScreenTexts::Difficulty(recipe_->difficulty));
    SetActive(playButton_.get(), recipe_->instructional_video);
    SetActive(newIndicator_.get(), recipe_->is_new);
    SetActive(glutenFreeIcon_.get(), recipe_->gluten_free);
}

void MoreFoodRecipeItem::Show() {
    if (SaveRecipeButton* heart = saveRecipeButton_.get()) heart->Bind(recipeUid_);
}

void MoreFoodRecipeItem::HandleHideAnimationCompleted() {
    if (SaveRecipeButton* heart = saveRecipeButton_.get()) heart->Bind("");
    ReleasePicture();
}

void MoreFoodRecipeItem::HandleMoreFoodRecipeItemClicked() {
    ScreenNavigation::LogButton("MoreFoodRecipeItem");
    // The tap is logged even when the tile has no recipe, but then nothing opens.
    if (recipe_) ScreenNavigation::OpenRecipe(recipe_);
}

void MoreFoodRecipeItem::HandleOnSaveRecipeButtonClicked() {
    ScreenNavigation::LogButton("SaveRecipeButton");
    // Unlike the recipe card, the tile tells the audience tracker nothing; the heart follows the
    // saved list itself.
    SavedRecipesManager& saved = *SavedRecipesManager::Instance();
    // The saved list is asked at each tap and no state is kept in the tile, so a recipe saved or
    // removed elsewhere is still toggled the right way.
    if (saved.IsRecipeSaved(recipeUid_))
        saved.RemoveIDFromSavedRecipes(recipeUid_);
    else
        saved.AddIDToSavedRecipes(recipeUid_);
}

}  // namespace ovf
