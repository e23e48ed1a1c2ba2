/*
 * Looks up the session bus address in the environment, afresh on each call.
 */
#include "engine/platform/SessionBus.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string socket = std::string(runtime) + "/bus";
        // With an error_code, exists returns false instead of throwing when the path cannot be
        // examined, so the address stays empty.
        std::error_code ec;
        if (std::filesystem::exists(socket, ec)) return "unix:path=" + socket;
    }
    return {};
}

}  // namespace engine
