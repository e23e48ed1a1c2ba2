/*
 * Collects raw input events in a queue and, once per Input phase, turns them into shared input
 * state and into calls on UI handlers. Process clears the per-frame state, then Dispatch handles
 * the events in order; the static Input getters read the same state. Pointer events find their
 * target by raycast and climb to the nearest ancestor with a fitting handler, while keys and text
 * go to the selected element. Each pointer's record carries its press and drag targets from down
 * through move to up.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventRouting.h"
#include "engine/input/Raycaster.h"
#include "engine/scene/Element.h"
#include "engine/scene/Failure.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace detail {
// One state serves the whole process, which is how the static Input getters can work without an
// InputSystem at hand.
InputState& MutableInput() {
    static InputState state;
    return state;
}
}  // namespace detail

namespace {

InputSystem*& Current() {
    static InputSystem* system = nullptr;
    return system;
}

const detail::InputState& State() {
    return detail::MutableInput();
}

using events::Execute;
using events::HandlerUp;

// The mouse (-1) and the first finger (0) both count as button 0, so code that asks for the
// primary button works with either. Finger 2 is button 2.
int ButtonOf(int pointerId) {
    return pointerId <= 0 ? 0 : pointerId;
}

}  // namespace

// --- Input

bool Input::GetKey(Key key) {
    return State().held.count(key) > 0;
}
bool Input::GetKeyDown(Key key) {
    return State().down.count(key) > 0;
}
bool Input::GetKeyUp(Key key) {
    return State().up.count(key) > 0;
}
bool Input::GetMouseButton(int button) {
    return State().buttonsHeld.count(button) > 0;
}
bool Input::GetMouseButtonDown(int button) {
    return State().buttonsDown.count(button) > 0;
}
bool Input::GetMouseButtonUp(int button) {
    return State().buttonsUp.count(button) > 0;
}
Vector2 Input::mousePosition() {
    return State().mouse;
}
Vector2 Input::mouseScrollDelta() {
    return State().wheel;
}
int Input::touchCount() {
    return State().touches;
}
const std::string& Input::inputString() {
    return State().typed;
}
const std::string& Input::compositionString() {
    return State().composition;
}

// --- InputSystem

InputSystem::InputSystem(Loop& loop) : loop_(loop), previous_(Current()) {
    Current() = this;
    // The shared state starts empty, so keys or buttons still held under an earlier system do not
    // carry over into this one.
    detail::MutableInput() = {};
    hook_ = loop_.AddPhaseHook(FramePhase::Input, [this] { Process(); });
}

InputSystem::~InputSystem() {
    loop_.RemovePhaseHook(hook_);
    // Hands the role of current system back to the one that held it at construction, unless
    // another system has taken over since.
    if (Current() == this) Current() = previous_;
}

InputSystem* InputSystem::current() {
    return Current();
}

void InputSystem::Queue(InputEvent event) {
    queue_.push_back(std::move(event));
}

const PointerEventData* InputSystem::pointer(int id) const {
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool InputSystem::wantsTextInput() const {
    Element* e = selected_.get();
    // The selected element must have an enabled keyboard handler itself; one on an ancestor does
    // not count, because Dispatch sends keys and text to the selected element without climbing.
    return e && HandlerUp<KeyboardHandler>(e) == e;
}

void InputSystem::SetSelected(Element* element) {
    if (selected_.get() == element) return;
    Element* old = selected_.get();
    // The new selection is stored before any handler runs, so OnDeselect already sees it and may
    // select something else.
    selected_ = Handle<Element>(element);
    Execute<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
    // If OnDeselect changed the selection, element is no longer the selected one and must not be
    // told that it is.
    if (selected_.get() == element) Execute<SelectHandler>(element, [](SelectHandler& h) { h.OnSelect(); });
}

// Only what belongs to a single frame is cleared. Held keys and buttons, the mouse position, the
// touch count and the composition last until an event changes them.
void InputSystem::BeginFrame() {
    auto& s = detail::MutableInput();
    s.down.clear();
    s.up.clear();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    s.wheel = {};
    s.typed.clear();
}

void InputSystem::Process() {
    BeginFrame();
    // Events queued by handlers while this runs wait for the next frame.
    std::deque<InputEvent> events;
    events.swap(queue_);
    for (const InputEvent& e : events) Dispatch(e);
}

void InputSystem::Dispatch(const InputEvent& e) {
    auto& s = detail::MutableInput();
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            PointerDown(e);
            break;
        case InputEvent::Kind::PointerMove:
            PointerMove(e);
            break;
        case InputEvent::Kind::PointerUp:
            PointerUp(e);
            break;
        case InputEvent::Kind::Wheel: {
            // Several wheel events in a frame add up in the state, so 1 and 2 notches read as 3,
            // while each scroll handler call gets its own event's amount.
            s.wheel = s.wheel + e.wheel;
            PointerEventData data;
            data.pointerId = e.pointerId;
            data.position = e.position;
            data.scrollDelta = e.wheel;
            Element* over = RaycastTop(loop_.scene(), e.position).element;
            Execute<ScrollHandler>(HandlerUp<ScrollHandler>(over),
                                   [&](ScrollHandler& h) { h.OnScroll(data); });
            break;
        }
        case InputEvent::Kind::KeyDown: {
            // The state is updated before the handler is called, so a handler that asks Input
            // about this key gets the new answer.
            s.held.insert(e.key);
            s.down.insert(e.key);
            KeyEventData key{e.key, e.modifiers};
            Execute<KeyboardHandler>(selected_.get(), [&](KeyboardHandler& h) { h.OnKeyDown(key); });
            break;
        }
        case InputEvent::Kind::KeyUp:
            // A key pressed and released within one frame is in both down and up but no longer in
            // held, so a reader that checks only GetKey misses it.
            s.held.erase(e.key);
            s.up.insert(e.key);
            break;
        case InputEvent::Kind::Text:
            s.typed += e.text;
            // Committed text replaces what was being composed.
            s.composition.clear();
            Execute<KeyboardHandler>(selected_.get(), [&](KeyboardHandler& h) { h.OnTextInput(e.text); });
            break;
        case InputEvent::Kind::Composition:
            s.composition = e.text;
            Execute<KeyboardHandler>(selected_.get(),
                                     [&](KeyboardHandler& h) { h.OnComposition(e.text, e.cursor); });
            break;
    }
}

// Compares the old and new chains of elements from the hovered one up to the root, and notifies
// only the difference. Moving from Canvas/A/B to Canvas/C sends exit to B and A, then enter to C;
// Canvas stays in both chains and hears nothing. A null over gives an empty chain, so everything
// is left.
void InputSystem::UpdateHover(PointerEventData& data, Element* over) {
    std::vector<Handle<Element>> chain;
    for (Element* e = over; e; e = e->parent()) chain.emplace_back(e);
    std::vector<Handle<Element>>& old = hovered_[data.pointerId];
    data.pointerEnter = Handle<Element>(over);
    auto contains = [](const std::vector<Handle<Element>>& list, const Handle<Element>& h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    // old refers to the stored list, which the next line overwrites, so the earlier chain is
    // copied first. Storing the new one before the handlers run means they find the hover state
    // already current.
    std::vector<Handle<Element>> previous = old;
    old = chain;
    for (auto& h : previous)  // deepest first
        if (h && !contains(chain, h))
            Execute<PointerExitHandler>(h.get(), [&](PointerExitHandler& x) { x.OnPointerExit(data); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)  // outermost first
        if (*it && !contains(previous, *it))
            Execute<PointerEnterHandler>(it->get(), [&](PointerEnterHandler& x) { x.OnPointerEnter(data); });
}

void InputSystem::PointerDown(const InputEvent& e) {
    auto& s = detail::MutableInput();
    s.buttonsHeld.insert(ButtonOf(e.pointerId));
    s.buttonsDown.insert(ButtonOf(e.pointerId));
    if (e.pointerId >= 0)
        s.touches++;
    else
        s.mouse = e.position;
    PointerEventData& data = pointers_[e.pointerId];
    // Nothing of an earlier press may remain in the record. The hover chain is kept apart in
    // hovered_, so this reset does not cause repeated enter events.
    data = PointerEventData{};
    data.pointerId = e.pointerId;
    data.position = data.pressPosition = e.position;
    RaycastHit hit = RaycastTop(loop_.scene(), e.position);
    data.hitGraphic = Handle<Graphic>(hit.graphic);
    UpdateHover(data, hit.element);

    // A press somewhere else takes the selection away, unless the pressed element takes it itself.
    if (HandlerUp<SelectHandler>(hit.element) != selected_.get()) SetSelected(nullptr);

    // The nearest press handler takes the press. If there is none, the nearest click handler is
    // remembered instead, so an element that handles only clicks can still be clicked.
    Element* press = HandlerUp<PointerDownHandler>(hit.element);
    if (press)
        Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    else
        press = HandlerUp<PointerClickHandler>(hit.element);
    data.pointerPress = Handle<Element>(press);
    data.eligibleForClick = true;
    // The drag target is looked up separately from the press target, so a list can scroll when the
    // press began on a button inside it.
    Element* drag = HandlerUp<DragHandler>(hit.element);
    data.pointerDrag = Handle<Element>(drag);
    if (drag)
        Execute<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void InputSystem::PointerMove(const InputEvent& e) {
    if (e.pointerId < 0) detail::MutableInput().mouse = e.position;
    auto it = pointers_.find(e.pointerId);
    // The mouse's record outlives its release, so finding a record is not enough to call the
    // pointer pressed; the button must be held too.
    bool pressed = it != pointers_.end() && detail::MutableInput().buttonsHeld.count(ButtonOf(e.pointerId));
    if (!pressed) {
        // The mouse hovers without a button held.
        PointerEventData& data = pointers_[e.pointerId];
        data.pointerId = e.pointerId;
        data.delta = e.position - data.position;
        data.position = e.position;
        UpdateHover(data, RaycastTop(loop_.scene(), e.position).element);
        return;
    }
    PointerEventData& data = it->second;
    data.delta = e.position - data.position;
    data.position = e.position;
    UpdateHover(data, RaycastTop(loop_.scene(), e.position).element);
    Element* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        Vector2 moved = e.position - data.pressPosition;
        // The distance is measured from the press point, not from the last move, so slow movement
        // adds up. With the threshold at 10, an offset of (6, 8) is exactly 10 and starts the
        // drag, while (6, 7) is about 9.2 and does not.
        if (std::hypot(moved.x, moved.y) < dragThreshold_) return;
        data.dragging = true;
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        // A drag that another element takes ends the press without a click.
        if (data.pointerPress.get() != drag) {
            Execute<PointerUpHandler>(data.pointerPress.get(),
                                      [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            data.eligibleForClick = false;
            data.pointerPress = Handle<Element>();
        }
    }
    // The handle is read again because OnBeginDrag may have destroyed the element.
    if ((drag = data.pointerDrag.get())) Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(data); });
}

void InputSystem::PointerUp(const InputEvent& e) {
    auto& s = detail::MutableInput();
    s.buttonsHeld.erase(ButtonOf(e.pointerId));
    s.buttonsUp.insert(ButtonOf(e.pointerId));
    if (e.pointerId >= 0)
        s.touches = std::max(0, s.touches - 1);
    else
        s.mouse = e.position;
    auto it = pointers_.find(e.pointerId);
    // A release without a known press still updates the button state above but reaches no element.
    if (it == pointers_.end()) return;
    PointerEventData& data = it->second;
    data.delta = e.position - data.position;
    data.position = e.position;
    Element* over = RaycastTop(loop_.scene(), e.position).element;
    Element* press = data.pointerPress.get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    // The search climbs from the element under the pointer, so releasing over a button's label
    // still clicks the button. A nearer click handler on the way up would be found instead, and
    // the press then ends without a click.
    if (press && data.eligibleForClick && HandlerUp<PointerClickHandler>(over) == press) {
        data.clickCount++;
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // The end of a drag comes after the up and click calls, and data.dragging is still true during
    // those, so their handlers can tell that a drag took place.
    if (data.dragging)
        Execute<EndDragHandler>(data.pointerDrag.get(), [&](EndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerPress = Handle<Element>();
    data.pointerDrag = Handle<Element>();
    // A finger that lifts leaves everything it was over; the mouse stays where it is.
    if (e.pointerId >= 0) {
        // The exits come before the erasing because data refers into pointers_, and UpdateHover
        // would create the hovered_ entry anew if it were already gone.
        UpdateHover(data, nullptr);
        pointers_.erase(e.pointerId);
        hovered_.erase(e.pointerId);
    } else {
        UpdateHover(data, over);
    }
}

}  // namespace engine
