#pragma once

#include <memory>
#include <string>

#include "engine/platform/webview/WebView.h"
#include "engine/platform/webview/WebViewBridge.h"

namespace engine {

// The desktop's web view: a view of the WebKitGTK library (WebViewLibrary) kept over its rectangle of
// the app's window. The library's main context is run from the frame loop (a pre-frame hook, never
// blocking) while any view lives and until the last one's window is gone; without a loop, Pump() does
// it. With a host window the frame is in that window's drawing pixels (origin lower left); without one
// (tests) it is taken as desktop coordinates with the origin at the upper left.
class DesktopWebView : public WebView {
  public:
    // Null, with the reason, when the library is missing or there is no display to start it on.
    static std::unique_ptr<DesktopWebView> Create(std::string& whyNot);
    ~DesktopWebView() override;

    void SetBackButtonEnabled(bool enabled) override;
    void SetInteractionsEnabled(bool enabled) override;
    void SetImmersiveModeEnabled(bool enabled) override;
    void SetShowToolbar(bool show) override;
    void SetToolbarDoneButtonText(const std::string& text) override;
    void SetOpenLinksInExternalBrowser(bool external) override;
    void Load(const std::string& address) override;
    void AddJavaScript(const std::string& source, ScriptResult done) override;
    void EvaluateJavaScript(const std::string& source, ScriptResult done) override;
    bool CanGoBack() const override;
    void GoBack() override;
    void SetFrame(WebViewFrameSource frame) override;
    void Show(double duration) override;
    void Hide() override;

    // Runs the library's main context once (without blocking) and moves every view to its frame.
    static void Pump();

  private:
    DesktopWebView(const WebViewBridge* bridge);
    void Place_();

    static void PageFinished_(void* context, int statusCode, const char* address);
    static void ShouldClose_(void* context);
    static void MessageReceived_(void* context, const char* message);
    static void OpenExternally_(void* context, const char* address);

    const WebViewBridge* bridge_;
    WebViewBridgeView* view_ = nullptr;
    WebViewFrameSource frame_;
    std::string toolbarLabel_ = "Done";
    bool toolbarShown_ = false;
};

}  // namespace engine
