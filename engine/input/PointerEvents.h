#pragma once

#include <string>

#include "engine/input/Keys.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Handle.h"

namespace engine {

class Element;
class Graphic;

// One pointer (the mouse, id -1, or a finger, id 0 and up) as the handlers see it. Positions are in
// screen pixels, origin at the lower left.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;  // since the last event of this pointer
    Vector2 pressPosition;
    Vector2 scrollDelta;  // wheel notches, y up
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    Handle<Element> pointerEnter;  // the element under the pointer
    Handle<Graphic> hitGraphic;
    Handle<Element> pointerPress;  // the element that took the press
    Handle<Element> pointerDrag;   // the element that takes the drag
    // Set by a handler to keep the event from going further (used by drags handed to a parent).
    bool used = false;
};

struct KeyEventData {
    Key key = Key::None;
    unsigned modifiers = 0;
    bool shift() const { return modifiers & kModShift; }
    bool control() const { return modifiers & kModControl; }
};

// Handlers: a component implements the ones it wants. An event goes to the nearest element at or above
// the hit that has a component implementing it, and there to every such component.
struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct InitializePotentialDragHandler {
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
struct ScrollHandler {
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};
// Selection: the one element that keys and text go to (an input field with focus).
struct SelectHandler {
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct DeselectHandler {
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
struct KeyboardHandler {
    virtual ~KeyboardHandler() = default;
    virtual void OnKeyDown(const KeyEventData&) {}
    virtual void OnTextInput(const std::string& /*utf8*/) {}
    // Text being composed by an input method, not yet committed; empty when composition ends.
    virtual void OnComposition(const std::string& /*utf8*/, int /*cursor*/) {}
};

}  // namespace engine
