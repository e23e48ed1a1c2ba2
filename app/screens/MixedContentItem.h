#pragma once

#include <vector>

#include "app/backend/records/Records.h"
#include "app/screens/FeedRow.h"
#include "app/screens/MoreFoodMixedContentItem.h"

namespace ovf {

// One mixed-content row of the home feed: the lint's title with its category icon and a sideways
// scrolling row of tiles that open recipes, pages, web pages or a baker's recipes.
class MixedContentItem : public FeedRow {
  public:
    static constexpr const char* TILE_TEMPLATE = "UI/Home/MoreFoodMixedContentItem";

    void Init_();
    void SetContent(Ref<Lint> lintIn, int itemIndexIn);
    void Show();
    void HandleHideAnimationCompleted();

    const std::vector<engine::Handle<MoreFoodMixedContentItem>>& mixedContentItems() const { return mixedContentItems_; }
    float prevScrollPosition() const { return prevScrollPosition_; }

  private:
    std::vector<engine::Handle<MoreFoodMixedContentItem>> mixedContentItems_;
    float prevScrollPosition_ = 0;
};

}  // namespace ovf
