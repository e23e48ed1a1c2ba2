/*
 * Opens web content inside the app or hands it to the system browser, and supplies the functions
 * that say where a web view sits. These compute the rectangle at each call, so a moved element or
 * a turned screen is picked up.
 */
#include "app/video/WebViewSupport.h"

#include <cmath>

#include "engine/io/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Geometry.h"
#include "engine/ui/Screen.h"

namespace ovf::WebViewSupport {
namespace {

// Each value is rounded on its own: x 10.4 and width 20.4 become 10 and 20.
engine::WebViewRect Pixels(const engine::Rect& rect) {
    return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
            static_cast<int>(std::lround(rect.width)), static_cast<int>(std::lround(rect.height))};
}

}  // namespace

// Both settings are made before Create, so they are in place when the view is built.
std::unique_ptr<engine::WebView> CreateOrOpenInBrowser(const std::string& address, const char* what, bool allowsAutoplay) {
    engine::WebViews::SetAllowsInlineMediaPlayback(true);
    engine::WebViews::SetAllowsAutoplay(allowsAutoplay);
    std::string whyNot;
    std::unique_ptr<engine::WebView> view = engine::WebViews::Create(whyNot);
    if (view) return view;
    engine::log::Info("The {} opens in the system browser: no in-app web view here ({})", what, whyNot);
    engine::Platform::OpenURL(address);
    return nullptr;
}

// Captures the handle, not a pointer, so the function may outlive the element.
engine::WebViewFrameSource FrameOf(engine::Handle<engine::RectTransform> rect) {
    return [rect]() -> std::optional<engine::WebViewRect> {
        const engine::RectTransform* live = rect.get();
        if (live == nullptr) return std::nullopt;
        return Pixels(live->worldRect());
    };
}

engine::WebViewFrameSource SafeAreaFrame() {
    return []() -> std::optional<engine::WebViewRect> { return Pixels(engine::Screen::safeArea()); };
}

}  // namespace ovf::WebViewSupport
