#pragma once

#include <vector>

#include "app/backend/records/Records.h"
#include "app/screens/FeedRow.h"
#include "app/screens/MoreFoodRecipeItem.h"

namespace ovf {

// One category row of the home feed: the category's title and icon, its recipes as tiles scrolling
// sideways, and at the end a button that searches the whole category. The recipe details view uses it
// for its suggestions, without that button.
class MoreFoodCategoryItem : public FeedRow {
  public:
    static constexpr const char* TILE_TEMPLATE = "UI/Home/MoreFoodRecipeItem";

    void Init_();
    void PrepareForShow();
    void SetContent(Ref<CategorizedRecipe> categorizedRecipe, int itemIndex, bool displayMoreInThisCategoryButton);
    void Show();
    void HandleHideAnimationCompleted();
    void HandleMoreInThisCategoryButtonClicked();

    const Ref<Category>& category() const { return category_; }
    const std::vector<engine::Handle<MoreFoodRecipeItem>>& moreFoodRecipeItems() const { return moreFoodRecipeItems_; }
    engine::Element* moreInThisCategoryButton() const { return moreInThisCategoryButton_.get(); }

  private:
    engine::Handle<engine::Element> moreInThisCategoryButton_;
    engine::Handle<engine::Text> moreText_;
    engine::Handle<engine::Text> categoryText_;
    Ref<Category> category_;
    List<Ref<Recipe>> recipes_;
    std::vector<engine::Handle<MoreFoodRecipeItem>> moreFoodRecipeItems_;
};

}  // namespace ovf
