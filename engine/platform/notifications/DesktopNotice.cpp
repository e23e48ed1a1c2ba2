#include "engine/platform/notifications/DesktopNotice.h"

#include <gio/gio.h>

#include "engine/platform/SessionBus.h"

namespace engine {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
constexpr int kTimeoutMs = 2000;

// One call on a connection of its own; the reply, or null when there is no bus or no service.
GVariant* Call(const char* method, GVariant* parameters, const GVariantType* replyType) {
    const std::string address = SessionBusAddress();
    if (address.empty()) {
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (bus == nullptr) {
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GVariant* reply = g_dbus_connection_call_sync(bus, kService, kPath, kInterface, method, parameters, replyType,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kTimeoutMs, nullptr, nullptr);
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return reply;
}

// The bus carries only valid UTF-8; anything else is shown with its bad bytes replaced.
std::string Utf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result = valid;
    g_free(valid);
    return result;
}

}  // namespace

std::optional<std::uint32_t> DesktopNotice::Show() const {
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "urgency", g_variant_new_byte(static_cast<guint8>(urgency)));
    if (!soundName.empty()) g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string(Utf8(soundName).c_str()));
    if (silent) g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    const std::string app = Utf8(appName), summary = Utf8(title), text = Utf8(body);
    GVariant* parameters = g_variant_new("(susssasa{sv}i)", app.c_str(), 0u, "", summary.c_str(), text.c_str(), &actions,
                                         &hints, -1);
    GVariant* reply = Call("Notify", parameters, G_VARIANT_TYPE("(u)"));
    if (reply == nullptr) return std::nullopt;
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    return id;
}

bool DesktopNotice::Close(std::uint32_t serviceId) {
    GVariant* reply = Call("CloseNotification", g_variant_new("(u)", serviceId), nullptr);
    if (reply == nullptr) return false;
    g_variant_unref(reply);
    return true;
}

bool DesktopNotice::ServiceAnswers() {
    GVariant* reply = Call("GetServerInformation", nullptr, G_VARIANT_TYPE("(ssss)"));
    if (reply == nullptr) return false;
    g_variant_unref(reply);
    return true;
}

}  // namespace engine
