#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/render/WindowRenderer.h"

namespace engine {
namespace {

TEST(WindowRenderer, DrawsAndReadsBackWithTheLowerLeftOrigin) {
#ifdef __SANITIZE_ADDRESS__
    // SDL's offscreen video driver loads the system's EGL libraries, whose own allocations the leak
    // checker reports at exit; the sanitizer run leaves this test to the plain one.
    GTEST_SKIP() << "not under the address sanitizer";
#endif
    // The offscreen video driver gives a window without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = WindowRenderer::Open("test", 64, 32);
    if (!window) GTEST_SKIP() << "no video driver for a window here";
    DrawList list;
    list.clearColor = Color::White();
    DrawCommand red;
    Color c{1, 0, 0, 1};
    red.vertices = {{{4, 2}, {0, 0}, c}, {{4, 10}, {0, 1}, c}, {{12, 10}, {1, 1}, c}, {{12, 2}, {1, 0}, c}};
    list.commands.push_back(red);
    window->Draw(list);
    Bitmap inside = window->ReadPixels(5, 3, 1, 1);
    Bitmap outside = window->ReadPixels(5, 20, 1, 1);
    ASSERT_EQ(inside.rgba.size(), 4u);
    EXPECT_EQ(inside.rgba[0], 255);
    EXPECT_EQ(inside.rgba[1], 0);
    ASSERT_EQ(outside.rgba.size(), 4u);
    EXPECT_EQ(outside.rgba[1], 255);

    // The window itself shows the frame: its surface, rows from the top, in the window's own format.
    SDL_Surface* shown = SDL_GetWindowSurface(window->window());
    ASSERT_NE(shown, nullptr);
    auto colourAt = [&](int x, int yUp) {
        const int row = shown->h - 1 - yUp;
        Uint32 pixel = 0;
        std::memcpy(&pixel, static_cast<const Uint8*>(shown->pixels) + row * shown->pitch + x * shown->format->BytesPerPixel,
                    shown->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, shown->format, &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(colourAt(5, 3), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(colourAt(5, 20), (std::array<int, 3>{255, 255, 255}));
}

}  // namespace
}  // namespace engine
