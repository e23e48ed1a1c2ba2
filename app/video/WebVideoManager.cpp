/*
 * Takes a web video from its address to landscape playback through a chain of callbacks. PlayVideo
 * blocks input and loads the page, the first finished page starts the scripts, each script's
 * result starts the next, and the observer's result prepares the screen. ShowWebView then runs at
 * once in landscape, or later from Update. StopAndCleanupVideo_ undoes all of this from whatever
 * stage was reached.
 */
#include "app/video/WebVideoManager.h"

#include "app/backend/errors/ErrorManager.h"
#include "app/core/CorvelUtils.h"
#include "app/core/PluginManager.h"
#include "app/ui/ViewsManager.h"
#include "app/video/WebVideoScripts.h"
#include "app/video/WebViewSupport.h"
#include "engine/io/Log.h"
#include "engine/scene/Element.h"

namespace ovf {

using WebViewSupport::WhileCurrent;

namespace {

void BlockInput(bool showLoadingOverlay) {
    if (ViewsManager::Exists()) ViewsManager::Instance()->DisableInteraction(showLoadingOverlay);
}

void LetInputThrough() {
    if (ViewsManager::Exists()) ViewsManager::Instance()->EnableInteraction();
}

// The range is half open: 200 and 299 pass, 300 and 0 do not.
bool IsSuccessStatus(int statusCode) { return statusCode >= 200 && statusCode < 300; }

}  // namespace

void WebVideoManager::PlayVideo(const std::string& videoURL) {
    if (webView_) StopAndCleanupVideo_();

    // Where no web view can be made the video plays in the system browser instead.
    webView_ = WebViewSupport::CreateOrOpenInBrowser(videoURL, "web video", false);
    if (!webView_) return;
    ++serial_;

    engine::WebView& view = *webView_;
    view.SetFrame(WebViewSupport::FrameOf(webViewRectTransform_));
    view.SetBackButtonEnabled(true);
    view.SetInteractionsEnabled(false);
    view.SetShowToolbar(false);
    view.SetToolbarDoneButtonText(TOOLBAR_DONE_BUTTON_TEXT);

    WebViewSupport::ConnectEvents(this, view, &WebVideoManager::StopAndCleanupVideo_,
                                  &WebVideoManager::HandlePageFinished_);

    BlockInput(true);
    loadingInitialPage_ = true;
    view.Load(videoURL);
}

void WebVideoManager::HandlePageFinished_(int statusCode, const std::string& address) {
    // Only the first page of this video: the close navigation and links the player opens bring
    // further page events of their own.
    if (!loadingInitialPage_) return;
    // Cleared before the status check, so an error page also uses up the one first-page event.
    loadingInitialPage_ = false;
    if (!IsSuccessStatus(statusCode)) {
        // An error page is no video: report the failure like a failed request (the gate cleans up).
        engine::log::Warn("The web video's page {} answered with status {}", address, statusCode);
        if (ErrorManager::Exists()) ErrorManager::Instance()->HandleBackendError_();
        // The error gate may have removed the view already, in which case this guarded call does
        // nothing. It still ends the video when there is no ErrorManager.
        StopAndCleanupVideo();
        return;
    }
    // Set only after the video's own page has loaded, so it applies to links followed from then
    // on.
    webView_->SetOpenLinksInExternalBrowser(true);
    javascriptPreparedSuccessfully_ = true;
    AddScript_(0);
}

// Each result callback calls this again with the next index, so the scripts run strictly in order.
// With three functions, indexes 0, 1 and 2 add them and index 3 evaluates the observer. A failed
// script is noted but does not stop the chain. The list is fetched anew at each step, so its order
// must stay the same between calls.
void WebVideoManager::AddScript_(std::size_t index) {
    const std::vector<std::string> functions = WebVideoScripts::Functions(engine::WebViews::MESSAGE_SCHEME);
    if (index < functions.size()) {
        webView_->AddJavaScript(functions[index],
                                WhileCurrent(this, [index](WebVideoManager* manager, const std::string& resultCode,
                                                           const std::string& value) {
                                    // The log counts from one: index 0 is reported as function 1.
                                    manager->NoteScriptResult_("function " + std::to_string(index + 1), resultCode, value);
                                    manager->AddScript_(index + 1);
                                }));
        return;
    }
    webView_->EvaluateJavaScript(
        WebVideoScripts::ObserverScript(),
        WhileCurrent(this, [](WebVideoManager* manager, const std::string& resultCode, const std::string& value) {
            manager->NoteScriptResult_("observer", resultCode, value);
            manager->HandleJavascriptAddedAndEvaluated_();
        }));
}

// Only ever clears the success flag, which HandlePageFinished_ sets before the first script, so
// one failure holds whatever succeeds after it.
void WebVideoManager::NoteScriptResult_(const std::string& step, const std::string& resultCode, const std::string& value) {
    if (resultCode == engine::WebView::SCRIPT_SUCCESS) return;
    javascriptPreparedSuccessfully_ = false;
    engine::log::Warn("The web video's script ({}) failed with code {}: {}", step, resultCode, value);
}

void WebVideoManager::HandleJavascriptAddedAndEvaluated_() {
    // Without the close buttons the toolbar's done button is the way out.
    if (!javascriptPreparedSuccessfully_) webView_->SetShowToolbar(true);
    if (engine::RectTransform* rect = webViewRectTransform_.get()) rect->element().SetActive(true);
    // Portrait is ruled out before the orientation is read. A device still in portrait has its
    // view shown by Update once it has turned.
    CorvelUtils::SetAllowedOrientation(false, true);
    if (CorvelUtils::IsLandscapeOrientation()) {
        ShowWebView();
    } else {
        changingToLandscape_ = true;
    }
    PluginManager::Instance()->SetFullScreen(true);
    // Takes the place of PlayVideo's block with the loading overlay: the overlay is no longer
    // asked for, but the app's input stays blocked until the cleanup.
    BlockInput(false);
}

void WebVideoManager::Update() {
    if (changingToLandscape_ && webView_ && CorvelUtils::IsLandscapeOrientation()) ShowWebView();
}

void WebVideoManager::ShowWebView() {
    // Cleared first, otherwise Update would show the view again on every call in landscape.
    changingToLandscape_ = false;
    if (!webView_) return;
    // The frame from PlayVideo may have been measured in portrait, so it is taken again now.
    webView_->SetFrame(WebViewSupport::SafeAreaFrame());
    webView_->Show(0.4);
}

void WebVideoManager::StopAndCleanupVideo() {
    if (webView_) StopAndCleanupVideo_();
}

// Does not check for a view: orientations, input and full screen are reset even if there was none.
// A caller that is not sure a video is open should use StopAndCleanupVideo, which leaves that
// state untouched without one.
void WebVideoManager::StopAndCleanupVideo_() {
    webView_.reset();
    loadingInitialPage_ = false;
    changingToLandscape_ = false;
    CorvelUtils::SetAllowedOrientation(true, true);
    if (engine::RectTransform* rect = webViewRectTransform_.get()) rect->element().SetActive(false);
    LetInputThrough();
    PluginManager::Instance()->SetFullScreen(false);
}

}  // namespace ovf
