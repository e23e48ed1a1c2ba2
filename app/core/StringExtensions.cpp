/*
 * Reduces display texts to ASCII identifiers and fills placeholders in format texts.
 * RemoveDiacritics is a pipeline: invalid bytes are removed, the text is decomposed so that
 * accents become separate code points, these marks are dropped, the rest is recomposed, and a last
 * pass maps and filters single code points. The helpers pass UTF-8 strings from one step to the
 * next. Format is independent of all this and works on bytes.
 */
#include "app/core/StringExtensions.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace ovf {

namespace {

// Decodes UTF-8, skipping every byte that does not start a valid sequence, and encodes the code points
// again, so that the normalisation below always gets valid input.
std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t remaining = static_cast<utf8proc_ssize_t>(text.size());
    while (remaining > 0) {
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes, remaining, &codePoint);
        if (length <= 0) {
            // Moves on by a single byte, so a valid sequence directly after a bad byte survives:
            // "a", 0xFF, "b" becomes "ab".
            ++bytes;
            --remaining;
            continue;
        }
        valid.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        bytes += length;
        remaining -= length;
    }
    return valid;
}

// Without the null-termination option the library goes by the length given, so a zero byte inside
// the text does not end it. A failed mapping yields an empty string.
std::string Map(const std::string& text, utf8proc_option_t options) {
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()),
                     static_cast<utf8proc_ssize_t>(text.size()), &mapped, options);
    if (length < 0) return {};
    // The library allocates the result with malloc and leaves it to the caller, hence free as the
    // deleter; it also runs if building the string throws.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(mapped, &std::free);
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
}

// Keeps every code point that is not a non-spacing mark.
std::string DropNonSpacingMarks(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t remaining = static_cast<utf8proc_ssize_t>(text.size());
    while (remaining > 0) {
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes, remaining, &codePoint);
        if (length <= 0) break;
        // Decomposed "è" is "e" followed by U+0300, which is in this category, so the plain "e"
        // stays.
        if (utf8proc_category(codePoint) != UTF8PROC_CATEGORY_MN) {
            kept.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        }
        bytes += length;
        remaining -= length;
    }
    return kept;
}

}  // namespace

std::string StringExtensions::RemoveDiacritics(std::string_view text) {
    if (text.empty()) return std::string(text);

    // Validation has to come first, since the library reports an error for invalid UTF-8 and Map
    // would then return nothing at all.
    const std::string decomposed = Map(ValidUtf8(text), UTF8PROC_DECOMPOSE);
    const std::string recomposed = Map(DropNonSpacingMarks(decomposed), UTF8PROC_COMPOSE);

    std::string identifier;
    identifier.reserve(recomposed.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(recomposed.data());
    utf8proc_ssize_t remaining = static_cast<utf8proc_ssize_t>(recomposed.size());
    while (remaining > 0) {
        utf8proc_int32_t codePoint = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes, remaining, &codePoint);
        if (length <= 0) break;
        bytes += length;
        remaining -= length;
        // Runs of blanks and hyphens are not merged: "a - b" gives "a___b". A no-break space is
        // neither character and is dropped by the filter below.
        if (codePoint == ' ' || codePoint == '-') codePoint = '_';
        // Lowering comes before the filter, which would otherwise discard capitals.
        codePoint = utf8proc_tolower(codePoint);
        // Letters without a decomposition are lost, not replaced: "Sørby" becomes "srby".
        const bool kept = (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= '0' && codePoint <= '9') ||
                          codePoint == '_';
        // The code point is ASCII here, so one byte holds it.
        if (kept) identifier += static_cast<char>(codePoint);
    }
    return identifier;
}

std::string StringExtensions::Format(std::string_view text, std::string_view value) {
    static constexpr std::string_view placeholder = "{0}";
    std::string formatted;
    formatted.reserve(text.size() + value.size());
    size_t from = 0;
    for (size_t at = text.find(placeholder); at != std::string_view::npos;
         at = text.find(placeholder, from)) {
        formatted.append(text.substr(from, at - from));
        formatted.append(value);
        // The search continues in the format text behind the placeholder, so a "{0}" inside value
        // is not expanded. "{0} van {0}" with "3" gives "3 van 3".
        from = at + placeholder.size();
    }
    // Copies the whole text when there was no placeholder, and nothing when the last one ended the
    // text.
    formatted.append(text.substr(from));
    return formatted;
}

}  // namespace ovf
