#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/loop/Loop.h"

namespace engine {

// A raw input event from the window (or the automation driver), queued until the next frame's Input phase.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text, Composition };
    Kind kind = Kind::PointerMove;
    int pointerId = -1;  // -1 the mouse's primary button, 0 and up fingers
    Vector2 position;    // pixels, origin lower left
    Vector2 wheel;       // notches
    Key key = Key::None;
    unsigned modifiers = 0;
    std::string text;  // Text and Composition
    int cursor = 0;    // Composition
};

// What the app reads about input during a frame (all "this frame" values refer to the current frame).
class Input {
  public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    // The device back key (Escape or the mouse's back button) released in this frame.
    static bool backReleased() { return GetKeyUp(Key::Escape); }
    // The primary button or a touch went down / was released in this frame, or is held.
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static int touchCount();
    static const std::string& inputString();        // text typed in this frame
    static const std::string& compositionString();  // text being composed
};

// Turns queued input into the frame's input state and the UI's pointer, drag, wheel, key and text
// events, at the start of every frame (the loop's Input phase). It also keeps the selected element (the
// one keys and text go to). The system must not outlive its loop.
class InputSystem {
  public:
    explicit InputSystem(Loop& loop);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* current();

    void Queue(InputEvent event);
    // Runs the queued events now (the Input phase does this itself).
    void Process();

    Element* selected() const { return selected_.get(); }
    void SetSelected(Element* element);
    // Whether the selected element reads text (the window then turns the system's text input on).
    bool wantsTextInput() const;

    // Pixels a pointer moves before a press becomes a drag.
    float dragThreshold() const { return dragThreshold_; }
    void dragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The element the pointer presses now, or is over, for tests and the driver.
    const PointerEventData* pointer(int id) const;

  private:
    void BeginFrame();
    void Dispatch(const InputEvent& e);
    void PointerDown(const InputEvent& e);
    void PointerMove(const InputEvent& e);
    void PointerUp(const InputEvent& e);
    void UpdateHover(PointerEventData& data, Element* over);

    Loop& loop_;
    PhaseHookId hook_;
    std::deque<InputEvent> queue_;
    std::map<int, PointerEventData> pointers_;
    std::map<int, std::vector<Handle<Element>>> hovered_;
    Handle<Element> selected_;
    float dragThreshold_ = 10;
    InputSystem* previous_ = nullptr;
};

namespace detail {
struct InputState {
    std::set<Key> held, down, up;
    std::set<int> buttonsHeld, buttonsDown, buttonsUp;
    Vector2 mouse;
    Vector2 wheel;
    std::string typed, composition;
    int touches = 0;
};
InputState& MutableInput();
}  // namespace detail

}  // namespace engine
