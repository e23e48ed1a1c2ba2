#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/webview/WebView.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

// What the web video and the web page share.
namespace WebViewSupport {

// A new web view, or null after the address was handed to the system browser because no web view
// can be made here; the log says why. `what` names the content for the log ("web video").
std::unique_ptr<engine::WebView> CreateOrOpenInBrowser(const std::string& address, const char* what);

// The frame of an element's rectangle, followed every frame; nothing while the element is gone.
engine::WebViewFrameSource FrameOf(engine::Handle<engine::RectTransform> rect);
// The screen's safe area.
engine::WebViewFrameSource SafeAreaFrame();

// A handler for an event of the owner's current web view that does nothing once that view is gone
// (destroyed, or replaced by a newer one) or the owner is: a late script result or message then acts
// on nothing. The owner counts its views in webViewSerial().
template <class Owner, class F>
auto WhileCurrent(Owner* owner, F action) {
    engine::Handle<Owner> self(owner);
    const std::uint64_t serial = owner->webViewSerial();
    return [self, serial, action](const auto&... args) {
        Owner* live = self.get();
        using Result = decltype(action(live, args...));
        if (live == nullptr || live->webViewSerial() != serial || live->webView() == nullptr) return Result();
        return action(live, args...);
    };
}

}  // namespace WebViewSupport

}  // namespace ovf
