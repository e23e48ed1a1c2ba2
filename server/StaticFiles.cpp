/*
 * Maps a requested name to a file on disk and a file to its Content-Type. ResolveInside first
 * checks the name as text, then lets the file system resolve links and compares the result with
 * the root.
 */
#include "server/StaticFiles.h"

#include <array>
#include <string>
#include <utility>

namespace ovf::server {

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return std::nullopt;
  if (relative.find('\\') != std::string_view::npos || relative.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::size_t start = 0;
  // The "<=" gives a trailing slash its own round: "a/" yields "a" and then an empty segment,
  // which is refused.
  while (start <= relative.size()) {
    auto end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view segment = relative.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    start = end + 1;
  }
  std::error_code ec;
  // The root is resolved too, so that both paths compared below are free of links.
  auto base = std::filesystem::canonical(root, ec);
  if (ec) return std::nullopt;
  auto file = std::filesystem::canonical(base / std::filesystem::path(std::string(relative)), ec);
  if (ec || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  // A link inside the folder may point anywhere; only what resolves inside it is served.
  auto rel = file.lexically_relative(base);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  return file;
}

std::string_view ContentTypeFor(const std::filesystem::path& file) {
  // The count must equal the number of entries: a spare one would have an empty suffix and match
  // files without an extension.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kTypes{{
      {".json", "application/json; charset=utf-8"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".png", "image/png"},
      {".webp", "image/webp"},
      {".gif", "image/gif"},
      {".mp4", "video/mp4"},
      {".webm", "video/webm"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
      {".html", "text/html; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
  }};
  std::string extension = file.extension().string();
  // Lowers ASCII letters, so "FOTO.JPG" finds ".jpg".
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& [suffix, type] : kTypes) {
    if (suffix == extension) return type;
  }
  return "application/octet-stream";
}

}  // namespace ovf::server
