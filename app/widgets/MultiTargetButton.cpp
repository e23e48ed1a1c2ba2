/*
 * Repeats a button's colour-tint transition on further graphics. The base class treats the
 * button's own target first, then each additional graphic is faded to the same tint over the same
 * duration.
 */
#include "app/widgets/MultiTargetButton.h"

#include "engine/ui/Graphic.h"

namespace ovf {

void MultiTargetButton::DoStateTransition(engine::SelectionState state, bool instant) {
    Button::DoStateTransition(state, instant);
    if (!element().activeInHierarchy() || transition() != Transition::ColorTint) return;
    // The state's colour times the block's multiplier, as the button's own target gets it.
    const engine::Color tint = TintFor(state);
    // A graphic that has been destroyed arrives as null and is skipped by the tween.
    for (const auto& graphic : additionalTargetGraphics)
        StartAdditionalColorTween_(tint, instant, graphic.get());
}

void MultiTargetButton::StartAdditionalColorTween_(engine::Color targetColor, bool instant,
                                                   engine::Graphic* additionaTargetGraphic) {
    if (additionaTargetGraphic == nullptr) return;
    // An instant change is a fade of duration 0.
    engine::CrossFadeColor(additionaTargetGraphic, targetColor, instant ? 0 : colors().fadeDuration, true,
                           true);
}

}  // namespace ovf
