#pragma once

#include "engine/loop/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/Button.h"

namespace ovf {

// An on/off switch: a fill ("ToggleField/Fill") and a knob ("Knob") that slide left when it turns off.
// The authored layout is the "on" state; "off" lies 80 units to the left for the fill and 30 for the
// knob. A tap (HandleToggled, bound to the element's own button) flips the state, slides both in 0.1 s
// and raises OnSliderToggleToggled; the button takes no taps until the slide is over.
class SliderToggle : public engine::Component {
  public:
    using SliderToggleEvent = engine::Event<bool>;  // isOn

    static constexpr float FILL_MOVE_DISTANCE_ = 80;
    static constexpr float KNOB_MOVE_DISTANCE_ = 30;
    static constexpr float ANIMATION_DURATION_ = 0.1f;

    // Finds the parts and reads the "on" positions; only the first call does anything.
    void Init();
    // Sets the state at once, without an event.
    void Show(bool isOn);
    void HandleToggled();
    void HandleAnimationCompleted_();

    bool isOn() const { return isOn_; }
    SliderToggleEvent OnSliderToggleToggled;

    void Awake() override { Init(); }

  private:
    void Place(bool isOn);
    void Animate_(engine::RectTransform* objectToMove, float newXPos);

    engine::Handle<engine::RectTransform> fill_;
    engine::Handle<engine::RectTransform> knob_;
    engine::Handle<engine::Button> button_;
    bool initialized_ = false;
    bool isOn_ = true;
    float fillXOn_ = 0, fillXOff_ = 0, knobXOn_ = 0, knobXOff_ = 0;
};

}  // namespace ovf
