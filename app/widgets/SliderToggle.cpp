/*
 * Moves two parts between x positions that Init caches once from the authored layout, so repeated
 * toggles cannot add up to a drift. Show and HandleToggled both run Init first, since the
 * positions are zero until then. Show jumps to the state; HandleToggled starts the tweens and a
 * delayed call of the same length, which gives the button back. A part or button that isn't found
 * is skipped.
 */
#include "app/widgets/SliderToggle.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/Button.h"

namespace ovf {

namespace {
engine::RectTransform* RectOf(engine::Element* element) {
    return element ? element->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

void SliderToggle::Init() {
    if (initialized_) return;
    initialized_ = true;
    fill_ = RectOf(element().Find("ToggleField/Fill"));
    knob_ = RectOf(element().Find("Knob"));
    button_ = GetComponent<engine::Button>();
    isOn_ = true;
    if (auto* fill = fill_.get()) {
        fillXOn_ = fill->localPosition().x;
        fillXOff_ = fillXOn_ - FILL_MOVE_DISTANCE_;
    }
    if (auto* knob = knob_.get()) {
        knobXOn_ = knob->localPosition().x;
        knobXOff_ = knobXOn_ - KNOB_MOVE_DISTANCE_;
    }
}

void SliderToggle::Show(bool isOn) {
    Init();
    isOn_ = isOn;
    // A slide still running would otherwise carry the parts on to the other state.
    if (auto* fill = fill_.get()) engine::Tweens::Stop(fill);
    if (auto* knob = knob_.get()) engine::Tweens::Stop(knob);
    Place(isOn);
}

// The parts keep their authored height; only x changes between the states.
void SliderToggle::Place(bool isOn) {
    if (auto* fill = fill_.get())
        fill->localPosition({isOn ? fillXOn_ : fillXOff_, fill->localPosition().y, 0});
    if (auto* knob = knob_.get())
        knob->localPosition({isOn ? knobXOn_ : knobXOff_, knob->localPosition().y, 0});
}

void SliderToggle::HandleToggled() {
    Init();
    isOn_ = !isOn_;
    if (auto* button = button_.get()) button->interactable(false);
    // Drops a call pending from an earlier toggle, which would give the button back before this
    // slide ends.
    CancelInvoke(&SliderToggle::HandleAnimationCompleted_);
    Invoke(&SliderToggle::HandleAnimationCompleted_, ANIMATION_DURATION_);
    // isOn_ is already flipped, so this puts the parts at the old state's rest: with the fill
    // authored at 100, turning off slides from 100 to 20.
    Place(!isOn_);
    Animate_(fill_.get(), isOn_ ? fillXOn_ : fillXOff_);
    Animate_(knob_.get(), isOn_ ? knobXOn_ : knobXOff_);
    OnSliderToggleToggled.Raise(isOn_);
}

void SliderToggle::Animate_(engine::RectTransform* objectToMove, float newXPos) {
    if (objectToMove == nullptr) return;
    engine::Tweens::Stop(objectToMove);
    engine::Tweens::Move(objectToMove, {newXPos, objectToMove->localPosition().y, 0}, ANIMATION_DURATION_)
        .ease(engine::Ease::OutQuad);
}

void SliderToggle::HandleAnimationCompleted_() {
    if (auto* button = button_.get()) button->interactable(true);
}

}  // namespace ovf
