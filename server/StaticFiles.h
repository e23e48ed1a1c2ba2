#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace ovf::server {

// The file a request names below `root`, or nothing when the name is unsafe (empty, absolute, with
// "." or ".." segments, backslashes or NUL bytes), leaves the folder through a link, or names no
// regular file.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative);

// The Content-Type that goes with a file's extension.
std::string_view ContentTypeFor(const std::filesystem::path& file);

}  // namespace ovf::server
