/*
 * Tries to open a store's file and, if an existing one fails, renames it and tries once more under
 * the freed name.
 */
#include "server/StoreFile.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace ovf::server {

bool OpenStoreFile(const std::filesystem::path& folder, const char* name, const char* what,
                   const std::function<bool(const std::filesystem::path& file)>& open) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto file = folder / name;
  if (open(file)) return true;
  // Without a file there is nothing to move aside.
  if (!std::filesystem::exists(file, ec)) return false;
  // The file is there but unusable: keep it for inspection and start again.
  auto aside = file;
  // The clock count keeps an earlier copy from being overwritten.
  aside += ".damaged-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  std::filesystem::rename(file, aside, ec);
  if (ec) return false;
  spdlog::warn("{} was damaged; moved aside to {}", what, aside.string());
  return open(file);
}

}  // namespace ovf::server
