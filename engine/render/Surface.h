#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"

namespace engine {

// An RGBA picture in memory that the software renderer draws into: rows from the top down, but every
// coordinate given to it is in pixels with the origin at the lower left, as the UI measures.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height);

    // A new size, every pixel transparent.
    void Resize(int width, int height);
    // A new size whose pixels are left as they happen to be, for a surface the caller overwrites whole
    // (clearing a screen's worth of memory first costs as much as the copy that follows it); the
    // memory it has serves again for a smaller one.
    void ResizeForOverwrite(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

    void Clear(Color color, const std::optional<Rect>& area = std::nullopt);
    // How the edges of a command's own clip meet the pixel grid: at the nearest whole pixel, or outward
    // to whole pixels, as a picture kept of the command is laid over inside its clip (Composite).
    enum class ClipEdges { Nearest, Outward };
    // Draws the command's quads, clipped to its own clip and to `limit` (both y up, pixels).
    void Draw(const DrawCommand& command, const std::optional<Rect>& limit = std::nullopt, ClipEdges edges = ClipEdges::Nearest);

    // Moves the picture by whole pixels inside `area` (y up): each pixel of the area takes the value the
    // pixel (dx, dy) below and to the left of it had. The caller keeps that source inside the surface.
    void Shift(const Rect& area, int dx, int dy);

    // Lays a picture of premultiplied pixels (another surface drawn on transparency) over this one,
    // its lower-left corner at (x, y), only inside `limit`, its alpha multiplied by `opacity` (0..1).
    void Composite(const Surface& layer, int x, int y, const Rect& limit, float opacity = 1);
    // Copies another surface's pixels, its lower-left corner at (x, y), into this one, only inside `limit`.
    void Copy(const Surface& layer, int x, int y, const Rect& limit);
    // Copy, then Draw(command, limit): the same pixels, in one pass over them when the command is a
    // single rectangle of a translucent colour inside the copied ones.
    void CopyAndDraw(const Surface& layer, int x, int y, const Rect& limit, const DrawCommand& command);
    // Whether drawing the command is a plain copy (no filtering, no triangles): not worth keeping a picture of.
    static bool IsCheap(const DrawCommand& command);
    // Whether the command is unrotated rectangles none of which covers a pixel of another: drawn
    // straight onto the surface at full opacity, each pixel is blended once, as when a picture of the
    // command drawn on transparency is laid over (within a level of rounding).
    static bool IsSeparateRectangles(const DrawCommand& command);

    // The pixels of a rectangle given with its origin at the lower left, returned top row first.
    Bitmap Read(int x, int y, int width, int height) const;
    Bitmap ToBitmap() const { return Read(0, 0, width_, height_); }
    std::uint32_t PixelAt(int x, int y) const;  // y up; packed R, G, B, A in memory order

private:
    struct Clip { int x0, y0, x1, y1; };  // rows top-down, half-open
    // The pixels a command may touch: its own clip and `limit`, rounded as drawn.
    Clip ClipFor(const DrawCommand& command, const std::optional<Rect>& limit, ClipEdges edges = ClipEdges::Nearest) const;
    // The pixels where `layer`, its lower-left corner at (x, y), meets `limit` and this surface.
    Clip Overlap(const Surface& layer, int x, int y, const Rect& limit) const;
    // Whether a quad is an unrotated rectangle of one colour (drawn as a block, not as triangles),
    // and the pixels such a rectangle covers inside a clip.
    static bool IsRectangle(const Vertex* v);
    Clip RectanglePixels(const Vertex* v, Clip clip) const;
    void DrawQuad(const Vertex* v, const Texture* texture, const std::uint8_t* texels, Clip clip, float opacity);
    void FillRect(const Vertex* v, const Texture* texture, const std::uint8_t* texels, Clip clip, float opacity);
    void DrawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Texture* texture,
                      const std::uint8_t* texels, Clip clip, float opacity);
    // One packed value (any alpha) written over a block of rows, x0..x1 and r0..r1 half-open.
    void FillBlock(int x0, int x1, int r0, int r1, std::uint32_t packed);
    // Source-over of one colour (channels and alpha 0..255, alpha below 255) on a block of rows.
    void BlendColor(int x0, int x1, int r0, int r1, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a);

    // Pixels made by resizing are left uninitialised; Resize clears them itself.
    template <class T>
    struct UninitialisedAllocator : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = UninitialisedAllocator<U>;
        };
        template <class U, class... Args>
        void construct(U* place, Args&&... args) {
            if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(place)) U;
            else ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
        }
    };

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>> pixels_;
};

}  // namespace engine
