#include "engine/layout/Assets.h"

#include <SDL.h>

#include <filesystem>

namespace engine {

namespace {
std::string& Root() {
    static std::string root = [] {
        std::string found = std::string(OVF_SOURCE_DIR) + "/assets";
        if (char* base = SDL_GetBasePath()) {
            std::filesystem::path beside = std::filesystem::path(base) / "assets";
            SDL_free(base);
            std::error_code ec;
            if (std::filesystem::is_regular_file(beside / "theme.xml", ec)) found = beside.string();
        }
        return found;
    }();
    return root;
}
}  // namespace

std::string Assets::root() { return Root(); }
void Assets::root(std::string folder) { Root() = std::move(folder); }

}  // namespace engine
