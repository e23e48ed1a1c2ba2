#include "app/core/TextProcessingUtil.h"

#include <array>
#include <utility>

namespace ovf {

std::string TextProcessingUtil::ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::string TextProcessingUtil::ProcessText(std::string_view text) {
    // The order matters: "&amp;" goes after the other entities, and the closing list tag followed by a
    // (by then doubled) line break is handled before a bare closing tag.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> replacements{{
        {"&quot;", "\""},
        {"&nbsp;", "\u00A0"},
        {"&amp;", "&"},
        {"\r\n", "\r\n\r\n"},
        {"<ul>", ""},
        {"</ul>\r\n\r\n", "\r\n"},
        {"</ul>", ""},
        {"<li>", "\u2022<indent=1em>"},
        {"</li>", "</indent>\r\n"},
    }};
    std::string result(text);
    for (const auto& [from, to] : replacements) result = ReplaceAll(std::move(result), from, to);
    return result;
}

}  // namespace ovf
