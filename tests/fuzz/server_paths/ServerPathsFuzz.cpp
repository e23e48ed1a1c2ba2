// Paths from request targets as the content service resolves them to files: whatever a path holds,
// the file found lies inside the folder it was looked up in.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "server/PlayerPage.h"
#include "server/StaticFiles.h"

namespace {

struct Folders {
  Folders() {
    base = std::filesystem::temp_directory_path() / ("ovf-fuzz-paths-" + std::to_string(::getpid()));
    root = base / "root";
    std::filesystem::create_directories(root / "video");
    std::ofstream(root / "video" / "data.json") << "{}";
    std::ofstream(base / "outside.txt") << "secret";
    std::error_code ec;
    std::filesystem::create_directory_symlink(base, root / "link", ec);  // a way out that must stay shut
  }
  ~Folders() {
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  }
  std::filesystem::path base, root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Folders folders;
  std::string_view path(reinterpret_cast<const char*>(data), size);
  ovf::server::IsValidVideoId(path);
  auto file = ovf::server::ResolveInside(folders.root, path);
  if (!file) return 0;
  std::error_code ec;
  auto real = std::filesystem::weakly_canonical(*file, ec);
  auto root = std::filesystem::weakly_canonical(folders.root, ec);
  auto [end, _] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (end != root.end()) __builtin_trap();  // outside the folder
  ovf::server::ContentTypeFor(*file);
  return 0;
}
