/*
 * Translates SDL events into the engine's InputEvents and keeps the window in step with the
 * simulated device screen. A hook in the PreFrame phase runs Poll, which drains SDL's queue
 * through Handle; window and quit events go to the loop or DeviceScreen, while the rest are
 * converted and queued on the input system. Size changes travel both ways: a resize by hand is
 * reported to DeviceScreen, and its listener runs ApplyScreen to resize the window. Comparing
 * sizes on both sides keeps the two from answering each other endlessly.
 */
#include "engine/input/WindowEvents.h"

#include <SDL.h>

#include "engine/input/InputSystem.h"
#include "engine/platform/DeviceScreen.h"

namespace engine {

namespace {

// Maps by keycode, which follows the keyboard layout, not by physical position. Keys outside the
// list become None, which Handle drops.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_a:
            return Key::A;
        case SDLK_c:
            return Key::C;
        case SDLK_r:
            return Key::R;
        case SDLK_v:
            return Key::V;
        case SDLK_x:
            return Key::X;
        case SDLK_z:
            return Key::Z;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return Key::Control;
        default:
            return Key::None;
    }
}

// The GUI key (Command on a Mac) counts as Control, so Command+C and Ctrl+C look alike to the
// handlers.
unsigned ModsOf(Uint16 mod) {
    return ((mod & KMOD_SHIFT) ? kModShift : 0u) | ((mod & (KMOD_CTRL | KMOD_GUI)) ? kModControl : 0u);
}

}  // namespace

WindowEvents::WindowEvents(Loop& loop, InputSystem& input, SDL_Window* window)
    : loop_(loop), input_(input), window_(window) {
    // SDL may start with text input on. Poll calls SDL only when the wish differs from textInput_,
    // so SDL has to begin in the off state that field starts with.
    SDL_StopTextInput();
    hook_ = loop_.AddPhaseHook(FramePhase::PreFrame, [this] { Poll(); });
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // The window's real size is reported before the listener is added, so this first report does
    // not call ApplyScreen on a half-built object.
    DeviceScreen::portraitSize(w, h);
    screenListener_ = DeviceScreen::AddListener([this] { ApplyScreen(); });
}

WindowEvents::~WindowEvents() {
    // Both call-backs capture this, so they have to be unregistered before the object goes; loop_
    // must still be alive here.
    DeviceScreen::RemoveListener(screenListener_);
    loop_.RemovePhaseHook(hook_);
}

// Mouse positions come in window units, which on a high-density display are larger than pixels.
// With a 400 by 800 window of 800 by 1600 pixels the scale is 2, and (100, 200) becomes (200, 1600
// - 400) = (200, 1200). A window of zero size falls back to a scale of 1 instead of dividing by
// zero.
Vector2 WindowEvents::ToPixels(int x, int y) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    float sx = w > 0 ? static_cast<float>(pw) / w : 1, sy = h > 0 ? static_cast<float>(ph) / h : 1;
    return {x * sx, ph - y * sy};  // SDL counts from the top; the UI from the bottom
}

// SDL gives finger positions as fractions of the window, so only the pixel size is needed: y =
// 0.25 in a window 1600 pixels high becomes 1200 from the bottom.
Vector2 WindowEvents::FingerToPixels(float x, float y) const {
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    return {x * pw, ph - y * ph};
}

void WindowEvents::ApplyScreen() {
    // The full-screen flag takes the whole desktop (a phone hiding its bars); leaving it brings the
    // phone-sized window back.
    const bool fullScreen = DeviceScreen::fullScreen();
    // This also runs for changes that have nothing to do with full screen, so the mode is switched
    // only when the flag differs from the one last applied.
    if (fullScreen != fullScreen_) {
        fullScreen_ = fullScreen;
        SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // The size is read after the mode switch. While full screen the window belongs to the desktop,
    // so the device's size is not forced on it.
    if (!fullScreen && (w != DeviceScreen::width() || h != DeviceScreen::height()))
        SDL_SetWindowSize(window_, DeviceScreen::width(), DeviceScreen::height());
    if (DeviceScreen::sleepTimeout() == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void WindowEvents::Poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // Asked once after the queue is empty, so several changes within one pass lead to at most one
    // SDL call.
    bool wants = input_.wantsTextInput();
    if (wants != textInput_) {
        textInput_ = wants;
        if (wants)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

// Cases that break out of the outer switch reach Queue at the bottom with a filled event; those
// that return were dealt with here or are dropped.
void WindowEvents::Handle(const SDL_Event& e) {
    InputEvent in;
    switch (e.type) {
        case SDL_QUIT:
            loop_.RequestQuit();
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    loop_.SetApplicationPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    loop_.SetApplicationPaused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    loop_.SetApplicationFocused(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    loop_.SetApplicationFocused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // A window resized by hand keeps the phone's upright size in step with it; the
                    // desktop's size while full screen is not the phone's.
                    int w = e.window.data1, h = e.window.data2;
                    // SDL sends this event for resizes made by the program too. After ApplyScreen
                    // has set the size the two already agree, and nothing is reported back.
                    if (!fullScreen_ && (w != DeviceScreen::width() || h != DeviceScreen::height()))
                        DeviceScreen::portraitSize(w, h);
                    break;
                }
                default:
                    break;
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // fingers arrive as touches
            if (e.button.button == SDL_BUTTON_X1) {  // the mouse's back button is the device's back key
                in.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                in.key = Key::Escape;
                break;
            }
            // Right, middle and other remaining buttons are dropped, so a pointer press from the
            // mouse means the left button.
            if (e.button.button != SDL_BUTTON_LEFT) return;
            in.kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            in.position = ToPixels(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            in.kind = InputEvent::Kind::PointerMove;
            in.position = ToPixels(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEWHEEL: {
            in.kind = InputEvent::Kind::Wheel;
            in.wheel = {e.wheel.preciseX, e.wheel.preciseY};
            // With flipped ("natural") scrolling SDL reports the opposite sign; negating it gives
            // handlers one direction for both settings.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) in.wheel = in.wheel * -1.0f;
            int x = 0, y = 0;
            // The mouse position is asked for separately, in the same window units that ToPixels
            // expects.
            SDL_GetMouseState(&x, &y);
            in.position = ToPixels(x, y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            in.kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::PointerDown
                      : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                               : InputEvent::Kind::PointerMove;
            // Keeping the low 16 bits gives an id from 0 to 65535, which fits an int and cannot
            // collide with the mouse's -1.
            in.pointerId = static_cast<int>(e.tfinger.fingerId & 0xffff);
            in.position = FingerToPixels(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            in.key = KeyOf(e.key.keysym.sym);
            in.modifiers = ModsOf(e.key.keysym.mod);
            if (in.key == Key::None) return;
            // Only the first press is taken for the rotation, so holding the keys down turns the
            // device once. Auto-repeats and the release go on as ordinary key events.
            if (e.type == SDL_KEYDOWN && in.key == Key::R && (in.modifiers & kModControl) && !e.key.repeat) {
                DeviceScreen::RotateDevice();
                return;
            }
            in.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            break;
        // Typed characters arrive here apart from the key events, after layout and input method
        // have been applied, so KeyOf needs no entry for each letter.
        case SDL_TEXTINPUT:
            in.kind = InputEvent::Kind::Text;
            in.text = e.text.text;
            break;
        case SDL_TEXTEDITING:
            in.kind = InputEvent::Kind::Composition;
            in.text = e.edit.text;
            in.cursor = e.edit.start;
            break;
        default:
            return;
    }
    input_.Queue(std::move(in));
}

}  // namespace engine
