#include "engine/media/VideoAddress.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/io/Log.h"

namespace engine {
namespace {

// The scheme of an address ("https" in "https://..."), lower-cased; empty for a plain path.
std::string SchemeOf(const std::string& source) {
    const auto colon = source.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(source[0]))) {
        return {};
    }
    const bool schemeLike = std::all_of(source.begin(), source.begin() + static_cast<long>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    if (!schemeLike) {
        return {};
    }
    std::string scheme = source.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

VideoAddress CheckVideoAddress(const std::string& source) {
    if (source.empty()) {
        return {{}, "No video source is set"};
    }
    const std::string scheme = SchemeOf(source);
    if (scheme == "http" || scheme == "https" || scheme == "file") {
        return {source, {}};
    }
    if (!scheme.empty()) {
        return {{}, "Video address not allowed (only files and http or https): " + log::RedactUrl(source)};
    }
    // An absolute path can never be read as one of the decoder's own kinds of address.
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(source, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        return {{}, "Video file not found: " + source};
    }
    return {path.string(), {}};
}

}  // namespace engine
