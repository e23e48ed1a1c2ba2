#include "engine/render/PictureHeader.h"

#include <algorithm>
#include <atomic>
#include <string_view>

namespace engine {

namespace {

std::atomic<int> maxSide{PictureLimits{}.maxSide};
std::atomic<std::int64_t> maxPixels{PictureLimits{}.maxPixels};

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
int BigEndian16(const std::uint8_t* p) { return p[0] << 8 | p[1]; }

std::optional<PictureHeader> PngHeader(std::span<const std::uint8_t> bytes) {
    // Signature, then the IHDR chunk first of all: length 13, "IHDR", width, height.
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) return std::nullopt;
    if (BigEndian32(&bytes[8]) != 13 || std::string_view(reinterpret_cast<const char*>(&bytes[12]), 4) != "IHDR")
        return std::nullopt;
    std::uint32_t width = BigEndian32(&bytes[16]);
    std::uint32_t height = BigEndian32(&bytes[20]);
    // PNG sizes stop at 2^31 - 1; anything larger is not a PNG.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return std::nullopt;
    return PictureHeader{PictureFormat::Png, static_cast<int>(width), static_cast<int>(height)};
}

bool IsFrameMarker(std::uint8_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PictureHeader> JpegHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8) return std::nullopt;
    std::size_t at = 2;
    // Walk the marker segments up to the frame header; the scan data starts only after it.
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xff) return std::nullopt;
        std::uint8_t marker = bytes[at + 1];
        if (marker == 0xff) {  // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // markers without a length
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda) return std::nullopt;  // no frame before them
        if (at + 2 > bytes.size()) return std::nullopt;
        int length = BigEndian16(&bytes[at]);
        if (length < 2) return std::nullopt;
        if (IsFrameMarker(marker)) {
            if (length < 8 || at + 7 > bytes.size()) return std::nullopt;
            int height = BigEndian16(&bytes[at + 3]);
            int width = BigEndian16(&bytes[at + 5]);
            // A height of zero is given later in the stream (DNL), which the decoder does not take.
            if (width == 0 || height == 0) return std::nullopt;
            return PictureHeader{PictureFormat::Jpeg, width, height};
        }
        at += static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes) {
    if (auto png = PngHeader(bytes)) return png;
    return JpegHeader(bytes);
}

void SetPictureLimits(PictureLimits limits) {
    maxSide.store(limits.maxSide);
    maxPixels.store(limits.maxPixels);
}

PictureLimits CurrentPictureLimits() { return {maxSide.load(), maxPixels.load()}; }

std::string CheckPictureLimits(const PictureHeader& header, const PictureLimits& limits) {
    std::int64_t pixels = std::int64_t{header.width} * header.height;
    if (header.width <= limits.maxSide && header.height <= limits.maxSide && pixels <= limits.maxPixels) return {};
    return "the picture is " + std::to_string(header.width) + "x" + std::to_string(header.height) + ", above the limit of " +
           std::to_string(limits.maxSide) + " per side and " + std::to_string(limits.maxPixels) + " pixels";
}

}  // namespace engine
