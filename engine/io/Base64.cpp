/*
 * Converts bytes to Base64 text and back. The encoder takes three bytes at a time as a 24-bit
 * number and cuts it into four 6-bit symbols; the decoder collects four symbols and splits them
 * again, using a reverse table built from the same alphabet at compile time. Malformed text gives
 * nullopt, not a partial result.
 */
#include "engine/io/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeReverse() {
    std::array<int, 256> table{};
    // -1 marks bytes outside the alphabet; 0 would not do, as it is the value of 'A'.
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr auto kReverse = MakeReverse();

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift : {18, 12, 6, 0}) out += kAlphabet[(n >> shift) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits. The single byte 0x4D gives 0x4D0000, whose top
        // symbols are 19 and 16, so the result is "TQ==".
        std::uint32_t n = static_cast<std::uint32_t>(bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int filled = 0;   // symbols in the current group
    int padding = 0;  // "=" seen; only more "=" and spaces may follow
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int value = kReverse[static_cast<unsigned char>(c)];
        // A symbol after "=" is refused as well, so two padded texts joined together do not
        // decode.
        if (value < 0 || padding > 0) return std::nullopt;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++filled == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            filled = 0;
        }
    }
    // A last group of one symbol cannot be; padding must fill the last group exactly when present.
    if (filled == 1 || padding > 2) return std::nullopt;
    // "TQ=" has two symbols and one "=", three in all, and is refused; "TQ" and "TQ==" both pass.
    if (padding > 0 && filled + padding != 4) return std::nullopt;
    // Two symbols hold 12 bits, of which the low 4 are filler: "TQ" is 19 * 64 + 16 = 1232, and
    // 1232 >> 4 = 77, the byte 0x4D.
    if (filled == 2) out.push_back(static_cast<std::uint8_t>(group >> 4));
    if (filled == 3) {
        // Three symbols hold 18 bits: two bytes and 2 filler bits, which are dropped unchecked.
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return out;
}

}  // namespace engine
