#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/core/Singleton.h"
#include "engine/platform/webview/WebView.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

// Plays a video of the broadcasting platform: its web player full screen in an in-app web view, in
// landscape, with invisible close buttons added over the player's and the advert's controls. One
// web video at a time; a new one replaces the last.
class WebVideoManager : public Singleton<WebVideoManager> {
  public:
    static constexpr const char* TOOLBAR_DONE_BUTTON_TEXT = "Sluiten";

    void PlayVideo(const std::string& videoURL);
    // Does the cleanup only when a web view exists.
    void StopAndCleanupVideo();
    void StopAndCleanupVideo_();
    void HandleJavascriptAddedAndEvaluated_();
    void ShowWebView();
    // A web view exists: the video is loading, waiting for landscape or shown.
    bool hasActiveOrLoadingWebView() const { return webView_ != nullptr; }

    // The wait for landscape.
    void Update() override;

    // The screen rectangle the web view fills (set in the scene).
    void webViewRectTransform(engine::RectTransform* rect) { webViewRectTransform_ = rect; }

    engine::WebView* webView() const { return webView_.get(); }
    bool changingToLandscape() const { return changingToLandscape_; }
    bool loadingInitialPage() const { return loadingInitialPage_; }
    bool javascriptPreparedSuccessfully() const { return javascriptPreparedSuccessfully_; }
    std::uint64_t webViewSerial() const { return serial_; }

  private:
    void HandlePageFinished_(int statusCode, const std::string& address);
    // Adds the script functions from `index` on, one after the other, then evaluates the observer.
    void AddScript_(std::size_t index);
    void NoteScriptResult_(const std::string& step, const std::string& resultCode, const std::string& value);

    std::unique_ptr<engine::WebView> webView_;
    engine::Handle<engine::RectTransform> webViewRectTransform_;
    bool changingToLandscape_ = false;
    bool loadingInitialPage_ = false;
    bool javascriptPreparedSuccessfully_ = false;
    // Counts the views made, so that a late event of a destroyed one is recognised and dropped.
    std::uint64_t serial_ = 0;
};

}  // namespace ovf
