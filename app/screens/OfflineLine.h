#pragma once

#include "engine/scene/Component.h"

namespace ovf {

// The small "offline" line in the header of the saved recipes, a recipe's details and the shopping
// lists: shown while what the view shows came from the offline copies because the content service
// could not be reached. The element stays active and lays out at no height while the line is hidden.
class OfflineLine : public engine::Component {
  public:
    enum class Answer { SavedRecipes, ShoppingListRecipes, RecipeDetails };
    static constexpr float LINE_HEIGHT = 20;

    Answer answer = Answer::SavedRecipes;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();
    bool shown() const { return shown_; }

  private:
    bool shown_ = false;
};

}  // namespace ovf
