/*
 * Switches an overlay and a spinner on and off, mostly through delayed calls. Show and Hide both
 * cancel what is pending first, so a Hide within 0.7 s of Show means the spinner never appears.
 * Init must run before the graphics can show, as it finds both elements.
 */
#include "app/ui/LoadingOverlay.h"

#include "app/backend/errors/ErrorManager.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

void LoadingOverlay::Init() {
    overlay_ = element().Find("Overlay");
    spinner_ = element().Find("Spinner");
}

bool LoadingOverlay::displayed() const {
    engine::Element* spinner = spinner_.get();
    return spinner != nullptr && spinner->activeSelf();
}

void LoadingOverlay::Show(bool showPermanent, bool showInstant) {
    CancelInvoke();
    // An instant display ignores showPermanent and arms no time-out.
    if (showInstant) {
        Display_();
        return;
    }
    if (showPermanent)
        Invoke(&LoadingOverlay::DisplayPermanently_, DISPLAY_DELAY_);
    else
        Invoke(&LoadingOverlay::DisplayTemporarily_, DISPLAY_DELAY_);
}

void LoadingOverlay::Display_() {
    if (auto* overlay = overlay_.get()) overlay->SetActive(true);
    if (auto* spinner = spinner_.get()) {
        spinner->SetActive(true);
        if (auto* rect = spinner->GetComponent<engine::RectTransform>()) rect->rotation(0);
    }
    spinning_ = true;
}

void LoadingOverlay::DisplayPermanently_() { Display_(); }

void LoadingOverlay::DisplayTemporarily_() {
    Display_();
    // The time-out counts from the moment the spinner appears, so it comes about 7.7 s after Show.
    Invoke(&LoadingOverlay::HandleTimeout_, TEMPORARY_DISPLAY_DURATION_);
}

void LoadingOverlay::HandleTimeout_() {
    ErrorManager::Instance()->HandleTimeout();
    Hide();
}

void LoadingOverlay::HideGraphics_() {
    if (auto* overlay = overlay_.get()) overlay->SetActive(false);
    if (auto* spinner = spinner_.get()) spinner->SetActive(false);
    spinning_ = false;
}

void LoadingOverlay::Hide() {
    CancelInvoke();
    HideGraphics_();
}

// Uses HideGraphics_ because Hide would also cancel the pending time-out.
void LoadingOverlay::DisableGraphics() { Invoke(&LoadingOverlay::HideGraphics_, DISPLAY_DELAY_); }

void LoadingOverlay::Update() {
    if (!spinning_) return;
    // The step is per frame, so the speed follows the frame rate: at 60 frames a second the
    // spinner turns 60 degrees a second.
    if (auto* spinner = spinner_.get())
        if (auto* rect = spinner->GetComponent<engine::RectTransform>()) rect->rotation(rect->rotation() - SPINNING_SPEED_);
}

}  // namespace ovf
