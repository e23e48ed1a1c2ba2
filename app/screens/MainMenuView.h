#pragma once

#include "app/screens/BasicRecipeItem.h"
#include "app/screens/MoreFoodItem.h"
#include "app/screens/PageBasicsItem.h"
#include "app/screens/PageContentListItem.h"
#include "app/screens/PollItem.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// The home feed, "MainMenuView": rebuilt from the content API's home answer at every showing. Its
// vertical scroll content holds, in the template's order, the highlighted page or else the highlighted
// recipe, the poll, the call-to-action buttons and the more-food rows. After more than two minutes in
// the background the feed is shown anew, which fetches the home answer again.
class MainMenuView : public AnimatedView {
  public:
    // Seconds in the background after which coming back reloads the feed; exactly this long does not.
    static constexpr double RELOAD_AFTER_SECONDS = 120;

    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void GoBack() override;
    void StartShowAnimation_() override;
    void HandleHideAnimationCompleted_() override;

    void HandleHomeDataReceived_();
    void HandleLoginButtonClicked();
    void HandleSplashScreenAnimationCompleted_();
    void OnApplicationPause(bool pause) override;

    engine::Element* scrollContent() const { return scrollContent_.get(); }
    engine::ScrollRect* scrollRect() const { return scrollRect_.get(); }
    MoreFoodItem* moreFoodItem() const { return moreFoodItem_.get(); }
    PageBasicsItem* pageBasicsItem() const { return pageBasicsItem_.get(); }
    BasicRecipeItem* highlightedRecipe() const { return highlightedRecipe_.get(); }
    PollItem* pollItem() const { return pollItem_.get(); }
    PageContentListItem* pageContentListItem() const { return pageContentListItem_.get(); }
    bool hasPoll() const { return hasPoll_; }
    // Filled and waiting for, or past, its show.
    bool filled() const { return filled_; }

  private:
    static bool Active_(engine::Component* item);

    engine::Handle<engine::Element> scrollContent_;
    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<MoreFoodItem> moreFoodItem_;
    engine::Handle<PageBasicsItem> pageBasicsItem_;
    engine::Handle<BasicRecipeItem> highlightedRecipe_;
    engine::Handle<PollItem> pollItem_;
    engine::Handle<PageContentListItem> pageContentListItem_;
    bool hasPoll_ = false;
    bool filled_ = false;
    double lastActiveTime_ = 0;
    bool wentToBackground_ = false;
};

}  // namespace ovf
