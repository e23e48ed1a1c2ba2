#pragma once

#include <string>

namespace engine {

// The desktop user's own folders as the XDG user-directories convention names them: the
// XDG_PICTURES_DIR / XDG_DOWNLOAD_DIR environment variables, else the lines of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs), else ~/Pictures and ~/Downloads.
// Read on every call; nothing is created.
class UserFolders {
public:
    static std::string Pictures();
    static std::string Downloads();
};

}  // namespace engine
