/*
 * Converts between UTF-8 and code points with utf8proc, and builds case mapping, length and prefix
 * on that. The helpers that read UTF-8 all go through DecodeUtf8, so they share its handling of
 * bad bytes.
 */
#include "engine/render/TextCase.h"

#include <utf8proc.h>

namespace engine {

namespace {

// Maps one code point to one code point, so the character count stays the same while the byte
// length may change.
template <typename Map>
std::string MapCodepoints(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : DecodeUtf8(text)) {
        utf8proc_uint8_t buffer[4];
        utf8proc_ssize_t n = utf8proc_encode_char(map(static_cast<utf8proc_int32_t>(c)), buffer);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    auto bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
    while (left > 0) {
        utf8proc_int32_t c = 0;
        utf8proc_ssize_t n = utf8proc_iterate(bytes, left, &c);
        // A bad sequence costs one byte and decoding resumes at the next, so the loop ends on any
        // input: the bytes FF FF give two U+FFFD.
        if (n <= 0) {
            out.push_back(0xFFFD);
            n = 1;
        } else {
            out.push_back(static_cast<char32_t>(c));
        }
        bytes += n;
        left -= n;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        utf8proc_uint8_t buffer[4];
        utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buffer);
        if (n <= 0) n = utf8proc_encode_char(0xFFFD, buffer);
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

std::string ToUpper(std::string_view text) { return MapCodepoints(text, utf8proc_toupper); }
std::string ToLower(std::string_view text) { return MapCodepoints(text, utf8proc_tolower); }

std::size_t Utf8Length(std::string_view text) { return DecodeUtf8(text).size(); }

std::string Utf8Prefix(std::string_view text, std::size_t count) {
    // Cutting code points cannot split a UTF-8 sequence, but can part a letter from its combining
    // mark.
    std::u32string chars = DecodeUtf8(text);
    if (chars.size() > count) chars.resize(count);
    return EncodeUtf8(chars);
}

}  // namespace engine
