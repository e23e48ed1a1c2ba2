#pragma once

#include "engine/loop/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace ovf {

// The colour fade over a view canvas that covers and uncovers views during transitions: full screen,
// or only the area between the top and bottom bars.
class FadeOverlay : public engine::Component {
  public:
    using FadeOverlayEvent = engine::Event<>;

    static constexpr float ANIMATION_DURATION_ = 0.3f;
    static constexpr float SHOW_ANIMATION_DELAY_ = 0.05f;
    static constexpr int DEFAULT_FADE_RGB_VALUE_ = 243;
    // The heights the overlay leaves free for the bottom and top bars when it is not full screen, until
    // the bars fitter gives it the bars' own (the scene's upright bars are 83 and 56 high).
    static constexpr float BOTTOM_BAR_OFFSET_ = 83;
    static constexpr float TOP_BAR_OFFSET_ = 56;

    void Awake() override;

    void ToggleFullscreen(bool fullscreen);
    // The bars' heights that the overlay leaves free when it is not full screen: the two constants until
    // the bars fitter tells the bars' heights, upright or compact (a portrait canvas on a landscape
    // screen).
    void barOffsets(float bottom, float top);
    // Uncovers: the fade colour goes from opaque to transparent, then the overlay is made inactive.
    void StartShowAnimation(float additionalAnimationTime = 0);
    // Covers: from transparent to opaque; the overlay stays opaque until the next show animation.
    void StartHideAnimation(float additionalAnimationTime = 0);
    bool animating() const { return animating_; }

    FadeOverlayEvent OnShowAnimationCompleted;
    FadeOverlayEvent OnHideAnimationCompleted;

    void UpdateFadeColor_(float newColorAlpha);
    void HandleShowAnimationCompleted_();
    void HandleHideAnimationCompleted_();

  private:
    engine::Image* image();

    engine::Handle<engine::Image> image_;
    bool animating_ = false;
    bool fullscreen_ = true;
    float bottomBarOffset_ = BOTTOM_BAR_OFFSET_;
    float topBarOffset_ = TOP_BAR_OFFSET_;
};

}  // namespace ovf
