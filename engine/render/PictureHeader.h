#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

enum class PictureFormat { Png, Jpeg };

// What a picture's first bytes say about it, read without decoding a single pixel.
struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

// The PNG header (IHDR) or the JPEG frame header (the first SOF marker). Nothing when the bytes are
// neither, end before the size, or claim a size of zero. Safe on any bytes.
std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes);

// The largest picture the decoders accept: one RGBA buffer of maxPixels * 4 bytes at most. A picture
// above either limit is refused from its header, like an undecodable one, before any memory is taken.
struct PictureLimits {
    int maxSide = 8192;
    std::int64_t maxPixels = 40'000'000;
};

// Process-wide, read by decoders on any thread; the app sets it once from its configuration.
void SetPictureLimits(PictureLimits limits);
PictureLimits CurrentPictureLimits();

// Empty when the picture fits, else the reason it is refused.
std::string CheckPictureLimits(const PictureHeader& header, const PictureLimits& limits);

}  // namespace engine
