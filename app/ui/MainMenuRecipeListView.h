#pragma once

#include <vector>

#include "app/backend/records/Records.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"

namespace ovf {

// The home view until the full home feed is built: it asks the content API for the home answer and
// lists the recipe names it holds, by category, in a scroll list. On its first show it takes over the
// splash screen's fade. Back asks whether to close the app.
class MainMenuRecipeListView : public AnimatedView {
  public:
    static constexpr const char* RECIPE_NAME_ITEM = "UI/Home/RecipeNameItem";
    static constexpr const char* CATEGORY_NAME_ITEM = "UI/Home/CategoryNameItem";

    void Init_() override;
    void PrepareForShow() override;
    void Hide() override;
    void GoBack() override;
    void StartShowAnimation_() override;

    void HandleHomeDataReceived_();
    void HandleSplashScreenAnimationCompleted_();

    std::size_t rowCount() const { return rows_.size(); }

  private:
    void ClearRows_();
    engine::Element* AddRow_(const char* templatePath, const std::string& text);
    void OpensRecipe_(engine::Element* row, const Ref<Recipe>& recipe);
    void HandleRecipeClicked_(const Ref<Recipe>& recipe);

    engine::Handle<engine::Element> content_;
    std::vector<engine::Handle<engine::Element>> rows_;
};

}  // namespace ovf
