/*
 * Looks for a shared library in a list of candidate paths, opens the first one that exists and
 * returns the address of its entry symbol, or null with the reason in failure.
 */
#include "engine/platform/OnDemandLibrary.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine/io/Paths.h"

namespace engine {

void* OpenOnDemandLibrary(const char* fileName, const char* entrySymbol, const std::string& what,
                          std::string& failure) {
    std::string tried;
    for (const std::filesystem::path candidate : Paths::onDemandLibraryCandidates(fileName)) {
        // With an error code, exists does not throw; a path that can't be checked counts as
        // absent.
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) {
            tried += (tried.empty() ? "" : ", ") + candidate.string();
            continue;
        }
        // Kept open for the rest of the run: the libraries behind it keep state of their own.
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        // A file that exists but won't load ends the search, so later candidates can't hide the
        // reason.
        if (library == nullptr) {
            const char* reason = dlerror();
            failure = what + " " + candidate.string() + " could not be opened" +
                      (reason ? std::string(": ") + reason : "");
            return nullptr;
        }
        void* entry = dlsym(library, entrySymbol);
        if (entry == nullptr) failure = what + " " + candidate.string() + " does not fit this program";
        return entry;
    }
    failure = "no " + what + " (looked for " + tried + ")";
    return nullptr;
}

}  // namespace engine
