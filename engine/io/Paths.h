#pragma once

#include <string>

namespace engine {

// The two folders the app keeps files in. Both are created on first use.
//   persistentDataPath: $XDG_DATA_HOME/ovenfeest (~/.local/share/ovenfeest), or the folder given with
//                       --data-dir, which lets tests and several profiles live side by side.
//   temporaryCachePath: $XDG_CACHE_HOME/ovenfeest (~/.cache/ovenfeest), or "cache" inside the data
//                       folder when one was given, so a profile is one folder.
class Paths {
public:
    static std::string persistentDataPath();
    static std::string temporaryCachePath();

    // Chooses the data folder for the rest of the run; an empty path returns to the XDG folders.
    static void SetDataDir(const std::string& folder);
};

}  // namespace engine
