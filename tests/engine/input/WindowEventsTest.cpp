// The window's events, as SDL delivers them, become the frame's input and the application's state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/input/InputSystem.h"
#include "engine/input/WindowEvents.h"
#include "engine/platform/DeviceScreen.h"

namespace engine {
namespace {

// SDL events are made by hand and given to WindowEvents, which turns them into queued input,
// changes of the loop's state or a rotation of the simulated phone. Send then steps the loop once,
// so a test can read the result through Input, the loop or DeviceScreen right after it. The window
// is a real SDL window on a driver without a display, and the tests are skipped where that cannot
// be had. Input and events depend on the loop and the window, which sets the order in which they
// are made and taken down.
struct Window : ::testing::Test {
    SDL_Window* window = nullptr;
    Loop loop{std::make_shared<ManualClock>()};
    InputSystem input{loop};
    // Held by pointer because it needs the window, which exists only after SetUp, and has to go
    // before the window does.
    std::unique_ptr<WindowEvents> events;

    // The last argument of setenv is 0, so a driver already chosen in the environment is kept.
    // After a skip TearDown still runs, which is why the window may be null there.
    void SetUp() override {
        // The dummy video driver gives windows without a display or graphics libraries.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 414, 736, 0);
        if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
        DeviceScreen::Reset();
        events = std::make_unique<WindowEvents>(loop, input, window);
    }
    void TearDown() override {
        // The event handler was given the window, so it goes first, then the window, then the
        // video system.
        events.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        DeviceScreen::Reset();
    }
    // The step after the event is what makes it the input of a frame; readings that last one frame
    // hold until the next Send.
    void Send(SDL_Event e) {
        events->Handle(e);
        loop.Step(1.0 / 60);
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

// SDL counts y from the top and the engine from the bottom: in a window 736 high, 36 from the top
// becomes 700.
TEST_F(Window, MouseButtonsArriveWithTheLowerLeftOrigin) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 36));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 700}));
    Send(Mouse(SDL_MOUSEBUTTONUP, 10, 36));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(Window, EscapeAndTheMouseBackButtonAreTheBackKey) {
    Send(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_FALSE(Input::backReleased());
    Send(Key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_TRUE(Input::backReleased());
    // The side button's press also runs a frame, which clears the release left by Escape, so the
    // last check is about the button alone.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_X1));
    Send(Mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_X1));
    EXPECT_TRUE(Input::backReleased());
}

// Finished text and text still being composed are kept apart. The "é" takes two bytes in UTF-8 and
// must arrive as one whole string.
TEST_F(Window, TextAndCompositionReachTheInputState) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "é");
    Send(text);
    EXPECT_EQ(Input::inputString(), "é");
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "ka");
    Send(edit);
    EXPECT_EQ(Input::compositionString(), "ka");
}

// Pause and focus are separate states, each tested in both directions. Quitting comes last and
// only sets a request on the loop.
TEST_F(Window, MinimisingPausesFocusIsPassedOnAndClosingQuits) {
    Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(loop.applicationPaused());
    Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(loop.applicationPaused());
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(loop.applicationFocused());
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(loop.applicationFocused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(loop.quitRequested());
}

TEST_F(Window, CtrlRTurnsThePhoneAndTheWindowFollows) {
    // With a fixed orientation the device would turn but the shown size, and so the window, would
    // stay as it was.
    DeviceScreen::orientation(ScreenOrientation::AutoRotation);
    Send(Key(SDL_KEYDOWN, SDLK_r, KMOD_LCTRL));
    EXPECT_EQ(DeviceScreen::deviceOrientation(), DeviceOrientation::LandscapeLeft);
    int w = 0, h = 0;
    // The size is asked from SDL itself, which shows that the real window was resized from 414 by
    // 736 and not just the simulated screen.
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 736);
    EXPECT_EQ(h, 414);
    EXPECT_FALSE(Input::GetKeyDown(Key::R));  // the rotation is the window's, not the app's
}

}  // namespace
}  // namespace engine
