// Full screen on the view framework's canvases, when the scene has them and no canvases were given.
#include "app/video/ViewsVideoCanvases.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/core/ScreenOrientationControl.h"
#include "app/ui/Bars.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "app/video/VideoManager.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "tests/app/video/support/FakeMediaPlayer.h"
#include "tests/app/video/support/VideoEngineTest.h"

namespace ovf::test {
namespace {

// Builds a small scene by hand, with a portrait canvas and a video canvas under the UI root, and
// follows the video controller as full screen trades one canvas for the other. The manager is
// handed a player and a controller through its setters before Init, and finds the canvases through
// the view framework. Leaving full screen has to undo what entering did: canvases, controller
// parent and portrait rotation.
TEST(ViewsVideoCanvases, FullScreenSwapsTheViewsCanvasForTheVideoCanvasAndBack) {
    UsePrivateDataFolder();
    auto screen = std::make_shared<InMemoryScreenOrientationControl>();
    ScreenOrientationControl::SetCurrent(screen);
    engine::Loop loop(std::make_shared<engine::ManualClock>());
    engine::Scene& scene = loop.scene();
    engine::Element* root = scene.CreateElement(ViewsManager::UI_ROOT);
    engine::Element* portrait = scene.CreateElement(ViewsManager::PORTRAIT_CANVAS, root);
    portrait->AddComponent<ViewsCanvas>();
    engine::Element* video = scene.CreateElement(ViewsManager::VIDEO_CANVAS, root);
    video->AddComponent<VideoCanvasBase>();
    // Starts inactive, so the check after entering full screen can pass only if the manager
    // switched it on.
    video->SetActive(false);
    ViewsManager::Instance()->Init();

    // The controller hangs below the portrait canvas, which full screen deactivates, so it has to
    // move to the video canvas.
    engine::Element* card = scene.CreateElement("RecipeCard", portrait);
    auto* controller = scene.CreateElement("VideoController", card)->AddComponent<RecordingVideoController>();
    VideoManager* manager = VideoManager::Instance();
    manager->mediaPlayer(scene.CreateElement("Player")->AddComponent<FakeMediaPlayer>());
    manager->videoController(controller);
    manager->Init();

    manager->SetFullScreen(true);
    EXPECT_TRUE(video->activeSelf());
    EXPECT_FALSE(portrait->activeSelf());
    EXPECT_EQ(controller->element().parent(), video);
    EXPECT_FALSE(screen->autorotatePortrait);
    EXPECT_TRUE(screen->autorotateLandscapeLeft);

    manager->PlayRegularVideo("file:///nothing.mp4", card);  // remembers the card as the portrait place
    manager->SetFullScreen(false);
    EXPECT_FALSE(video->activeSelf());
    EXPECT_TRUE(portrait->activeSelf());
    EXPECT_EQ(controller->element().parent(), card);
    EXPECT_TRUE(screen->autorotatePortrait);
    // The current control is static and would carry this test's screen into the next one.
    ScreenOrientationControl::SetCurrent(nullptr);
}

}  // namespace
}  // namespace ovf::test
