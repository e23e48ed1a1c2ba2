#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pixels in memory, RGBA with 8 bits per channel, rows from the top down, no padding between rows.
// Decoders and encoders work on bitmaps off the main thread; a Texture is made from one on it.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
