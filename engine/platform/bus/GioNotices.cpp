// The desktop notifications on GDBus, inside the session bus library (BusBridge.h).

#include <gio/gio.h>

#include <string>

#include "engine/platform/bus/GioBus.h"

namespace engine::gio_bus {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// Milliseconds one method call may wait for its reply; the time spent connecting comes on top.
constexpr int kTimeoutMs = 2000;

// One call on a connection of its own; the reply, or null when there is no bus or no service.
GVariant* Call(const char* address, const char* method, GVariant* parameters, const GVariantType* replyType) {
    GDBusConnection* bus = address && *address ? Connect(address, nullptr) : nullptr;
    if (bus == nullptr) {
        // The parameters arrive as a floating reference, which the call below would consume.
        // Without a connection nothing does, so they are sunk and released here to avoid a leak.
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    // NO_AUTO_START keeps the bus from launching a service just for this call: when none runs, the
    // reply is null. A reply of another type than `replyType` gives null too.
    GVariant* reply = g_dbus_connection_call_sync(bus, kService, kPath, kInterface, method, parameters, replyType,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kTimeoutMs, nullptr, nullptr);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return reply;
}

// The bus carries only valid UTF-8; anything else is shown with its bad bytes replaced.
std::string Utf8(const char* text) {
    // A null pointer is taken as empty text, so callers need no check of their own.
    const std::string given = text ? text : "";
    if (g_utf8_validate(given.data(), static_cast<gssize>(given.size()), nullptr)) return given;
    gchar* valid = g_utf8_make_valid(given.data(), static_cast<gssize>(given.size()));
    std::string result = valid;
    g_free(valid);
    return result;
}

}  // namespace

int ShowNotice(const char* address, const BusNotice* notice, std::uint32_t* id) {
    if (notice == nullptr) return 0;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(static_cast<guint8>(notice->urgency)));
    const std::string sound = Utf8(notice->soundName);
    if (!sound.empty()) g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string(sound.c_str()));
    if (notice->silent) g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    const std::string app = Utf8(notice->appName), summary = Utf8(notice->title), text = Utf8(notice->body);
    // The arguments are the application, the id of a notice to replace (0 for a new one), the icon
    // (none), title, body, actions (none), hints, and -1 to leave the display time to the service.
    // g_variant_new consumes both builders, so they need no clearing.
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", app.c_str(), 0u, "", summary.c_str(), text.c_str(), &actions,
                                         &hints, -1);
    GVariant* reply = Call(address, "Notify", parameters, G_VARIANT_TYPE("(u)"));
    if (reply == nullptr) return 0;
    guint32 shown = 0;
    g_variant_get(reply, "(u)", &shown);
    g_variant_unref(reply);
    // Written only after a reply, so on failure the caller's variable keeps its old value.
    if (id) *id = shown;
    return 1;
}

int CloseNotice(const char* address, std::uint32_t id) {
    // No reply type is demanded, as only the arrival of a reply counts.
    GVariant* reply = Call(address, "CloseNotification", g_variant_new("(u)", id), nullptr);
    if (reply == nullptr) return 0;
    g_variant_unref(reply);
    return 1;
}

int NoticeServiceAnswers(const char* address) {
    // Asks for the server's details only to see whether a reply of four strings comes; the
    // contents are dropped.
    GVariant* reply = Call(address, "GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"));
    if (reply == nullptr) return 0;
    g_variant_unref(reply);
    return 1;
}

}  // namespace engine::gio_bus
