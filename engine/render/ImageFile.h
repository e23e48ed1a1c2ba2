#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <memory>

#include "engine/render/Bitmap.h"
#include "engine/render/PictureSize.h"
#include "engine/render/Texture.h"

namespace engine {

// PNG and JPEG pictures to and from bitmaps (libpng and libjpeg read, SDL_image writes, opened on the
// first write: PictureWriters.h). Safe on any thread; failures give an empty bitmap and a logged reason, never a crash, whatever the bytes hold. A
// picture whose header claims more than CurrentPictureLimits() is refused as undecodable before any
// pixel memory is taken; one that fits is decoded once, straight into the bitmap's buffer. With a
// `wanted` size (the box it covers where it is drawn, PictureSize.h) it is decoded no larger than it
// needs to be to cover that box; by default it is decoded whole.
Bitmap DecodeImage(std::span<const std::uint8_t> bytes, PictureSize wanted = {});
Bitmap LoadImageFile(const std::string& path);
bool SavePng(const Bitmap& bitmap, const std::string& path);

// The same straight into a texture (main thread); null when the picture cannot be read.
std::shared_ptr<Texture> LoadTexture(const std::string& path, bool readable = false);
std::shared_ptr<Texture> DecodeTexture(std::span<const std::uint8_t> bytes, bool readable = false);

}  // namespace engine
