// The desktop's web view on WebKitGTK for real: a page with its history, links sent to the browser,
// status codes, script results and the end of a view, the message address and the ways a view asks
// to close.
#include "engine/render/Fonts.h"
#include "tests/engine/platform/support/RealWebViewTest.h"

namespace ovf::test {
namespace {

using GtkWebViewTest = RealWebViewTest;

// The app's fonts close at exit, after a page has brought the toolkit's own text layout into the
// process: fontconfig's caches must then stay (freeing them aborted the process in fontconfig). The
// check is the process's end, which ctest sees as this test's.
TEST_F(GtkWebViewTest, AppFontsCloseAtExitAfterAPageWasShown) {
    ASSERT_GE(engine::Fonts::Get().Face({"Roboto", false, false}), 0);
    Make();
    view->SetFrame([] { return engine::WebViewRect{0, 0, 320, 240}; });
    view->Show(0.4);
    ASSERT_EQ(LoadAndWait(service.BaseAddress() + "/website"), 200);
}

TEST_F(GtkWebViewTest, PageFollowsALinkAndGoesBack) {
    Make();
    view->SetFrame([] { return engine::WebViewRect{0, 0, 400, 600}; });
    view->Show(0.4);
    ASSERT_EQ(LoadAndWait(service.BaseAddress() + "/website"), 200);
    EXPECT_FALSE(view->CanGoBack());
    const std::size_t before = finished.size();
    Run("document.querySelector('a[href=\"/website/vragen\"]').click(); 0");
    ASSERT_TRUE(PumpUntil([&] { return finished.size() > before; }));
    EXPECT_NE(finished.back().second.find("/website/vragen"), std::string::npos);
    EXPECT_TRUE(view->CanGoBack());
    const std::size_t beforeBack = finished.size();
    view->GoBack();
    ASSERT_TRUE(PumpUntil([&] { return finished.size() > beforeBack; }));
    EXPECT_FALSE(view->CanGoBack());
    EXPECT_TRUE(external.empty());
}

TEST_F(GtkWebViewTest, LinksGoToTheBrowserOnceAskedTo) {
    Make();
    ASSERT_EQ(LoadAndWait(service.BaseAddress() + "/website"), 200);
    view->SetOpenLinksInExternalBrowser(true);
    Run("document.querySelector('a[href=\"/website/vragen\"]').click(); 0");
    ASSERT_TRUE(PumpUntil([&] { return !external.empty(); }));
    EXPECT_EQ(external.front(), service.BaseAddress() + "/website/vragen");
    Pump(0.3);
    EXPECT_FALSE(view->CanGoBack());
}

TEST_F(GtkWebViewTest, FinishedPagesCarryTheirStatus) {
    Make();
    EXPECT_EQ(LoadAndWait(service.BaseAddress() + "/website/nergens"), 404);
    // Nothing listens on the port once the service has stopped: the load fails, and still finishes.
    const std::string address = service.BaseAddress() + "/website";
    service.Stop();
    EXPECT_EQ(LoadAndWait(address), 0);
}

TEST_F(GtkWebViewTest, ScriptsReportFailuresAndNothingArrivesAfterTheViewIsGone) {
    Make();
    ASSERT_EQ(LoadAndWait(service.BaseAddress() + "/website"), 200);
    const auto failed = Run("document.getElementsByClassName('vjs-control-bar')[0].appendChild(null)");
    EXPECT_NE(failed.first, "0");
    EXPECT_EQ(Run("1 + 1").second, "2");

    bool answered = false;
    view->EvaluateJavaScript("new Promise(function (done) { setTimeout(function () { done(1); }, 200); })",
                             [&answered](const std::string&, const std::string&) { answered = true; });
    view.reset();
    Pump(0.6);
    EXPECT_FALSE(answered);
}

TEST_F(GtkWebViewTest, MessageAddressIsReportedAndNeverLoaded) {
    Make();
    ASSERT_EQ(LoadAndWait(service.BaseAddress() + "/website"), 200);
    Run("window.location.href = 'ovfwebview:close'; 0");
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages.front(), "close");
    Pump(0.3);
    EXPECT_EQ(Value("location.pathname"), "/website");
}

TEST_F(GtkWebViewTest, PageClosingItselfAsksTheViewToClose) {
    Make();
    view->SetBackButtonEnabled(true);
    view->SetShowToolbar(true);
    view->SetToolbarDoneButtonText("Sluiten");
    view->SetFrame([] { return engine::WebViewRect{10, 10, 320, 240}; });
    view->Show(0.4);
    ASSERT_EQ(LoadAndWait(service.BaseAddress() + "/website"), 200);
    // The page closing itself is the same request.
    Run("window.close(); 0");
    ASSERT_TRUE(PumpUntil([&] { return closeRequests > 0; }, 5));
}

}  // namespace
}  // namespace ovf::test
