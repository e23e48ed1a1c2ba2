/*
 * Runs a view's show and hide through the fade overlay of the current canvas. Each Start method
 * subscribes this view to the overlay's completion event and starts the fade; the matching Handle
 * method unsubscribes and passes on to View. Without a canvas or overlay, View's own animation
 * methods take over.
 */
#include "app/ui/AnimatedView.h"

#include "app/ui/FadeOverlay.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

namespace {
FadeOverlay* CurrentFadeOverlay() {
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    return canvas ? canvas->fadeOverlay() : nullptr;
}
}  // namespace

void AnimatedView::PrepareForShow() {
    View::PrepareForShow();
    HandlePrepareForShowCompleted_();
}

void AnimatedView::Show() {
    View::Show();
    element().SetActive(true);
    StartShowAnimation_();
}

void AnimatedView::GoBack() { GoBackToBackView_(); }

void AnimatedView::GoBackToBackView_() {
    LogBackButton_();
    ViewsManager& views = *ViewsManager::Instance();
    views.ShowView(views.GetBackViewForView(viewName()), false);
}

void AnimatedView::StartShowAnimation_() {
    FadeOverlay* overlay = CurrentFadeOverlay();
    if (overlay == nullptr) {
        View::StartShowAnimation_();
        return;
    }
    // Subscribed before the start, so a fade that completes at once is still heard.
    overlay->OnShowAnimationCompleted.Add(this, &AnimatedView::OverlayShown_);
    overlay->StartShowAnimation();
}

void AnimatedView::HandleShowAnimationCompleted_() {
    // The overlay belongs to the canvas, not to this view: a subscription left in place would call
    // this view again when the overlay next finishes a show.
    if (FadeOverlay* overlay = CurrentFadeOverlay()) overlay->OnShowAnimationCompleted.Remove(this, &AnimatedView::OverlayShown_);
    View::HandleShowAnimationCompleted_();
    if (EnablesInteractionWhenShown_()) ViewsManager::Instance()->EnableInteraction();
}

void AnimatedView::StartHideAnimation_() {
    FadeOverlay* overlay = CurrentFadeOverlay();
    if (overlay == nullptr) {
        View::StartHideAnimation_();
        return;
    }
    overlay->OnHideAnimationCompleted.Add(this, &AnimatedView::OverlayHidden_);
    overlay->StartHideAnimation();
}

void AnimatedView::HandleHideAnimationCompleted_() {
    if (FadeOverlay* overlay = CurrentFadeOverlay()) overlay->OnHideAnimationCompleted.Remove(this, &AnimatedView::OverlayHidden_);
    View::HandleHideAnimationCompleted_();
}

}  // namespace ovf
