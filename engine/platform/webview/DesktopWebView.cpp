#include "engine/platform/webview/DesktopWebView.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/io/Log.h"
#include "engine/loop/Loop.h"
#include "engine/platform/Platform.h"
#include "engine/platform/webview/WebViewLibrary.h"

namespace engine {
namespace {

std::vector<DesktopWebView*>& liveViews() {
    static std::vector<DesktopWebView*> views;
    return views;
}

const WebViewBridge* pumpedBridge = nullptr;
Loop* hookedLoop = nullptr;
// Held by the hook itself, so it expires when the hooked loop goes: a later loop at the same address
// is then hooked anew.
std::weak_ptr<int> hookAlive;

// One hook on the running loop pumps every view; it stays once the library is started (a pump with
// nothing to do costs next to nothing) so that destroyed views' windows still go.
void HookIntoLoop() {
    Loop* loop = Loop::current();
    if (loop == nullptr || (loop == hookedLoop && !hookAlive.expired())) return;
    hookedLoop = loop;
    auto alive = std::make_shared<int>(0);
    hookAlive = alive;
    loop->AddPhaseHook(FramePhase::PreFrame, [alive] {
        (void)alive;
        DesktopWebView::Pump();
    });
}

// A script's end, delivered once to its handler unless the view died meanwhile.
struct PendingScript {
    WebView::ScriptResult done;
};

void ScriptDone(void* context, int alive, const char* resultCode, const char* value) {
    std::unique_ptr<PendingScript> pending(static_cast<PendingScript*>(context));
    if (alive == 0 || !pending->done) return;
    pending->done(resultCode ? resultCode : "", value ? value : "");
}

}  // namespace

std::unique_ptr<DesktopWebView> DesktopWebView::Create(std::string& whyNot) {
    const WebViewBridge* bridge = WebViewLibrary::Load(whyNot);
    if (bridge == nullptr) return nullptr;
    char error[512] = {};
    if (bridge->start(error, sizeof error) == 0) {
        whyNot = error;
        return nullptr;
    }
    std::unique_ptr<DesktopWebView> created(new DesktopWebView(bridge));
    const WebViewBridgeOptions options{WebViews::allowsInlineMediaPlayback() ? 1 : 0, WebViews::allowsAutoplay() ? 1 : 0,
                                       WebViews::MESSAGE_SCHEME};
    const WebViewBridgeCallbacks callbacks{&DesktopWebView::PageFinished_, &DesktopWebView::ShouldClose_,
                                           &DesktopWebView::MessageReceived_, &DesktopWebView::OpenExternally_};
    created->view_ = bridge->create(&options, &callbacks, created.get(), error, sizeof error);
    if (created->view_ == nullptr) {
        whyNot = error;
        return nullptr;
    }
    pumpedBridge = bridge;
    HookIntoLoop();
    return created;
}

DesktopWebView::DesktopWebView(const WebViewBridge* bridge) : bridge_(bridge) { liveViews().push_back(this); }

DesktopWebView::~DesktopWebView() {
    auto& views = liveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    if (view_ != nullptr) bridge_->destroy(view_);
}

void DesktopWebView::SetBackButtonEnabled(bool enabled) { bridge_->setBackKeyEnabled(view_, enabled ? 1 : 0); }

void DesktopWebView::SetInteractionsEnabled(bool enabled) {
    // The view always starts with zooming, the callout, dragging and the scroll bars off, and nothing
    // in the app turns them on.
    if (enabled) log::Debug("Web view: interactions stay off on the desktop");
}

void DesktopWebView::SetImmersiveModeEnabled(bool /*enabled*/) {
    // The desktop has no system bars to hide over the view.
}

void DesktopWebView::SetShowToolbar(bool show) {
    toolbarShown_ = show;
    bridge_->setToolbar(view_, show ? 1 : 0, toolbarLabel_.c_str());
}

void DesktopWebView::SetToolbarDoneButtonText(const std::string& text) {
    toolbarLabel_ = text;
    bridge_->setToolbar(view_, toolbarShown_ ? 1 : 0, toolbarLabel_.c_str());
}

void DesktopWebView::SetOpenLinksInExternalBrowser(bool external) {
    bridge_->setOpenLinksExternally(view_, external ? 1 : 0);
}

void DesktopWebView::Load(const std::string& address) { bridge_->load(view_, address.c_str()); }

void DesktopWebView::AddJavaScript(const std::string& source, ScriptResult done) {
    // A script's top-level functions become the page's own: adding is evaluating the declarations.
    EvaluateJavaScript(source, std::move(done));
}

void DesktopWebView::EvaluateJavaScript(const std::string& source, ScriptResult done) {
    bridge_->evaluate(view_, source.c_str(), &ScriptDone, new PendingScript{std::move(done)});
}

bool DesktopWebView::CanGoBack() const { return bridge_->canGoBack(view_) != 0; }
void DesktopWebView::GoBack() { bridge_->goBack(view_); }

void DesktopWebView::SetFrame(WebViewFrameSource frame) {
    frame_ = std::move(frame);
    Place_();
}

void DesktopWebView::Show(double /*duration*/) {
    // The desktop's window appears at once; the duration is the phone's slide-in.
    Place_();
    bridge_->setVisible(view_, 1);
}

void DesktopWebView::Hide() { bridge_->setVisible(view_, 0); }

void DesktopWebView::Place_() {
    if (!frame_) return;
    const std::optional<WebViewRect> rect = frame_();
    if (!rect || rect->width <= 0 || rect->height <= 0) return;
    auto* host = static_cast<SDL_Window*>(WebViews::hostWindow());
    if (host == nullptr) {
        bridge_->place(view_, 0, rect->x, rect->y, rect->width, rect->height);
        return;
    }
    unsigned long hostId = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(host, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) hostId = info.info.x11.window;
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(host, &windowWidth, &windowHeight);
    SDL_GetWindowSizeInPixels(host, &pixelWidth, &pixelHeight);
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    const double scaleX = static_cast<double>(windowWidth) / pixelWidth;
    const double scaleY = static_cast<double>(windowHeight) / pixelHeight;
    // The UI counts from the lower left, the desktop from the upper left.
    bridge_->place(view_, hostId, static_cast<int>(std::lround(rect->x * scaleX)),
                   static_cast<int>(std::lround((pixelHeight - rect->y - rect->height) * scaleY)),
                   static_cast<int>(std::lround(rect->width * scaleX)), static_cast<int>(std::lround(rect->height * scaleY)));
}

void DesktopWebView::Pump() {
    if (pumpedBridge == nullptr) return;
    pumpedBridge->pump();
    // A copy: placing never destroys a view, but a handler run by the pump above may have.
    const std::vector<DesktopWebView*> views = liveViews();
    for (DesktopWebView* view : views) view->Place_();
}

// Each trampoline copies its handler first: the handler may destroy the view and with it the member.
void DesktopWebView::PageFinished_(void* context, int statusCode, const char* address) {
    auto handler = static_cast<DesktopWebView*>(context)->OnPageFinished;
    if (handler) handler(statusCode, address ? address : "");
}

void DesktopWebView::ShouldClose_(void* context) {
    auto handler = static_cast<DesktopWebView*>(context)->OnShouldClose;
    if (handler) handler();
}

void DesktopWebView::MessageReceived_(void* context, const char* message) {
    auto handler = static_cast<DesktopWebView*>(context)->OnMessageReceived;
    const std::string path = message ? message : "";
    if (handler) handler(WebViewMessage{std::string(WebViews::MESSAGE_SCHEME) + ":" + path, path});
}

void DesktopWebView::OpenExternally_(void* /*context*/, const char* address) {
    if (address != nullptr) Platform::OpenURL(address);
}

}  // namespace engine
