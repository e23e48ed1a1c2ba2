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

// The message path by which a page asks to be closed.
constexpr const char* CLOSE_MESSAGE_PATH = "close";

// A new web view (inline media playback allowed, autoplay as asked), or null after the address was
// handed to the system browser because no web view can be made here; the log says why. `what` names
// the content for the log ("web video").
std::unique_ptr<engine::WebView> CreateOrOpenInBrowser(const std::string& address, const char* what, bool allowsAutoplay);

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

// The events both kinds of web content handle alike: the view's own close and the "close" message
// end it through `close` (the close allowed), a finished page goes to `finished`; all of them only
// while the view is the owner's current one.
template <class Owner>
void ConnectEvents(Owner* owner, engine::WebView& view, void (Owner::*close)(),
                   void (Owner::*finished)(int statusCode, const std::string& address)) {
    view.OnShouldClose = WhileCurrent(owner, [close](Owner* live) {
        (live->*close)();
        return true;
    });
    view.OnMessageReceived = WhileCurrent(owner, [close](Owner* live, const engine::WebViewMessage& message) {
        if (message.path == CLOSE_MESSAGE_PATH) (live->*close)();
    });
    view.OnPageFinished = WhileCurrent(owner, [finished](Owner* live, int statusCode, const std::string& address) {
        (live->*finished)(statusCode, address);
    });
}

}  // namespace WebViewSupport

}  // namespace ovf
