#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/render/Bitmap.h"

namespace engine {

class Texture;

// The memory one video frame is rendered into: packed RGBA rows (opaque once finished), so that the
// finished frame becomes a texture's picture by exchanging memory with it rather than by a copy.
class VideoFrame {
public:
    // Makes room for a picture of this size; the memory is kept while the size stays the same.
    void Resize(int width, int height);
    void Clear();

    int width() const { return picture_.width; }
    int height() const { return picture_.height; }
    bool empty() const { return picture_.empty(); }

    // Where the renderer writes four-byte pixels (red, green, blue, then alpha or an undefined byte),
    // and its bytes per row.
    void* target();
    std::size_t stride() const { return static_cast<std::size_t>(picture_.width) * 4; }

    bool FirstPixelOpaque() const;

    // Fills in full alpha unless the renderer wrote it, and returns the packed RGBA picture: width *
    // height * 4 bytes.
    const std::uint8_t* FinishRgba(bool alphaWritten = false);

    // The last finished picture (packed RGBA), valid until the next Resize, render or hand-over.
    const std::uint8_t* rgba() const;

    // Makes the finished picture the texture's, taking the texture's old memory in exchange (its
    // content is then of no use: the frame counts as empty until rendered again).
    bool HandTo(Texture& texture);

private:
    Bitmap picture_;
};

}  // namespace engine
