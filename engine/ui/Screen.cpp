/*
 * Holds the screen's size, density and insets as values shared by the whole program. SetSize and
 * SetSimulatedInsets bump the UI's revision so that cached rectangles and the drawing are renewed;
 * SetDpi does not.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/ui/UiChanges.h"

namespace engine {

namespace {
int screenWidth = 414;
int screenHeight = 736;
float screenDpi = 160;
Borders insets;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
float Screen::dpi() { return screenDpi; }

Rect Screen::safeArea() {
    float left = std::clamp(insets.left, 0.0f, static_cast<float>(screenWidth));
    // The left inset is served first and the right gets what remains: on a width of 414, insets of
    // 300 and 200 become 300 and 114, so the safe width is 0, not negative.
    float right = std::clamp(insets.right, 0.0f, screenWidth - left);
    float bottom = std::clamp(insets.bottom, 0.0f, static_cast<float>(screenHeight));
    float top = std::clamp(insets.top, 0.0f, screenHeight - bottom);
    return {left, bottom, screenWidth - left - right, screenHeight - bottom - top};
}

void Screen::SetSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // The layout phase calls this every frame, so an unchanged size must return before the
    // revision is bumped.
    if (width == screenWidth && height == screenHeight) return;
    screenWidth = width;
    screenHeight = height;
    ui::MarkChanged();
}

void Screen::SetDpi(float dpi) { screenDpi = dpi > 0 ? dpi : screenDpi; }

void Screen::SetSimulatedInsets(const Borders& value) {
    insets = value;
    ui::MarkChanged();
}

Borders Screen::simulatedInsets() { return insets; }

}  // namespace engine
