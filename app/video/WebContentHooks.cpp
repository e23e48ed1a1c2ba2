/*
 * Connects the error manager and the back key to the web video and web page managers. Exists is
 * tested before Instance throughout, so a query about an absent manager answers false and a
 * cleanup of it does nothing.
 */
#include "app/video/WebContentHooks.h"

#include <memory>

#include "app/backend/errors/ErrorManager.h"
#include "app/ui/ViewsManager.h"
#include "app/video/WebPageManager.h"
#include "app/video/WebVideoManager.h"

namespace ovf {

bool WebContentErrorGateway::webVideoActiveOrLoading() const {
    return WebVideoManager::Exists() && WebVideoManager::Instance()->hasActiveOrLoadingWebView();
}

bool WebContentErrorGateway::webPageActiveOrLoading() const {
    return WebPageManager::Exists() && WebPageManager::Instance()->hasActiveOrLoadingWebView();
}

void WebContentErrorGateway::CleanUpWebPage() {
    if (WebPageManager::Exists()) WebPageManager::Instance()->CleanupWebPage();
}

void WebContentErrorGateway::StopAndCleanUpWebVideo() {
    if (WebVideoManager::Exists()) WebVideoManager::Instance()->StopAndCleanupVideo();
}

void InstallWebContentHooks() {
    ErrorManager::Instance()->gateway(std::make_shared<WebContentErrorGateway>());
    // The player page may carry none of the close buttons' anchors: the back key always closes.
    ViewsManager::WebViewCloser([] {
        // One call closes at most one thing, the video first: with both open, the first back key
        // ends the video and the second ends the page. False means that nothing was open and
        // leaves the key to the views.
        if (WebVideoManager::Exists() && WebVideoManager::Instance()->hasActiveOrLoadingWebView()) {
            WebVideoManager::Instance()->StopAndCleanupVideo();
            return true;
        }
        if (WebPageManager::Exists() && WebPageManager::Instance()->hasActiveOrLoadingWebView()) {
            WebPageManager::Instance()->CleanupWebPage();
            return true;
        }
        return false;
    });
}

}  // namespace ovf
