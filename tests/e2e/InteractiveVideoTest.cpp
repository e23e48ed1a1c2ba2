// The interactive videos of the catalogue in the real scene on the real player (libmpv), headless,
// against the content service: started from the apple pie recipe's card, played through the segment end
// panel's automatic next, the chapter bar, the second camera, a still whose picture cannot be had,
// an alert over the video, and left with the back key at every stage.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/ui/LoadingOverlay.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/ScreenNavigation.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "app/video/EngineMediaPlayer.h"
#include "app/video/InteractiveVideoPanel.h"
#include "app/video/VideoCanvas.h"
#include "app/video/VideoController.h"
#include "app/video/VideoManager.h"
#include "app/video/VideoPanels.h"
#include "engine/io/HttpClient.h"
#include "engine/media/AudioDevice.h"
#include "server/Faults.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

constexpr const char* kRecipeView = "RecipeDetailsView";
constexpr int32_t kApplePieRecipe = 1001;
constexpr const char* kController = "UIRoot/VideoCanvas/VideoHolder/VideoController";
constexpr const char* kApplePie = "3f9a6d21-5c8e-4b7a-9e12-6d4c0b8a7f35";
constexpr const char* kStillPicture = "/content/public/interactivevideo/3f9a6d21-5c8e-4b7a-9e12-6d4c0b8a7f35/still-appels.jpg";

class InteractiveVideoTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::AudioDevice::SetSilentOutput(true);
    }

    // The player decodes in real time: frames with a short sleep between them, bounded in real time.
    bool RunRealUntil(const std::function<bool()>& condition, double seconds = 40) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            app->loop().Step(1.0 / 60);
            if (condition()) return true;
            engine::HttpClient::Instance().Wait(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return condition();
    }

    VideoManager& manager() { return *VideoManager::Instance(); }
    VideoController& controller() { return *app->scene().Find(kController)->GetComponent<VideoController>(); }
    InteractiveVideoPanel& panel() { return *controller().interactiveVideoPanel(); }
    EngineMediaPlayer& player() { return *dynamic_cast<EngineMediaPlayer*>(manager().mediaPlayer()); }
    bool Playing() {
        engine::VideoPlayer* video = player().videoPlayer();
        return video != nullptr && video->isPlaying() && video->frame() > 0;
    }
    bool PanelShown() { return panel().element().activeInHierarchy(); }
    std::string Segment() {
        const auto& segment = manager().CurrentVideoSegment();
        return segment ? segment->Name : "";
    }

    // From the apple pie recipe's card: the tutorial starts (its folder first, the apple pie video
    // after it).
    void StartFromTheRecipeCard() {
        if (CurrentViewName() != kRecipeView) {
            ScreenNavigation::OpenRecipe(kApplePieRecipe);
            ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(kRecipeView); }));
        }
        auto* view = app->scene().Find(std::string("UIRoot/ViewsCanvasPortrait/ViewsContainer/") + kRecipeView);
        auto* card = view->GetComponentInChildren<BasicRecipeItem>(false);
        ASSERT_NE(card, nullptr);
        card->HandlePlayButtonClicked();
        EXPECT_TRUE(manager().IsVideoOpen());
    }

    // The app started, the apple pie video played from its second chapter up to its still (15 s on
    // the timeline, 7 s into the segment), which is waiting for its picture.
    void PlayUpToTheStill() {
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown("MainMenuView"); }));
        StartFromTheRecipeCard();
        ASSERT_NO_FATAL_FAILURE(SkipToTheApplePieVideo());
        panel().navigationBar()->navigationButtons()[1]->HandleNavigationButtonClicked();
        ASSERT_TRUE(RunRealUntil([&] { return Playing() && player().Path().ends_with("appeltaart-2.mp4"); }));
        manager().SetNormalizedSegmentPosition(6.6f / 8.0f);
        ASSERT_TRUE(RunRealUntil([&] { return panel().videoStillPanel()->imageNodeData() != nullptr; }));
    }

    // The tutorial's skip button leads to the apple pie video, which then plays.
    void SkipToTheApplePieVideo() {
        ASSERT_TRUE(RunRealUntil([&] { return PanelShown(); }));
        panel().HandleSkipButtonClicked();
        ASSERT_TRUE(RunRealUntil([&] {
            const auto& data = manager().InteractiveVideoData();
            return data && data->Path.ends_with(kApplePie) && PanelShown() && Playing();
        }));
    }

    // Left with the back key: nothing plays, no picture is kept, the views take input again.
    void LeaveWithTheBackKey(const std::string& stage) {
        SCOPED_TRACE(stage);
        PressBack();
        RunSeconds(1);
        EXPECT_FALSE(manager().IsVideoOpen());
        EXPECT_FALSE(app->scene().Find("UIRoot/VideoCanvas")->activeSelf());
        EXPECT_FALSE(player().videoPlayer() != nullptr && player().videoPlayer()->isPlaying());
        EXPECT_FALSE(player().texture());
        EXPECT_FALSE(controller().picture()->texture());
        EXPECT_TRUE(ViewIsShown(kRecipeView));
        EXPECT_EQ(PopupsManager::Instance()->openPopupCount(), 0u);
    }
};

TEST_F(InteractiveVideoTest, PlayedThroughItsPanelsAndLeftWithTheBackKeyAtEveryStage) {
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown("MainMenuView"); }));

    // While the data file loads.
    StartFromTheRecipeCard();
    LeaveWithTheBackKey("loading");

    // Playing the tutorial, with its skip button.
    StartFromTheRecipeCard();
    ASSERT_TRUE(RunRealUntil([&] { return PanelShown() && Playing(); }));
    EXPECT_TRUE(manager().IsFullScreen());
    EXPECT_TRUE(panel().skipButton()->activeSelf());
    EXPECT_TRUE(panel().navigationBar()->navigationButtons().empty());  // the tutorial has no chapters
    LeaveWithTheBackKey("tutorial playing");

    // Skipped to the apple pie video: its chapters, one marked.
    StartFromTheRecipeCard();
    ASSERT_NO_FATAL_FAILURE(SkipToTheApplePieVideo());
    const auto& chapters = panel().navigationBar()->navigationButtons();
    ASSERT_EQ(chapters.size(), 4u);
    EXPECT_FALSE(panel().skipButton()->activeSelf());

    // The segment end panel goes on to the next segment by itself after five seconds.
    manager().SetNormalizedSegmentPosition(0.95f);
    ASSERT_TRUE(RunRealUntil([&] { return panel().segmentEndPanel()->isOpen(); }));
    EXPECT_EQ(Segment(), "Deeg maken");
    RunSeconds(6);
    EXPECT_EQ(Segment(), "Appels snijden");
    ASSERT_TRUE(RunRealUntil([&] { return !panel().segmentEndPanel()->isOpen() && Playing(); }));

    // The second camera and back.
    ASSERT_TRUE(panel().videoPerspectiveButton()->element().activeSelf());
    panel().videoPerspectiveButton()->HandleVideoPerspectiveButtonClicked();
    ASSERT_TRUE(RunRealUntil([&] { return manager().IsOnSecondaryTrack() && Playing(); }));
    EXPECT_TRUE(player().Path().ends_with("appeltaart-2-boven.mp4"));
    panel().videoPerspectiveButton()->HandleVideoPerspectiveButtonClicked();
    ASSERT_TRUE(RunRealUntil([&] { return !manager().IsOnSecondaryTrack() && Playing(); }));
    EXPECT_TRUE(player().Path().ends_with("appeltaart-2.mp4"));

    // A jump through the chapter bar.
    chapters[3]->HandleNavigationButtonClicked();
    EXPECT_EQ(Segment(), "Bakken");
    ASSERT_TRUE(RunRealUntil([&] { return Playing() && player().Path().ends_with("appeltaart-4.mp4"); }));

    // An alert opened over the video is seen and takes the back key first.
    ViewsManager::Instance()->ShowMessagePopup("OK", "OK");
    RunSeconds(1);
    Popup* alert = PopupsManager::Instance()->topmostPopup();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->element().activeInHierarchy());
    EXPECT_NE(alert->element().GetComponentInParent<VideoCanvas>(), nullptr);
    PressBack();
    RunSeconds(1);
    EXPECT_EQ(PopupsManager::Instance()->openPopupCount(), 0u);
    EXPECT_TRUE(manager().IsVideoOpen());
    LeaveWithTheBackKey("after a chapter jump and an alert");
}

TEST_F(InteractiveVideoTest, AStillWhosePictureCannotBeHadIsSkipped) {
    serverOptions.faults = {server::Fault{server::FaultKind::UndecodablePicture, kStillPicture}};
    ASSERT_NO_FATAL_FAILURE(PlayUpToTheStill());
    ASSERT_TRUE(RunRealUntil([&] { return !panel().videoStillPanel()->imageNodeData() && Playing(); }));
    EXPECT_FALSE(panel().videoStillPanel()->isOpen());
    EXPECT_TRUE(ViewsManager::Instance()->videoCanvas()->isInteractable());
    LeaveWithTheBackKey("after the skipped still");
}

// In full screen the spinner of a still whose picture is slow to come shows over the video, on the
// video canvas (the views canvases are hidden), and goes when the still opens.
TEST_F(InteractiveVideoTest, AStillsLoadingOverlayShowsOverTheVideo) {
    // Long enough for the overlay's 0.7 s of frames, short of its 7 s time-out however fast the
    // frames run (each takes at least 2 ms of waiting here).
    server::Fault slow{server::FaultKind::Delay, kStillPicture};
    slow.delayMs = 600;
    serverOptions.faults = {slow};
    ASSERT_NO_FATAL_FAILURE(PlayUpToTheStill());
    VideoStillPanel* still = panel().videoStillPanel();
    auto* loading = app->scene().Find("UIRoot/VideoCanvas/LoadingOverlay")->GetComponent<LoadingOverlay>();
    ASSERT_TRUE(RunRealUntil([&] { return loading->displayed() || still->isOpen(); }));
    EXPECT_TRUE(loading->displayed());
    EXPECT_FALSE(still->isOpen());
    EXPECT_TRUE(loading->element().activeInHierarchy());
    ASSERT_TRUE(RunRealUntil([&] { return still->isOpen(); }));
    EXPECT_FALSE(loading->displayed());
    still->HandleContinuebuttonClicked();
    ASSERT_TRUE(RunRealUntil([&] { return !still->imageNodeData() && Playing(); }));
    LeaveWithTheBackKey("after the slow still");
}

}  // namespace
}  // namespace ovf::test
