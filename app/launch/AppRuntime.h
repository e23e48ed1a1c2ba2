#pragma once

#include <memory>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/loop/Loop.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class WindowEvents;
}

namespace ovf {

// The engine systems one run of the app needs around its loop: drawing (a window, or memory when
// headless), the UI's layout and drawing, input (with the window's event pump) and tweens, and the
// start-up scene. Tests build it headless on a manual clock; the program on the real clock.
class AppRuntime {
  public:
    struct Options {
        bool headless = true;
        bool manualClock = true;
        int width = 414;   // the phone's screen held upright, in points
        int height = 736;
        float pixelsPerPoint = 2;  // headless only: screenshots at phone-like density
    };

    explicit AppRuntime(const Options& options);
    ~AppRuntime();
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    // False when no window could be opened (no display); the reason is logged.
    bool ok() const { return renderer_ != nullptr; }

    // Registers the app's layout components and loads assets/scenes/Main.xml; the start-up order runs
    // as the scene wakes. False when the scene cannot be loaded.
    bool LoadMainScene();

    engine::Loop& loop() { return *loop_; }
    engine::Scene& scene() { return loop_->scene(); }
    engine::Renderer& renderer() { return *renderer_; }
    engine::InputSystem& input() { return *input_; }

  private:
    std::unique_ptr<engine::Loop> loop_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::TweenSystem> tweens_;
    std::unique_ptr<engine::WindowEvents> windowEvents_;
    std::uint64_t screenListener_ = 0;
};

// Makes the app's own layout components, views and handlers known; safe to call more than once.
void RegisterAppComponents();

// Sets going the start's work that needs nothing of the run, on worker threads: fontconfig's set-up
// and the splash's picture; with glibc it first limits the process to two allocation arenas. The
// program calls it first thing (before the demo's service starts), so that both are done by the time
// the scene needs them; AppRuntime calls it too. Main thread; safe to call more than once.
void StartEarlyWork();

}  // namespace ovf
