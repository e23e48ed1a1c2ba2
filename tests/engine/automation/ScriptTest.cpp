// The script runner: words, failures with their line, and the steps that need no scene.
#include <gtest/gtest.h>

#include "engine/automation/Driver.h"
#include "engine/automation/HeadlessRuntime.h"
#include "engine/automation/Script.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DeviceScreen.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/io/TempFolder.h"

namespace engine {
namespace {

// Scripts are run against a headless runtime on a manual clock, and the ScriptResult tells how
// they went: whether they succeeded, whether the app ended, at which line, and with what message.
// SplitStep cuts a line into words first: spaces separate, quotes hold a word with spaces
// together, a backslash keeps a quote inside it, and an unclosed quote throws DriverError.
// RunScript reports a failing step in its result, so the tests can go on with the same Driver.
// Several of them split their steps over more than one RunScript call to look at the state in
// between.
TEST(Script, SplitsWordsWithQuotes) {
    EXPECT_EQ(SplitStep(R"(tap "Panel/Item 0")"), (std::vector<std::string>{"tap", "Panel/Item 0"}));
    EXPECT_EQ(SplitStep(R"(expect-text A "zegt \"hoi\"")"),
              (std::vector<std::string>{"expect-text", "A", "zegt \"hoi\""}));
    EXPECT_EQ(SplitStep("  frames   3 "), (std::vector<std::string>{"frames", "3"}));
    EXPECT_THROW(SplitStep(R"(type "open)"), DriverError);
}

TEST(Script, AFailingStepStopsWithItsLineAndWhatItFound) {
    HeadlessRuntime runtime;
    Driver driver(runtime.loop(), runtime.input(), &runtime.renderer());
    struct Case {
        const char* script;
        int line;
        const char* message;
    } cases[] = {
        {"frames 1\ntap Canvas/Missing\nframes 1", 2,
         "expected an element at \"Canvas/Missing\", found none"},
        {"# comment\n\nfly away", 3, "found \"fly\""},
        {"wait soon", 1, "expected a number, found \"soon\""},
        {"tap ./Button", 1, "there is no current view"},
        {"expect-text Canvas \"iets\"", 1, "expected \"Canvas\" to show \"iets\", found \"\""},
        {"screenshot ../escape", 1, "expected a plain file name"},
        {"key Hyper", 1, "expected a key name"},
    };
    // All cases share one Driver, so a failed script must leave it fit to run the next one.
    for (const Case& c : cases) {
        ScriptResult r = RunScript(driver, c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.script << " → " << r.message;
    }
}

// A tap where the app blocks input for a while says so, naming the group, rather than that nothing
// takes touches there.
TEST(Script, ATapWhereInputIsBlockedNamesTheBlockingGroup) {
    HeadlessRuntime runtime;
    Driver driver(runtime.loop(), runtime.input(), &runtime.renderer());
    Element* button = runtime.canvas()->CreateChild("Button");
    button->AddComponent<RectTransform>()->sizeDelta({100, 50});
    button->AddComponent<Image>();
    runtime.loop().RunFrames(1, 1.0 / 60);
    // This tap succeeds first, which shows that the later failures come from the group and the
    // raycast setting and not from the button's place or size.
    ASSERT_TRUE(RunScript(driver, "tap Canvas/Button").ok);

    auto* group = runtime.canvas()->AddComponent<CanvasGroup>();
    group->blocksRaycasts(false);
    ScriptResult blocked = RunScript(driver, "tap Canvas/Button");
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.message.find("input blocked there: the canvas group on \"Canvas\""), std::string::npos) << blocked.message;

    // The group has to let touches through again before the image stops taking them; otherwise the
    // message would still name the group.
    group->blocksRaycasts(true);
    button->GetComponent<Image>()->raycastTarget(false);
    ScriptResult nothing = RunScript(driver, "tap Canvas/Button");
    EXPECT_FALSE(nothing.ok);
    EXPECT_NE(nothing.message.find("nothing that takes touches there"), std::string::npos) << nothing.message;
}

// A screenshot shows the scene as it stands, also a change made since the last frame was drawn.
TEST(Script, AScreenshotShowsTheSceneAsItStandsWithoutMovingTheClock) {
    HeadlessRuntime runtime(40, 40, 40);
    Driver driver(runtime.loop(), runtime.input(), &runtime.renderer());
    Element* panel = runtime.canvas()->CreateChild("Panel");
    auto* rect = panel->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the panel over the whole canvas, so
    // the centre pixel certainly lies on it.
    rect->anchorMin({0, 0});
    rect->anchorMax({1, 1});
    rect->sizeDelta({0, 0});
    auto* image = panel->AddComponent<Image>();
    image->color(Color::Bytes(255, 0, 0));
    // The red frame is drawn first, so a screenshot that merely reused the last drawn frame would
    // show red and fail below.
    runtime.loop().RunFrames(1, 1.0 / 60);
    image->color(Color::Bytes(0, 0, 255));
    const double before = Time::unscaledTime();
    const TempFolder folder;
    driver.outputFolder(folder.root().string());
    const Bitmap shot = LoadImageFile(driver.Screenshot("blue"));
    ASSERT_FALSE(shot.empty());
    // Pixels are four bytes each, row after row: at a width of 40, row 20 and column 20 start at
    // byte (20 * 40 + 20) * 4 = 3280. Byte 0 is then red and byte 2 blue.
    const std::uint8_t* centre = &shot.rgba[static_cast<std::size_t>((20 * shot.width + 20) * 4)];
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[2], 255);
    EXPECT_EQ(Time::unscaledTime(), before);
}

TEST(Script, StepsMoveTheManualClockRotateAndPause) {
    HeadlessRuntime runtime(400, 800);
    Driver driver(runtime.loop(), runtime.input(), &runtime.renderer());
    // Without automatic rotation the app would ignore the turn and the renderer would keep its 400
    // by 800 pixels.
    DeviceScreen::orientation(ScreenOrientation::AutoRotation);
    double before = Time::unscaledTime();
    ScriptResult r = RunScript(driver, "wait 0.5\nframes 3\nrotate");
    ASSERT_TRUE(r.ok) << r.message;
    // On top of the half second come 5 frames of 1/60 s: the 3 of the frames step and 2 more that
    // the other steps take.
    EXPECT_NEAR(Time::unscaledTime() - before, 0.5 + 5 / 60.0, 1e-6);
    EXPECT_EQ(DeviceScreen::deviceOrientation(), DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(runtime.renderer().pixelWidth(), 800);
    EXPECT_EQ(runtime.renderer().pixelHeight(), 400);

    // Pausing and resuming are separate scripts so that the paused state can be checked in
    // between. The back step comes last, because its release can be read in one frame only.
    ASSERT_TRUE(RunScript(driver, "pause").ok);
    EXPECT_TRUE(runtime.loop().applicationPaused());
    ASSERT_TRUE(RunScript(driver, "resume\nback").ok);
    EXPECT_FALSE(runtime.loop().applicationPaused());
    EXPECT_TRUE(Input::backReleased());  // read in the frame that ran the back step
}

// Once the app was asked to end, the wait in progress runs no more frames and no later step runs.
TEST(Script, StopsWhenTheAppEnds) {
    HeadlessRuntime runtime;
    Driver driver(runtime.loop(), runtime.input(), &runtime.renderer());
    // The end is asked for one count early: with a count of 100 at the start, quitAt is 105 and
    // the request comes once the count reads 104, so the frame under way can still finish within
    // the limit.
    const int quitAt = Time::frameCount() + 5;
    runtime.loop().AddPhaseHook(FramePhase::PreFrame, [&] {
        if (Time::frameCount() + 1 >= quitAt) runtime.loop().RequestQuit();
    });
    ScriptResult r = RunScript(driver, "frames 2\nwait 3600\n\ntap Nowhere\nframes 1");
    // Ending is no failure, so ok and ended are both true. A tap on Nowhere would have failed, so
    // ok also shows that this step did not run.
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.line, 4);
    EXPECT_LE(Time::frameCount(), quitAt);
}

}  // namespace
}  // namespace engine
