#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// Draws into an SDL window: the frame is drawn by the software renderer (which redraws only what
// changed, with SIMD compositing) and the changed frame is copied to the window's own surface, which
// SDL puts on the screen through the display server's shared memory. No graphics driver is loaded,
// which on a machine without graphics hardware (a virtual display) would bring a whole shader
// compiler into memory, and the window shows exactly the pixels of a headless run. The window may be
// HiDPI: drawing is in the surface's pixels, which may be more than the window's points.
class WindowRenderer : public Renderer {
public:
    // Opens a resizable window of `width` × `height` points; null (and a logged reason) when there is no display.
    static std::unique_ptr<WindowRenderer> Open(const std::string& title, int width, int height);
    ~WindowRenderer() override;

    int pixelWidth() const override;
    int pixelHeight() const override;
    void Draw(const DrawList& list) override;
    Bitmap ReadPixels(int x, int y, int width, int height) override { return frame_.ReadPixels(x, y, width, height); }

    SDL_Window* window() const { return window_; }
    // Drawable pixels per window point (2 on a typical HiDPI screen).
    float pixelsPerPoint() const;

private:
    explicit WindowRenderer(SDL_Window* window);
    // The window's size in drawable pixels as it is now.
    void DrawableSize(int& width, int& height) const;
    // Copies the areas of the drawn frame (whole pixels, origin at the lower left; none: all of it) to
    // the window and shows them; false when the window has no surface.
    bool Present(const std::vector<Rect>& areas);
    // SDL's event watch: a window uncovered on the screen gets the last frame again.
    static int WatchEvents(void* self, SDL_Event* event);

    SDL_Window* window_;
    SoftwareRenderer frame_;
    bool resized_ = true;  // the window surface is new: the whole frame goes to it
    bool ownsVideo_ = false;
};

}  // namespace engine
