#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// How the (simulated) phone is held.
enum class DeviceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
// What the screen is asked to show; AutoRotation follows the device within the allowed orientations.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
enum class SleepTimeout { SystemSetting, NeverSleep };

// The phone's screen as the desktop simulates it: the window stands for the phone, portrait at a
// phone's proportions by default. Turning the device (Ctrl+R, the script's "rotate") and the app's
// requests decide the shown orientation as a phone would, and the window's size follows it (width and
// height swap between portrait and landscape). Listeners (the window, the headless host) apply the size.
class DeviceScreen {
  public:
    static DeviceOrientation deviceOrientation();
    static void deviceOrientation(DeviceOrientation orientation);
    // A quarter turn clockwise: portrait, landscape left, upside down, landscape right, portrait.
    static void RotateDevice();

    // The requested orientation, and the one the screen shows now (never AutoRotation).
    static ScreenOrientation orientation();
    static void orientation(ScreenOrientation requested);
    static ScreenOrientation shownOrientation();
    static bool isLandscape();

    static bool autorotateToPortrait();
    static void autorotateToPortrait(bool allowed);
    static bool autorotateToPortraitUpsideDown();
    static void autorotateToPortraitUpsideDown(bool allowed);
    static bool autorotateToLandscapeLeft();
    static void autorotateToLandscapeLeft(bool allowed);
    static bool autorotateToLandscapeRight();
    static void autorotateToLandscapeRight(bool allowed);

    // The screen's size held upright (portrait), and its size as shown now.
    static void portraitSize(int width, int height);
    static int width();
    static int height();

    static bool fullScreen();
    static void fullScreen(bool on);
    static SleepTimeout sleepTimeout();
    static void sleepTimeout(SleepTimeout timeout);

    // Called after every change of the shown orientation, size, full-screen flag or sleep setting.
    static std::uint64_t AddListener(std::function<void()> listener);
    static void RemoveListener(std::uint64_t id);

    // Back to a phone held upright with every rotation allowed (for tests).
    static void Reset();
};

}  // namespace engine
