// The engine on the real libmpv player, headless, over a generated three-segment video served by the
// content service.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/backend/errors/ErrorManager.h"
#include "app/core/Settings.h"
#include "app/video/EngineMediaPlayer.h"
#include "app/video/VideoManager.h"
#include "engine/io/HttpClient.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/media/AudioDevice.h"
#include "engine/ui/Image.h"
#include "server/ContentServer.h"
#include "tests/app/video/support/GeneratedClips.h"
#include "tests/app/video/support/VideoEngineTest.h"
#include "tests/server/TestSupport.h"

namespace ovf::test {
namespace {

using data::File;
using data::Segment;
using data::Video;

// One name is used for the clip folder, for the folder holding data.json and for the address the
// tests play, so all three have to change together.
constexpr const char* kId = "drie-delen";

// The temporary folders are declared before the server, so they are destroyed after it and its
// files stay in place as long as it exists. The scene inside the loop holds the picture and the
// player; the fixture keeps plain pointers to them, which are valid only while the loop lives.
class RealPlayerPlaybackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UsePrivateDataFolder();
        engine::AudioDevice::SetSilentOutput(true);
        const auto folder = mediaDir.path() / "clips" / kId;
        // Each full clip lasts exactly as long as its node on the timeline: a fills 0 to 2, b 2 to
        // 4 and c 4 to 6. A clip of another length would move the moments the tests wait for.
        MakeClip(folder / "a.mp4", 2.0);
        MakeClip(folder / "b.mp4", 2.0);
        MakeClip(folder / "c.mp4", 2.0);
        // The second perspective covers only 4 to 5, half of c. Its different size, 120 by 90,
        // lets a test tell from the texture's width which camera is on screen.
        MakeClip(folder / "c-boven.mp4", 1.0, 120, 90);
        server::testing::WriteFile(
            contentDir.path() / "interactivevideo" / kId / "data.json",
            File({Video("a", 0, 0, 2, "a.mp4"), Video("b", 0, 2, 4, "b.mp4"), Video("c", 0, 4, 6, "c.mp4"),
                  Video("c-boven", 1, 4, 5, "c-boven.mp4")},
                 {Segment("Een", 0, 2), Segment("Twee", 2, 4), Segment("Drie", 4, 6)}));

        server::ContentServerOptions options;
        options.contentDir = contentDir.path();
        options.mediaDir = mediaDir.path();
        options.dataDir = serverData.path();
        std::string error;
        // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs, with
        // events still null.
        ASSERT_TRUE(server.Start(options, &error)) << error;
        // The address is read from the started server, so this has to follow Start and come before
        // a video is requested.
        Settings::UseContentService(server.BaseAddress());

        ErrorManager::Instance()->gateway(alerts);
        picture = loop.scene().CreateElement("Picture")->AddComponent<engine::RawImage>();
        engine::Element* camera = loop.scene().CreateElement("Main Camera");
        player = loop.scene().CreateElement("VideoPlayer", camera)->AddComponent<EngineMediaPlayer>();
        player->renderingImages({engine::Handle<engine::RawImage>(picture)});
        // Every prepared file is noted by the part after its last slash, so a file loaded twice
        // appears twice. A path without a slash is kept whole, because npos + 1 is 0.
        player->OnPrepared.Add(
            [this] { files.push_back(player->Path().substr(player->Path().rfind('/') + 1)); });
        manager = VideoManager::Instance();
        manager->Init();  // finds the player in the scene
        events = std::make_unique<EngineEvents>(*manager);
    }

    void TearDown() override {
        // The recorder was built on the manager, so it goes first, before the server stops.
        events.reset();
        server.Stop();
    }

    // Steps frames (the player decodes in real time at its own pace) until the condition holds; the
    // bound keeps a broken run from hanging.
    bool RunUntil(const std::function<bool()>& condition, int frames = 20000) {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // default bound of 20000 frames is about 333 s of the loop's own time, but at least 20 s
        // of real time through the sleeps below.
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            loop.Step(1.0 / 60);
            // Once a picture showed, every hand-over keeps the last frame until the next file's first.
            if (picture->texture()) {
                // Blank frames count only from the first picture on; the empty time before the
                // first file has loaded is expected.
                pictureShown = true;
            } else if (pictureShown) {
                ++blankFrames;
            }
            engine::HttpClient::Instance().Wait(1);
            // Stepping the loop moves only its own clock. The decoder needs real time to pass, or
            // the frames would run out before a picture arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Tested once more, because the last step may be the one that fulfilled it.
        return condition();
    }
    bool Playing(const std::string& file) {
        engine::VideoPlayer* video = player->videoPlayer();
        // The empty check has to come first, since back() on an empty vector is undefined. A frame
        // number above 0 asks for decoded progress and not just a player that says it is playing.
        return !files.empty() && files.back() == file && video->isPlaying() && video->frame() > 0;
    }

    server::testing::TempDir contentDir, mediaDir, serverData;
    server::ContentServer server;
    std::shared_ptr<AlertRecorder> alerts = std::make_shared<AlertRecorder>();
    engine::Loop loop{std::make_shared<engine::ManualClock>()};
    engine::RawImage* picture = nullptr;
    EngineMediaPlayer* player = nullptr;
    VideoManager* manager = nullptr;
    std::unique_ptr<EngineEvents> events;
    std::vector<std::string> files;
    bool pictureShown = false;
    int blankFrames = 0;
};

// Over a hand-over the last picture gives way in the very frame the next file's first frame reached
// its texture, not a frame of playing later.
TEST_F(RealPlayerPlaybackTest, AHandOverShowsTheNextFileAtItsFirstFrame) {
    manager->PlayInteractiveVideo(server.InteractiveVideoBase() + "/" + kId, 0, nullptr, std::nullopt, false);
    ASSERT_TRUE(RunUntil([&] { return Playing("a.mp4"); }));
    // Taken before the switch, so that the wait below can tell the next file's texture from the
    // one still on screen.
    const auto before = picture->texture();
    ASSERT_TRUE(before);
    manager->PlaySegment(manager->NextVideoSegment(), std::nullopt);
    ASSERT_TRUE(RunUntil([&] {
        const auto& next = player->texture();
        return next && next != before && next->revision() > 1;  // made at revision 1, blank
    }));
    // RunUntil returns without another step once its condition holds, so this compares the
    // textures in the same frame the new picture arrived. A hand-over one frame later would fail
    // here.
    EXPECT_EQ(picture->texture(), player->texture());
    EXPECT_EQ(blankFrames, 0);
}

TEST_F(RealPlayerPlaybackTest, SegmentsEndTheNextStartsAndTheSecondaryTrackFallsBack) {
    // Shows that Init picked up the component made in the scene, since nothing in the fixture
    // hands the player to the manager.
    ASSERT_EQ(manager->mediaPlayer(), player);
    manager->PlayInteractiveVideo(server.InteractiveVideoBase() + "/" + kId, 0, nullptr, std::nullopt, false);
    ASSERT_TRUE(RunUntil([&] { return Playing("a.mp4"); })) << alerts->alerts.size();
    ASSERT_TRUE(picture->texture());
    EXPECT_EQ(picture->texture()->width(), 160);

    ASSERT_TRUE(RunUntil([&] { return events->Count("segment- Een") > 0; }));
    // An ended segment rests 0.01 inside its end, here at 1.99, so the time does not yet belong to
    // the next segment.
    EXPECT_FLOAT_EQ(manager->CurrentInteractiveVideoTime(), 2.0f - 0.01f);
    // No controller or panel is set up in this fixture, so the test itself starts each following
    // segment.
    manager->PlaySegment(manager->NextVideoSegment(), std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return Playing("b.mp4"); }));
    EXPECT_GE(manager->CurrentInteractiveVideoTime(), 2.0f);

    ASSERT_TRUE(RunUntil([&] { return events->Count("segment- Twee") > 0; }));
    manager->PlaySegment(manager->NextVideoSegment(), std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return Playing("c.mp4"); }));
    manager->SetActiveTrack(TrackType::SecondaryVideo);
    EXPECT_TRUE(manager->IsOnSecondaryTrack());
    // The other perspective's own picture, once its first frame is there.
    ASSERT_TRUE(RunUntil([&] { return Playing("c-boven.mp4") && picture->texture()->width() == 120; }));

    ASSERT_TRUE(RunUntil([&] { return !manager->IsOnSecondaryTrack(); }));
    ASSERT_TRUE(RunUntil([&] { return Playing("c.mp4"); }));
    // The secondary node ends at 5, so c.mp4 is loaded again and has to continue about one second
    // into the file, not from its start at 4. The 0.05 leaves room for where the real player
    // lands.
    EXPECT_GE(manager->CurrentInteractiveVideoTime(), 5.0f - 0.05f);
    ASSERT_TRUE(RunUntil([&] { return events->Count("segment- Drie") > 0; }));

    // c.mp4 stands here twice because the switch to the other camera and the return from it each
    // prepare a file.
    EXPECT_EQ(files, (std::vector<std::string>{"a.mp4", "b.mp4", "c.mp4", "c-boven.mp4", "c.mp4"}));
    EXPECT_EQ(events->Count("segment- Een") + events->Count("segment- Twee") + events->Count("segment- Drie"),
              3);
    EXPECT_FALSE(manager->NextVideoSegment());
    EXPECT_TRUE(alerts->alerts.empty());
    EXPECT_EQ(blankFrames, 0);
}

}  // namespace
}  // namespace ovf::test
