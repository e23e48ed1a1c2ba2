#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/io/HttpError.h"

namespace engine {

// file:// addresses, read like an HTTP answer. The app writes them as "file://" followed by a plain
// path; percent-escapes ("%20") are understood too when the plain reading finds no file.
bool IsFileUrl(std::string_view url);

struct FileUrlRead {
    HttpError error = HttpError::None;
    std::string message;
    std::string body;
};

// Reads the whole file, refusing anything but a regular file (a pipe could block forever) and files
// above maxBytes. Blocking: runs on a worker thread.
FileUrlRead ReadFileUrl(std::string_view url, std::size_t maxBytes);

}  // namespace engine
