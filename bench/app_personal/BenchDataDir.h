#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/io/Paths.h"

namespace ovf::bench {

// Points the persistent data folder (and with it the settings store) at a folder of this process's
// own under the temporary folder, once, and removes it when the process ends.
inline void UseTemporaryDataDir(const std::string& name) {
    static const bool done = [&name] {
        const auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::Paths::SetDataDir(dir.string());
        std::atexit([] { std::filesystem::remove_all(engine::Paths::persistentDataPath()); });
        return true;
    }();
    (void)done;
}

}  // namespace ovf::bench
