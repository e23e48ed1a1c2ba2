/*
 * Compares the screen's pixel size with the last fitted one on each update and, when it differs,
 * works out a new fit. RefitCanvas_ stores the new size first, because the steps after it read the
 * stored fields and not the screen. The portrait or landscape step then gives the camera a
 * viewport in fractions of the screen and derives a reference size, which ApplyReference_ turns
 * into the UI scale and the canvas size. Listeners are told last, when these values are in place.
 */
#include "app/ui/CanvasFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Screen.h"

namespace ovf {

void CanvasFitter::Init_() {
    initialized_ = true;
    canvasScaler_ = GetComponent<engine::CanvasScaler>();
}

void CanvasFitter::Show() {
    if (!initialized_) Init_();
    // The stored size starts at 0 x 0, so the first call on a real screen always refits.
    if (engine::Screen::width() == screenWidth_ && engine::Screen::height() == screenHeight_) return;
    RefitCanvas_();
}

void CanvasFitter::Update() { Show(); }

engine::Rect CanvasFitter::SafeArea_() const {
    engine::Rect safe = engine::Screen::safeArea();
    // An empty area would make the callers divide by a zero height. The fallback reads the stored
    // size, so RefitCanvas_ must have set it already.
    if (safe.empty()) safe = {0, 0, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
    return safe;
}

void CanvasFitter::RefitCanvas_() {
    screenWidth_ = engine::Screen::width();
    screenHeight_ = engine::Screen::height();
    // The size is already stored here, so a screen without area is not tried again until its size
    // changes, and no event is raised for it.
    if (screenWidth_ <= 0 || screenHeight_ <= 0) return;
    // A landscape canvas takes the landscape fit even on an upright screen; other canvases take it
    // only when the screen is wider than high, so a square screen gets the portrait fit.
    if (canvasType_ == CanvasType::LANDSCAPE || screenWidth_ > screenHeight_)
        RefitCanvasLandscape_();
    else
        RefitCanvasPortrait_();
    OnCanvasRefit.Raise();
}

void CanvasFitter::RefitCanvasPortrait_() {
    const float A = static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);
    const engine::Rect safe = SafeArea_();
    const float S = safe.width / safe.height;
    const float aW = widestPortraitRefRes_.x / widestPortraitRefRes_.y;
    const float aN = narrowestPortraitRefRes_.x / narrowestPortraitRefRes_.y;
    // std::clamp needs its lower bound first, and the authored sizes may come in either order,
    // hence the min and max.
    const float C = std::clamp(S, std::min(aN, aW), std::max(aN, aW));

    engine::Rect viewport;
    viewport.width = 1;
    // With the default sizes, a 400 x 1000 screen without insets has A = 0.4 and C = 414 / 896 =
    // 0.462, so the height is 0.866 and a band of 0.067 is left at each end. A 600 x 800 screen
    // gives 1.33, which is cut to 1.
    viewport.height = std::min(1.0f, A / C);
    viewport.x = 0;
    viewport.y = (1 - viewport.height) * 0.5f;
    if (auto* camera = camera_.get()) camera->rect(viewport);
    usedScreenWidth_ = static_cast<int>(std::floor(viewport.width * screenWidth_));
    usedScreenHeight_ = static_cast<int>(std::floor(viewport.height * screenHeight_));

    // For that 400 x 1000 screen the reference is 414 x 1035 and the scale 0.966, which makes the
    // canvas 414 x 896, the narrowest design.
    const engine::Vector2 reference{widestPortraitRefRes_.x, widestPortraitRefRes_.y * std::max(1.0f, aW / A)};
    ApplyReference_(reference, viewport);
}

void CanvasFitter::RefitCanvasLandscape_() {
    const float A = static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);
    const engine::Rect safe = SafeArea_();
    const float S = safe.width / safe.height;
    const float aW = widestLandscapeRefRes_.x / widestLandscapeRefRes_.y;
    const float aN = narrowestLandscapeRefRes_.x / narrowestLandscapeRefRes_.y;
    const float C = std::clamp(S, std::min(aN, aW), std::max(aN, aW));
    const float h = safe.height / static_cast<float>(screenHeight_);

    engine::Rect viewport;
    viewport.height = h;
    viewport.width = std::min(1.0f, h * C / A);
    viewport.x = (1 - viewport.width) * 0.5f;
    // The width is centred, but all the spare height goes to the low end of y.
    viewport.y = 1 - viewport.height;
    if (auto* camera = camera_.get()) camera->rect(viewport);
    usedScreenWidth_ = static_cast<int>(std::floor(viewport.width * screenWidth_));
    usedScreenHeight_ = static_cast<int>(std::floor(viewport.height * screenHeight_));

    engine::Vector2 reference = aN <= S ? engine::Vector2{narrowestLandscapeRefRes_.x * A / aN, narrowestLandscapeRefRes_.y}
                                        : engine::Vector2{narrowestLandscapeRefRes_.x, narrowestLandscapeRefRes_.y * aN / S};
    // Dividing by h makes the reference cover the whole screen, not just the safe height. A 2000 x
    // 1000 screen with an 1800 x 900 safe area gives 828 x 414, then 920 x 460, and the canvas
    // comes out at 828 x 414 again. A larger multiplier shrinks the reference and so enlarges the
    // UI.
    reference = {reference.x / h / landscapeSizeMultiplier_, reference.y / h / landscapeSizeMultiplier_};
    ApplyReference_(reference, viewport);
}

void CanvasFitter::ApplyReference_(engine::Vector2 reference, engine::Rect viewport) {
    if (reference.x <= 0 || reference.y <= 0) return;
    // The reference size stands for the whole screen; the scale keeps all of it on the screen.
    const float scale = std::min(static_cast<float>(screenWidth_) / reference.x, static_cast<float>(screenHeight_) / reference.y);
    // The canvas is the viewport measured in units at that scale. (Narrowing its width by S / aW
    // between the two designs, as the fit was once written, would report less than the canvas holds.)
    canvasSize_ = {viewport.width * static_cast<float>(screenWidth_) / scale,
                   viewport.height * static_cast<float>(screenHeight_) / scale};
    engine::CanvasScaler* scaler = canvasScaler_.get();
    // The canvas size is measured even when there is no scaler to apply it to.
    if (scaler == nullptr) return;
    scaler->uiScaleMode(engine::CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->referenceResolution(reference);
    scaler->scaleFactor(scale);
    // Switching the scaler off and on applies the new scale at once rather than at the next layout.
    scaler->enabled(false);
    scaler->enabled(true);
}

}  // namespace ovf
