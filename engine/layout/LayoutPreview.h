#pragma once

#include <string>

namespace engine {

// Draws a template headless and writes it as PNG: `path` is a resource path ("Dev/Gallery") or an .xml
// file. The canvas is width × height units drawn at `scale` pixels per unit on the theme's background.
// Returns 0 on success, else 1 with the reason logged (a layout error names its file and line).
int RunLayoutPreview(const std::string& path, int width, int height, float scale, const std::string& outFile);

// Shows a template in a window of width × height points until the window is closed (the engine gallery
// for `make demo` before the app's own scene exists). Returns 0, or 1 when there is no display.
int RunLayoutWindow(const std::string& path, int width, int height);

}  // namespace engine
