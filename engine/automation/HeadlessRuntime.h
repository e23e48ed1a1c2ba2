#pragma once

#include <cstdint>

#include "engine/input/InputSystem.h"
#include "engine/loop/Loop.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Canvas;
class Element;

// Everything a headless run needs on one manual clock: the loop, a software renderer as large as the
// simulated screen (following its rotation), the UI's layout and drawing, input and tweens, and a
// portrait canvas scaled from a reference size, ready for templates. For tests and --headless runs.
class HeadlessRuntime {
  public:
    // The screen is width × height pixels held upright; the canvas is laid out for referenceWidth units
    // across.
    HeadlessRuntime(int width = 414, int height = 736, float referenceWidth = 414);
    ~HeadlessRuntime();
    HeadlessRuntime(const HeadlessRuntime&) = delete;
    HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;

    Loop& loop() { return loop_; }
    Scene& scene() { return loop_.scene(); }
    SoftwareRenderer& renderer() { return renderer_; }
    InputSystem& input() { return input_; }
    Element* canvas() const { return canvas_; }

    // Loads a template (a resource path or an .xml file) as a child of the canvas; throws LayoutError.
    Element* Instantiate(const std::string& path);

  private:
    Loop loop_;
    SoftwareRenderer renderer_;
    UiSystem ui_;
    InputSystem input_;
    TweenSystem tweens_;
    Element* canvas_ = nullptr;
    std::uint64_t screenListener_ = 0;
};

}  // namespace engine
