// The session bus library's one entry symbol (BusBridge.h) and its connections.

#include "engine/platform/bus/GioBus.h"

namespace engine::gio_bus {

// Blocks until the connection is authenticated. The message-bus flag makes GDBus register with the
// bus and obtain a unique name, which method calls through it need. The caller owns the returned
// reference.
GDBusConnection* Connect(const char* address, GError** error) {
    return g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, error);
}

}  // namespace engine::gio_bus

extern "C" __attribute__((visibility("default"))) const BusBridge* ovf_bus_bridge() {
    using namespace engine::gio_bus;
    // Filled by position, so the order must follow the fields of BusBridge; static, so the
    // returned pointer stays valid while the library is loaded.
    static const BusBridge table{kBusBridgeVersion, ShowNotice,     CloseNotice, NoticeServiceAnswers,
                                 NewChooser,        RunChooser,     DismissChooser, FreeChooser};
    return &table;
}
