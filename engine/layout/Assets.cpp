/*
 * Keeps the assets folder in a static built on first use, which the setter replaces for later
 * lookups.
 */
#include "engine/layout/Assets.h"

#include "engine/io/Paths.h"

namespace engine {

namespace {
std::string& Root() {
    static std::string root = Paths::shippedDataPath() + "/assets";
    return root;
}
}  // namespace

std::string Assets::root() { return Root(); }
void Assets::root(std::string folder) { Root() = std::move(folder); }

}  // namespace engine
