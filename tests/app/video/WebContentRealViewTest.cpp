// The web video and the web page in the real scene, headless on the manual clock, with the desktop's
// real web view (WebKitGTK on a display of the test's own) against the content service: the player
// service's page plays with the scripts run in it, its invisible close button ends it; an error page
// is reported; a page in the panel follows a link and comes back. The pages run in real time, so each
// wait steps frames with a short real pause between them, up to a bound.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/backend/www/WWWManager.h"
#include "app/core/CorvelUtils.h"
#include "app/core/ScreenOrientationControl.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "app/video/WebPageManager.h"
#include "app/video/WebVideoManager.h"
#include "engine/io/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/platform/webview/DesktopWebView.h"
#include "engine/scene/Element.h"
#include "engine/widgets/Button.h"
#include "tests/e2e/AppTest.h"
#include "tests/engine/platform/support/RealWebViewTest.h"

namespace ovf::test {
namespace {

constexpr const char* kWebViewRect = "UIRoot/WebVideoCanvas/WebViewRect";
constexpr const char* kPanel = "UIRoot/ViewsCanvasPortrait/WebPagePanel";
constexpr const char* kPanelBack = "UIRoot/ViewsCanvasPortrait/WebPagePanel/NavigationBar/BackButton";
constexpr const char* kPanelClose = "UIRoot/ViewsCanvasPortrait/WebPagePanel/NavigationBar/CloseButton";
constexpr const char* kCloseButton = ".vjs-control-bar > div[style*=\"z-index:10000\"]";

class WebContentRealViewTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        const std::string whyNot = WhyNoRealWebView();
        if (!whyNot.empty()) GTEST_SKIP() << whyNot;
        // A headless run has no window to put views over, so the desktop's factory would make none;
        // here the views stand on the test's display by themselves.
        engine::WebViews::SetFactory([](std::string& reason) -> std::unique_ptr<engine::WebView> {
            return engine::DesktopWebView::Create(reason);
        });
        engine::Platform::SetUrlOpener([this](const std::string& address) {
            external.push_back(address);
            return true;
        });
        StartApp();
        // The service listens on a port the system picks, never one the web engine refuses.
        ASSERT_FALSE(RefusedByBrowsers(server.Port())) << server.Port();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown("MainMenuView"); }));
    }

    void TearDown() override {
        AppTest::TearDown();
        // The views went with the scene; their windows and processes go at the next pumps.
        for (int i = 0; i < 20; ++i) {
            engine::DesktopWebView::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        engine::WebViews::SetFactory({});
        engine::Platform::SetUrlOpener({});
    }

    // Frames until the condition holds, with a real pause between them for the page's processes.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            app->loop().Step(1.0 / 60);
            if (condition()) return true;
            engine::HttpClient::Instance().Wait(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return condition();
    }

    // A script's value in the given view, as text ("" when it did not answer in time).
    std::string Value(engine::WebView* view, const std::string& expression) {
        if (view == nullptr) return {};
        std::optional<std::string> answer;
        view->EvaluateJavaScript(expression, [&answer](const std::string&, const std::string& value) { answer = value; });
        EXPECT_TRUE(RunUntil([&] { return answer.has_value(); })) << expression;
        return answer.value_or("");
    }

    WebVideoManager& video() { return *WebVideoManager::Instance(); }
    WebPageManager& page() { return *WebPageManager::Instance(); }
    bool InputThrough() { return ViewsManager::Instance()->currentViewsCanvas()->isInteractable(); }
    bool FullScreen() { return ScreenOrientationControl::Current().fullScreen(); }
    bool Shown(const char* path) { return app->scene().Find(path)->activeSelf(); }
    engine::Button& BackButton() { return *app->scene().Find(kPanelBack)->GetComponent<engine::Button>(); }

    std::vector<std::string> external;
};

TEST_F(WebContentRealViewTest, PlayerPagePlaysWithItsScriptsAndItsCloseButtonEndsTheVideo) {
    WWWManager::Instance()->GetVideoURL("kerststol");
    // Loaded, scripts run, landscape, full screen: the view is up over the safe area.
    ASSERT_TRUE(RunUntil([&] {
        return video().webView() != nullptr && !video().loadingInitialPage() && Shown(kWebViewRect) &&
               !video().changingToLandscape();
    }));
    EXPECT_TRUE(video().javascriptPreparedSuccessfully());
    EXPECT_TRUE(FullScreen());
    EXPECT_TRUE(CorvelUtils::IsLandscapeOrientation());
    EXPECT_FALSE(InputThrough());
    engine::WebView* view = video().webView();
    EXPECT_NE(Value(view, "location.pathname").find("/player/embed/kerststol"), std::string::npos);
    EXPECT_EQ(Value(view, "document.body.style.height"), "100vh");
    // The viewer's tap on the player's own button plays the clip (its H.264 needs GStreamer's decoders).
    Value(view, "player.play(); 0");
    EXPECT_TRUE(RunUntil([&] { return Value(view, "document.getElementById('video').currentTime > 0.2") == "true"; }))
        << "error: " << Value(view, "String(document.getElementById('video').error && document.getElementById('video').error.code)");

    // The player changes as it plays; the close button comes with the first change, and its tap
    // ends the video as the "close" message.
    Value(view, "document.querySelector('.vjs-current-time').textContent = '0:01'");
    ASSERT_TRUE(RunUntil([&] { return Value(view, std::string("document.querySelectorAll('") + kCloseButton + "').length") == "1"; }));
    Value(view, std::string("document.querySelector('") + kCloseButton + "').click(); 0");
    ASSERT_TRUE(RunUntil([&] { return !video().hasActiveOrLoadingWebView(); }));
    app->loop().Step(1.0 / 60);
    EXPECT_FALSE(FullScreen());
    EXPECT_FALSE(Shown(kWebViewRect));
    EXPECT_TRUE(InputThrough());
    EXPECT_TRUE(CorvelUtils::IsPortraitOrientation());
    EXPECT_TRUE(external.empty());
    EXPECT_EQ(PopupsManager::Instance()->topmostPopup(), nullptr);
}

TEST_F(WebContentRealViewTest, PlayerPageThatAnswersWithAnErrorIsReportedInsteadOfShown) {
    // The player service refuses an address that names no video.
    video().PlayVideo(server.BaseAddress() + "/player/embed/geen.video");
    ASSERT_TRUE(RunUntil([&] { return PopupFullyOpen(); }));
    EXPECT_FALSE(video().hasActiveOrLoadingWebView());
    EXPECT_FALSE(FullScreen());
    EXPECT_FALSE(Shown(kWebViewRect));
}

TEST_F(WebContentRealViewTest, PageInThePanelFollowsALinkAndComesBack) {
    page().ShowWebPage(server.BaseAddress() + "/website");
    ASSERT_TRUE(RunUntil([&] { return Shown(kPanel) && InputThrough(); }));
    engine::WebView* view = page().webView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(BackButton().interactable());

    Value(view, "document.querySelector('a[href=\"/website/vragen\"]').click(); 0");
    ASSERT_TRUE(RunUntil([&] { return BackButton().interactable(); }));
    EXPECT_EQ(Value(view, "location.pathname"), "/website/vragen");

    Tap(kPanelBack);
    ASSERT_TRUE(RunUntil([&] { return Value(view, "location.pathname") == "/website"; }));
    EXPECT_TRUE(RunUntil([&] { return !BackButton().interactable(); }));

    Tap(kPanelClose);
    app->loop().Step(1.0 / 60);
    EXPECT_FALSE(page().hasActiveOrLoadingWebView());
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(InputThrough());
    EXPECT_TRUE(external.empty());
}

}  // namespace
}  // namespace ovf::test
