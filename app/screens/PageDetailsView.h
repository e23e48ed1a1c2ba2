#pragma once

#include "app/screens/PageBasicsItem.h"
#include "app/screens/PageContentListItem.h"
#include "app/ui/AnimatedView.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// An article page ("ArticleDetailsView") or a video page ("VideoDetailsView"): the page's card on top,
// whose play button plays the page's video in the card, and the page's content blocks below it. The
// page is fetched at every showing (unless the page given is already whole) and counts as seen for
// the new marks when the view has finished appearing.
class PageDetailsView : public AnimatedView {
  public:
    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void GoBack() override;
    void HandleShowAnimationCompleted_() override;
    void HandleHideAnimationCompleted_() override;

    void HandlePageDetailsReceived_();

    // Before a video of a page starts: the page's card and every other video block stop and show
    // their pictures again. Does nothing outside a details view.
    static void StopVideosOtherThan(const engine::Component* starting);

    engine::ScrollRect* scrollRect() const { return scrollRect_.get(); }
    engine::Element* scrollContent() const { return scrollContent_.get(); }
    PageBasicsItem* pageBasicsItem() const { return pageBasicsItem_.get(); }
    PageContentListItem* pageContentListItem() const { return pageContentListItem_.get(); }

  private:
    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<engine::Element> scrollContent_;
    engine::Handle<PageBasicsItem> pageBasicsItem_;
    engine::Handle<PageContentListItem> pageContentListItem_;
};

class ArticleDetailsView : public PageDetailsView {};
class VideoDetailsView : public PageDetailsView {};

}  // namespace ovf
