/*
 * Converts colours between hex text, float channels and packed bytes.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
std::uint32_t Channel(float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    // Each step reads the two digits after position i: "#FF8000" fills bytes 0 to 2 with 255, 128
    // and 0, and alpha keeps its 255.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::uint32_t Color::ToRgba8() const {
    return Channel(r) | (Channel(g) << 8) | (Channel(b) << 16) | (Channel(a) << 24);
}

}  // namespace engine
