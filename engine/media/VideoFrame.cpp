#include "engine/media/VideoFrame.h"

#include <bit>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Sets the fourth byte of every pixel to 255, a whole pixel at a time so the compiler can do many at once.
void SetOpaque(std::uint8_t* pixels, std::size_t count) {
    constexpr std::uint32_t kAlpha = std::endian::native == std::endian::little ? 0xFF000000u : 0x000000FFu;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, pixels + i * 4, 4);
        pixel |= kAlpha;
        std::memcpy(pixels + i * 4, &pixel, 4);
    }
}

}  // namespace

void VideoFrame::Resize(int width, int height) {
    if (width == picture_.width && height == picture_.height) {
        return;
    }
    if (width <= 0 || height <= 0) {
        Clear();
        return;
    }
    picture_.width = width;
    picture_.height = height;
    // Memory given back by a texture may be of another size; resizing keeps what fits.
    picture_.rgba.resize(static_cast<std::size_t>(width) * height * 4);
}

void VideoFrame::Clear() { picture_ = Bitmap{}; }

void* VideoFrame::target() { return empty() ? nullptr : picture_.rgba.data(); }

bool VideoFrame::FirstPixelOpaque() const { return !empty() && picture_.rgba[3] == 0xFF; }

const std::uint8_t* VideoFrame::FinishRgba(bool alphaWritten) {
    if (empty()) {
        return nullptr;
    }
    if (!alphaWritten) {
        SetOpaque(picture_.rgba.data(), static_cast<std::size_t>(picture_.width) * picture_.height);
    }
    return picture_.rgba.data();
}

const std::uint8_t* VideoFrame::rgba() const { return empty() ? nullptr : picture_.rgba.data(); }

bool VideoFrame::HandTo(Texture& texture) {
    if (empty() || !texture.Swap(picture_)) {
        return false;
    }
    // What came back is the texture's former picture; it is rendered over before it is shown again.
    if (picture_.empty()) {
        picture_ = Bitmap{};
    }
    return true;
}

}  // namespace engine
