#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/PictureHeader.h"
#include "engine/render/PictureSize.h"

namespace engine {

// Decodes a picture whose header was read and found within the limits straight into the final RGBA
// buffer of `out`, row by row: no intermediate copy. A JPEG is decoded at the smallest of libjpeg's
// scales (n/8) that still covers `wanted`; a PNG is decoded whole and then shrunk by the largest whole
// factor that still covers it. False, with the reason in `error` and `out` empty, when the stream is
// damaged or truncated or does not match its header.
bool DecodePng(std::span<const std::uint8_t> bytes, const PictureHeader& header, PictureSize wanted, Bitmap& out,
               std::string& error);
bool DecodeJpeg(std::span<const std::uint8_t> bytes, const PictureHeader& header, PictureSize wanted, Bitmap& out,
                std::string& error);

}  // namespace engine
