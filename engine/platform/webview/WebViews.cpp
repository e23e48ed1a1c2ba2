/*
 * Chooses how a web view is made: an installed factory comes first, otherwise a DesktopWebView,
 * which needs a host window. The media settings are only stored here, for others to read.
 */
#include "engine/platform/webview/WebView.h"

#include "engine/platform/webview/DesktopWebView.h"

namespace engine {
namespace {

// Built on first use, so SetFactory works even from another file's static initialiser.
WebViews::Factory& factory() {
    static WebViews::Factory installed;
    return installed;
}

bool inlineMediaPlayback = false;
bool autoplay = false;
void* host = nullptr;

}  // namespace

std::unique_ptr<WebView> WebViews::Create(std::string& whyNot) {
    if (factory()) return factory()(whyNot);
    // Checked after the factory, which therefore also serves runs without a window.
    if (host == nullptr) {
        whyNot = "the app runs without a window";
        return nullptr;
    }
    return DesktopWebView::Create(whyNot);
}

void WebViews::SetFactory(Factory made) { factory() = std::move(made); }

void WebViews::SetAllowsInlineMediaPlayback(bool allowed) { inlineMediaPlayback = allowed; }
void WebViews::SetAllowsAutoplay(bool allowed) { autoplay = allowed; }
bool WebViews::allowsInlineMediaPlayback() { return inlineMediaPlayback; }
bool WebViews::allowsAutoplay() { return autoplay; }

void WebViews::HostWindow(void* sdlWindow) { host = sdlWindow; }
void* WebViews::hostWindow() { return host; }

}  // namespace engine
