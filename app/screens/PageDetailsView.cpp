/*
 * Shows one article or video page: a card on top and the page's content blocks below it, both fed
 * from the current page held by WWWManager. Preparing either uses the page as it is or requests
 * its details and waits for the answer; both ways end in the same handler, which fills the card
 * and the list and then reports the view ready. Hiding stops the listening at once, but the blocks
 * are released only after the hide animation.
 */
#include "app/screens/PageDetailsView.h"

#include "app/backend/www/WWWManager.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/NewIndicationManager.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

void PageDetailsView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    scrollRect_ = FindComponent<engine::ScrollRect>(root, "ScrollRect");
    scrollContent_ = root.Find("ScrollRect/ScrollContent");
    if (engine::Element* content = scrollContent_.get()) {
        pageBasicsItem_ = FindComponent<PageBasicsItem>(*content, "PageBasicsItem");
        pageContentListItem_ = FindComponent<PageContentListItem>(*content, "PageContentListItem");
    }
    if (PageContentListItem* list = pageContentListItem_.get()) list->Init();
}

void PageDetailsView::PrepareForShow() {
    View::PrepareForShow();
    if (PageBasicsItem* card = pageBasicsItem_.get()) card->PrepareForShow();
    ViewsManager& views = *ViewsManager::Instance();
    View* last = views.lastView();
    // The scroll position is reset only when coming from another view; if this view was also the
    // last one, the reader's place is kept.
    if (last != this)
        if (engine::ScrollRect* scroll = scrollRect_.get()) {
            scroll->StopMovement();
            scroll->verticalNormalizedPosition(1);
        }
    WWWManager& www = *WWWManager::Instance();
    const Ref<Page>& page = www.currentPage();
    if (!page) {
        // Nothing to show: the view stays empty rather than waiting for an answer that never comes.
        HandlePrepareForShowCompleted_();
        return;
    }
    // The page already has what it needs, so the answer's handler is called directly and no
    // request is made.
    if (page->skipLoadingData) {
        HandlePageDetailsReceived_();
        return;
    }
    views.DisableInteraction(true);
    // Removing first keeps a single registration when the view is prepared twice, and registering
    // comes before the request so that an early answer isn't missed.
    www.OnPageDetailsReceived.Remove(this, &PageDetailsView::HandlePageDetailsReceived_);
    www.OnPageDetailsReceived.Add(this, &PageDetailsView::HandlePageDetailsReceived_);
    www.GetPageDetails(page->type);
}

void PageDetailsView::HandlePageDetailsReceived_() {
    WWWManager& www = *WWWManager::Instance();
    // One answer fills the view once. A second one would append all content blocks again, because
    // the list doesn't clear itself on filling.
    www.OnPageDetailsReceived.Remove(this, &PageDetailsView::HandlePageDetailsReceived_);
    const Ref<Page>& page = www.currentPage();
    if (!page) return;
    const bool article = page->type == Page::TYPE_ARTICLE;
    AnalyticsManager::TrackView(article ? "artikel" : "video", "", "", page->title, AnalyticsManager::EVENT_TYPE_INDEX);
    if (PageBasicsItem* card = pageBasicsItem_.get()) card->SetContent(page, true, false, false);
    if (PageContentListItem* list = pageContentListItem_.get()) list->SetContent(page->content);
    HandlePrepareForShowCompleted_();
}

void PageDetailsView::Show() {
    AnimatedView::Show();
    if (PageBasicsItem* card = pageBasicsItem_.get()) {
        card->Show();
        card->SetSizes();
    }
    if (PageContentListItem* list = pageContentListItem_.get()) list->Show();
}

// The page counts as seen only when the show animation has finished, so a view left before that
// keeps its new mark. Any type other than article is marked as a video.
void PageDetailsView::HandleShowAnimationCompleted_() {
    if (const Ref<Page>& page = WWWManager::Instance()->currentPage()) {
        NewIndicationManager& marks = *NewIndicationManager::Instance();
        if (page->type == Page::TYPE_ARTICLE)
            marks.SetArticleDisplayed(page->uid, page->createdDateTime);
        else
            marks.SetVideoDisplayed(page->uid, page->createdDateTime);
    }
    AnimatedView::HandleShowAnimationCompleted_();
}

void PageDetailsView::Hide() {
    if (PageBasicsItem* card = pageBasicsItem_.get()) card->Hide();
    if (PageContentListItem* list = pageContentListItem_.get()) list->Hide();
    // Asks whether the manager exists before touching it. An answer that comes after hiding then
    // no longer fills this view.
    if (WWWManager::Exists())
        WWWManager::Instance()->OnPageDetailsReceived.Remove(this, &PageDetailsView::HandlePageDetailsReceived_);
    AnimatedView::Hide();
}

void PageDetailsView::HandleHideAnimationCompleted_() {
    if (PageBasicsItem* card = pageBasicsItem_.get()) card->HandleHideAnimationCompleted();
    if (PageContentListItem* list = pageContentListItem_.get()) list->HandleHideAnimationCompleted();
    AnimatedView::HandleHideAnimationCompleted_();
}

void PageDetailsView::GoBack() { GoBackToBackView_(); }

// Finds the details view from the starting component itself, so null or a component outside such a
// view changes nothing. If the card plays and a block's button is tapped, the card is stopped and
// resized first, then the list does the same for its other blocks.
void PageDetailsView::StopVideosOtherThan(const engine::Component* starting) {
    auto* view = starting ? starting->GetComponentInParent<PageDetailsView>() : nullptr;
    if (view == nullptr) return;
    if (PageBasicsItem* card = view->pageBasicsItem_.get(); card && card != starting && card->videoPlaying()) {
        card->StopVideo_();
        card->SetSizes();
    }
    if (PageContentListItem* list = view->pageContentListItem_.get()) list->StopVideosOtherThan(starting);
}

}  // namespace ovf
