#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

// PNG and JPEG pictures to and from bitmaps (SDL_image). Safe on any thread; failures give an empty
// bitmap and a logged reason, never a crash, whatever the bytes hold.
Bitmap DecodeImage(std::span<const std::uint8_t> bytes);
Bitmap LoadImageFile(const std::string& path);
bool SavePng(const Bitmap& bitmap, const std::string& path);

}  // namespace engine
