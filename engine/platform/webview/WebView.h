#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// A rectangle of the app's drawing surface in pixels, origin at the lower left (the UI's own screen
// coordinates).
struct WebViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WebViewRect&) const = default;
};

// Where a web view goes, asked again on every frame so that it follows the element it covers. Empty
// while there is nothing to cover (the view keeps its last place).
using WebViewFrameSource = std::function<std::optional<WebViewRect>()>;

// A message the page sent by navigating to the view's message address ("<scheme>:close").
struct WebViewMessage {
    std::string rawMessage;  // the whole address
    std::string path;        // what follows the scheme: "close"
};

// The in-app web view: a page loaded into a rectangle of the screen, scripts run in it, and the page's
// events reported back. One object is one view; destroying the object destroys the view, and nothing
// it started (a script's result, a message) is delivered afterwards. Every call and every handler runs
// on the main thread, between frames.
class WebView {
  public:
    virtual ~WebView() = default;

    // Result code of a script step that succeeded.
    static constexpr const char* SCRIPT_SUCCESS = "0";

    using ScriptResult = std::function<void(const std::string& resultCode, const std::string& value)>;

    // The back key (Escape) asks the view to close (OnShouldClose) instead of going to the app.
    virtual void SetBackButtonEnabled(bool enabled) = 0;
    // Bouncing, the long-press callout, dragging, both scroll bars and zooming, all at once.
    virtual void SetInteractionsEnabled(bool enabled) = 0;
    virtual void SetImmersiveModeEnabled(bool enabled) = 0;
    // The view's own toolbar with its done button (which asks the view to close), for this view only.
    virtual void SetShowToolbar(bool show) = 0;
    virtual void SetToolbarDoneButtonText(const std::string& text) = 0;
    // Links the viewer follows from now on open in the desktop's browser, not in the view.
    virtual void SetOpenLinksInExternalBrowser(bool external) = 0;

    virtual void Load(const std::string& address) = 0;
    // Adds the script's functions to the current page; `done` gets the result code.
    virtual void AddJavaScript(const std::string& source, ScriptResult done) = 0;
    virtual void EvaluateJavaScript(const std::string& source, ScriptResult done) = 0;
    virtual bool CanGoBack() const = 0;
    virtual void GoBack() = 0;

    // Where the view goes; asked again every frame.
    virtual void SetFrame(WebViewFrameSource frame) = 0;
    // Shows the view (no fade, no transition edge, over `duration` seconds) or takes it off the screen.
    virtual void Show(double duration) = 0;
    virtual void Hide() = 0;

    // Events. A handler may destroy the view.
    std::function<void(int statusCode, const std::string& address)> OnPageFinished;
    // The answer allows the close; the owner destroys the view itself.
    std::function<bool()> OnShouldClose;
    std::function<void(const WebViewMessage& message)> OnMessageReceived;
};

// Making web views, and what all of them share.
class WebViews {
  public:
    using Factory = std::function<std::unique_ptr<WebView>(std::string& whyNot)>;

    // A new view, or null with the reason when none can be made here (no window, no display, the
    // toolkit failed to start).
    static std::unique_ptr<WebView> Create(std::string& whyNot);
    // Replaces how views are made (tests); an empty factory returns to the desktop's.
    static void SetFactory(Factory factory);

    // Global settings, taken by the views made after them.
    static void SetAllowsInlineMediaPlayback(bool allowed);
    static void SetAllowsAutoplay(bool allowed);
    static bool allowsInlineMediaPlayback();
    static bool allowsAutoplay();

    // The app's window (an SDL_Window), which views are placed over; null for a run without a window,
    // where the desktop factory makes no views.
    static void HostWindow(void* sdlWindow);
    static void* hostWindow();

    // The scheme of the message addresses pages navigate to ("<scheme>:close").
    static constexpr const char* MESSAGE_SCHEME = "ovfwebview";
};

}  // namespace engine
