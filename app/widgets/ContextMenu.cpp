/*
 * Closes a menu when the button is released while the pointer is elsewhere. The pointer events and
 * OnEnable record state; Update reads it and deactivates the element.
 */
#include "app/widgets/ContextMenu.h"

#include "engine/input/InputSystem.h"
#include "engine/loop/Time.h"

namespace ovf {

void ContextMenu::OnPointerEnter(engine::PointerEventData&) {
    pointerIsOver = true;
}

void ContextMenu::OnPointerExit(engine::PointerEventData&) {
    pointerIsOver = false;
    if (engine::Input::GetMouseButtonUp(0)) releasedOverFrame_ = engine::Time::frameCount();
}

void ContextMenu::OnEnable() {
    openedFrame_ = engine::Time::frameCount();
}

void ContextMenu::OnDisable() {
    // Left true, this flag would make Update ignore outside releases after the menu opens again.
    pointerIsOver = false;
}

void ContextMenu::Update() {
    if (pointerIsOver || !engine::Input::GetMouseButtonUp(0)) return;
    const std::int64_t frame = engine::Time::frameCount();
    if (releasedOverFrame_ == frame || openedFrame_ == frame) return;
    element().SetActive(false);
}

}  // namespace ovf
