#pragma once

#include <cstdint>

namespace engine {

// Where each channel of a 32-bit window pixel sits: its shift in the packed 32-bit value, and whether
// the window keeps alpha at all (a window without it gets 0 in the spare byte, as SDL's own copy does).
struct PixelLayout {
    int redShift = 0, greenShift = 8, blueShift = 16, alphaShift = 24;
    bool alpha = true;
};

// Copies `width` × `rows` pixels of R, G, B, A bytes (rows `sourcePitch` bytes apart) into a window's
// 32-bit pixels laid out as `target` says (rows `targetPitch` bytes apart): eight or four pixels at a time with
// AVX2, SSSE3 or SSE2 where the processor has them, one at a time elsewhere, to the same values.
void CopyRgbaToWindowPixels(const std::uint8_t* source, int sourcePitch, std::uint8_t* targetPixels, int targetPitch,
                            int width, int rows, const PixelLayout& target);

}  // namespace engine
