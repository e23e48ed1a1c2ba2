#pragma once

// The entry points of the web view library (libovf_platform_web_view.so), the part of the in-app web
// view that runs on WebKitGTK. It is a plain C table so that the program links none of GTK or WebKit:
// the loader (WebViewLibrary) opens the library the first time a web view is made and looks up one
// symbol, ovf_web_view_bridge, which returns this table. Everything here runs on the main thread,
// inside the frame loop's pump. Strings are UTF-8 and NUL-terminated; a call that fails writes the
// reason into `error` (at most errorSize bytes, NUL included) and returns 0 or null.

#include <cstddef>

extern "C" {

// Raised whenever the table changes shape; the loader refuses a library of another version.
constexpr int kWebViewBridgeVersion = 2;

struct WebViewBridgeView;

// What a view reports. `context` is the one given to create; none of these is called after destroy.
struct WebViewBridgeCallbacks {
    // The main frame finished loading: the HTTP status of its main resource (0 when the load failed or
    // had no HTTP answer) and its address.
    void (*pageFinished)(void* context, int statusCode, const char* address);
    // The page, the back key (Escape) or the toolbar's done button asks for the view to close.
    void (*shouldClose)(void* context);
    // The page navigated to the view's message address; `message` is what follows the scheme.
    void (*messageReceived)(void* context, const char* message);
    // A link to be opened in the desktop's browser instead of the view.
    void (*openExternally)(void* context, const char* address);
};

struct WebViewBridgeOptions {
    int allowsInlineMediaPlayback;
    int allowsAutoplay;
    // Navigations to "<messageScheme>:..." are reported as messages and never loaded.
    const char* messageScheme;
};

// The end of one script evaluation. `alive` is 0 when the view was destroyed meanwhile: the receiver
// then only releases its context. `resultCode` is "0" on success; `value` the script's value as text
// (empty for undefined), or the error's message.
using WebViewBridgeScriptDone = void (*)(void* context, int alive, const char* resultCode, const char* value);

struct WebViewBridge {
    int version;
    // Starts the toolkit on the display of the environment, once; later calls return the first answer.
    int (*start)(char* error, std::size_t errorSize);
    WebViewBridgeView* (*create)(const WebViewBridgeOptions* options, const WebViewBridgeCallbacks* callbacks,
                                 void* context, char* error, std::size_t errorSize);
    // Takes the view off the screen at once; its window and processes go at the next pump.
    void (*destroy)(WebViewBridgeView* view);
    void (*load)(WebViewBridgeView* view, const char* address);
    void (*evaluate)(WebViewBridgeView* view, const char* script, WebViewBridgeScriptDone done, void* context);
    int (*canGoBack)(WebViewBridgeView* view);
    void (*goBack)(WebViewBridgeView* view);
    // Keeps the view over a rectangle of the host window (an X11 window id; 0 for none, when the
    // rectangle is in desktop coordinates), origin at the host's upper left, in the display's pixels.
    // Called every frame: the host's own place on the desktop is looked up each time, so the view
    // follows the host's moves, and it is raised above the host whenever it moved or the host may
    // have come up over it.
    void (*place)(WebViewBridgeView* view, unsigned long hostWindow, int x, int y, int width, int height);
    void (*setVisible)(WebViewBridgeView* view, int visible);
    void (*setToolbar)(WebViewBridgeView* view, int visible, const char* doneButtonLabel);
    void (*setOpenLinksExternally)(WebViewBridgeView* view, int external);
    void (*setBackKeyEnabled)(WebViewBridgeView* view, int enabled);
    // Runs what is due on the toolkit's main context without ever blocking.
    void (*pump)(void);
};

using WebViewBridgeEntry = const WebViewBridge* (*)();

}  // extern "C"
