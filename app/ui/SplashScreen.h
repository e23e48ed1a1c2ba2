#pragma once

#include "engine/loop/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"

namespace ovf {

// The start-up picture over the portrait canvas. The home feed's first show covers it with a long fade
// (StartAnimation) and then uncovers itself; the splash is destroyed after that and never shown again.
class SplashScreen : public engine::Component {
  public:
    using SplashScreenEvent = engine::Event<>;

    static constexpr float ADDITIONAL_FADE_ANIMATION_DURATION_ = 0.7f;

    void Init();
    void StartAnimation();
    // Destroys the splash screen's element; from then on the views manager has no splash screen.
    void HideSplashScreenImage();

    SplashScreenEvent OnSplashScreenAnimationCompleted;

    void HandleHideAnimationCompleted_();

  private:
    engine::Handle<engine::Element> splashScreenImage_;
};

}  // namespace ovf
