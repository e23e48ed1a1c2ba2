#pragma once

#include "app/screens/BasicRecipeItem.h"
#include "app/screens/BasicRecipesListItem.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

// "SavedRecipesView": the viewer's saved recipes as a vertical card list, fetched page by page from
// the content API while the viewer scrolls to within LOAD_MORE_DISTANCE of the end (one request at a
// time, none after an empty page). Coming back from a recipe opened here keeps the cards and the
// scroll position; every other arrival starts again from the first page. Un-saving a card's recipe
// takes the card away. The header's button opens the shopping lists.
class SavedRecipesView : public AnimatedView {
  public:
    static constexpr float LOAD_MORE_DISTANCE = 1000;

    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void HandleHideAnimationCompleted_() override;

    // The list's normalised scroll position (y = 0 at the bottom).
    void OnScrollRectValueChanged(engine::Vector2 value);
    void HandleRecipeSavedButtonClicked(BasicRecipeItem* item);
    void HandleShoppingListsButtonClicked();

    BasicRecipesListItem* basicRecipeListItem() const { return basicRecipeListItem_.get(); }
    engine::Text* noResultsText() const { return noResultsText_.get(); }
    bool isRetrievingData() const { return isRetrievingData_; }
    bool hasMoreData() const { return hasMoreData_; }

  private:
    void HandleSavedRecipesDataReceived_();
    void HandleNoSavedRecipes_();
    void AddRecipeItems_(const List<Ref<Recipe>>& recipes);
    void ShowNoResults_(bool show);
    void UnsubscribeCards_();

    engine::Handle<engine::Text> headerText_;
    engine::Handle<engine::Text> noResultsText_;
    engine::Handle<BasicRecipesListItem> basicRecipeListItem_;
    bool isRetrievingData_ = false;
    bool hasMoreData_ = true;
};

}  // namespace ovf
