/*
 * Works out the folders for the app's data and cache and for what ships with the program. A folder
 * set with SetDataDir takes precedence over the XDG ones and is looked up again on each call, so a
 * change affects later calls but not paths already handed out. The shipped paths are all derived
 * from programFolder, which is worked out once.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <SDL.h>

#include "engine/io/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "ovenfeest";

std::mutex& DataDirMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& DataDir() {
    static std::string dir;
    return dir;
}

std::string ChosenDataDir() {
    // Returns a copy made under the lock, so a SetDataDir on another thread cannot change the
    // string while it is in use.
    std::lock_guard lock(DataDirMutex());
    return DataDir();
}

// The XDG base folder from its variable, else from the home folder; relative values are ignored as
// the XDG rules require.
fs::path XdgBase(const char* variable, const char* homeRelative) {
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute()) return value;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / homeRelative;
    // With neither variable usable, files go below the system's temporary folder.
    return fs::temp_directory_path() / "ovenfeest-home" / homeRelative;
}

std::string Ensure(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // The path is returned even when creation failed, so the caller meets the problem when it
    // opens a file there.
    if (error) log::Error("Could not create folder {}: {}", folder.string(), error.message());
    return folder.string();
}

}  // namespace

std::string Paths::persistentDataPath() {
    auto chosen = ChosenDataDir();
    if (!chosen.empty()) return Ensure(chosen);
    return Ensure(XdgBase("XDG_DATA_HOME", ".local/share") / kAppFolder);
}

std::string Paths::temporaryCachePath() {
    auto chosen = ChosenDataDir();
    if (!chosen.empty()) return Ensure(fs::path(chosen) / "cache");
    return Ensure(XdgBase("XDG_CACHE_HOME", ".cache") / kAppFolder);
}

void Paths::SetDataDir(const std::string& folder) {
    std::string absolute = folder;
    if (!folder.empty()) {
        std::error_code error;
        // Made absolute now, so that a later change of the working directory does not move the
        // data folder. If that fails, the text is kept as given.
        auto full = fs::absolute(folder, error);
        if (!error) {
            full = full.lexically_normal();
            // Normalising keeps a trailing slash: "/tmp/p/" has an empty file name, and its parent
            // path is "/tmp/p".
            if (!full.has_filename() && full.has_parent_path()) full = full.parent_path();
            absolute = full.string();
        }
    }
    std::lock_guard lock(DataDirMutex());
    DataDir() = absolute;
}

std::string Paths::programFolder() {
    static const std::string folder = [] {
        std::error_code error;
        const fs::path program = fs::read_symlink("/proc/self/exe", error);
        if (!error) return program.parent_path().string();
        // Where /proc is not mounted, SDL asks the system in its own ways.
        std::string found;
        if (char* base = SDL_GetBasePath()) {
            // SDL's path ends in a separator, so parent_path removes just that: "/opt/x/bin/"
            // gives "/opt/x/bin".
            found = fs::path(base).parent_path().string();
            SDL_free(base);
        }
        return found;
    }();
    return folder;
}

std::string Paths::shippedDataPath() {
    return (fs::path(programFolder()).parent_path() / "share" / kAppFolder).string();
}

std::vector<std::string> Paths::onDemandLibraryCandidates(const std::string& fileName) {
    const std::string program = programFolder();
    // An unknown program folder gives no candidates, since the paths would otherwise be relative
    // to the working directory.
    if (program.empty()) return {};
    const fs::path folder(program);
    return {(folder / fileName).string(), (folder.parent_path() / "lib" / kAppFolder / fileName).string()};
}

}  // namespace engine
