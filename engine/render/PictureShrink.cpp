/*
 * Shrinks a picture by averaging square blocks of pixels, one row of blocks at a time. A first
 * pass adds the source rows into one set of sums per block, a second turns the sums into output
 * pixels, and the result replaces the picture at the end.
 */
#include "engine/render/PictureShrink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

void ShrinkToCover(Bitmap& picture, PictureSize wanted) {
    if (wanted.whole() || picture.empty()) return;
    // The smaller ratio decides, so both sides still cover the box. For 1000x700 and a wanted
    // 300x200 both ratios are 3; rounding up then gives 334x234, whose last column of blocks is
    // one pixel wide. The early return above also keeps zero out of these divisions.
    const int factor = std::min(picture.width / wanted.width, picture.height / wanted.height);
    if (factor < 2) return;
    const int width = (picture.width + factor - 1) / factor;
    const int height = (picture.height + factor - 1) / factor;
    Bitmap out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    // Per block of one row of blocks: the sum of alpha and of each colour times alpha. A block holds at
    // most 8192 x 8192 pixels (the picture limits), which 64 bits hold with room to spare.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(width) * 4);
    for (int by = 0; by < height; ++by) {
        std::fill(sums.begin(), sums.end(), 0);
        const int top = by * factor;
        const int rows = std::min(factor, picture.height - top);
        for (int y = top; y < top + rows; ++y) {
            const std::uint8_t* p = picture.rgba.data() + static_cast<std::size_t>(y) * picture.width * 4;
            for (int x = 0; x < picture.width; ++x, p += 4) {
                std::uint64_t* s = &sums[static_cast<std::size_t>(x / factor) * 4];
                const std::uint64_t a = p[3];
                s[0] += p[0] * a;
                s[1] += p[1] * a;
                s[2] += p[2] * a;
                s[3] += a;
            }
        }
        std::uint8_t* o = out.rgba.data() + static_cast<std::size_t>(by) * width * 4;
        for (int bx = 0; bx < width; ++bx, o += 4) {
            const std::uint64_t* s = &sums[static_cast<std::size_t>(bx) * 4];
            const std::uint64_t pixels = static_cast<std::uint64_t>(std::min(factor, picture.width - bx * factor)) * rows;
            const std::uint64_t alpha = s[3];
            // Adding half the divisor rounds to nearest. In a 2x2 block with one opaque pixel of
            // red 200 and three transparent ones, red is 51000 / 255 = 200 and alpha is (255 + 2)
            // / 4 = 64. A wholly transparent block becomes zero, which avoids dividing by zero.
            for (int c = 0; c < 3; ++c) o[c] = alpha ? static_cast<std::uint8_t>((s[c] + alpha / 2) / alpha) : 0;
            o[3] = static_cast<std::uint8_t>((alpha + pixels / 2) / pixels);
        }
    }
    picture = std::move(out);
}

}  // namespace engine
