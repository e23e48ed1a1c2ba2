#pragma once

#include "engine/render/Geometry.h"

namespace engine {

// The screen the UI is drawn on: its pixel size (the window's drawable size, or the headless size),
// its density and the safe area free of notches and system bars. For testing on a desktop the safe area
// can be narrowed by simulated insets, in pixels.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();  // pixels, origin at the lower left

    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSimulatedInsets(const Borders& insets);
    static Borders simulatedInsets();
};

}  // namespace engine
