/*
 * Plays a generated clip of two seconds through the player and its decoder, and checks times,
 * events, textures and errors. The clip is made once for the suite, while each test gets its own
 * loop, image and player. The player's events only raise counters or collect messages in the
 * fixture, and RunUntil steps the loop until those show the expected outcome. Tests that need a
 * picture go through PrepareClip first, because preparing finishes some frames after it is asked
 * for.
 */
#include "app/video/EngineMediaPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/media/AudioDevice.h"
#include "engine/ui/Image.h"
#include "tests/app/video/support/GeneratedClips.h"
#include "tests/server/TestSupport.h"

namespace ovf {
namespace {

TEST(EngineMediaPlayerTime, MillisecondsRoundToTheNearestWithHalvesToEven) {
    // Halves go to the even neighbour: 0.0625 s is 62.5 ms and becomes 62, while 0.1875 s is 187.5
    // ms and becomes 188. Rounding halves up would give 63 for the first, and cutting off would
    // give 187 for the second.
    const struct {
        double seconds;
        int64_t milliseconds;
    } cases[] = {{0.0625, 62}, {0.1875, 188},  {0.0005, 0},   {0.0015, 2},
                 {1.0, 1000},  {2.0004, 2000}, {2.0006, 2001}};
    for (const auto& c : cases)
        EXPECT_EQ(EngineMediaPlayer::ToMilliseconds(c.seconds), c.milliseconds) << c.seconds;
}

class EngineMediaPlayerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::AudioDevice::SetSilentOutput(true);
        clips = new server::testing::TempDir;
        test::MakeClip(clips->path() / "two.mp4", 2.0);
    }
    static void TearDownTestSuite() {
        delete clips;
        clips = nullptr;
    }

    // The image and the player belong to elements of the loop's scene, so the raw pointers hold as
    // long as the loop does and are not deleted here.
    void SetUp() override {
        image = loop.scene().CreateElement("Picture")->AddComponent<engine::RawImage>();
        player = loop.scene().CreateElement("Player")->AddComponent<EngineMediaPlayer>();
        player->renderingImages({engine::Handle<engine::RawImage>(image)});
        player->Init();
        player->OnPrepared.Add([this] { ++prepared; });
        player->OnPaused.Add([this] { ++paused; });
        player->OnPlaying.Add([this] { ++playing; });
        player->OnEndReached.Add([this] { ++ended; });
        player->OnPositionChanged.Add([this](float) { ++moved; });
        player->OnError.Add([this](const std::string& message) { errors.push_back(message); });
    }

    // Frames until the condition holds; the decoder works at its own pace, so the bound is generous.
    bool RunUntil(const std::function<bool()>& condition, int frames = 15000) {
        for (int i = 0; i < frames; ++i) {
            // Tested before the step, so a condition that already holds costs no frame; the check
            // after the loop covers what the last step brought about.
            if (condition()) return true;
            loop.Step(1.0 / 60);
            // The loop's time is stepped by hand, but the decoder needs real time. The pause gives
            // it at least 1 ms a frame, so the default bound of 15000 frames waits 15 seconds or
            // more before giving up.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    void PrepareClip() {
        player->Path((clips->path() / "two.mp4").string());
        player->Prepare();
        // Waiting for an error too ends the wait early when preparing fails, and the next check
        // then prints the message. That message is read only when the list is not empty.
        ASSERT_TRUE(RunUntil([&] { return prepared > 0 || !errors.empty(); }));
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(player->IsReady());
    }

    // A pointer rather than an object, so that the folder is removed when the suite ends and not
    // at some point during the program's exit.
    static inline server::testing::TempDir* clips = nullptr;
    engine::Loop loop{std::make_shared<engine::ManualClock>()};
    engine::RawImage* image = nullptr;
    EngineMediaPlayer* player = nullptr;
    int prepared = 0, paused = 0, playing = 0, ended = 0, moved = 0;
    std::vector<std::string> errors;
};

TEST_F(EngineMediaPlayerTest, StopIsSafeBeforeAnythingWasLoaded) {
    player->Stop();
    player->Stop();
    EXPECT_FALSE(player->IsReady());
    EXPECT_EQ(player->Position(), 0.0f);  // no length: no division
    EXPECT_EQ(image->texture(), nullptr);
}

// The volume is set before the file is prepared and has to survive that. The player counts from 0
// to 100 and the engine's video player from 0 to 1, so 100 arrives there as 1. One texture is
// shared by the player, the decoder's target and the image.
TEST_F(EngineMediaPlayerTest, PreparedFileGoesToTheImagesAndStopTakesItAway) {
    player->Volume(100);
    PrepareClip();
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player->Length(), 2000);
    EXPECT_FLOAT_EQ(player->Volume(), 100.0f);
    EXPECT_FLOAT_EQ(player->videoPlayer()->volume(), 1.0f);
    ASSERT_TRUE(player->texture());
    EXPECT_EQ(image->texture(), player->texture());
    EXPECT_EQ(player->videoPlayer()->targetTexture(), player->texture());
    EXPECT_EQ(player->texture()->width(), 160);
    EXPECT_EQ(player->texture()->height(), 90);

    // A weak pointer, because a shared one would itself keep the texture alive and the expiry
    // check below could not succeed.
    std::weak_ptr<engine::Texture> texture = player->texture();
    player->Stop();
    EXPECT_EQ(image->texture(), nullptr);
    EXPECT_EQ(player->texture(), nullptr);
    EXPECT_TRUE(texture.expired());  // nobody is left holding, or drawing, the old picture
    EXPECT_FALSE(player->IsReady());
}

// No frame runs between the call and the check, so the event has to come from within Pause itself,
// and again on the second call.
TEST_F(EngineMediaPlayerTest, PauseIsReportedAtOnceEvenWhenAlreadyPaused) {
    PrepareClip();
    player->Pause();
    EXPECT_EQ(paused, 1);
    player->Pause();
    EXPECT_EQ(paused, 2);
}

TEST_F(EngineMediaPlayerTest, TheLastFrameReadsAsTheEnd) {
    PrepareClip();
    // 50 frames in 2000 ms last 40 ms each, so 1970 falls in frame 49, which begins at 1960. The
    // time must nevertheless read 2000, or a clip resting on its last frame would never seem
    // finished.
    player->Time(1970);  // inside the last of the 50 frames
    ASSERT_TRUE(RunUntil([&] { return !player->videoPlayer()->isSeeking(); }));
    ASSERT_EQ(player->videoPlayer()->frame(), 49);
    EXPECT_EQ(player->Time(), player->Length());

    player->Position(0.5f);
    ASSERT_TRUE(RunUntil([&] { return !player->videoPlayer()->isSeeking(); }));
    // Half of 2000 ms is 1000. The seek lands on a whole frame, so one frame of 40 ms is allowed,
    // which is 0.02 of the length in the check that follows.
    EXPECT_NEAR(player->Time(), 1000, 40);
    EXPECT_NEAR(player->Position(), 0.5f, 0.02f);
}

TEST_F(EngineMediaPlayerTest, PlayingMovesThePositionAndEndsAtTheLength) {
    PrepareClip();
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return ended > 0 || !errors.empty(); }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ended, 1);
    EXPECT_GE(playing, 1);
    EXPECT_GT(moved, 10);  // one notice per new frame, not per loop frame
    EXPECT_GE(player->Time(), player->Length());
}

// Prepare itself reports nothing to its caller; the failure arrives through the error event in a
// later frame or at once, and the prepared event stays away.
TEST_F(EngineMediaPlayerTest, AMissingFileIsReportedAsAnError) {
    player->Path((clips->path() / "missing.mp4").string());
    player->Prepare();
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(prepared, 0);
}

}  // namespace
}  // namespace ovf
