// The video controller, its overlay panel and the fixed panels from their templates, driven by the
// engine over the fake player (with the real player's last-frame rule) on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/UiComponents.h"
#include "app/video/InteractiveVideoPanel.h"
#include "app/video/VideoComponents.h"
#include "app/video/VideoController.h"
#include "app/video/VideoManager.h"
#include "engine/layout/LayoutTemplate.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/widgets/Toggle.h"
#include "tests/app/video/support/VideoEngineTest.h"

namespace ovf::test {
namespace {

using data::Button;
using data::File;
using data::Image;
using data::Segment;
using data::Text;
using data::Video;

// As the engine tests' video: three segments of 4 s, the second of two files, a second camera in the
// third, a text in the middle of the first and a button at the lower left of the second.
const std::string kThree =
    File({Video("m1", 0, 0, 4, "a.mp4"), Video("m2", 0, 4, 6, "b1.mp4"), Video("m3", 0, 6, 8, "b2.mp4"),
          Video("m4", 0, 8, 12, "c.mp4"), Video("s1", 1, 8, 10, "c-alt.mp4"), Text("T1", 2, 4),
          Button("B1", 4, 6)},
         {Segment("S1", 0, 4), Segment("S2", 4, 8), Segment("S3", 8, 12)});

// One long segment.
const std::string kLong = File({Video("m", 0, 0, 20, "long.mp4")}, {Segment("L", 0, 20)});

// One segment with a still whose picture the service does not have.
const std::string kStill =
    File({Video("m", 0, 0, 6, "one.mp4"),
          "{\"$type\":\"ImageNodeData, Ovenfeest\",\"Name\":\"Still\",\"TrackType\":2,\"StartTime\":1,"
          "\"EndTime\":3,\"LinkData\":null,\"ImagePath\":\"ontbreekt.jpg\",\"Anchoring\":4,\"IsStill\":true,"
          "\"ContinueButtonText\":\"\"}"},
         {Segment("S", 0, 6)});

// Works with frames of a tenth of a second, so RunFrames(10) is one second of playback. The frame
// counts in the tests are chosen just before or just after a delay of the controls, and changing
// the step would shift them all.
class VideoControlsTest : public VideoEngineTest {
  protected:
    void SetUp() override {
        // The component types are registered before the base sets up, so that they are known when
        // a template with such components is instantiated in CreateController.
        RegisterUiComponents();
        RegisterVideoComponents();
        VideoEngineTest::SetUp();
        WriteVideo("three", kThree);
        WriteVideo("still", kStill);
        WriteVideo("long", kLong);
        // Lengths are in milliseconds and match the nodes' spans: b1.mp4 and b2.mp4 take 2000 each
        // and together fill the 4 s of S2. Position checks depend on this match.
        player().lengths = {{"a.mp4", 4000}, {"b1.mp4", 2000}, {"b2.mp4", 2000},
                            {"c.mp4", 4000}, {"c-alt.mp4", 2000}, {"one.mp4", 6000}, {"long.mp4", 20000}};
    }
    void TearDown() override {
        // The video stops while the controller, UI and tweens still exist. The two systems were
        // built on the base's loop, so they have to go before the base tears down.
        VideoManager::Instance()->StopVideo();
        tweens_.reset();
        ui_.reset();
        VideoEngineTest::TearDown();
    }

    // Builds the screen around the given container and puts the templated controller inside it.
    // That container is also where the controller returns when a video stops or leaves full
    // screen.
    VideoControllerBase* CreateController(engine::Scene& scene, engine::Element* container) override {
        ui_ = std::make_unique<engine::UiSystem>(*loop, renderer_);
        tweens_ = std::make_unique<engine::TweenSystem>(*loop);
        // A portrait container as a card gives it, and the full-screen canvas at the landscape size.
        // (A root stands for the whole screen.)
        auto rectOf = [](engine::Element* e) {
            // An existing rectangle is reused, so an element does not get a second one.
            auto* rect = e->GetComponent<engine::RectTransform>();
            return rect != nullptr ? rect : e->AddComponent<engine::RectTransform>();
        };
        engine::Element* screen = scene.CreateElement("Screen");
        rectOf(screen);
        container->SetParent(screen);
        // The container is narrower than the controller's own layout; the cover test derives the
        // expected scale from this width of 382.
        rectOf(container)->sizeDelta({382, 215});
        if (engine::Element* full = scene.Find("VideoCanvas")) rectOf(full);
        engine::Element* instance = engine::Resources::Instantiate("UI/InteractiveVideo/VideoController", scene);
        instance->SetParent(container);
        // The element in the scene holds the component; only a plain pointer is kept here, and it
        // is null if the template has no VideoController.
        controller_ = instance->GetComponent<VideoController>();
        return controller_;
    }

    // The helpers below go through this pointer without a check, so they work only after
    // CreateController has found a controller.
    VideoController& vc() { return *controller_; }
    InteractiveVideoPanel& panel() { return *vc().interactiveVideoPanel(); }
    float Now() { return manager().CurrentInteractiveVideoTime(); }
    // Counts over the whole test so far, so it returns at once for an event that has already
    // happened. To wait for a repeat, compare with a count taken before. The default of 600 frames
    // is 60 s.
    bool RunUntilEvent(const std::string& event, int frames = 600) {
        return RunFramesUntil([&] { return events->Count(event) > 0; }, frames);
    }
    bool RunUntilTime(float t) {
        return RunFramesUntil([&] { return Now() >= t; });
    }

  private:
    engine::SoftwareRenderer renderer_{896, 414};
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::TweenSystem> tweens_;
    VideoController* controller_ = nullptr;
};

TEST(VideoControllerTime, FormatsMinutesAndSecondsAndHoursOnlyWhenThereAreAny) {
    // The hours appear from 3600 on: 3725 is 1 hour, 2 minutes and 5 seconds, giving 01:02:05,
    // while 75 stays at 01:15.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {75, "01:15"}, {3600, "01:00:00"}, {3725, "01:02:05"}};
    for (const auto& c : cases) EXPECT_EQ(VideoController::FormatTime(c.seconds), c.text) << c.seconds;
}

// Every load binds the controller to the same player again. Without unbinding first, five loads
// would leave five handlers for each event, and each position report would be handled five times.
TEST_F(VideoControlsTest, FiveVideosInARowLeaveOneHandlerPerPlayerEvent) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(Load("three"));
        ASSERT_TRUE(RunUntilPlaying());
    }
    EXPECT_TRUE(vc().isBound());
    EXPECT_EQ(player().OnPositionChanged.count(), 1u);
    EXPECT_EQ(player().OnPlaying.count(), 1u);
    EXPECT_EQ(player().OnPaused.count(), 1u);
    EXPECT_EQ(player().OnBuffering.count(), 1u);
    manager().StopVideo();
    EXPECT_FALSE(vc().isBound());
    EXPECT_EQ(player().OnPositionChanged.count(), 0u);
    // The cleared display has its own text with hours; FormatTime(0) would give 00:00.
    EXPECT_EQ(vc().currentTimeString()->text(), "00:00:00");
}

TEST_F(VideoControlsTest, ASegmentEndDisablesTheControlsUntilTheNextSegmentStarts) {
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilPlaying());
    vc().HandleControlsInteraction();
    // The total is that of the current segment, 4 s, and not the 12 s of the whole video.
    EXPECT_EQ(vc().totalTimeString()->text(), "00:04");
    ASSERT_TRUE(RunUntilEvent("segment- S1"));
    EXPECT_FALSE(vc().videoControlsEnabled());
    EXPECT_FALSE(vc().controlsShown());
    EXPECT_FALSE(vc().progressSlider()->interactable());
    // A handler that starts the next segment at once keeps the controls it enabled.
    const auto token = manager().OnSegmentEnded.Add([this](const std::shared_ptr<SegmentNodeData>&) {
        // This runs inside the end of S2, so S3 starts before that end has been fully handled.
        // Disabling the controls after the handlers would undo what the new segment enabled. The
        // check on the next segment is needed because S3 has none.
        if (manager().NextVideoSegment()) manager().PlaySegment(manager().NextVideoSegment(), std::nullopt);
    });
    // The handler was added after S1 had ended, so S2 still has to be started by hand.
    manager().PlaySegment(manager().NextVideoSegment(), std::nullopt);
    EXPECT_TRUE(vc().videoControlsEnabled());
    ASSERT_TRUE(RunUntilEvent("segment- S2"));
    EXPECT_EQ(manager().CurrentVideoSegment()->Name, "S3");
    EXPECT_TRUE(vc().videoControlsEnabled());
    EXPECT_TRUE(vc().progressSlider()->interactable());
    // The manager is a shared instance and outlives this test, while the handler holds the
    // fixture's this pointer.
    manager().OnSegmentEnded.Remove(token);
}

TEST_F(VideoControlsTest, AHeldSliderMovesNothingUntilReleasedAndKeepsTheBarShown) {
    ASSERT_TRUE(Load("long"));
    ASSERT_TRUE(RunUntilPlaying());
    RunFrames(5);
    vc().HandleControlsInteraction();
    vc().HandleOnSliderDown();
    // Setting the value while the slider is held updates the time shown, half of 20 s being 00:10,
    // but sends nothing to the player.
    vc().progressSlider()->value(0.5f);
    EXPECT_EQ(vc().currentTimeString()->text(), "00:10");
    // The number of positions sent so far; the checks below measure seeks as growth from here.
    const std::size_t seeks = player().positions.size();
    RunFrames(40);  // past the three quiet seconds, with position reports coming in
    EXPECT_TRUE(vc().controlsShown());
    EXPECT_FLOAT_EQ(vc().progressSlider()->value(), 0.5f);
    EXPECT_EQ(player().positions.size(), seeks);
    vc().HandleOnSliderUp();
    // Letting go sends exactly one seek. The file fills the whole segment, so the slider's
    // fraction is also the fraction of the file.
    ASSERT_EQ(player().positions.size(), seeks + 1);
    EXPECT_NEAR(player().positions.back(), 0.5f, 1e-4);
    // 31 frames are 3.1 s, just past the three quiet seconds, which count from the release.
    RunFrames(31);
    EXPECT_FALSE(vc().controlsShown());  // quiet again: the bar hides after three seconds
}

TEST_F(VideoControlsTest, TenSecondJumpsStopAtTheSegmentsEdgesAndTheEndEndsIt) {
    ASSERT_TRUE(Load("three", 1));  // S2: 4 s over two files
    ASSERT_TRUE(RunUntilPlaying());
    RunFrames(10);
    // Playback is near 5, so ten seconds back would be -5; it stops at 4, where S2 starts, and not
    // in S1.
    vc().HandleSecondsBackButtonClicked();
    EXPECT_NEAR(Now(), 4.0f, 0.05f);
    // From 4 this would reach 14 but stops at 8, the end of S2. That lies in the second file, so a
    // load comes between the tap and the end.
    vc().HandleSecondsForwardButtonClicked();
    ASSERT_TRUE(RunUntilEvent("segment- S2"));
    RunFrames(20);  // the next file's wait for readiness and its last frame read as its length
    EXPECT_EQ(events->Count("segment- S2"), 1);
}

TEST_F(VideoControlsTest, SettingsWaitForTheFileAndTheOverlayButtonOnlyShowsTheControlsWhileOpen) {
    // Pressed before any file is loaded, the button must leave the holder closed.
    vc().HandleSettingsButton();
    engine::Element* settings = vc().element().Find("SettingsHolder");
    EXPECT_FALSE(settings->activeSelf());
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilPlaying());
    vc().HandleSettingsButton();
    EXPECT_TRUE(settings->activeSelf());
    // With the settings open, a tap on the picture brings up the controls and playback goes on.
    // After they are closed, the same tap pauses, as the end of the test shows.
    vc().HandlePlayPauseOverlayButton();
    EXPECT_TRUE(player().playing());
    EXPECT_TRUE(vc().controlsShown());
    vc().element().Find("SettingsHolder/PlayRates/Rate50")->GetComponent<engine::Toggle>()->isOn(true);
    EXPECT_FLOAT_EQ(player().PlayRate(), 0.5f);
    vc().HandleSettingsButton();
    vc().HandlePlayPauseOverlayButton();
    EXPECT_FALSE(player().playing());
}

TEST_F(VideoControlsTest, TheBufferingIndicatorGoesHalfASecondAfterTheLastReport) {
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilPlaying());
    player().OnBuffering.Raise(40.0f);
    EXPECT_TRUE(vc().bufferOverlayShown());
    // Four frames are 0.4 s, still within the half second; three more make 0.7 s, past it.
    RunFrames(4);
    EXPECT_TRUE(vc().bufferOverlayShown());
    RunFrames(3);
    EXPECT_FALSE(vc().bufferOverlayShown());
    // A report of 100 does not bring the indicator back, unlike the 40 above.
    player().OnBuffering.Raise(100.0f);
    EXPECT_FALSE(vc().bufferOverlayShown());
}

TEST_F(VideoControlsTest, TheControllerCoversItsContainerExactlyInPortraitAndInFullScreen) {
    manager().PlayInteractiveVideo(Folder("three"), 0, portrait, std::nullopt, false);
    ASSERT_TRUE(RunFramesUntil([&] { return events->Count("prepared") > 0; }));
    // Two frames let the layout work out the world rectangles before they are compared; the same
    // wait follows the change to portrait.
    RunFrames(2);
    auto* own = vc().GetComponent<engine::RectTransform>();
    auto* full = videoCanvas->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(own->worldRect().width, full->worldRect().width, 0.5f);
    EXPECT_NEAR(own->worldRect().height, full->worldRect().height, 0.5f);
    manager().SetFullScreen(false);
    RunFrames(2);
    ASSERT_EQ(vc().element().parent(), portrait);
    EXPECT_TRUE(vc().element().activeSelf());
    const engine::Rect container = portrait->GetComponent<engine::RectTransform>()->worldRect();
    const engine::Rect mine = own->worldRect();
    EXPECT_NEAR(mine.x, container.x, 0.5f);
    EXPECT_NEAR(mine.y, container.y, 0.5f);
    EXPECT_NEAR(mine.width, container.width, 0.5f);
    EXPECT_NEAR(mine.height, container.height, 0.5f);
    // In portrait the controller is scaled and not laid out anew: 382 / 768 is about 0.497 on a
    // layout 768 wide. Changing the container's width in CreateController changes this number.
    EXPECT_NEAR(own->localScale().x, 382.0f / 768.0f, 1e-4);
}

TEST_F(VideoControlsTest, LeavingFullScreenWithoutAPortraitContainerEndsTheVideo) {
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilPlaying());
    // There is no container to show the controller in, so leaving full screen closes the video,
    // and the ended event comes once.
    manager().SetFullScreen(false);
    EXPECT_EQ(events->Count("ended"), 1);
    EXPECT_FALSE(manager().IsVideoOpen());
    EXPECT_FALSE(vc().element().activeSelf());
    EXPECT_EQ(vc().element().parent(), portrait);  // back where it waits
    EXPECT_FALSE(player().playing());
}

TEST_F(VideoControlsTest, OverlaysFadeInAtTheirAnchoringAndAreReleasedOnceFadedOut) {
    ASSERT_TRUE(Load("three"));
    // T1 starts at 2, so at 2.3 its panel exists and S1 is still playing.
    ASSERT_TRUE(RunUntilTime(2.3f));
    ASSERT_EQ(panel().videoTextPanels().size(), 1u);
    // The panel list holds the overlay. This pointer and the rectangle taken from it must not be
    // used once the text has faded out and left the list.
    auto* text = panel().videoTextPanels()[0].get();
    auto* rect = text->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.5f);
    EXPECT_FLOAT_EQ(rect->pivot().y, 0.5f);
    EXPECT_EQ(text->element().GetSiblingIndex(), 0);  // beneath the fixed panels
    ASSERT_TRUE(RunUntilEvent("segment- S1"));
    // Going to S2 moves the time to 4, where T1 ends and B1 starts, so one step covers both a
    // release and a new overlay.
    manager().PlaySegment(manager().NextVideoSegment(), std::nullopt);
    RunFrames(4);  // the text's 0.3 s fade out
    EXPECT_TRUE(panel().videoTextPanels().empty());
    ASSERT_EQ(panel().videoButtons().size(), 1u);
    auto* button = panel().videoButtons()[0].get();
    auto* buttonRect = button->GetComponent<engine::RectTransform>();
    // The lower left anchoring puts both anchors at 0, with the button 50 units in from each edge.
    EXPECT_EQ(buttonRect->anchorMin().x, 0.0f);
    EXPECT_EQ(buttonRect->anchorMin().y, 0.0f);
    EXPECT_EQ(buttonRect->anchoredPosition().x, 50.0f);
    EXPECT_EQ(buttonRect->anchoredPosition().y, 50.0f);
    EXPECT_TRUE(button->GetComponent<engine::Button>()->interactable());  // its link has an address
    EXPECT_EQ(button->element().name(), "VideoButtonURL");
}

// A picture belongs to a node only if its address equals folder, slash and image path together.
// Comparing the file name alone would accept boter.jpg from another folder or another video.
TEST(VideoImageMatching, OnlyTheNodesOwnFullAddressAndNeverAnEmptyPath) {
    ImageNodeData node;
    node.ImagePath = "beelden/boter.jpg";
    const std::string folder = "http://host/iv/x";
    EXPECT_TRUE(IsImageOfNode("http://host/iv/x/beelden/boter.jpg", folder, node));
    EXPECT_FALSE(IsImageOfNode("http://host/iv/other/beelden/boter.jpg", folder, node));
    EXPECT_FALSE(IsImageOfNode("http://host/iv/x/boter.jpg", folder, node));
    node.ImagePath.clear();
    // An empty path joined to the folder gives exactly this address, so comparing alone would
    // match; the empty path has to be refused before that.
    EXPECT_FALSE(IsImageOfNode("http://host/iv/x/", folder, node));
    EXPECT_FALSE(IsImageOfNode("anything", folder, node));
}

TEST_F(VideoControlsTest, TheSegmentEndPanelGoesOnByItselfAndTheLastSegmentOpensTheVideoEndPanel) {
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilEvent("segment- S1"));
    SegmentEndPanel* segmentEnd = panel().segmentEndPanel();
    EXPECT_TRUE(segmentEnd->isOpen());
    EXPECT_FALSE(panel().videoEndPanel()->isOpen());
    // The continue button carries the name of the segment that comes next.
    EXPECT_EQ(segmentEnd->element().Find("ContinueButton/Text")->GetComponent<engine::Text>()->text(), "S2");
    // After 3 s the panel has been open and counting for about 2.5 s: the ring is over 0.3 full,
    // but S2 has not started. Another 3 s take it past the end of the countdown.
    RunFrames(30);  // opened (0.5 s), counting down
    EXPECT_EQ(events->Count("segment+ S2"), 0);
    EXPECT_GT(segmentEnd->timerFillImage()->fillAmount(), 0.3f);
    RunFrames(30);
    EXPECT_EQ(events->Count("segment+ S2"), 1);
    RunFrames(4);
    EXPECT_FALSE(segmentEnd->isOpen());

    // Starting at S3 saves playing the whole video through. It has no next segment, so its end
    // opens the other panel.
    ASSERT_TRUE(Load("three", 2));
    ASSERT_TRUE(RunUntilEvent("segment- S3"));
    RunFrames(6);
    EXPECT_TRUE(panel().videoEndPanel()->isOpen());
    EXPECT_FALSE(segmentEnd->isOpen());
    // Find must return an element, as its result is used without a check; a path that no longer
    // exists in the template would crash here.
    auto shown = [this](const char* path) {
        return panel().videoEndPanel()->element().Find(path)->activeSelf();
    };
    // Neither the tutorial nor reached from another video: repeat, share and more recipes.
    EXPECT_TRUE(shown("RightPanel/ShareButton"));
    EXPECT_TRUE(shown("RightPanel/MoreRecipesButton"));
    EXPECT_FALSE(shown("RightPanel/BackButton"));
    EXPECT_FALSE(shown("RightPanel/EndTutorialButton"));
    panel().videoEndPanel()->HandleRepeatButtonClicked();
    // Two, because the count includes the start made by loading the video at S3.
    EXPECT_EQ(events->Count("segment+ S3"), 2);
    RunFrames(4);
    EXPECT_FALSE(panel().videoEndPanel()->isOpen());
}

TEST_F(VideoControlsTest, TheChapterBarMarksTheCurrentSegmentAndJumpsOnATap) {
    ASSERT_TRUE(Load("three"));
    RunFrames(2);
    const auto& buttons = panel().navigationBar()->navigationButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // Only the red channel is compared, so the marked and unmarked colours have to differ in red
    // for this test to see it.
    auto background = [&](std::size_t i) { return buttons[i]->GetComponent<engine::Image>()->color(); };
    EXPECT_NE(background(0).r, background(1).r);  // the current one stands out
    // The tap goes straight from S1 to S3. The mark has to leave the first button as well as reach
    // the third, so afterwards the first two are equal again.
    buttons[2]->HandleNavigationButtonClicked();
    EXPECT_EQ(manager().CurrentVideoSegment()->Name, "S3");
    EXPECT_EQ(background(1).r, background(0).r);
    EXPECT_NE(background(2).r, background(0).r);
    // No earlier video is waiting to be returned to, so the bar offers closing and not going back.
    EXPECT_TRUE(panel().navigationBar()->element().Find("CloseButton")->activeSelf());
    EXPECT_FALSE(panel().navigationBar()->element().Find("BackButton")->activeSelf());
}

// The position is the current chapter's left neighbour's offset, less the spacing and 20 more,
// divided by what can scroll: (216 - 8 - 20) / (640 - 300) = 188 / 340, about 0.55.
TEST(NavigationBarScroll, KeepsThePreviousChapterAtTheLeftAndNeverDividesByZero) {
    // Six chapters of 100 with a spacing of 8 and the fourth current: the third stands at 216.
    EXPECT_FLOAT_EQ(NavigationBar::ScrollPositionFor(216, false, 8, 640, 300), (216.0f - 8 - 20) / 340);
    // Without the case for the first chapter, the formula would give (0 - 28) / 340, which is
    // below zero.
    EXPECT_FLOAT_EQ(NavigationBar::ScrollPositionFor(0, true, 8, 640, 300), 0.0f);
    // Content as wide as the view leaves a range of 300 - 300 = 0; the answer is 0 and nothing is
    // divided.
    EXPECT_FLOAT_EQ(NavigationBar::ScrollPositionFor(216, false, 8, 300, 300), 0.0f);
    // (600 - 28) / 340 is about 1.68 and is held at 1, the far end.
    EXPECT_FLOAT_EQ(NavigationBar::ScrollPositionFor(600, false, 8, 640, 300), 1.0f);
}

TEST_F(VideoControlsTest, ThePerspectiveButtonShowsWithTheOtherCameraAndSwitchesBothWays) {
    // S3 is the segment with a second camera, from 8 to 10, so the button shows as soon as it
    // starts.
    ASSERT_TRUE(Load("three", 2));
    RunFrames(2);
    VideoPerspectiveButton* perspective = panel().videoPerspectiveButton();
    ASSERT_TRUE(perspective->element().activeSelf());
    perspective->HandleVideoPerspectiveButtonClicked();
    EXPECT_TRUE(manager().IsOnSecondaryTrack());
    // A switch loads the other camera's file, so the test waits for playback before looking at the
    // file and tapping again.
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(player().File(), "c-alt.mp4");
    perspective->HandleVideoPerspectiveButtonClicked();
    EXPECT_FALSE(manager().IsOnSecondaryTrack());
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(player().File(), "c.mp4");
    ASSERT_TRUE(RunUntilTime(10.2f));
    EXPECT_FALSE(perspective->element().activeSelf());  // the other camera's node has ended
}

TEST_F(VideoControlsTest, AStillWhosePictureNeverComesIsSkippedAndPlaybackGoesOn) {
    ASSERT_TRUE(Load("still"));
    ASSERT_TRUE(RunUntilPlaying());
    // Taken before the still starts, since earlier pauses would otherwise count towards it.
    const int pausesBefore = player().CountCalls("Pause");
    ASSERT_TRUE(RunUntilTime(1.0f));
    RunFrames(1);
    // The still pauses at once; on loopback the failed picture may already have come back within
    // that frame and playback gone on, so the pause is read from the player's calls.
    EXPECT_GT(player().CountCalls("Pause"), pausesBefore);
    // Allows up to 300 frames for the failed download to come back. Without the skip, playback
    // would stay paused on a still that cannot be shown.
    ASSERT_TRUE(RunFramesUntil([&] { return player().playing(); }, 300));
    EXPECT_FALSE(panel().videoStillPanel()->isOpen());
    EXPECT_FALSE(panel().videoStillPanel()->imageNodeData());
    ASSERT_TRUE(RunUntilEvent("segment- S"));
}

}  // namespace
}  // namespace ovf::test
