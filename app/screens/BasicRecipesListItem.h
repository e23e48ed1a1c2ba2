#pragma once

#include <vector>

#include "app/backend/records/Records.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/widgets/ScrollRectOcclusion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// A vertical list of recipe cards (search results, saved recipes): one card per recipe, tinted by its
// place in the list, culled while scrolling so that only cards near the view are drawn, and its
// scroll position kept from one showing to the next unless the host asks to start at the top.
class BasicRecipesListItem : public engine::Component {
  public:
    static constexpr const char* BASIC_RECIPE_ITEM = "UI/_General/BasicRecipeItem";

    void Init();
    void PrepareForShow(bool resetScrollPosition);
    // Appends a card per recipe; filling again without a hide lists both sets.
    void FillWithRecipes(const List<Ref<Recipe>>& recipesList);
    // Shows the first two cards (or fewer) and nudges the list so the culling looks again.
    void PreloadItem();
    void RemoveItem(BasicRecipeItem* item);
    void Hide();
    void HandleHideAnimationCompleted();

    engine::RectTransform* scrollContentRectTransform() const { return scrollContentRectTransform_.get(); }
    ScrollRectOcclusion* scrollRectOcclusion() const { return scrollRectOcclusion_.get(); }
    const std::vector<engine::Handle<BasicRecipeItem>>& basicRecipeItems() const { return basicRecipeItems_; }

  private:
    std::vector<engine::Handle<BasicRecipeItem>> basicRecipeItems_;
    engine::Handle<engine::Element> scrollContentTransform_;
    engine::Handle<engine::RectTransform> scrollContentRectTransform_;
    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<ScrollRectOcclusion> scrollRectOcclusion_;
    float prevScrollPosition_ = 1;
    bool initialized_ = false;
};

}  // namespace ovf
