#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <cstring>

namespace engine {

namespace {

Bitmap FromSurface(SDL_Surface* loaded) {
    Bitmap out;
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < out.height; ++row)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(row) * out.width * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(out.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace

Bitmap DecodeImage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Bitmap out = FromSurface(IMG_Load_RW(rw, 1));
    if (out.empty()) spdlog::warn("picture could not be decoded: {}", IMG_GetError());
    return out;
}

Bitmap LoadImageFile(const std::string& path) {
    Bitmap out = FromSurface(IMG_Load(path.c_str()));
    if (out.empty()) spdlog::warn("picture {} could not be read: {}", path, IMG_GetError());
    return out;
}

bool SavePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.empty()) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.rgba.data()), bitmap.width,
                                                              bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) spdlog::error("screenshot {} could not be written: {}", path, IMG_GetError());
    return rc == 0;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path, bool readable) {
    Bitmap bitmap = LoadImageFile(path);
    if (bitmap.empty()) return nullptr;
    return Texture::FromBitmap(std::move(bitmap), readable);
}

std::shared_ptr<Texture> DecodeTexture(std::span<const std::uint8_t> bytes, bool readable) {
    Bitmap bitmap = DecodeImage(bytes);
    if (bitmap.empty()) return nullptr;
    return Texture::FromBitmap(std::move(bitmap), readable);
}

}  // namespace engine
