#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws into an SDL window through SDL's renderer (hardware accelerated where the system offers it,
// software otherwise). The window may be HiDPI: the renderer works in drawable pixels, which may be more
// than the window's size in points. Textures are uploaded once per revision.
class WindowRenderer : public Renderer {
public:
    // Opens a resizable window of `width` × `height` points; null (and a logged reason) when there is no display.
    static std::unique_ptr<WindowRenderer> Open(const std::string& title, int width, int height);
    ~WindowRenderer() override;

    int pixelWidth() const override;
    int pixelHeight() const override;
    void Draw(const DrawList& list) override;
    Bitmap ReadPixels(int x, int y, int width, int height) override;

    SDL_Window* window() const { return window_; }
    // Drawable pixels per window point (2 on a typical HiDPI screen).
    float pixelsPerPoint() const;

private:
    WindowRenderer(SDL_Window* window, SDL_Renderer* renderer);
    void Render(const DrawList& list);
    SDL_Texture* Upload(const Texture& texture);

    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t revision = 0;
        int width = 0, height = 0;
        std::weak_ptr<const Texture> source;
    };
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    DrawList last_;
    bool ownsVideo_ = false;
};

}  // namespace engine
