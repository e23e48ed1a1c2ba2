#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/PictureHeader.h"

namespace engine {

// Decodes a picture whose header was read and found within the limits straight into the final RGBA
// buffer of `out`, row by row: no intermediate copy. False, with the reason in `error` and `out`
// empty, when the stream is damaged or truncated or does not match its header.
bool DecodePng(std::span<const std::uint8_t> bytes, const PictureHeader& header, Bitmap& out, std::string& error);
bool DecodeJpeg(std::span<const std::uint8_t> bytes, const PictureHeader& header, Bitmap& out, std::string& error);

}  // namespace engine
