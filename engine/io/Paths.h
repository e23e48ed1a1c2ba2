#pragma once

#include <string>
#include <vector>

namespace engine {

// The two folders the app keeps files in, both created on first use, and the folders of what the
// program ships with it, found from where the program itself is.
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

    // The folder the running program is in; empty when the system does not say.
    static std::string programFolder();
    // What ships with the program (assets, catalogue, generated media, sounds): share/ovenfeest beside
    // the program's folder. Installed that is <prefix>/share/ovenfeest for <prefix>/bin; a build folder
    // has a share/ovenfeest of its own that links to the checkout and the generated files, for its
    // bin/, tests/ and bench/ alike. Nothing is read from a folder fixed at build time.
    static std::string shippedDataPath();
    // Where a library the program opens on demand may be, in the order to try: beside the program,
    // then in lib/ovenfeest beside the program's folder.
    static std::vector<std::string> onDemandLibraryCandidates(const std::string& fileName);
};

}  // namespace engine
