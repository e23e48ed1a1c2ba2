#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/render/WindowPixels.h"
#include "engine/render/WindowRenderer.h"

#include <random>
#include <vector>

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

// Our copy into the window's pixels gives exactly SDL's own conversion, for every 32-bit layout a window
// may have, rows of any width (the lanes and the tail) and pitches wider than the row.
TEST(WindowPixels, CopiesAsSdlConvertsForEveryLayout) {
    std::mt19937 random(7);
    const int width = 13, rows = 3, sourcePitch = 15 * 4, targetPitch = 14 * 4;
    std::vector<std::uint8_t> source(static_cast<std::size_t>(sourcePitch) * rows);
    for (auto& byte : source) byte = static_cast<std::uint8_t>(random());
    for (Uint32 formatName : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR888,
                              SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_BGRX8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(formatName));
        SDL_PixelFormat* format = SDL_AllocFormat(formatName);
        ASSERT_NE(format, nullptr);
        std::vector<std::uint8_t> ours(static_cast<std::size_t>(targetPitch) * rows, 0xAB);
        std::vector<std::uint8_t> sdl = ours;
        CopyRgbaToWindowPixels(source.data(), sourcePitch, ours.data(), targetPitch, width, rows,
                               {format->Rshift, format->Gshift, format->Bshift, format->Ashift, format->Amask != 0});
        ASSERT_EQ(SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, source.data(), sourcePitch, formatName, sdl.data(), targetPitch), 0);
        // The spare byte of a window without alpha is nobody's: only the channels count.
        const Uint32 channels = format->Rmask | format->Gmask | format->Bmask | format->Amask;
        for (int row = 0; row < rows; ++row)
            for (int x = 0; x < width; ++x) {
                Uint32 a = 0, b = 0;
                std::memcpy(&a, &ours[static_cast<std::size_t>(row * targetPitch + x * 4)], 4);
                std::memcpy(&b, &sdl[static_cast<std::size_t>(row * targetPitch + x * 4)], 4);
                ASSERT_EQ(a & channels, b & channels) << "at " << x << "," << row;
            }
        // Nothing beyond each row's pixels is written.
        EXPECT_EQ(ours[static_cast<std::size_t>(width * 4)], 0xAB);
        SDL_FreeFormat(format);
    }
}

// After the first frame only what a frame changed goes to the window; the window still shows every
// frame exactly: a square moved, a colour changed under it, a frame that changes nothing.
TEST(WindowRenderer, TheWindowShowsEachFrameWhenOnlyItsChangesAreCopied) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "not under the address sanitizer";
#endif
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = WindowRenderer::Open("test", 64, 48);
    if (!window) GTEST_SKIP() << "no video driver for a window here";
    auto square = [](float x, float y, Color c) {
        DrawCommand command;
        command.key = 1;
        command.vertices = {{{x, y}, {0, 0}, c}, {{x, y + 8}, {0, 1}, c}, {{x + 8, y + 8}, {1, 1}, c}, {{x + 8, y}, {1, 0}, c}};
        return command;
    };
    auto windowMatchesFrame = [&] {
        SDL_Surface* shown = SDL_GetWindowSurface(window->window());
        const Bitmap frame = window->ReadPixels(0, 0, window->pixelWidth(), window->pixelHeight());
        for (int y = 0; y < shown->h; ++y)
            for (int x = 0; x < shown->w; ++x) {
                Uint32 pixel = 0;
                std::memcpy(&pixel, static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4, 4);
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(pixel, shown->format, &r, &g, &b);
                const std::uint8_t* want = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
                if (r != want[0] || g != want[1] || b != want[2]) return testing::AssertionFailure() << "at " << x << "," << y;
            }
        return testing::AssertionSuccess();
    };
    DrawList list;
    list.clearColor = Color::White();
    list.commands = {square(4, 2, {1, 0, 0, 1})};
    window->Draw(list);
    EXPECT_TRUE(windowMatchesFrame());
    list.commands = {square(30, 20, {1, 0, 0, 1})};
    window->Draw(list);
    EXPECT_TRUE(windowMatchesFrame());
    list.commands = {square(30, 20, {0, 0, 1, 1})};
    window->Draw(list);
    window->Draw(list);
    EXPECT_TRUE(windowMatchesFrame());
}

}  // namespace
}  // namespace engine
