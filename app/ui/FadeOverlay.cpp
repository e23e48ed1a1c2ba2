/*
 * Fades one image by tweening its alpha between 255 and 0. Both animations switch the element on,
 * stop the fade that is running and set the starting alpha before their tween begins; each tween
 * step then goes through UpdateFadeColor_. Their completion handlers fix the final alpha and raise
 * the event. Uncovering also switches the element off, while covering leaves it on and opaque.
 */
#include "app/ui/FadeOverlay.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

void FadeOverlay::Awake() { image(); }

// Looks the image up on first use and adds one if the element has none, so callers need not wait
// for Awake.
engine::Image* FadeOverlay::image() {
    if (!image_) {
        engine::Image* found = GetComponent<engine::Image>();
        if (found == nullptr) found = element().AddComponent<engine::Image>();
        image_ = found;
    }
    return image_.get();
}

void FadeOverlay::ToggleFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    const engine::Vector2 min = rect->offsetMin();
    const engine::Vector2 max = rect->offsetMax();
    // Only the vertical offsets change. The top one is negative because it moves the upper edge
    // down: with the default bars the offsets are 83 and -56.
    rect->offsetMin({min.x, fullscreen ? 0.0f : bottomBarOffset_});
    rect->offsetMax({max.x, fullscreen ? 0.0f : -topBarOffset_});
}

void FadeOverlay::barOffsets(float bottom, float top) {
    bottomBarOffset_ = bottom;
    topBarOffset_ = top;
    // Applies the new heights at once in the current mode; in full screen they are merely kept for
    // later.
    ToggleFullscreen(fullscreen_);
}

void FadeOverlay::UpdateFadeColor_(float newColorAlpha) {
    // The fraction is dropped, so 127.9 becomes 127.
    const int alpha = static_cast<int>(newColorAlpha);
    image()->color(engine::Color::Bytes(DEFAULT_FADE_RGB_VALUE_, DEFAULT_FADE_RGB_VALUE_, DEFAULT_FADE_RGB_VALUE_, alpha));
}

void FadeOverlay::StartShowAnimation(float additionalAnimationTime) {
    animating_ = true;
    element().SetActive(true);
    engine::Tweens::Stop(this);
    // Keeps the view covered during the delay before the tween starts.
    UpdateFadeColor_(255);
    // The tween's call-backs hold a handle, not a bare pointer, so they do nothing once the
    // overlay is gone.
    engine::Handle<FadeOverlay> self(this);
    engine::Tweens::Value(this, 255.0f, 0.0f, ANIMATION_DURATION_ + additionalAnimationTime,
                          [self](float value) {
                              if (auto* overlay = self.get()) overlay->UpdateFadeColor_(value);
                          })
        .delay(SHOW_ANIMATION_DELAY_)
        .ease(engine::Ease::InQuad)
        .onComplete([self] {
            if (auto* overlay = self.get()) overlay->HandleShowAnimationCompleted_();
        });
}

void FadeOverlay::StartHideAnimation(float additionalAnimationTime) {
    animating_ = true;
    element().SetActive(true);
    engine::Tweens::Stop(this);
    UpdateFadeColor_(0);
    engine::Handle<FadeOverlay> self(this);
    engine::Tweens::Value(this, 0.0f, 255.0f, ANIMATION_DURATION_ + additionalAnimationTime,
                          [self](float value) {
                              if (auto* overlay = self.get()) overlay->UpdateFadeColor_(value);
                          })
        .ease(engine::Ease::OutQuad)
        .onComplete([self] {
            if (auto* overlay = self.get()) overlay->HandleHideAnimationCompleted_();
        });
}

void FadeOverlay::HandleShowAnimationCompleted_() {
    UpdateFadeColor_(0);
    // Listeners run while the element is still active and animating() is still true.
    OnShowAnimationCompleted.Raise();
    element().SetActive(false);
    animating_ = false;
}

void FadeOverlay::HandleHideAnimationCompleted_() {
    UpdateFadeColor_(255);
    OnHideAnimationCompleted.Raise();
    animating_ = false;
}

}  // namespace ovf
