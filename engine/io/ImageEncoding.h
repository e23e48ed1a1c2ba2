#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

class Texture;

// Pictures written into memory (SDL_image, opened on the first picture written: PictureWriters.h):
// JPEG at a quality from 1 to 100, and PNG. An empty bitmap or a failing encoder gives empty bytes
// and a log line. Safe on any thread.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bitmap, int quality = 75);
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap);

// A texture's own pixels; a texture made without readable pixels gives empty bytes.
std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality = 75);
std::vector<std::uint8_t> EncodePng(const Texture& texture);

// Frees what the codecs keep per thread (SDL's error text); called by a worker thread as it ends.
void ReleaseImageCodecThreadState();

}  // namespace engine
