#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// A channel of 0..255 as drawn into a byte: the nearest whole number, halves upward, which is what
// std::lround gives for values that are not negative, without its library call (pictures drawn by
// code round millions of channels at start-up).
inline std::uint8_t RoundChannel(float value) {
    // In double, value + 0.5 is exact for every float of this range, so the cut is the true floor.
    return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(value) + 0.5));
}

// A colour with channels 0..1, not premultiplied.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Bytes(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // "#RRGGBB" or "#RRGGBBAA"; anything else is no colour.
    static std::optional<Color> FromHex(std::string_view text);

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(const Color&, const Color&) = default;

    // Packed 8-bit channels in memory order R, G, B, A.
    std::uint32_t ToRgba8() const;
};

}  // namespace engine
