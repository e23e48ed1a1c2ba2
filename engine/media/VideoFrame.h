#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The memory one video frame is rendered into: rows aligned for the converter's fast path while mpv
// writes, then packed to plain RGBA (opaque) for Texture::Update.
class VideoFrame {
public:
    // Makes room for a picture of this size; the memory is kept while the size stays the same.
    void Resize(int width, int height);
    void Clear();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    // Where the renderer writes four-byte pixels (red, green, blue, then alpha or an undefined byte),
    // and its bytes per row.
    void* target();
    std::size_t stride() const { return stride_; }

    bool FirstPixelOpaque() const;

    // Turns what the renderer wrote into packed RGBA, filling in full alpha unless the renderer wrote
    // it, and returns it: width * height * 4 bytes.
    const std::uint8_t* FinishRgba(bool alphaWritten = false);

    // The last finished picture (packed RGBA), valid until the next Resize or render.
    const std::uint8_t* rgba() const;

private:
    std::uint8_t* Aligned();
    const std::uint8_t* Aligned() const;

    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<std::uint8_t> memory_;
};

}  // namespace engine
