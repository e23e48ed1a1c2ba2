#include "engine/io/FileUrl.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Only text is lower-cased, so the prefix must be passed in lower case already.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the "%": "a%4" is refused, while "%41" gives 4 * 16 + 1 = 65,
        // the letter A.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = HexValue(text[i + 1]);
        int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// The path of a file address: what follows "file://", with an optional "localhost" host.
std::string_view PathOf(std::string_view url) {
    // Cuts without checking, so the caller must have passed IsFileUrl first.
    url.remove_prefix(std::string_view("file://").size());
    if (StartsWithIgnoringCase(url, "localhost/")) url.remove_prefix(std::string_view("localhost").size());
    return url;
}

}  // namespace

bool IsFileUrl(std::string_view url) { return StartsWithIgnoringCase(url, "file://"); }

FileUrlRead ReadFileUrl(std::string_view url, std::size_t maxBytes) {
    FileUrlRead result;
    if (!IsFileUrl(url)) {
        result.error = HttpError::Unsupported;
        result.message = "Not a file address";
        return result;
    }
    std::string path(PathOf(url));
    std::error_code error;
    // The path is tried as written first, so a file really named "a%20b" is found under that name.
    // If an escape is malformed the path stays as it was, and the checks below report it.
    if (!fs::exists(path, error) && path.find('%') != std::string::npos) {
        if (auto decoded = PercentDecoded(path)) path = *decoded;
    }
    auto status = fs::status(path, error);
    // A missing file ends here too, since its status is not that of a regular file.
    if (error || !fs::is_regular_file(status)) {
        result.error = HttpError::File;
        result.message = "Cannot read " + path + ": " + (error ? error.message() : std::string("not a regular file"));
        return result;
    }
    auto size = fs::file_size(path, error);
    if (error) {
        result.error = HttpError::File;
        result.message = "Cannot read " + path + ": " + error.message();
        return result;
    }
    // Checked before the buffer is sized, so a huge file costs no memory.
    if (size > maxBytes) {
        result.error = HttpError::TooLarge;
        result.message = "The file is larger than the limit of " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (in) {
        result.body.resize(static_cast<size_t>(size));
        in.read(result.body.data(), static_cast<std::streamsize>(size));
        // If the file shrank after its size was taken, the body is cut to the bytes that were
        // read.
        result.body.resize(static_cast<size_t>(in.gcount()));
    }
    // A short read sets eof along with the failure and is accepted; a failed open or a read error
    // does not set eof and is reported.
    if (!in && !in.eof()) {
        result.error = HttpError::File;
        result.message = "Cannot read " + path;
        result.body.clear();
    }
    return result;
}

}  // namespace engine
