/*
 * Plays the desktop's notification service on a private session bus, so tests can see what would
 * have been shown. A thread runs a GLib loop that takes the D-Bus calls and records them; the
 * test's thread reads copies of those records. One mutex guards what the two threads share, and a
 * condition variable tells of each change. The constructor also points the process at this bus,
 * and the destructor stops the loop, joins the thread and takes the address away again.
 */
#include "tests/engine/platform/notifications/NotificationService.h"

#include <gio/gio.h>

#include <cstdlib>

namespace ovf::test {

// A friend of NotificationService, so that the callback reaches its private records while the
// header stays free of GDBus types.
struct NotificationServiceCalls {
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<NotificationService*>(data);
        const std::string name = method;
        if (name == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            gint32 timeout = 0;
            GVariant* actions = nullptr;
            GVariant* hints = nullptr;
            // The plain strings are borrowed from `parameters` and copied below; `actions` and
            // `hints` are references that must be released.
            g_variant_get(parameters, "(&su&s&s&s@as@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                          &timeout);
            NotificationService::Shown shown;
            shown.appName = app;
            shown.title = summary;
            shown.body = body;
            const gchar* sound = nullptr;
            // A hint that is absent, or of another type than asked for, leaves the default: an
            // empty sound name, or -1 for the urgency.
            if (g_variant_lookup(hints, "sound-name", "&s", &sound)) shown.soundName = sound;
            guint8 urgency = 0;
            if (g_variant_lookup(hints, "urgency", "y", &urgency)) shown.urgency = urgency;
            g_variant_unref(actions);
            g_variant_unref(hints);
            {
                std::lock_guard lock(self->mutex_);
                // Ids count up from 1 in the order of arrival.
                shown.id = self->nextId_++;
                self->shown_.push_back(shown);
            }
            // Recorded before the reply is sent, so a client that has its id can already find the
            // notification in shown().
            self->changed_.notify_all();
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", shown.id));
        } else if (name == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(parameters, "(u)", &id);
            {
                std::lock_guard lock(self->mutex_);
                self->closed_.push_back(id);
            }
            self->changed_.notify_all();
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "test", "ovf", "1", "1.2"));
        } else {
            // What remains is GetCapabilities, answered with an empty list.
            const gchar* none[] = {nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", none));
        }
    }
};

NotificationService::NotificationService(bool withService) {
    address_ = bus_.address();
    if (address_.empty()) return;
    // Set before the service thread starts, and also for a bus without a service, so that code
    // under test finds this bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    if (!withService) {
        ready_ = true;
        return;
    }
    thread_ = std::thread([this] { Serve(); });
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return serving_ || failed_; });
    // Stays false when the service failed or did not report within 20 seconds; tests check ready()
    // before going on.
    ready_ = serving_;
}

NotificationService::~NotificationService() {
    // The loop may not run yet when asked to quit, so the asking goes on until it has ended.
    while (thread_.joinable() && !done_) {
        {
            // Serve clears loop_ under this same lock before it releases the loop, so the pointer
            // is either null or still valid here.
            std::lock_guard lock(mutex_);
            if (loop_) g_main_loop_quit(loop_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // done_ is set before Serve has cleaned up, so the join is still needed before the members go.
    if (thread_.joinable()) thread_.join();
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

std::vector<NotificationService::Shown> NotificationService::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<std::uint32_t> NotificationService::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

// The condition is called without the lock, because it usually calls shown() or closed(), which
// take the same mutex, and that one cannot be locked twice.
bool NotificationService::WaitUntil(const std::function<bool()>& condition, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::unique_lock lock(mutex_);
        // The short wait also serves conditions that nobody signals, such as a file disappearing,
        // and makes up for a change that falls between the check and the wait.
        changed_.wait_for(lock, std::chrono::milliseconds(50));
    }
    // One last look, for a change during the final wait.
    return condition();
}

// Body of the service thread. The context is made its default before connecting, so the calls are
// handled here and not on the test's thread.
void NotificationService::Serve() {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/></method>"
        "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
        "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
        "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
        "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
        "</interface></node>",
        nullptr);
    static const GDBusInterfaceVTable vtable = {&NotificationServiceCalls::OnCall, nullptr, nullptr, {}};
    bool ok = bus && node &&
              g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable,
                                                this, nullptr, nullptr) > 0;
    if (ok) {
        // The name comes after the object, so a client that sees the service can call it at once.
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
            5000, nullptr, nullptr);
        ok = reply != nullptr;
        if (reply) g_variant_unref(reply);
    }
    {
        std::lock_guard lock(mutex_);
        // Published together with the outcome, so the destructor can stop the loop from then on.
        loop_ = loop;
        serving_ = ok;
        failed_ = !ok;
    }
    changed_.notify_all();
    if (ok) g_main_loop_run(loop);
    {
        std::lock_guard lock(mutex_);
        // Cleared before the loop is released below, which keeps the destructor from quitting a
        // loop that is gone.
        loop_ = nullptr;
    }
    // Ends the destructor's repeated asking, also when the loop never ran.
    done_ = true;
    if (node) g_dbus_node_info_unref(node);
    if (bus) {
        g_dbus_connection_close_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
    }
    g_main_loop_unref(loop);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
}

}  // namespace ovf::test
