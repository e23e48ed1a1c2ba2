#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/WindowPixels.h"

namespace engine {

std::unique_ptr<WindowRenderer> WindowRenderer::Open(const std::string& title, int width, int height) {
    // The window's surface in the display server's own memory, not a texture of a graphics renderer
    // that SDL would otherwise set up behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    bool ownsVideo = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            spdlog::error("no display for a window: {}", SDL_GetError());
            return nullptr;
        }
        ownsVideo = true;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window || !SDL_GetWindowSurface(window)) {
        spdlog::error("the window could not be opened: {}", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto result = std::unique_ptr<WindowRenderer>(new WindowRenderer(window));
    result->ownsVideo_ = ownsVideo;
    return result;
}

WindowRenderer::WindowRenderer(SDL_Window* window) : window_(window), frame_(1, 1) {
    int width = 1, height = 1;
    DrawableSize(width, height);
    frame_.Resize(width, height);
    SDL_AddEventWatch(&WindowRenderer::WatchEvents, this);
}

WindowRenderer::~WindowRenderer() {
    SDL_DelEventWatch(&WindowRenderer::WatchEvents, this);
    SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::DrawableSize(int& width, int& height) const {
    // The window surface is at the drawable size; it is made again after the window was resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    width = surface ? std::max(1, surface->w) : 1;
    height = surface ? std::max(1, surface->h) : 1;
}

int WindowRenderer::pixelWidth() const {
    int width = 1, height = 1;
    DrawableSize(width, height);
    return width;
}

int WindowRenderer::pixelHeight() const {
    int width = 1, height = 1;
    DrawableSize(width, height);
    return height;
}

float WindowRenderer::pixelsPerPoint() const {
    int points = 0, h = 0;
    SDL_GetWindowSize(window_, &points, &h);
    return points > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(points) : 1.0f;
}

void WindowRenderer::Draw(const DrawList& list) {
    int width = 1, height = 1;
    DrawableSize(width, height);
    if (width != frame_.pixelWidth() || height != frame_.pixelHeight()) {
        frame_.Resize(width, height);
        resized_ = true;
    }
    const std::uint64_t before = frame_.framesDrawn();
    frame_.Draw(list);
    // A frame whose commands changed nothing on screen needs no copy.
    if (frame_.framesDrawn() == before && !resized_) return;
    // Only what the frame changed goes to the window, unless the window's surface is new.
    const bool whole = resized_;
    resized_ = false;
    if (Present(whole ? std::vector<Rect>{} : frame_.lastChangedAreas())) ++framesDrawn_;
    else resized_ = true;  // the window missed this frame: the next one copies all of it
}

int WindowRenderer::WatchEvents(void* data, SDL_Event* event) {
    auto* self = static_cast<WindowRenderer*>(data);
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED &&
        event->window.windowID == SDL_GetWindowID(self->window_) && self->framesDrawn_ > 0)
        self->Present({});
    return 0;
}

bool WindowRenderer::Present(const std::vector<Rect>& areas) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    const Surface& drawn = frame_.surface();
    if (!target || target->w != drawn.width() || target->h != drawn.height()) return false;
    // The changed areas in the window's rows (top down), widened to whole pixels; none means all.
    std::vector<SDL_Rect> rows;
    for (const Rect& area : areas) {
        const int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
        const int x1 = std::min(drawn.width(), static_cast<int>(std::ceil(area.xMax())));
        const int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
        const int y1 = std::min(drawn.height(), static_cast<int>(std::ceil(area.yMax())));
        if (x1 > x0 && y1 > y0) rows.push_back({x0, drawn.height() - y1, x1 - x0, y1 - y0});
    }
    if (areas.empty()) rows.push_back({0, 0, drawn.width(), drawn.height()});
    if (rows.empty()) return true;

    const SDL_PixelFormat* format = target->format;
    const bool plain32 = format->BytesPerPixel == 4 && (format->Rmask >> format->Rshift) == 0xFF &&
                         (format->Gmask >> format->Gshift) == 0xFF && (format->Bmask >> format->Bshift) == 0xFF &&
                         (format->Amask == 0 || (format->Amask >> format->Ashift) == 0xFF);
    if (plain32) {
        // The usual window (8 bits a channel in 32-bit pixels): our own copy, several pixels at a time.
        const PixelLayout layout{format->Rshift, format->Gshift, format->Bshift, format->Ashift, format->Amask != 0};
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        for (const SDL_Rect& r : rows)
            CopyRgbaToWindowPixels(drawn.data() + (static_cast<std::ptrdiff_t>(r.y) * drawn.width() + r.x) * 4, drawn.width() * 4,
                                   static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(r.y) * target->pitch + r.x * 4,
                                   target->pitch, r.w, r.h, layout);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    } else {
        // Any other window format: SDL converts our R, G, B, A bytes as it copies.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(drawn.data()), drawn.width(),
                                                                 drawn.height(), 32, drawn.width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (!source) return false;
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        bool copied = true;
        for (SDL_Rect r : rows) {
            SDL_Rect at = r;
            copied = SDL_BlitSurface(source, &r, target, &at) == 0 && copied;
        }
        SDL_FreeSurface(source);
        if (!copied) return false;
    }
    return SDL_UpdateWindowSurfaceRects(window_, rows.data(), static_cast<int>(rows.size())) == 0;
}

}  // namespace engine
