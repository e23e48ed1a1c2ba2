/*
 * Carries one external page from request to cleanup. ShowWebPage blocks input and starts the load,
 * the first page-finished event reveals the panel and the view and lets input through, and
 * CleanupWebPage can end the page at either stage. A non-null webView_ marks a page as loading or
 * open.
 */
#include "app/video/WebPageManager.h"

#include "app/core/CorvelUtils.h"
#include "app/ui/ViewsManager.h"
#include "app/video/WebViewSupport.h"

namespace ovf {

void WebPageManager::Init() {
    if (WebPagePanel* panel = webPagePanel_.get()) panel->Init();
}

void WebPageManager::ShowWebPage(const std::string& pageURL) {
    // The earlier page gives back its own input block here, before the new one takes another.
    if (webView_) CleanupWebPage();

    // Where no web view can be made the page opens in the system browser instead.
    webView_ = WebViewSupport::CreateOrOpenInBrowser(pageURL, "web page", true);
    if (!webView_) return;
    ++serial_;

    engine::WebView& view = *webView_;
    WebPagePanel* panel = webPagePanel_.get();
    view.SetFrame(WebViewSupport::FrameOf(panel ? panel->webViewRectTransform() : nullptr));
    view.SetImmersiveModeEnabled(false);
    view.SetBackButtonEnabled(true);
    view.SetShowToolbar(false);

    WebViewSupport::ConnectEvents(this, view, &WebPageManager::CleanupWebPage, &WebPageManager::HandlePageFinished_);

    if (ViewsManager::Exists()) ViewsManager::Instance()->DisableInteraction(true);
    holdsInput_ = true;
    loadingInitialPage_ = true;
    view.Load(pageURL);
}

void WebPageManager::HandlePageFinished_(int /*statusCode*/, const std::string& /*address*/) {
    // Following a link inside the page can finish further pages; they must not show the view or
    // release input a second time.
    if (!loadingInitialPage_) return;
    loadingInitialPage_ = false;
    WebPagePanel* panel = webPagePanel_.get();
    if (panel != nullptr) {
        // Back starts disabled; once the panel is shown, Update sets it from CanGoBack.
        panel->SetBackButtonInteractability(false);
        panel->Show();
    }
    webView_->Show(0.4);
    holdsInput_ = false;
    if (ViewsManager::Exists()) ViewsManager::Instance()->EnableInteraction();
}

void WebPageManager::Update() {
    WebPagePanel* panel = webPagePanel_.get();
    if (panel != nullptr && panel->isShown() && webView_) UpdateBackButton_();
}

void WebPageManager::GoBack() {
    if (!webView_) return;
    webView_->GoBack();
    UpdateBackButton_();
}

// Needs a live webView_: both callers check it first.
void WebPageManager::UpdateBackButton_() {
    if (WebPagePanel* panel = webPagePanel_.get()) panel->SetBackButtonInteractability(webView_->CanGoBack());
}

void WebPageManager::CleanupWebPage() {
    // Read before the reset, because the orientations are touched only if a view existed, while
    // the panel is hidden either way.
    const bool hadView = webView_ != nullptr;
    webView_.reset();
    if (WebPagePanel* panel = webPagePanel_.get()) panel->Hide();
    loadingInitialPage_ = false;
    // True only until the first page finishes, so closing a page already on show leaves alone an
    // input block taken elsewhere.
    if (holdsInput_) {
        holdsInput_ = false;
        if (ViewsManager::Exists()) ViewsManager::Instance()->EnableInteraction();
    }
    if (hadView) CorvelUtils::SetAllowedOrientation(true, true);
}

}  // namespace ovf
