// The simulated phone: rotations, requests, allowed orientations and the size that follows.
#include <gtest/gtest.h>

#include "engine/platform/DeviceScreen.h"

namespace engine {
namespace {

// The simulated phone is turned and configured through the static functions of DeviceScreen, after
// which the shown orientation, the size and the number of notices to listeners are compared. All
// of that state is global, so the fixture resets it before and after a test and sets a portrait
// size of 414 by 736. Within a test the calls build on each other.
struct Orientation : ::testing::Test {
    Orientation() {
        DeviceScreen::Reset();
        DeviceScreen::portraitSize(414, 736);
    }
    ~Orientation() override { DeviceScreen::Reset(); }
};

TEST_F(Orientation, TheScreenFollowsTheDeviceOnlyWhenAskedAndAllowed) {
    using D = DeviceOrientation;
    using S = ScreenOrientation;
    // The steps are not independent: each starts from the state the previous one left, so adding,
    // removing or moving one changes what the later ones show.
    struct Step {
        const char* what;
        std::function<void()> act;
        S shown;
        int width;
    } steps[] = {
        {"portrait by default, held upright", [] {}, S::Portrait, 414},
        {"a portrait app ignores the turn", [] { DeviceScreen::RotateDevice(); }, S::Portrait, 414},
        {"automatic rotation follows the device", [] { DeviceScreen::orientation(S::AutoRotation); },
         S::LandscapeLeft, 736},
        {"a quarter turn more is upside down", [] { DeviceScreen::RotateDevice(); }, S::PortraitUpsideDown,
         414},
        {"upside down not allowed: stays",
         [] {
             // The device goes upright first, so that there is an allowed orientation to stay in
             // when upside down is refused.
             DeviceScreen::deviceOrientation(D::Portrait);
             DeviceScreen::autorotateToPortraitUpsideDown(false);
             DeviceScreen::deviceOrientation(D::PortraitUpsideDown);
         },
         S::Portrait, 414},
        {"landscape right", [] { DeviceScreen::deviceOrientation(D::LandscapeRight); }, S::LandscapeRight,
         736},
        {"forbidding the shown one moves to an allowed one",
         [] {
             // The screen goes from landscape right straight to portrait and not by way of
             // landscape left, which would have given one more notice.
             DeviceScreen::autorotateToLandscapeRight(false);
             DeviceScreen::autorotateToLandscapeLeft(false);
         },
         S::Portrait, 414},
        {"a request for a fixed orientation wins", [] { DeviceScreen::orientation(S::LandscapeLeft); },
         S::LandscapeLeft, 736},
    };
    int notified = 0;
    auto id = DeviceScreen::AddListener([&] { ++notified; });
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(DeviceScreen::shownOrientation(), s.shown) << s.what;
        EXPECT_EQ(DeviceScreen::width(), s.width) << s.what;
        // The two sides swap with the orientation: width 736 goes with height 414.
        EXPECT_EQ(DeviceScreen::height(), s.width == 414 ? 736 : 414) << s.what;
    }
    // The listener refers to a local counter, so it must be removed before the test returns.
    DeviceScreen::RemoveListener(id);
    // The steps without a change are the first two and the forbidden turn upside down. That step
    // still counts once, for its return to portrait.
    EXPECT_EQ(notified, 6);  // once per change of what is shown
}

TEST_F(Orientation, FullScreenAndSleepAreKeptAndAnnounced) {
    int notified = 0;
    auto id = DeviceScreen::AddListener([&] { ++notified; });
    DeviceScreen::fullScreen(true);
    DeviceScreen::fullScreen(true);
    DeviceScreen::sleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_TRUE(DeviceScreen::fullScreen());
    EXPECT_EQ(DeviceScreen::sleepTimeout(), SleepTimeout::NeverSleep);
    // Setting full screen to the value it already has is not announced: one notice is for full
    // screen and one for the sleep timeout.
    EXPECT_EQ(notified, 2);
    DeviceScreen::RemoveListener(id);
}

}  // namespace
}  // namespace engine
