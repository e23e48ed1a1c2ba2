#include <gio/gio.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/platform/SessionBus.h"
#include "engine/platform/gallery/FileChooser.h"

namespace engine {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// One OpenFile exchange with the portal, on a thread and main context of its own: the call answers
// with a request object, and the viewer's choice arrives later as that object's Response signal.
struct Exchange {
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    GDBusConnection* bus = nullptr;
    std::string handle;
    ChooserOutcome outcome = ChooserOutcome::Cancelled;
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
                    self->outcome = ChooserOutcome::Chosen;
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

class PortalChooser : public ChooserRunner, public std::enable_shared_from_this<PortalChooser> {
public:
    std::string name() const override { return "desktop portal"; }

    void Open(const ChooserRequest& request, ChooserAnswer answer) override {
        const std::string address = SessionBusAddress();
        if (address.empty()) {
            answer(ChooserOutcome::Unavailable, {});
            return;
        }
        auto self = shared_from_this();
        std::thread([self, request, address, answer = std::move(answer)] {
            std::string path;
            ChooserOutcome outcome = self->Run(request, address, &path);
            answer(outcome, path);
        }).detach();
    }

    void Dismiss() override {
        std::lock_guard lock(mutex_);
        if (!current_) return;
        // The portal takes its dialog down when the request is closed; the loop ends either way.
        g_dbus_connection_call(current_->bus, kPortalName, current_->handle.c_str(), "org.freedesktop.portal.Request",
                               "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr, nullptr);
        // Quitting from inside the exchange's own context cannot come before its loop runs.
        g_main_context_invoke(current_->context, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, current_->loop);
    }

private:
    ChooserOutcome Run(const ChooserRequest& request, const std::string& address, std::string* path) {
        Exchange exchange;
        exchange.context = g_main_context_new();
        g_main_context_push_thread_default(exchange.context);
        exchange.loop = g_main_loop_new(exchange.context, FALSE);
        GError* error = nullptr;
        exchange.bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        ChooserOutcome outcome = ChooserOutcome::Unavailable;
        if (exchange.bus) outcome = Ask(exchange, request, path);
        if (error) g_error_free(error);
        {
            std::lock_guard lock(mutex_);
            current_ = nullptr;
        }
        if (exchange.bus) {
            g_dbus_connection_close_sync(exchange.bus, nullptr, nullptr);
            g_object_unref(exchange.bus);
        }
        g_main_loop_unref(exchange.loop);
        g_main_context_pop_thread_default(exchange.context);
        g_main_context_unref(exchange.context);
        return outcome;
    }

    ChooserOutcome Ask(Exchange& exchange, const ChooserRequest& request, std::string* path) {
        // The request object's path is known before the call, so its answer cannot be missed.
        std::string sender = g_dbus_connection_get_unique_name(exchange.bus);
        if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
        for (char& c : sender)
            if (c == '.') c = '_';
        const std::string token = "ovenfeest" + std::to_string(++counter_);
        exchange.handle = std::string(kPortalPath) + "/request/" + sender + "/" + token;
        const guint subscription = g_dbus_connection_signal_subscribe(
            exchange.bus, kPortalName, "org.freedesktop.portal.Request", "Response", exchange.handle.c_str(), nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &Exchange::OnResponse, &exchange, nullptr);

        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
        const bool image = request.kind == ChooserKind::Image;
        GVariant* filter = g_variant_new_parsed("[(%s, [(uint32 1, %s)])]", image ? "Foto's" : "Video's",
                                                image ? "image/*" : "video/*");
        g_variant_builder_add(&options, "{sv}", "filters", filter);
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            exchange.bus, kPortalName, kPortalPath, "org.freedesktop.portal.FileChooser", "OpenFile",
            g_variant_new("(ssa{sv})", "", request.title.c_str(), &options), G_VARIANT_TYPE("(o)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        if (!reply) {
            // No portal on this bus (or none that answers): the next way of choosing is tried.
            g_error_free(error);
            g_dbus_connection_signal_unsubscribe(exchange.bus, subscription);
            return ChooserOutcome::Unavailable;
        }
        g_variant_unref(reply);
        {
            std::lock_guard lock(mutex_);
            current_ = &exchange;
        }
        if (!exchange.responded) g_main_loop_run(exchange.loop);
        {
            std::lock_guard lock(mutex_);
            current_ = nullptr;
        }
        g_dbus_connection_signal_unsubscribe(exchange.bus, subscription);
        *path = exchange.path;
        return exchange.responded ? exchange.outcome : ChooserOutcome::Cancelled;
    }

    std::mutex mutex_;
    Exchange* current_ = nullptr;
    std::atomic<unsigned> counter_{0};
};

}  // namespace

std::shared_ptr<ChooserRunner> MakePortalChooser() { return std::make_shared<PortalChooser>(); }

}  // namespace engine
