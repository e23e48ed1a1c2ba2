#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/core/Singleton.h"
#include "app/video/WebPagePanel.h"
#include "engine/platform/webview/WebView.h"
#include "engine/scene/Handle.h"

namespace ovf {

// Shows an external page (a content item's external link, the upload page) inside the app, in the
// web page panel with its back and close buttons. One page view at a time; a new one replaces the last.
class WebPageManager : public Singleton<WebPageManager> {
  public:
    // Initialises the panel.
    void Init() override;
    void ShowWebPage(const std::string& pageURL);
    // The panel's back button: one page back.
    void GoBack();
    // However a page ends (the panel's close button, the view's own close, the "close" message, the
    // back key, a cleanup from outside) it ends here: no view, the panel hidden, input let through
    // if the page held it, both orientations allowed again.
    void CleanupWebPage();
    bool hasActiveOrLoadingWebView() const { return webView_ != nullptr; }

    // The back button follows whether the page can go back.
    void Update() override;

    void webPagePanel(WebPagePanel* panel) { webPagePanel_ = panel; }
    WebPagePanel* webPagePanel() const { return webPagePanel_.get(); }

    engine::WebView* webView() const { return webView_.get(); }
    bool loadingInitialPage() const { return loadingInitialPage_; }
    std::uint64_t webViewSerial() const { return serial_; }

  private:
    void HandlePageFinished_(int statusCode, const std::string& address);
    void UpdateBackButton_();

    std::unique_ptr<engine::WebView> webView_;
    engine::Handle<WebPagePanel> webPagePanel_;
    bool loadingInitialPage_ = false;
    // Input blocked by this manager while the first page loads.
    bool holdsInput_ = false;
    std::uint64_t serial_ = 0;
};

}  // namespace ovf
