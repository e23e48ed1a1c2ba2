/*
 * Raises onClick for a click while the button is active, enabled and interactable.
 */
#include "engine/widgets/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

}  // namespace engine
