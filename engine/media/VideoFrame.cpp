#include "engine/media/VideoFrame.h"

#include <bit>
#include <cstring>

namespace engine {
namespace {

constexpr std::size_t kAlignment = 64;  // what the renderer's SIMD paths want for pointer and stride

std::size_t AlignUp(std::size_t value) { return (value + kAlignment - 1) / kAlignment * kAlignment; }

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
    if (width == width_ && height == height_) {
        return;
    }
    if (width <= 0 || height <= 0) {
        Clear();
        return;
    }
    width_ = width;
    height_ = height;
    stride_ = AlignUp(static_cast<std::size_t>(width) * 4);
    // Room for the alignment offset, and for the renderer writing up to a whole stride past the last row.
    memory_.assign(stride_ * (static_cast<std::size_t>(height) + 1) + kAlignment, 0);
}

void VideoFrame::Clear() {
    width_ = 0;
    height_ = 0;
    stride_ = 0;
    memory_.clear();
    memory_.shrink_to_fit();
}

std::uint8_t* VideoFrame::Aligned() {
    const auto address = reinterpret_cast<std::uintptr_t>(memory_.data());
    return memory_.data() + (AlignUp(address) - address);
}

const std::uint8_t* VideoFrame::Aligned() const { return const_cast<VideoFrame*>(this)->Aligned(); }

void* VideoFrame::target() { return empty() ? nullptr : Aligned(); }

bool VideoFrame::FirstPixelOpaque() const { return !empty() && Aligned()[3] == 0xFF; }

const std::uint8_t* VideoFrame::FinishRgba(bool alphaWritten) {
    if (empty()) {
        return nullptr;
    }
    std::uint8_t* base = Aligned();
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = base + static_cast<std::size_t>(y) * rowBytes;
        if (rowBytes != stride_ && y > 0) {
            // Packing moves each row towards the start of the memory, in order, so no row is overwritten
            // before it moved; memmove copes with a row overlapping its own old place.
            std::memmove(row, base + static_cast<std::size_t>(y) * stride_, rowBytes);
        }
        if (!alphaWritten) {
            SetOpaque(row, static_cast<std::size_t>(width_));
        }
    }
    return base;
}

const std::uint8_t* VideoFrame::rgba() const { return empty() ? nullptr : Aligned(); }

}  // namespace engine
