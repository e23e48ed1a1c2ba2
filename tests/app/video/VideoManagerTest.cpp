/*
 * Drives the video manager over a fake player and a recording controller and checks what it asks
 * of them and which events it raises. Each test writes its data as JSON, loads it through the
 * content service and steps frames of a tenth of a second until an event or time is reached. Time
 * runs along one timeline for the whole video, while the player gets positions as a fraction of
 * the current file, so many checks convert between the two. Nodes and segments hold from their
 * start up to but not including their end, and an ended segment rests 0.01 before its end. The
 * later tests cover faulty data, cancelled loads, empty lengths and times at the very edges.
 */
#include "app/video/VideoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/core/Settings.h"
#include "tests/app/video/support/VideoEngineTest.h"

namespace ovf::test {
namespace {

using data::Button;
using data::File;
using data::Image;
using data::Segment;
using data::Text;
using data::Video;

// Three segments of 4 s. The second holds two main-track files; the third has a secondary track for
// its first half. Overlays sit on the boundaries; Z lasts no time at all.
const std::string kThree =
    File({Video("m1", 0, 0, 4, "a.mp4"), Video("m2", 0, 4, 6, "b1.mp4"), Video("m3", 0, 6, 8, "b2.mp4"),
          Video("m4", 0, 8, 12, "c.mp4"), Video("s1", 1, 8, 10, "c-alt.mp4"), Text("T1", 2, 4),
          Button("B1", 4, 6), Image("I1", 6, 7, "beelden/boter.jpg"), Text("Z", 3, 3)},
         {Segment("S1", 0, 4), Segment("S2", 4, 8), Segment("S3", 8, 12, false)},
         "\"TotalDuration\":99,\"Path\":\"https://elsewhere.example\"");

// One segment of 3 s with a text that ends exactly with it.
const std::string kOne = File({Video("m", 0, 0, 3, "one.mp4"), Text("E", 1, 3)}, {Segment("S", 0, 3)});

class VideoManagerTest : public VideoEngineTest {
  protected:
    void SetUp() override {
        VideoEngineTest::SetUp();
        WriteVideo("three", kThree);
        WriteVideo("one", kOne);
        // In milliseconds, each equal to its node's span, so that a place in the file and a place
        // on the timeline move together. A file without an entry gets the fake's default length.
        player().lengths = {{"a.mp4", 4000}, {"b1.mp4", 2000},    {"b2.mp4", 2000},
                            {"c.mp4", 4000}, {"c-alt.mp4", 2000}, {"one.mp4", 3000}};
    }

    std::string CurrentSegment() {
        const auto& segment = manager().CurrentVideoSegment();
        // Gives an empty name when no segment is current, so a comparison fails and nothing null
        // is read.
        return segment ? segment->Name : "";
    }
    std::vector<std::string> NodesAt(float time) {
        const int count = manager().GetNodesAtTimeNonAlloc(time);
        std::vector<std::string> names;
        // The count can be larger than the result array, which holds 16 nodes, so reading stops at
        // whichever is smaller.
        for (int i = 0; i < std::min(count, VideoManager::NODES_AT_TIME_CAPACITY); ++i) {
            // The names are copied out because a later query writes into the same result array.
            names.push_back(manager().NodesAtTimeResult()[static_cast<std::size_t>(i)]->Name);
        }
        return names;
    }
    float Now() { return manager().CurrentInteractiveVideoTime(); }
    bool RunUntilEvent(const std::string& event) {
        // Looks at all events since recording began, so an event that came earlier in the test
        // fulfils it at once.
        return RunFramesUntil([&] { return events->Count(event) > 0; });
    }
    // Grows by one with each file the player is asked to prepare; an unchanged number means that
    // no file was loaded again.
    std::size_t Prepared() { return player().prepared.size(); }
};

TEST_F(VideoManagerTest, LoadingInstallsTheDataAndStartsTheFirstSegmentFullScreen) {
    ASSERT_TRUE(Load("three"));
    const auto& data = manager().InteractiveVideoData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Path, Folder("three"));
    EXPECT_FLOAT_EQ(data->TotalDuration, 12.0f);  // the file's 99 is replaced by the last segment's end
    ASSERT_EQ(data->Segments->size(), 3u);        // the last one carries no "$type"
    EXPECT_EQ(events->log.front(), "preparing");
    EXPECT_EQ(events->log.back(), "prepared");
    EXPECT_EQ(events->Count("segment+ S1"), 1);
    // Exactly one file is prepared at the start, its address made of the video's folder and the
    // name in the data.
    EXPECT_EQ(player().prepared, std::vector<std::string>{Folder("three") + "/a.mp4"});
    EXPECT_EQ(manager().NextVideoSegment()->Name, "S2");
    EXPECT_TRUE(manager().IsFullScreen());
    EXPECT_EQ(controller().element().parent(), videoCanvas);
    // The video canvas is shown before the portrait views are hidden, so there is no moment
    // without a canvas.
    EXPECT_EQ(canvases->calls, (std::vector<std::string>{"ShowVideoCanvas", "HidePortraitViewsCanvas"}));
    // The controller is told the length of the segment, 4 s, and not the video's 12 s.
    EXPECT_EQ(controller().CountCalls("SetTotalDuration 4"), 1);
    EXPECT_EQ(controller().CountCalls("SetRegularVideoPanelEnabled 0"), 1);

    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(controller().CountCalls("Prepare"), 1);
    RunFrames(10);
    // Ten frames are one second; the tolerance covers a frame or so around the start of playback.
    EXPECT_NEAR(Now(), 1.0f, 0.15f);
}

TEST_F(VideoManagerTest, StartSegmentIsClampedIntoTheSegments) {
    const struct {
        // A start before the first segment becomes the first and one past the last becomes the
        // last: -1 plays S1 and 7 plays S3.
        int startSegment;
        const char* segment;
        const char* file;
    } cases[] = {
        {-1, "S1", "a.mp4"}, {0, "S1", "a.mp4"}, {1, "S2", "b1.mp4"}, {2, "S3", "c.mp4"}, {7, "S3", "c.mp4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startSegment);
        ASSERT_TRUE(Load("three", c.startSegment));
        EXPECT_EQ(CurrentSegment(), c.segment);
        EXPECT_EQ(player().File(), c.file);
    }
    EXPECT_FALSE(manager().NextVideoSegment());  // after S3
}

TEST_F(VideoManagerTest, NodesAreActiveFromTheirStartUpToButNotAtTheirEnd) {
    ASSERT_TRUE(Load("three"));
    using Names = std::vector<std::string>;
    EXPECT_EQ(NodesAt(0), Names{"m1"});
    EXPECT_EQ(NodesAt(2), (Names{"m1", "T1"}));
    EXPECT_EQ(NodesAt(3), (Names{"m1", "T1"}));  // Z starts and ends at 3: never active
    EXPECT_EQ(NodesAt(3.999f), (Names{"m1", "T1"}));
    // At exactly 4, m1 and T1 are over while m2 and B1 have begun, so two nodes that meet at a
    // boundary are not active together.
    EXPECT_EQ(NodesAt(4), (Names{"m2", "B1"}));
    EXPECT_EQ(NodesAt(6), (Names{"m3", "I1"}));
    EXPECT_EQ(NodesAt(8), (Names{"m4", "s1"}));
    // The end of the timeline belongs to no node. This is why an ended segment rests just before
    // its end, where its nodes are still found.
    EXPECT_EQ(NodesAt(12), Names{});

    // Played through, the zero-length node never raises anything.
    ASSERT_TRUE(RunUntilEvent("segment- S1"));
    EXPECT_EQ(events->Count("enter Z") + events->Count("exit Z"), 0);
    EXPECT_EQ(events->Count("enter T1"), 1);
}

TEST_F(VideoManagerTest, OneSegmentEndsOnceAndRestsJustInsideItsEnd) {
    ASSERT_TRUE(Load("one"));
    EXPECT_FALSE(manager().NextVideoSegment());
    ASSERT_TRUE(RunUntilPlaying());
    ASSERT_TRUE(RunUntilEvent("segment- S"));
    // At 2.99 the segment and its text are still current; at 3.0 neither would be.
    EXPECT_FLOAT_EQ(Now(), 3.0f - 0.01f);
    EXPECT_FALSE(player().playing());
    EXPECT_EQ(player().calls.back(), "Pause");
    EXPECT_EQ(controller().calls.back(), "SetVideoControlsEnabled 0");
    // The text that ends with the segment is still on screen at end - 0.01.
    EXPECT_EQ(events->Count("enter E"), 1);
    EXPECT_EQ(events->Count("exit E"), 0);

    // Two more seconds show that the resting segment neither ends a second time nor drifts.
    RunFrames(20);
    EXPECT_EQ(events->Count("segment- S"), 1);
    EXPECT_FLOAT_EQ(Now(), 3.0f - 0.01f);
}

TEST_F(VideoManagerTest, SecondMainFileOfASegmentTakesOverAtTheBoundaryWithExitsFirst) {
    ASSERT_TRUE(Load("three", 1));
    ASSERT_TRUE(RunUntilPlaying());
    // Empties the list of new events, so that the hand-over below contains only what came after
    // the start.
    events->TakeNew();
    ASSERT_TRUE(RunFramesUntil([&] { return player().File() == "b2.mp4" && player().playing(); }));
    const auto handover = events->TakeNew();
    // At 6 both m2 and B1 end while m3 and I1 begin. All exits come before the first enter, so a
    // listener has let go of the old overlays before it gets the new ones.
    EXPECT_EQ(handover, (std::vector<std::string>{"exit m2", "exit B1", "enter m3", "enter I1"}));
    EXPECT_EQ(CurrentSegment(), "S2");
    EXPECT_FLOAT_EQ(player().positions.back(), 0.0f);  // b2 starts at its own beginning, timeline 6
    EXPECT_NEAR(Now(), 6.0f, 0.15f);
}

TEST_F(VideoManagerTest, SecondaryTrackPlaysAtTheSameMomentAndFallsBackWhenItEnds) {
    ASSERT_TRUE(Load("three", 2));
    ASSERT_TRUE(RunUntilPlaying());
    RunFrames(5);
    // The time at the switch is kept, because the other camera has to take over at this moment and
    // not at its own beginning.
    const float switchedAt = Now();
    manager().SetActiveTrack(TrackType::SecondaryVideo);
    EXPECT_TRUE(manager().IsOnSecondaryTrack());
    EXPECT_EQ(player().File(), "c-alt.mp4");
    ASSERT_TRUE(RunUntilPlaying());
    // The place is worked out within the secondary file: switching at about 8.5 gives (8.5 - 8) /
    // 2 = 0.25.
    EXPECT_NEAR(player().positions.back(), (switchedAt - 8.0f) / 2.0f, 1e-4);

    ASSERT_TRUE(RunFramesUntil([&] { return !manager().IsOnSecondaryTrack(); }));
    EXPECT_EQ(player().File(), "c.mp4");
    EXPECT_EQ(manager().CurrentVideoNodeData()->Name, "m4");
    ASSERT_TRUE(RunUntilPlaying());
    // The secondary node ends at 10, so the main file is loaded again at (10 - 8) / 4 = 0.5. The
    // wider tolerance allows for the frame in which the end is noticed.
    EXPECT_NEAR(player().positions.back(), (10.0f - 8.0f) / 4.0f, 0.03f);
    EXPECT_EQ(events->Count("exit s1"), 1);
}

TEST_F(VideoManagerTest, SwitchingToASecondaryTrackThatIsNotThereDoesNothing) {
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilPlaying());
    const auto prepared = Prepared();
    // The only secondary node runs from 8 to 10 and playback is near 0, so there is nothing to
    // switch to. Overlay is not a track that holds a video, so the second call changes nothing
    // either.
    manager().SetActiveTrack(TrackType::SecondaryVideo);
    manager().SetActiveTrack(TrackType::Overlay);
    EXPECT_EQ(Prepared(), prepared);
    EXPECT_FALSE(manager().IsOnSecondaryTrack());
}

TEST_F(VideoManagerTest, HistoryRemembersTheVideoAndReturnsToItsTime) {
    ASSERT_TRUE(Load("three", 1));
    ASSERT_TRUE(RunUntilPlaying());
    RunFrames(10);
    const float left = Now();
    // The last argument asks for the current video to be remembered before it is replaced.
    ASSERT_TRUE(Load("one", 0, std::nullopt, true));
    EXPECT_TRUE(manager().hasVideoHistory());
    EXPECT_EQ(manager().InteractiveVideoData()->Path, Folder("one"));

    // Earlier loads have raised the same event already, so the wait is for one more than this
    // count.
    const auto prepared = events->Count("prepared");
    manager().CloseCurrentVideo();
    ASSERT_TRUE(RunFramesUntil([&] { return events->Count("prepared") > prepared; }));
    EXPECT_FALSE(manager().hasVideoHistory());
    EXPECT_EQ(manager().InteractiveVideoData()->Path, Folder("three"));
    EXPECT_EQ(CurrentSegment(), "S2");
    EXPECT_EQ(player().File(), "b1.mp4");
    ASSERT_TRUE(RunUntilPlaying());
    // About one second into S2 was left, so b1.mp4 resumes near (5 - 4) / 2 = 0.5, and not at the
    // start of the segment.
    EXPECT_NEAR(player().positions.back(), (left - 4.0f) / 2.0f, 1e-4);
    EXPECT_NEAR(Now(), left, 0.15f);

    // Nothing more to return to: the video ends and nothing loads.
    const auto loads = Prepared();
    // The first close used up the record, so this one has nothing to restore and raises the ended
    // event.
    manager().CloseCurrentVideo();
    RunFrames(5);
    EXPECT_EQ(events->Count("ended"), 1);
    EXPECT_EQ(Prepared(), loads);
}

TEST_F(VideoManagerTest, ForcedCheckReentersActiveNodesWithoutRestartingTheFile) {
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilPlaying());
    // 2.5 s in, both the file's node and T1, which starts at 2, are active.
    RunFrames(25);
    const auto prepared = Prepared();
    events->TakeNew();
    // A forced check raises the enter events again for what is active, with no exits before them.
    // Listeners must cope with a second enter for the same node, and the running file is not
    // prepared again.
    manager().CheckNodesAtTime(Now(), true);
    EXPECT_EQ(events->TakeNew(), (std::vector<std::string>{"enter m1", "enter T1"}));
    EXPECT_EQ(Prepared(), prepared);
    EXPECT_TRUE(player().playing());
}

TEST_F(VideoManagerTest, TimelineStandsStillWhileAFileLoads) {
    // The longer preparation has to be set before loading, as it applies when the file is
    // prepared.
    player().prepareFrames = 10;
    ASSERT_TRUE(Load("three", 1));
    events->TakeNew();
    for (int i = 0; i < 5; ++i) {
        RunFrames(1);
        // S2 starts at 4, and the time stays there while the file is not ready. Were it to run on,
        // nodes would come and go before any picture is seen.
        EXPECT_FLOAT_EQ(Now(), 4.0f);
    }
    EXPECT_TRUE(events->TakeNew().empty());
}

TEST_F(VideoManagerTest, SeekingWithinTheFileRepositionsAndBeyondItLoadsTheOtherFile) {
    ASSERT_TRUE(Load("three", 1));
    ASSERT_TRUE(RunUntilPlaying());
    auto prepared = Prepared();
    // A quarter of a 4 s segment that starts at 4 is 5, which lies in b1.mp4 at (5 - 4) / 2 = 0.5.
    // The file is already loaded, so only its position changes.
    manager().SetNormalizedSegmentPosition(0.25f);  // timeline 5, inside b1
    EXPECT_EQ(Prepared(), prepared);
    EXPECT_FLOAT_EQ(player().positions.back(), 0.5f);

    // Three quarters is 7, in b2.mp4 at (7 - 6) / 2 = 0.5. This file has to be prepared first, and
    // its position is read once it plays.
    manager().SetNormalizedSegmentPosition(0.75f);  // timeline 7, inside b2
    EXPECT_EQ(Prepared(), prepared + 1);
    EXPECT_EQ(player().File(), "b2.mp4");
    EXPECT_EQ(events->Count("exit B1"), 1);
    EXPECT_EQ(events->Count("enter m3"), 1);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_FLOAT_EQ(player().positions.back(), 0.5f);
}

TEST_F(VideoManagerTest, PausingFollowsTheRequestedState) {
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilPlaying());
    manager().TogglePause();
    EXPECT_FALSE(player().playing());
    manager().TogglePause();
    EXPECT_TRUE(player().playing());

    manager().Pause();
    const int pauses = player().CountCalls("Pause");
    // A second pause in the same state sends nothing to the player, and the same goes for
    // unpausing below.
    manager().Pause();
    EXPECT_EQ(player().CountCalls("Pause"), pauses);
    manager().Unpause();
    const int plays = player().CountCalls("Play");
    manager().Unpause();
    EXPECT_EQ(player().CountCalls("Play"), plays);
    EXPECT_TRUE(player().playing());
}

TEST_F(VideoManagerTest, PauseRequestedWhileLoadingHoldsTheFileWhenReady) {
    player().prepareFrames = 3;
    ASSERT_TRUE(Load("three"));
    // The request comes before the file is ready and has to be remembered. Six frames are enough
    // for the three it needs, and Play is still never called.
    manager().Pause();
    RunFrames(6);
    EXPECT_TRUE(player().IsReady());
    EXPECT_EQ(player().CountCalls("Play"), 0);
}

TEST_F(VideoManagerTest, FullScreenSwitchesOnceAndLeavesToThePortraitContainer) {
    manager().PlayInteractiveVideo(Folder("three"), 0, portrait, std::nullopt, false);
    // Playing has already switched to full screen, before the data has arrived. Asking again must
    // not repeat the canvas calls.
    manager().SetFullScreen(true);
    EXPECT_EQ(canvases->calls, (std::vector<std::string>{"ShowVideoCanvas", "HidePortraitViewsCanvas"}));
    manager().SetFullScreen(false);
    // The controller goes to the container passed when the video was started.
    EXPECT_EQ(controller().element().parent(), portrait);
    EXPECT_EQ(canvases->calls.back(), "HideVideoCanvas");
    manager().ToggleFullScreen();
    EXPECT_TRUE(manager().IsFullScreen());
    EXPECT_EQ(controller().element().parent(), videoCanvas);
}

TEST_F(VideoManagerTest, StopReleasesEverything) {
    ASSERT_TRUE(Load("three"));
    // This load leaves a history record, so the test also shows that stopping clears it.
    ASSERT_TRUE(Load("one", 0, std::nullopt, true));
    ASSERT_TRUE(RunUntilPlaying());
    manager().StopVideo();
    EXPECT_FALSE(manager().hasVideoHistory());
    EXPECT_FALSE(manager().InteractiveVideoData());
    EXPECT_FALSE(manager().enabled());
    EXPECT_EQ(controller().calls.back(), "Stop");
    EXPECT_FALSE(controller().element().activeSelf());
    EXPECT_EQ(controller().element().parent(), portrait);  // its parent at start-up
    EXPECT_EQ(player().calls.back(), "Stop");
    // A few frames more show that nothing left over from the video starts the player again.
    RunFrames(5);
    EXPECT_FALSE(player().playing());
}

TEST_F(VideoManagerTest, TheVideoEndsWithoutSegmentsOnAPlayerErrorAndAtTheEndOfARegularVideo) {
    // A video without segments has nothing to play: it ends at once and is never reported as
    // prepared.
    WriteVideo("empty", File({Video("m", 0, 0, 3, "one.mp4")}, {}));
    ASSERT_TRUE(Load("empty"));
    EXPECT_EQ(events->Count("ended"), 1);
    EXPECT_EQ(events->Count("prepared"), 0);

    // The load itself succeeds here. The player's failure on the file comes afterwards and ends
    // the video, the second end in this test.
    player().failingFiles = {"a.mp4"};
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunFramesUntil([&] { return events->Count("ended") == 2; }, 10));

    manager().PlayRegularVideo(server.BaseAddress() + "/clips/recept.mp4", portrait);
    // A regular video has no nodes or segments, and starting one drops the interactive data.
    EXPECT_FALSE(manager().InteractiveVideoData());
    EXPECT_EQ(controller().calls.back(), "SetScale");
    EXPECT_EQ(controller().CountCalls("SetRegularVideoPanelEnabled 1"), 1);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(controller().CountCalls("SetTotalDuration 10"), 1);  // the fake's default length
    // 200 frames are 20 s, twice the length of the file, and the end of the file is what ends the
    // video.
    ASSERT_TRUE(RunFramesUntil([&] { return events->Count("ended") == 3; }, 200));
    EXPECT_EQ(events->Count("segment+ S1"), 1);  // only from the interactive video
}

TEST_F(VideoManagerTest, TutorialPlaysFirstAndTheSavedVideoAfterIt) {
    const std::string tutorial = Settings::INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID();
    // Only the last part of the tutorial's address is used as the folder name, so its data is
    // written to where the manager will ask for it.
    WriteVideo(tutorial.substr(tutorial.rfind('/') + 1), kOne);
    int prepared = 0;
    manager().OnInteractiveVideoPrepared.Add([&] { ++prepared; });
    manager().PlayInteractiveVideoTutorial(Folder("three"), portrait);
    ASSERT_TRUE(RunFramesUntil([&] { return prepared == 1; }));
    EXPECT_EQ(manager().InteractiveVideoData()->Path, tutorial);
    // The saved video starts at its first segment, and the tutorial leaves no history record, so
    // closing the saved video would not lead back to it.
    manager().PlaySavedInteractiveVideoAfterTutorial();
    ASSERT_TRUE(RunFramesUntil([&] { return prepared == 2; }));
    EXPECT_EQ(manager().InteractiveVideoData()->Path, Folder("three"));
    EXPECT_EQ(CurrentSegment(), "S1");
    EXPECT_FALSE(manager().hasVideoHistory());
}

TEST_F(VideoManagerTest, NodeQueryAnswersARepeatedTimeFromItsLastCount) {
    std::vector<std::string> nodes{Video("m", 0, 0, 5, "one.mp4")};
    // Twenty texts and one video make 21 active nodes, more than the 16 the result can hold.
    for (int i = 0; i < 20; ++i) nodes.push_back(Text("T" + std::to_string(i), 0, 5));
    WriteVideo("many", File(nodes, {Segment("S", 0, 5)}));
    ASSERT_TRUE(Load("many"));

    // More active nodes than the result holds: all are counted, the first 16 written, none past the end.
    EXPECT_EQ(manager().GetNodesAtTimeNonAlloc(1.0f), 21);
    // The video comes first, so place 15, the last one, holds the fifteenth text, T14.
    EXPECT_EQ(manager().NodesAtTimeResult()[15]->Name, "T14");

    (*manager().InteractiveVideoData()->NodeDatas)[0]->StartTime = 100;  // the cache does not look
    // The same time is answered from the stored count without looking at the nodes, so the changed
    // start goes unnoticed. Asking for 1.5 scans again and finds 20.
    EXPECT_EQ(manager().GetNodesAtTimeNonAlloc(1.0f), 21);
    EXPECT_EQ(manager().GetNodesAtTimeNonAlloc(1.5f), 20);

    // A newly prepared video is scanned afresh, even at the time last asked for.
    ASSERT_TRUE(Load("three"));
    // 1.5 was also the last time asked for in the previous video. Without clearing the stored
    // answer on loading, this would still give 20.
    EXPECT_EQ(manager().GetNodesAtTimeNonAlloc(1.5f), 1);
    EXPECT_EQ(manager().NodesAtTimeResult()[0]->Name, "m1");
}

// ---- Faults the engine is guarded against ----

TEST_F(VideoManagerTest, NoActiveVideoNodeLeavesThePlayerAlone) {
    ASSERT_TRUE(Load("three"));
    ASSERT_TRUE(RunUntilPlaying());
    const auto prepared = Prepared();
    // No node is active at 12, and the manager keeps its current video node, m1, when it finds
    // none. Choosing the main track afterwards must not load a file either.
    manager().CheckNodesAtTime(12.0f, false);  // the end of the timeline: no node is active
    manager().SetActiveTrack(TrackType::MainVideo);
    EXPECT_EQ(Prepared(), prepared);
    EXPECT_EQ(manager().CurrentVideoNodeData()->Name, "m1");
}

TEST_F(VideoManagerTest, OverrideTimeOutsideEverySegmentShowsTheLastSegmentAtItsEnd) {
    // 12 is the end of S3 and therefore inside no segment. The last segment is chosen, and it ends
    // without the earlier ones being played.
    ASSERT_TRUE(Load("three", 0, 12.0f));
    EXPECT_EQ(CurrentSegment(), "S3");
    ASSERT_TRUE(RunUntilEvent("segment- S3"));
    EXPECT_FLOAT_EQ(Now(), 12.0f - 0.01f);
    EXPECT_EQ(events->Count("segment- S1") + events->Count("segment- S2"), 0);
}

TEST_F(VideoManagerTest, StopAndNewerLoadCancelALoadStillWaitingForItsData) {
    manager().PlayInteractiveVideo(Folder("three"), 0, nullptr, std::nullopt, false);
    manager().StopVideo();
    // Three seconds give the cancelled request time to answer, so an answer that still took effect
    // would show up here.
    RunFrames(30);
    EXPECT_EQ(events->Count("prepared"), 0);
    EXPECT_TRUE(player().prepared.empty());
    EXPECT_FALSE(manager().InteractiveVideoData());

    manager().PlayInteractiveVideo(Folder("three"), 0, nullptr, std::nullopt, false);
    manager().PlayInteractiveVideo(Folder("one"), 0, nullptr, std::nullopt, false);
    ASSERT_TRUE(RunFramesUntil([&] { return events->Count("prepared") > 0; }));
    RunFrames(30);
    // Both requests may be answered, but only the newer one may install its data. A single
    // prepared event and a single prepared file show that the older one was dropped.
    EXPECT_EQ(events->Count("prepared"), 1);
    EXPECT_EQ(manager().InteractiveVideoData()->Path, Folder("one"));
    EXPECT_EQ(player().prepared, std::vector<std::string>{Folder("one") + "/one.mp4"});
}

TEST_F(VideoManagerTest, UndecodableDataIsReportedToTheViewer) {
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"node-without-type", "{\"NodeDatas\":[{\"Name\":\"x\"}],\"Segments\":[]}"},
        {"unknown-kind", File({"{\"$type\":\"AudioNodeData, Ovenfeest\"}"}, {Segment("S", 0, 1)})},
        {"not-json", "{\"NodeDatas\":["},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteVideo(c.name, c.body);
        const auto alertCount = alerts->alerts.size();
        // The load counts as finished although the data is refused; the alert and the missing data
        // are what tell the cases apart.
        ASSERT_TRUE(Load(c.name));
        // Exactly one alert for each faulty file, measured from the count before it, because the
        // recorder collects over all cases.
        EXPECT_EQ(alerts->alerts.size(), alertCount + 1);
        EXPECT_FALSE(manager().InteractiveVideoData());
    }
    EXPECT_EQ(events->Count("prepared") + events->Count("ended"), 0);
}

TEST_F(VideoManagerTest, ZeroLengthsAndDurationsGiveNoDivisionByZero) {
    WriteVideo("zero", File({Video("m", 0, 0, 0, "one.mp4")}, {Segment("S", 0, 0)}));
    ASSERT_TRUE(Load("zero"));
    // Segment and node both last 0 s, so working out a fraction of either would divide by zero. A
    // time that is not finite would spoil every later comparison.
    manager().SetNormalizedSegmentPosition(0.5f);
    RunFrames(3);
    EXPECT_TRUE(std::isfinite(Now()));

    player().lengths["a.mp4"] = 0;  // a file that reports no length
    ASSERT_TRUE(Load("three"));
    RunFrames(3);
    ASSERT_TRUE(player().IsReady());
    manager().SetTime(1.0f);
    // Without a recorded position the loop below would pass without checking anything.
    ASSERT_FALSE(player().positions.empty());
    for (float position : player().positions) EXPECT_TRUE(std::isfinite(position)) << position;
}

TEST_F(VideoManagerTest, ASegmentStartsOnItsOwnFileWhateverItsStartTime) {
    // 1.5 / 5.2 * 5.2 comes out just below 1.5 in single precision: the start must not travel through
    // a fraction of the whole and land in the previous segment's file.
    WriteVideo("odd", File({Video("m1", 0, 0, 1.5f, "a.mp4"), Video("m2", 0, 1.5f, 5.2f, "b1.mp4")},
                           {Segment("S1", 0, 1.5f), Segment("S2", 1.5f, 5.2f)}));
    ASSERT_TRUE(Load("odd", 1));
    // Only the second segment's file is prepared. Landing just below 1.5 would have loaded a.mp4
    // and entered m1 first.
    EXPECT_EQ(player().prepared, std::vector<std::string>{Folder("odd") + "/b1.mp4"});
    EXPECT_EQ(events->Count("enter m1"), 0);
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_FLOAT_EQ(player().positions.back(), 0.0f);
}

TEST_F(VideoManagerTest, ASegmentEndsOnceWhateverPathLeadsToItsEnd) {
    // A seek to the end of a segment of two files (the slider at its end, or ten seconds on) loads the
    // segment's last file, whose wait for readiness moves the time again: still one end.
    for (const float value : {1.0f, 0.9f}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(Load("three", 1));
        ASSERT_TRUE(RunUntilPlaying());
        // Taken anew in each round, since the first round's end stays in the count.
        const int ends = events->Count("segment- S2");
        // 1.0 leads to 8, the very end of the segment, and 0.9 to 4 + 3.6 = 7.6. Both lie at or
        // near the end of b2.mp4, while b1.mp4 is the file playing.
        manager().SetNormalizedSegmentPosition(value);
        ASSERT_TRUE(RunFramesUntil([&] { return events->Count("segment- S2") > ends; }));
        RunFrames(20);
        EXPECT_EQ(events->Count("segment- S2"), ends + 1);
    }
    // A history record taken at the very end, resumed.
    ASSERT_TRUE(Load("three", 0, 8.0f));
    // 8 is both the end of S2 and the start of S3, and it counts as the start, so resuming there
    // does not end S2 again.
    EXPECT_EQ(CurrentSegment(), "S3");
    ASSERT_TRUE(Load("three", 0, 12.0f));
    // 12 lies past every segment, so S3 is taken and ends straight away, once, even though its
    // file still has to load.
    ASSERT_TRUE(RunUntilEvent("segment- S3"));
    RunFrames(20);
    EXPECT_EQ(events->Count("segment- S3"), 1);
}

TEST_F(VideoManagerTest, AHistoryRecordMadeWhileALoadIsPendingKeepsWhatIsOnScreen) {
    ASSERT_TRUE(Load("three", 1));
    ASSERT_TRUE(RunUntilPlaying());
    RunFrames(10);
    const float left = Now();
    // A second load starts before the first one's data has come: the viewer still sees "three".
    manager().PlayInteractiveVideo(Folder("one"), 0, nullptr, std::nullopt, false);
    // This load asks for a record while the first request for the same video may still be open.
    // What has to be remembered is the installed video and its time, not the address last asked
    // for.
    ASSERT_TRUE(Load("one", 0, std::nullopt, true));
    const auto prepared = events->Count("prepared");
    manager().CloseCurrentVideo();
    ASSERT_TRUE(RunFramesUntil([&] { return events->Count("prepared") > prepared; }));
    EXPECT_EQ(manager().InteractiveVideoData()->Path, Folder("three"));
    EXPECT_EQ(CurrentSegment(), "S2");
    ASSERT_TRUE(RunUntilPlaying());
    // Returning to the time that was on screen shows that the record holds the playing position as
    // well as the folder.
    EXPECT_NEAR(Now(), left, 0.15f);
}

TEST_F(VideoManagerTest, AGapBetweenMainFilesMovesOnToTheNextFileOrTheSegmentsEnd) {
    // g1 covers 0 to 2 and g2 covers 3 to 4, so the segment up to 6 has no file from 2 to 3 and
    // again from 4 on.
    WriteVideo("gap", File({Video("g1", 0, 0, 2, "g1.mp4"), Video("g2", 0, 3, 4, "g2.mp4")}, {Segment("G", 0, 6)}));
    player().lengths["g1.mp4"] = 2000;
    player().lengths["g2.mp4"] = 1000;
    ASSERT_TRUE(Load("gap"));
    ASSERT_TRUE(RunFramesUntil([&] { return player().File() == "g2.mp4" && player().playing(); }));
    // When g1 runs out at 2, the time goes on to 3, where g2 starts. Waiting for a file in the gap
    // would leave playback standing still.
    EXPECT_GE(Now(), 3.0f);
    ASSERT_TRUE(RunUntilEvent("segment- G"));  // after g2, the rest of the segment has no file: its end
    EXPECT_EQ(events->Count("segment- G"), 1);
}

}  // namespace
}  // namespace ovf::test
