/*
 * Copies rows of R, G, B, A pixels into a window's 32-bit pixels, reordering the channels to the
 * window's layout. Where both orders agree, a row is copied as it is. Otherwise the widest method
 * the processor has starts at the left, a narrower one goes on where it stopped, and single pixels
 * finish the row. The methods must give equal values, since one row can pass through several of
 * them.
 */
#include "engine/render/WindowPixels.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

// One pixel: the bytes R, G, B, A moved to their places in the window's packed value.
inline std::uint32_t Convert(const std::uint8_t* p, const PixelLayout& target) {
    // With red at 16, green at 8 and blue at 0, the bytes 0x11, 0x22, 0x33 become 0x00112233 when
    // the window has no alpha.
    std::uint32_t out = (static_cast<std::uint32_t>(p[0]) << target.redShift) |
                        (static_cast<std::uint32_t>(p[1]) << target.greenShift) |
                        (static_cast<std::uint32_t>(p[2]) << target.blueShift);
    if (target.alpha) out |= static_cast<std::uint32_t>(p[3]) << target.alphaShift;
    return out;
}

#if defined(__SSE2__)
// The byte shuffle that moves each pixel's R, G, B, A bytes to their window places (a byte of 0x80
// writes zero: the spare byte of a window without alpha), for the 16 bytes of four pixels.
struct Shuffle {
    // The aligned 32-byte load in CopyRowWide needs this alignment.
    alignas(32) std::uint8_t bytes[32];
};
// Shifts must be 0, 8, 16 or 24, as shift / 8 picks the byte within the pixel. With red 16, green
// 8, blue 0 and no alpha, the first pixel's entries are 2, 1, 0, 0x80 and the second's 6, 5, 4,
// 0x80.
Shuffle ShuffleFor(const PixelLayout& target) {
    Shuffle shuffle{};
    for (int pixel = 0; pixel < 8; ++pixel) {
        std::uint8_t* out = shuffle.bytes + pixel * 4;
        out[0] = out[1] = out[2] = out[3] = 0x80;
        const int base = (pixel % 4) * 4;  // the shuffle works within each 16-byte lane
        out[target.redShift / 8] = static_cast<std::uint8_t>(base + 0);
        out[target.greenShift / 8] = static_cast<std::uint8_t>(base + 1);
        out[target.blueShift / 8] = static_cast<std::uint8_t>(base + 2);
        if (target.alpha) out[target.alphaShift / 8] = static_cast<std::uint8_t>(base + 3);
    }
    return shuffle;
}

// Built with AVX2 instructions whatever the rest of the file uses, so it may run only when
// kAvx2Pixels is true. Returns the pixels done, a multiple of 8: of 13 it does 8 and leaves 5.
__attribute__((target("avx2"))) int CopyRowWide(const std::uint8_t* in, std::uint8_t* out, int width, const Shuffle& shuffle) {
    const __m256i mask = _mm256_load_si256(reinterpret_cast<const __m256i*>(shuffle.bytes));
    int x = 0;
    for (; x + 8 <= width; x += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x * 4),
                            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x * 4)), mask));
    return x;
}

// Reads the first 16 bytes of the shuffle, which the other 16 repeat.
__attribute__((target("ssse3"))) int CopyRowShuffled(const std::uint8_t* in, std::uint8_t* out, int width, const Shuffle& shuffle) {
    const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(shuffle.bytes));
    int x = 0;
    for (; x + 4 <= width; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 4)), mask));
    return x;
}

// Four pixels at a time with plain SSE2: each channel masked, shifted to its place and put together.
int CopyRowMasked(const std::uint8_t* in, std::uint8_t* out, int width, const PixelLayout& target) {
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i red = _mm_cvtsi32_si128(target.redShift), green = _mm_cvtsi32_si128(target.greenShift);
    const __m128i blue = _mm_cvtsi32_si128(target.blueShift), alphaAt = _mm_cvtsi32_si128(target.alphaShift);
    const __m128i eight = _mm_cvtsi32_si128(8), sixteen = _mm_cvtsi32_si128(16), twentyFour = _mm_cvtsi32_si128(24);
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 4));
        const __m128i r = _mm_and_si128(p, byteMask);
        const __m128i g = _mm_and_si128(_mm_srl_epi32(p, eight), byteMask);
        const __m128i b = _mm_and_si128(_mm_srl_epi32(p, sixteen), byteMask);
        __m128i v = _mm_or_si128(_mm_or_si128(_mm_sll_epi32(r, red), _mm_sll_epi32(g, green)), _mm_sll_epi32(b, blue));
        // The logical shift by 24 leaves nothing but alpha, so no mask is needed.
        if (target.alpha) v = _mm_or_si128(v, _mm_sll_epi32(_mm_srl_epi32(p, twentyFour), alphaAt));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), v);
    }
    return x;
}

const bool kAvx2Pixels = __builtin_cpu_supports("avx2");
const bool kSsse3Pixels = __builtin_cpu_supports("ssse3");
#endif

bool SameAsSource(const PixelLayout& target) {
    // Our bytes R, G, B, A read as one little-endian 32-bit value.
    const std::uint32_t probe = 0x04030201u;
    std::uint8_t bytes[4];
    std::memcpy(bytes, &probe, 4);
    // The first byte is 0x01 only on a little-endian machine. A window without alpha never
    // matches, because a plain copy would carry alpha into its spare byte, which has to be 0.
    return bytes[0] == 0x01 && target.redShift == 0 && target.greenShift == 8 && target.blueShift == 16 &&
           target.alpha && target.alphaShift == 24;
}

}  // namespace

void CopyRgbaToWindowPixels(const std::uint8_t* source, int sourcePitch, std::uint8_t* targetPixels, int targetPitch,
                            int width, int rows, const PixelLayout& target) {
    if (width <= 0 || rows <= 0) return;
    const bool same = SameAsSource(target);
#if defined(__SSE2__)
    const Shuffle shuffle = ShuffleFor(target);
#endif
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* in = source + static_cast<std::ptrdiff_t>(row) * sourcePitch;
        std::uint8_t* out = targetPixels + static_cast<std::ptrdiff_t>(row) * targetPitch;
        if (same) {
            std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
            continue;
        }
        int x = 0;
#if defined(__SSE2__)
        if (kAvx2Pixels) x = CopyRowWide(in, out, width, shuffle);
        // The count returned starts from the pointer passed in, so it is added to x. After 8 of 13
        // pixels, this does 4 more and the loop below does the last.
        if (kSsse3Pixels) x += CopyRowShuffled(in + x * 4, out + x * 4, width - x, shuffle);
        else x += CopyRowMasked(in + x * 4, out + x * 4, width - x, target);
#endif
        for (; x < width; ++x) {
            const std::uint32_t value = Convert(in + x * 4, target);
            std::memcpy(out + x * 4, &value, 4);
        }
    }
}

}  // namespace engine
