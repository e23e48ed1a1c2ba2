#pragma once

namespace engine {

// Keeps the display awake while something on screen must stay readable without a touch (a recipe being
// cooked from). Holds are counted: the screen saver may run again once every Hold has its Release. On
// the desktop this inhibits the video driver's screen saver and blanking; without a video driver (a
// headless run) only the count is kept.
class ScreenSaver {
  public:
    static void Hold();
    static void Release();
    static bool held();
};

}  // namespace engine
