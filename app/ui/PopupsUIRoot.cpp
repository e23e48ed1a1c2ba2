/*
 * Draws the dimming behind popups and sets up the layer that holds them. PopupsUIRoot::Init finds
 * or creates the overlay and initialises it, which records the image's colour as the fully shown
 * state. PopupsManager then calls ToggleDisplay to show or hide it, and clicks on the overlay go
 * back to the manager.
 */
#include "app/ui/PopupsUIRoot.h"

#include "app/ui/PopupsManager.h"
#include "engine/tween/Tween.h"

namespace ovf {

void PopupOverlay::Init() {
    engine::Image* image = GetComponent<engine::Image>();
    if (image == nullptr) image = element().AddComponent<engine::Image>();
    image_ = image;
    // The colour the image has now becomes the shown state, so this has to run before a fade
    // changes it. The hidden state differs in alpha alone, so a fade keeps the hue.
    visibleColor_ = image->color();
    invisibleColor_ = visibleColor_;
    invisibleColor_.a = 0;
}

// Linear mix from hidden at 0 to shown at 1: with a shown alpha of 0.6, an amount of 0.25 gives
// 0.15.
void PopupOverlay::Blend_(float amount) {
    if (engine::Image* image = image_.get()) {
        const engine::Color& a = invisibleColor_;
        const engine::Color& b = visibleColor_;
        image->color({a.r + (b.r - a.r) * amount, a.g + (b.g - a.g) * amount, a.b + (b.b - a.b) * amount,
                      a.a + (b.a - a.a) * amount});
    }
}

void PopupOverlay::ToggleDisplay(bool display, bool instant) {
    // A fade still running is stopped first, as a fade-out left to finish would deactivate the
    // overlay after it had been shown again.
    engine::Tweens::Stop(this);
    engine::Image* image = image_.get();
    if (image == nullptr) return;
    // The tween callbacks hold a handle rather than this, so they do nothing once the overlay is
    // gone.
    engine::Handle<PopupOverlay> self(this);
    auto blend = [self](float value) {
        if (auto* overlay = self.get()) overlay->Blend_(value);
    };
    // Used when another popup is already open: the dimming is up then, and fading in from clear
    // would make it blink.
    if (display && instant) {
        element().SetActive(true);
        image->color(visibleColor_);
    } else if (display) {
        element().SetActive(true);
        image->color(invisibleColor_);
        engine::Tweens::Value(this, 0.0f, 1.0f, FADE_ANIMATION_DURATION_, blend)
            .ease(engine::Ease::OutQuad)
            .ignoreTimeScale(true)
            .onComplete([self] {
                if (auto* overlay = self.get()) overlay->Blend_(1);
            });
    } else if (!instant) {
        image->color(visibleColor_);
        engine::Tweens::Value(this, 1.0f, 0.0f, FADE_ANIMATION_DURATION_, blend)
            .ease(engine::Ease::InQuad)
            .ignoreTimeScale(true)
            .onComplete([self] {
                if (auto* overlay = self.get()) {
                    overlay->Blend_(0);
                    // Deactivated only at the end of the fade, since the element has to stay
                    // active to be drawn meanwhile.
                    overlay->element().SetActive(false);
                }
            });
    } else {
        element().SetActive(false);
        engine::Color hidden = image->color();
        hidden.a = 0;
        image->color(hidden);
    }
}

void PopupOverlay::HandleOverlayClicked() { PopupsManager::Instance()->HandleOverlayClicked(); }

void PopupsUIRoot::Init() {
    engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
    if (group == nullptr) group = element().AddComponent<engine::CanvasGroup>();
    canvasGroup_ = group;
    // Each piece is looked up before it is created, so the layer works both with an overlay from a
    // layout and with none.
    engine::Element* overlayElement = element().Find("Overlay");
    if (overlayElement == nullptr) overlayElement = element().CreateChild("Overlay");
    PopupOverlay* overlay = overlayElement->GetComponent<PopupOverlay>();
    if (overlay == nullptr) overlay = overlayElement->AddComponent<PopupOverlay>();
    overlay_ = overlay;
    overlay->Init();
}

}  // namespace ovf
