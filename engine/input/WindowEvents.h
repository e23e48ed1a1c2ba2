#pragma once

#include <cstdint>

#include "engine/loop/Loop.h"
#include "engine/render/Geometry.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class InputSystem;

// The window's event pump: polls SDL once per pass of the loop (also while paused) and feeds mouse,
// touch, wheel, keys and text to the input system; minimising and restoring pause and resume the
// application, focus changes reach Loop::SetApplicationFocused, closing the window quits. Ctrl+R turns
// the simulated device, and the window takes the size the screen's orientation asks for. Text input
// is switched on while an element that reads text is selected. Nothing here may outlive the loop.
class WindowEvents {
  public:
    WindowEvents(Loop& loop, InputSystem& input, SDL_Window* window);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    void Poll();
    void Handle(const SDL_Event& event);

  private:
    Vector2 ToPixels(int x, int y) const;
    Vector2 FingerToPixels(float x, float y) const;
    void ApplyScreen();

    Loop& loop_;
    InputSystem& input_;
    SDL_Window* window_;
    PhaseHookId hook_;
    std::uint64_t screenListener_ = 0;
    bool fullScreen_ = false;
    bool textInput_ = false;
};

}  // namespace engine
