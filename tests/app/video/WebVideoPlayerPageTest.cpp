// The content service's player page in the real web view (WebKitGTK on a display of the test's own)
// with the web video's scripts: the invisible close buttons appear as the player changes, a click on
// one arrives as the "close" message, the advert's countdown is hidden.
#include "app/video/WebVideoScripts.h"
#include "tests/engine/platform/support/RealWebViewTest.h"

namespace ovf::test {
namespace {

constexpr const char* kCloseButtons = "document.querySelectorAll('.vjs-control-bar > div[style*=\"z-index:10000\"]').length";
constexpr const char* kAdvertButtons =
    "document.querySelectorAll('.video_vaster-controls-div > div[style*=\"z-index:10000\"]').length";

class WebVideoPlayerPageTest : public RealWebViewTest {
  protected:
    // The web video's scripts, as the app adds them after the first page.
    void InjectVideoScripts() {
        for (const std::string& function : WebVideoScripts::Functions(engine::WebViews::MESSAGE_SCHEME))
            EXPECT_EQ(Run(function, true).first, "0");
        EXPECT_EQ(Run(WebVideoScripts::ObserverScript()).first, "0");
    }
    std::string PlayerAddress(const std::string& id) { return service.BaseAddress() + "/player/embed/" + id; }
};

TEST_F(WebVideoPlayerPageTest, PlayerPageGetsItsCloseButtonAndAClickOnItArrivesAsTheCloseMessage) {
    Make();
    ASSERT_EQ(LoadAndWait(PlayerAddress("kerststol")), 200);
    EXPECT_NE(finished.back().second.find("/player/embed/kerststol"), std::string::npos);
    InjectVideoScripts();
    EXPECT_EQ(Value("document.body.style.height"), "100vh");
    EXPECT_EQ(Value("document.querySelector('meta[name=viewport]').content"), "width=device-width, height=device-height");

    // No close button before the page changes: the observer waits for the player to build itself.
    EXPECT_EQ(Value(kCloseButtons), "0");
    Run("document.querySelector('.vjs-current-time').textContent = '0:01'");
    ASSERT_TRUE(PumpUntil([&] { return Value(kCloseButtons) == "1"; }));
    EXPECT_EQ(Value("getComputedStyle(document.querySelector('.vjs-control-bar > div[style*=\"z-index\"]')).opacity"), "1");
    EXPECT_EQ(Value("getComputedStyle(document.querySelector('.vjs-control-bar > div[style*=\"z-index\"]')).backgroundColor"),
              "rgba(255, 0, 0, 0)");

    // Without an advert the observer stays, and advert controls that come later get their button, a
    // second after they appeared (the page notes both moments itself).
    Run("window.buttonSeenAt = 0;"
        "new MutationObserver(function () {"
        "  if (!window.buttonSeenAt && document.querySelector('.video_vaster-controls-div > div')) window.buttonSeenAt = performance.now();"
        "}).observe(document.body, { childList: true, subtree: true });"
        "var ad = document.createElement('div'); ad.className = 'video_vaster-controls-div';"
        "window.controlsAt = performance.now(); document.body.appendChild(ad); 0");
    ASSERT_TRUE(PumpUntil([&] { return Value(kAdvertButtons) == "1"; }, 10));
    EXPECT_EQ(Value("window.buttonSeenAt - window.controlsAt >= 999"), "true")
        << Value("window.buttonSeenAt - window.controlsAt") << " ms";
    for (int i = 0; i < 3; ++i) Run("document.body.appendChild(document.createElement('span')); 0");
    Pump(1.3);
    EXPECT_EQ(Value(kCloseButtons), "1");
    EXPECT_EQ(Value(kAdvertButtons), "1");

    // The tap: the message address is reported, never loaded.
    Run("document.querySelector('.vjs-control-bar > div[style*=\"z-index\"]').click(); 0");
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages.front(), "close");
    Pump(0.3);
    EXPECT_NE(Value("location.href").find("/player/embed/kerststol"), std::string::npos);
}

TEST_F(WebVideoPlayerPageTest, AdvertPageGetsBothButtonsAndItsCountdownIsHidden) {
    Make();
    ASSERT_EQ(LoadAndWait(PlayerAddress("advert-appeltaart?advert=1")), 200);
    InjectVideoScripts();
    EXPECT_EQ(Value("getComputedStyle(document.querySelector('.kvq-player-ad-countdown-advertiser')).display"), "none");
    // The countdown ticks each second and so changes the page: the player's button at once, the
    // advert's a second after its controls were seen.
    ASSERT_TRUE(PumpUntil([&] { return Value(kCloseButtons) == "1"; }, 5));
    ASSERT_TRUE(PumpUntil([&] { return Value(kAdvertButtons) == "1"; }, 5));
    // The advert goes after five seconds, so the tap comes at once.
    Run("document.querySelector('.video_vaster-controls-div > div[style*=\"z-index\"]').click(); 0");
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(Value(kCloseButtons), "1");
    EXPECT_EQ(messages.front(), "close");
}

}  // namespace
}  // namespace ovf::test
