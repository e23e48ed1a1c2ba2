#pragma once

#include "engine/loop/Event.h"
#include "engine/widgets/Selectable.h"

namespace engine {

// A selectable that raises onClick when the viewer presses and releases it while it is interactable.
class Button : public Selectable, public PointerClickHandler {
  public:
    Event<> onClick;
    void OnPointerClick(PointerEventData&) override;
    // As a tap would, for code and the keyboard.
    void Press();
};

}  // namespace engine
