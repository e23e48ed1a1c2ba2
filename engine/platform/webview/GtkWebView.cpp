// The in-app web view on WebKitGTK, built as a library of its own (libovf_platform_web_view.so) that
// the program opens the first time a web view is made: merely linking GTK and WebKit would add about
// a tenth of a second to every start. Each view is a borderless toplevel window holding an optional
// toolbar above the WebKit view; the program places it over a rectangle of its own window.

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/webview/WebViewBridge.h"

struct WebViewBridgeView {
    int references = 1;  // the owner's, and one per evaluation or signal still running
    bool dead = false;
    GtkWidget* window = nullptr;
    GtkWidget* toolbar = nullptr;
    GtkWidget* doneButton = nullptr;
    WebKitWebView* view = nullptr;
    // A context of the view's own, so that its network process ends with the view.
    WebKitWebContext* webContext = nullptr;
    WebViewBridgeCallbacks callbacks{};
    void* context = nullptr;
    std::string messagePrefix;  // "<scheme>:"
    bool openLinksExternally = false;
    bool backKeyEnabled = false;
    bool toolbarVisible = false;
    bool loadFailed = false;
    bool placed = false;
    int x = 0, y = 0, width = 0, height = 0;
    int pumpsSinceRaise = 0;
};

namespace {

void Fail(char* error, std::size_t size, const std::string& reason) {
    if (error != nullptr && size > 0) std::snprintf(error, size, "%s", reason.c_str());
}

void Retain(WebViewBridgeView* v) { ++v->references; }

struct Remains {
    GtkWidget* window;
    WebKitWebContext* webContext;
};

gboolean DestroyLater(gpointer data) {
    auto* remains = static_cast<Remains*>(data);
    if (remains->window != nullptr) gtk_widget_destroy(remains->window);
    if (remains->webContext != nullptr) g_object_unref(remains->webContext);
    delete remains;
    return G_SOURCE_REMOVE;
}

void Release(WebViewBridgeView* v) {
    if (--v->references > 0) return;
    // The window and the context go from an idle call: this may run inside one of the view's signals.
    g_idle_add(DestroyLater, new Remains{v->window, v->webContext});
    delete v;
}

// Keeps the view alive over a call into the owner, which may destroy it.
struct Hold {
    explicit Hold(WebViewBridgeView* v) : view(v) { Retain(v); }
    ~Hold() { Release(view); }
    WebViewBridgeView* view;
};

void AskToClose(WebViewBridgeView* v) {
    if (v->dead || v->callbacks.shouldClose == nullptr) return;
    Hold hold(v);
    v->callbacks.shouldClose(v->context);
}

void HandleLoadChanged(WebKitWebView* webView, WebKitLoadEvent event, gpointer data) {
    auto* v = static_cast<WebViewBridgeView*>(data);
    if (v->dead) return;
    if (event == WEBKIT_LOAD_STARTED) v->loadFailed = false;
    if (event != WEBKIT_LOAD_FINISHED || v->callbacks.pageFinished == nullptr) return;
    // "load-finished" also comes after a failed load; the failure was noted by HandleLoadFailed.
    int status = 0;
    if (!v->loadFailed) {
        WebKitWebResource* resource = webkit_web_view_get_main_resource(webView);
        WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
        status = response ? static_cast<int>(webkit_uri_response_get_status_code(response)) : 0;
    }
    const char* address = webkit_web_view_get_uri(webView);
    Hold hold(v);
    v->callbacks.pageFinished(v->context, status, address ? address : "");
}

gboolean HandleLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
    auto* v = static_cast<WebViewBridgeView*>(data);
    // A navigation the policy stopped (a message address, a link sent to the browser) is no failure.
    const bool stoppedByPolicy = error != nullptr && error->domain == WEBKIT_POLICY_ERROR;
    const bool cancelled = error != nullptr && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
    if (!stoppedByPolicy && !cancelled) v->loadFailed = true;
    return FALSE;
}

bool StartsWith(const char* text, const std::string& prefix) {
    return text != nullptr && std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

gboolean HandleDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                            gpointer data) {
    auto* v = static_cast<WebViewBridgeView*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (v->dead) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // The message address is never loaded: what follows the scheme goes to the owner.
    if (StartsWith(uri, v->messagePrefix)) {
        webkit_policy_decision_ignore(decision);
        std::string message = uri + v->messagePrefix.size();
        while (message.starts_with("/")) message.erase(0, 1);
        if (v->callbacks.messageReceived != nullptr) {
            Hold hold(v);
            v->callbacks.messageReceived(v->context, message.c_str());
        }
        return TRUE;
    }
    const bool followedLink = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
                              type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    if (followedLink && v->openLinksExternally && uri != nullptr) {
        webkit_policy_decision_ignore(decision);
        if (v->callbacks.openExternally != nullptr) {
            Hold hold(v);
            v->callbacks.openExternally(v->context, uri);
        }
        return TRUE;
    }
    // A page's request for a new window opens in this view instead.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION && request != nullptr) {
        webkit_policy_decision_ignore(decision);
        webkit_web_view_load_request(v->view, request);
        return TRUE;
    }
    return FALSE;
}

gboolean HandleKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* v = static_cast<WebViewBridgeView*>(data);
    if (event->keyval != GDK_KEY_Escape || !v->backKeyEnabled) return FALSE;
    AskToClose(v);
    return TRUE;
}

gboolean HandleDeleteEvent(GtkWidget*, GdkEvent*, gpointer data) {
    AskToClose(static_cast<WebViewBridgeView*>(data));
    return TRUE;  // the owner destroys the view if it allows the close
}

void HandleDoneClicked(GtkButton*, gpointer data) { AskToClose(static_cast<WebViewBridgeView*>(data)); }
void HandlePageClose(WebKitWebView*, gpointer data) { AskToClose(static_cast<WebViewBridgeView*>(data)); }

// No callout menu on a long press or right click.
gboolean HandleContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
    return TRUE;
}

// No zooming with the wheel and the control key, nor with a pinch.
gboolean HandleScroll(GtkWidget*, GdkEventScroll* event, gpointer) {
    return (event->state & GDK_CONTROL_MASK) != 0 ? TRUE : FALSE;
}

void KeepZoomAtOne(WebKitWebView* webView, GParamSpec*, gpointer) {
    if (webkit_web_view_get_zoom_level(webView) != 1.0) webkit_web_view_set_zoom_level(webView, 1.0);
}

// Scroll bars and dragging off; the page scrolls by wheel and keys alone.
constexpr const char* kPageStyle = "::-webkit-scrollbar { display: none; } * { -webkit-user-drag: none; }";

// GTK keeps what it sets up at start until the process ends.
bool InitToolkit() { return gtk_init_check(nullptr, nullptr); }

int Start(char* error, std::size_t errorSize) {
    static int started = -1;
    static std::string reason;
    if (started < 0) {
        const char* x11 = g_getenv("DISPLAY");
        const char* wayland = g_getenv("WAYLAND_DISPLAY");
        if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
            started = 0;
            reason = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        } else if (!InitToolkit()) {
            started = 0;
            reason = std::string("GTK could not open the display ") + (x11 ? x11 : wayland);
        } else {
            started = 1;
        }
    }
    if (started == 0) Fail(error, errorSize, reason);
    return started;
}

WebViewBridgeView* Create(const WebViewBridgeOptions* options, const WebViewBridgeCallbacks* callbacks, void* context,
                          char* error, std::size_t errorSize) {
    if (Start(error, errorSize) == 0) return nullptr;
    auto* v = new WebViewBridgeView;
    v->callbacks = *callbacks;
    v->context = context;
    v->messagePrefix = std::string(options->messageScheme ? options->messageScheme : "ovfwebview") + ":";

    WebKitSettings* settings = webkit_settings_new();
    // Software rendering looks the same here and keeps some 60 MB off the web process.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_media_playback_allows_inline(settings, options->allowsInlineMediaPlayback != 0);
    webkit_settings_set_media_playback_requires_user_gesture(settings, options->allowsAutoplay == 0);
    webkit_settings_set_enable_javascript(settings, TRUE);

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserStyleSheet* style = webkit_user_style_sheet_new(kPageStyle, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, style);
    webkit_user_style_sheet_unref(style);

    v->webContext = webkit_web_context_new();
    v->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, "user-content-manager", content,
                                           "web-context", v->webContext, nullptr));
    g_object_unref(settings);
    g_object_unref(content);

    v->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(v->window), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(v->window), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(v->window), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(v->window), TRUE);
    gtk_window_set_title(GTK_WINDOW(v->window), "Ovenfeest");

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    v->toolbar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    v->doneButton = gtk_button_new_with_label("Done");
    gtk_box_pack_end(GTK_BOX(v->toolbar), v->doneButton, FALSE, FALSE, 4);
    gtk_box_pack_start(GTK_BOX(box), v->toolbar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(v->view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(v->window), box);
    gtk_widget_show_all(box);
    gtk_widget_hide(v->toolbar);

    g_signal_connect(v->view, "load-changed", G_CALLBACK(HandleLoadChanged), v);
    g_signal_connect(v->view, "load-failed", G_CALLBACK(HandleLoadFailed), v);
    g_signal_connect(v->view, "decide-policy", G_CALLBACK(HandleDecidePolicy), v);
    g_signal_connect(v->view, "close", G_CALLBACK(HandlePageClose), v);
    g_signal_connect(v->view, "context-menu", G_CALLBACK(HandleContextMenu), v);
    g_signal_connect(v->view, "scroll-event", G_CALLBACK(HandleScroll), v);
    g_signal_connect(v->view, "notify::zoom-level", G_CALLBACK(KeepZoomAtOne), v);
    g_signal_connect(v->window, "key-press-event", G_CALLBACK(HandleKeyPress), v);
    g_signal_connect(v->window, "delete-event", G_CALLBACK(HandleDeleteEvent), v);
    g_signal_connect(v->doneButton, "clicked", G_CALLBACK(HandleDoneClicked), v);
    return v;
}

void Destroy(WebViewBridgeView* v) {
    if (v == nullptr || v->dead) return;
    v->dead = true;
    v->callbacks = {};
    g_signal_handlers_disconnect_matched(v->view, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, v);
    g_signal_handlers_disconnect_matched(v->window, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, v);
    g_signal_handlers_disconnect_matched(v->doneButton, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, v);
    webkit_web_view_stop_loading(v->view);
    gtk_widget_hide(v->window);
    Release(v);
}

void Load(WebViewBridgeView* v, const char* address) {
    if (!v->dead) webkit_web_view_load_uri(v->view, address);
}

struct Evaluation {
    WebViewBridgeView* view;
    WebViewBridgeScriptDone done;
    void* context;
};

void HandleEvaluated(GObject* source, GAsyncResult* result, gpointer data) {
    auto* evaluation = static_cast<Evaluation*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    WebViewBridgeView* v = evaluation->view;
    const int alive = v->dead ? 0 : 1;
    std::string code = "0";
    std::string text;
    if (error != nullptr) {
        code = std::to_string(error->code != 0 ? error->code : -1);
        text = error->message ? error->message : "";
        g_error_free(error);
    } else if (value != nullptr && !jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
        gchar* s = jsc_value_to_string(value);
        text = s ? s : "";
        g_free(s);
    }
    if (value != nullptr) g_object_unref(value);
    evaluation->done(evaluation->context, alive, code.c_str(), text.c_str());
    delete evaluation;
    Release(v);
}

void Evaluate(WebViewBridgeView* v, const char* script, WebViewBridgeScriptDone done, void* context) {
    if (v->dead) {
        done(context, 0, "-1", "the web view is gone");
        return;
    }
    Retain(v);
    auto* evaluation = new Evaluation{v, done, context};
    webkit_web_view_evaluate_javascript(v->view, script, -1, nullptr, nullptr, nullptr, HandleEvaluated, evaluation);
}

int CanGoBack(WebViewBridgeView* v) { return !v->dead && webkit_web_view_can_go_back(v->view) ? 1 : 0; }
void GoBack(WebViewBridgeView* v) {
    if (!v->dead) webkit_web_view_go_back(v->view);
}

// The host's upper left on the desktop, asked of the X server itself: without a window manager a
// program's own idea of its window's place can be wrong (after full screen, for one).
bool HostOrigin(unsigned long hostWindow, int& x, int& y) {
    static unsigned long cachedId = 0;
    static GdkWindow* cached = nullptr;
    GdkDisplay* display = gdk_display_get_default();
    if (hostWindow == 0 || display == nullptr || !GDK_IS_X11_DISPLAY(display)) return false;
    if (cachedId != hostWindow) {
        if (cached != nullptr) g_object_unref(cached);
        cached = gdk_x11_window_foreign_new_for_display(display, hostWindow);
        cachedId = cached != nullptr ? hostWindow : 0;
    }
    if (cached == nullptr) return false;
    gdk_window_get_origin(cached, &x, &y);
    return true;
}

void Place(WebViewBridgeView* v, unsigned long hostWindow, int x, int y, int width, int height) {
    if (v->dead) return;
    int originX = 0, originY = 0;
    if (HostOrigin(hostWindow, originX, originY)) {
        x += originX;
        y += originY;
    }
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    GdkWindow* window = gtk_widget_get_window(v->window);
    const bool moved = !v->placed || x != v->x || y != v->y || width != v->width || height != v->height;
    if (moved) {
        v->placed = true;
        v->x = x;
        v->y = y;
        v->width = width;
        v->height = height;
        gtk_window_move(GTK_WINDOW(v->window), x, y);
        gtk_widget_set_size_request(v->window, width, height);
        gtk_window_resize(GTK_WINDOW(v->window), width, height);
    }
    // Without a window manager nothing keeps the view above the app's window when that one is raised
    // (going full screen does), so it is raised again now and then.
    if (window != nullptr && (moved || ++v->pumpsSinceRaise >= 30)) {
        v->pumpsSinceRaise = 0;
        gdk_window_raise(window);
    }
}

void SetVisible(WebViewBridgeView* v, int visible) {
    if (v->dead) return;
    if (visible) {
        gtk_widget_show(v->window);
        gtk_window_present(GTK_WINDOW(v->window));
        gtk_widget_grab_focus(GTK_WIDGET(v->view));
    } else {
        gtk_widget_hide(v->window);
    }
}

void SetToolbar(WebViewBridgeView* v, int visible, const char* label) {
    if (v->dead) return;
    if (label != nullptr) gtk_button_set_label(GTK_BUTTON(v->doneButton), label);
    v->toolbarVisible = visible != 0;
    gtk_widget_set_visible(v->toolbar, v->toolbarVisible);
}

void SetOpenLinksExternally(WebViewBridgeView* v, int external) { v->openLinksExternally = external != 0; }
void SetBackKeyEnabled(WebViewBridgeView* v, int enabled) { v->backKeyEnabled = enabled != 0; }

void Pump() {
    // Bounded, so that a page that keeps the context busy cannot hold up the frame.
    for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

const WebViewBridge kBridge = {
    kWebViewBridgeVersion, Start, Create, Destroy, Load, Evaluate, CanGoBack, GoBack, Place, SetVisible,
    SetToolbar, SetOpenLinksExternally, SetBackKeyEnabled, Pump,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const WebViewBridge* ovf_web_view_bridge() { return &kBridge; }
