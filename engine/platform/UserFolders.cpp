/*
 * Resolves a user folder by trying the environment, then user-dirs.dirs, then a fixed name under
 * the home folder; an absolute path from an earlier source wins.
 */
#include "engine/platform/UserFolders.h"

#include <cstdlib>
#include <fstream>

namespace engine {

namespace {

std::string Home() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// One value of user-dirs.dirs: NAME="$HOME/Folder" or NAME="/absolute/folder".
std::string FromDirsFile(const std::string& name) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (config && *config ? std::string(config) : Home() + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The "=" is part of the match, so a longer key that merely starts with `name` is not
        // taken.
        if (line.rfind(name + "=", 0) != 0) continue;
        std::string value = line.substr(name.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is expanded: "$HOME/Photos" with the home /home/a becomes
        // "/home/a/Photos".
        if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
        // A value that is still not absolute is passed over, and the search goes on to later
        // lines.
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

std::string Folder(const char* name, const char* fallback) {
    const char* set = std::getenv(name);
    if (set && *set == '/') return set;
    std::string listed = FromDirsFile(name);
    if (!listed.empty()) return listed;
    return Home() + "/" + fallback;
}

}  // namespace

std::string UserFolders::Pictures() { return Folder("XDG_PICTURES_DIR", "Pictures"); }
std::string UserFolders::Downloads() { return Folder("XDG_DOWNLOAD_DIR", "Downloads"); }

}  // namespace engine
