#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace ovf::server {

// Opens the service's SQLite file `name` in `folder` (made if needed) with `open`. When the file is
// there but cannot be used, it is kept for inspection as "<name>.damaged-<time>" and a new one is
// started. False when even a new file cannot be opened; `open` has then said why.
bool OpenStoreFile(const std::filesystem::path& folder, const char* name, const char* what,
                   const std::function<bool(const std::filesystem::path& file)>& open);

}  // namespace ovf::server
