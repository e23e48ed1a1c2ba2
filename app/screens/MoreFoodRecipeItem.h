#pragma once

#include <memory>
#include <string>

#include "app/backend/records/Records.h"
#include "app/screens/FeedTile.h"
#include "app/widgets/SaveRecipeButton.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf {

// One recipe tile of a category row: picture, title, difficulty, play, new and gluten-free marks and
// a heart. A tap opens the recipe's details; the row asks for the picture when the tile comes near.
class MoreFoodRecipeItem : public FeedTile {
  public:
    void Init_();
    void SetContent(Ref<Recipe> recipe);
    void Show();
    void HandleHideAnimationCompleted();

    void HandleMoreFoodRecipeItemClicked();
    void HandleOnSaveRecipeButtonClicked();

    const Ref<Recipe>& recipe() const { return recipe_; }
    const std::string& recipeUid() const { return recipeUid_; }
    engine::Image* recipeImage() const { return pictureImage(); }

  private:
    engine::Handle<engine::Text> recipeTitle_;
    engine::Handle<engine::Text> difficultyText_;
    engine::Handle<engine::Element> playButton_;
    engine::Handle<engine::Element> newIndicator_;
    engine::Handle<engine::Element> glutenFreeIcon_;
    engine::Handle<SaveRecipeButton> saveRecipeButton_;
    Ref<Recipe> recipe_;
    std::string recipeUid_;
    bool initialized_ = false;
};

}  // namespace ovf
