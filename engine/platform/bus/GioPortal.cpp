// The desktop portal's file chooser on GDBus, inside the session bus library (BusBridge.h).

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/platform/bus/GioBus.h"

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// One OpenFile exchange with the portal, on the calling thread and a main context of its own: the
// call answers with a request object, and the viewer's choice arrives later as that object's
// Response signal.
struct Exchange {
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* bus = nullptr;
    std::string handle;
    BusChooserOutcome outcome = kBusChooserCancelled;
    std::string path;
    bool responded = false;

    static void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant* parameters, gpointer data) {
        auto* self = static_cast<Exchange*>(data);
        guint32 code = 2;
        GVariant* results = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &code, &results);
        if (code == 0 && results) {
            const gchar** uris = nullptr;
            if (g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
                if (gchar* file = g_filename_from_uri(uris[0], nullptr, nullptr)) {
                    self->outcome = kBusChooserChosen;
                    self->path = file;
                    g_free(file);
                }
            }
            g_free(uris);
        }
        if (results) g_variant_unref(results);
        self->responded = true;
        g_main_loop_quit(self->loop);
    }
};

}  // namespace

struct BusChooser {
    std::mutex mutex;
    Exchange* current = nullptr;
    std::atomic<unsigned> counter{0};

    BusChooserOutcome Ask(Exchange& exchange, const char* title, bool image) {
        // The request object's path is known before the call, so its answer cannot be missed.
        std::string sender = g_dbus_connection_get_unique_name(exchange.bus);
        if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
        for (char& c : sender)
            if (c == '.') c = '_';
        const std::string token = "ovenfeest" + std::to_string(++counter);
        exchange.handle = std::string(kPortalPath) + "/request/" + sender + "/" + token;
        const guint subscription = g_dbus_connection_signal_subscribe(
            exchange.bus, kPortalName, "org.freedesktop.portal.Request", "Response", exchange.handle.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &Exchange::OnResponse, &exchange, nullptr);

        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
        GVariant* filter = g_variant_new_parsed("[(%s, [(uint32 1, %s)])]", image ? "Foto's" : "Video's",
                                                image ? "image/*" : "video/*");
        g_variant_builder_add(&options, "{sv}", "filters", filter);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            exchange.bus, kPortalName, kPortalPath, "org.freedesktop.portal.FileChooser", "OpenFile",
            g_variant_new("(ssa{sv})", "", title ? title : "", &options), G_VARIANT_TYPE("(o)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        if (!reply) {
            // No portal on this bus (or none that answers): the next way of choosing is tried.
            g_error_free(error);
            g_dbus_connection_signal_unsubscribe(exchange.bus, subscription);
            return kBusChooserUnavailable;
        }
        g_variant_unref(reply);
        {
            std::lock_guard lock(mutex);
            current = &exchange;
        }
        if (!exchange.responded) g_main_loop_run(exchange.loop);
        {
            std::lock_guard lock(mutex);
            current = nullptr;
        }
        g_dbus_connection_signal_unsubscribe(exchange.bus, subscription);
        return exchange.responded ? exchange.outcome : kBusChooserCancelled;
    }
};

namespace engine::gio_bus {

BusChooser* NewChooser() { return new BusChooser(); }

void FreeChooser(BusChooser* chooser) { delete chooser; }

int RunChooser(BusChooser* chooser, const char* address, const char* title, int image, char* path, std::size_t pathSize) {
    if (chooser == nullptr || address == nullptr || *address == '\0') return kBusChooserUnavailable;
    Exchange exchange;
    exchange.context = g_main_context_new();
    g_main_context_push_thread_default(exchange.context);
    exchange.loop = g_main_loop_new(exchange.context, FALSE);
    GError* error = nullptr;
    exchange.bus = Connect(address, &error);
    BusChooserOutcome outcome = kBusChooserUnavailable;
    if (exchange.bus) outcome = chooser->Ask(exchange, title, image != 0);
    if (error) g_error_free(error);
    if (exchange.bus) {
        g_dbus_connection_close_sync(exchange.bus, nullptr, nullptr);
        g_object_unref(exchange.bus);
    }
    g_main_loop_unref(exchange.loop);
    g_main_context_pop_thread_default(exchange.context);
    g_main_context_unref(exchange.context);
    if (outcome == kBusChooserChosen) {
        // A path that does not fit the caller's buffer is no path it could open.
        if (path == nullptr || exchange.path.size() + 1 > pathSize) return kBusChooserCancelled;
        std::snprintf(path, pathSize, "%s", exchange.path.c_str());
    }
    return outcome;
}

void DismissChooser(BusChooser* chooser) {
    if (chooser == nullptr) return;
    std::lock_guard lock(chooser->mutex);
    Exchange* current = chooser->current;
    if (current == nullptr) return;
    // The portal takes its dialog down when the request is closed; the loop ends either way.
    g_dbus_connection_call(current->bus, kPortalName, current->handle.c_str(), "org.freedesktop.portal.Request", "Close",
                           nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr, nullptr);
    // Quitting from inside the exchange's own context cannot come before its loop runs.
    g_main_context_invoke(current->context, [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }, current->loop);
}

}  // namespace engine::gio_bus
