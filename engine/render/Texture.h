#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/render/Bitmap.h"

namespace engine {

// A picture that graphics draw. It keeps its pixels in memory (the software renderer draws from them
// and a window renderer uploads them once per change, tracked by revision()). A texture made with
// readable=false still draws; only pixels() is refused, as on a phone where the copy would be gone.
class Texture {
public:
    static std::shared_ptr<Texture> FromBitmap(Bitmap bitmap, bool readable = false);
    static std::shared_ptr<Texture> Create(int width, int height, bool readable = false);
    // A picture of `width` × `height` that `paint` draws on a worker thread of its own, started at
    // once, so that drawing it costs the caller nothing: its size is known at once, and the first
    // reader of its pixels (a renderer, pixels(), Update, Swap) waits for the painting to end. A
    // painting that fails or gives another size leaves the picture transparent.
    static std::shared_ptr<Texture> Painted(int width, int height, std::function<Bitmap()> paint, bool readable = false);

    int width() const;
    int height() const;
    bool readable() const;

    // RGBA pixels, top row first; empty when the texture is not readable.
    std::span<const std::uint8_t> pixels() const;

    // Replaces the whole picture (a video frame, a redrawn label); bumps revision().
    void Update(const std::uint8_t* rgba, int width, int height);
    // Replaces the whole picture by exchanging pixel memory with `picture`, which gets the old picture
    // back (a video frame handed over without a copy); bumps revision(). A bitmap whose buffer does not
    // match its size is refused: nothing changes and false is returned.
    bool Swap(Bitmap& picture);

    std::uint64_t revision() const;
    std::uint64_t id() const;

    ~Texture();

private:
    Texture();
    // Takes the worker's picture in, once; every access to the pixels goes through it.
    void Settle() const;
    struct Impl;
    std::unique_ptr<Impl> impl_;

    friend class TextureAccess;  // renderers reach the pixels of any texture through this
};

}  // namespace engine
