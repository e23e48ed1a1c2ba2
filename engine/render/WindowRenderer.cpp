#include "engine/render/WindowRenderer.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/TextureAccess.h"

namespace engine {

std::unique_ptr<WindowRenderer> WindowRenderer::Open(const std::string& title, int width, int height) {
    bool ownsVideo = false;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            spdlog::error("no display for a window: {}", SDL_GetError());
            return nullptr;
        }
        ownsVideo = true;
    }
    auto fail = [ownsVideo] {
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    };
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        spdlog::error("the window could not be opened: {}", SDL_GetError());
        return fail();
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        spdlog::error("no renderer for the window: {}", SDL_GetError());
        SDL_DestroyWindow(window);
        return fail();
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    auto result = std::unique_ptr<WindowRenderer>(new WindowRenderer(window, renderer));
    result->ownsVideo_ = ownsVideo;
    return result;
}

WindowRenderer::WindowRenderer(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}

WindowRenderer::~WindowRenderer() {
    for (auto& [id, uploaded] : textures_) SDL_DestroyTexture(uploaded.texture);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int WindowRenderer::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(1, w);
}

int WindowRenderer::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(1, h);
}

float WindowRenderer::pixelsPerPoint() const {
    int points = 0, h = 0;
    SDL_GetWindowSize(window_, &points, &h);
    return points > 0 ? static_cast<float>(pixelWidth()) / points : 1.0f;
}

SDL_Texture* WindowRenderer::Upload(const Texture& texture) {
    Uploaded& entry = textures_[texture.id()];
    if (entry.texture && entry.revision == texture.revision()) return entry.texture;
    auto pixels = TextureAccess::Pixels(texture);
    if (pixels.empty()) return nullptr;
    if (!entry.texture || entry.width != texture.width() || entry.height != texture.height()) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, texture.width(), texture.height());
        if (!entry.texture) return nullptr;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.width = texture.width();
        entry.height = texture.height();
    }
    SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), texture.width() * 4);
    entry.revision = texture.revision();
    return entry.texture;
}

void WindowRenderer::Render(const DrawList& list) {
    const int height = pixelHeight();
    Color clear = list.clearColor;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(clear.r * 255), static_cast<Uint8>(clear.g * 255),
                           static_cast<Uint8>(clear.b * 255), 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const DrawCommand& c : list.commands) {
        SDL_Texture* texture = c.texture ? Upload(*c.texture) : nullptr;
        if (c.texture && !texture) continue;
        if (c.clip) {
            SDL_Rect clip{static_cast<int>(std::lround(c.clip->x)), height - static_cast<int>(std::lround(c.clip->yMax())),
                          static_cast<int>(std::lround(c.clip->width)), static_cast<int>(std::lround(c.clip->height))};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        vertices.clear();
        indices.clear();
        for (std::size_t i = 0; i + 3 < c.vertices.size(); i += 4) {
            int base = static_cast<int>(vertices.size());
            for (std::size_t k = 0; k < 4; ++k) {
                const Vertex& v = c.vertices[i + k];
                auto channel = [](float x) { return static_cast<Uint8>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
                vertices.push_back({{v.position.x, static_cast<float>(height) - v.position.y},
                                    {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a * c.opacity)},
                                    {v.uv.x, 1.0f - v.uv.y}});
            }
            for (int k : {0, 1, 2, 2, 3, 0}) indices.push_back(base + k);
        }
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void WindowRenderer::Draw(const DrawList& list) {
    Render(list);
    SDL_RenderPresent(renderer_);
    last_ = list;
    ++framesDrawn_;
    // Forget uploads of textures nobody holds any more.
    if (framesDrawn_ % 120 == 0) {
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (it->second.source.expired() && !std::any_of(last_.commands.begin(), last_.commands.end(), [&](const DrawCommand& c) {
                    return c.texture && c.texture->id() == it->first;
                })) {
                SDL_DestroyTexture(it->second.texture);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const DrawCommand& c : list.commands)
        if (c.texture) textures_[c.texture->id()].source = c.texture;
}

Bitmap WindowRenderer::ReadPixels(int x, int y, int width, int height) {
    // The presented frame may be gone; draw the last frame again into a picture of our own and read that.
    Bitmap out;
    const int fullW = pixelWidth(), fullH = pixelHeight();
    x = std::max(0, x);
    y = std::max(0, y);
    width = std::min(width, fullW - x);
    height = std::min(height, fullH - y);
    if (width <= 0 || height <= 0) return out;
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, fullW, fullH);
    if (!target) return out;
    SDL_SetRenderTarget(renderer_, target);
    Render(last_);
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    SDL_Rect area{x, fullH - (y + height), width, height};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) != 0) out = Bitmap{};
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target);
    return out;
}

}  // namespace engine
