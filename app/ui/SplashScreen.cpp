/*
 * Shows the start-up picture, then ends it through the current canvas's fade overlay.
 * StartAnimation leads to HandleHideAnimationCompleted_, which raises the completion event and
 * destroys the element.
 */
#include "app/ui/SplashScreen.h"

#include "app/ui/FadeOverlay.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

namespace {
FadeOverlay* PortraitFadeOverlay() {
    ViewsCanvas* canvas = ViewsManager::Instance()->currentViewsCanvas();
    return canvas ? canvas->fadeOverlay() : nullptr;
}
}  // namespace

void SplashScreen::Init() {
    splashScreenImage_ = element().Find("SplashscreenImage");
    element().SetActive(true);
    if (auto* image = splashScreenImage_.get()) image->SetActive(true);
}

void SplashScreen::StartAnimation() {
    FadeOverlay* overlay = PortraitFadeOverlay();
    if (overlay == nullptr) {
        // With no overlay to fade, the ending runs at once, so listeners still get their event and
        // the splash still goes away.
        HandleHideAnimationCompleted_();
        return;
    }
    overlay->ToggleFullscreen(true);
    // Subscribed before the animation starts, so its completion cannot be missed.
    overlay->OnHideAnimationCompleted.Add(this, &SplashScreen::HandleHideAnimationCompleted_);
    overlay->StartHideAnimation(ADDITIONAL_FADE_ANIMATION_DURATION_);
}

void SplashScreen::HandleHideAnimationCompleted_() {
    if (FadeOverlay* overlay = PortraitFadeOverlay())
        overlay->OnHideAnimationCompleted.Remove(this, &SplashScreen::HandleHideAnimationCompleted_);
    // Raised before the element is destroyed, while this component and its event still exist.
    OnSplashScreenAnimationCompleted.Raise();
    HideSplashScreenImage();
}

void SplashScreen::HideSplashScreenImage() { engine::Destroy(&element()); }

}  // namespace ovf
