#pragma once

#include <vector>

#include "app/screens/MixedContentItem.h"
#include "app/screens/MoreFoodCategoryItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// The more-food block of the home feed: the mixed-content rows, then the category rows, with the
// separator after them. The rows' palette index runs on from the mixed rows into the category rows.
// When the feed hides, the block remembers each row's sideways position for the next showing.
class MoreFoodItem : public engine::Component {
  public:
    static constexpr const char* MIXED_CONTENT_ITEM = "UI/Home/MixedContentItem";
    static constexpr const char* CATEGORY_ITEM = "UI/Home/MoreFoodCategoryItem";

    void Init(engine::ScrollRect* parentScrollRectIn);
    void SetContent();
    void Show();
    void HandleHideAnimationCompleted();

    const std::vector<engine::Handle<MixedContentItem>>& mixedContentItems() const { return mixedContentItems_; }
    const std::vector<engine::Handle<MoreFoodCategoryItem>>& moreFoodCategoryItems() const { return moreFoodCategoryItems_; }
    const std::vector<float>& prevScrollPositionsMixedContentItems() const { return prevScrollPositionsMixedContentItems_; }
    const std::vector<float>& prevScrollPositionsCategoryItems() const { return prevScrollPositionsCategoryItems_; }

  private:
    engine::Element* AddRow_(const char* templatePath);

    engine::Handle<engine::ScrollRect> parentScrollRect_;
    engine::Handle<engine::Element> separatorImage_;
    std::vector<engine::Handle<MixedContentItem>> mixedContentItems_;
    std::vector<engine::Handle<MoreFoodCategoryItem>> moreFoodCategoryItems_;
    std::vector<float> prevScrollPositionsMixedContentItems_;
    std::vector<float> prevScrollPositionsCategoryItems_;
};

}  // namespace ovf
