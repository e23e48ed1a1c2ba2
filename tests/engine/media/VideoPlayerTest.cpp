/*
 * Drives VideoPlayer with real clips and checks its state, the order of its notifications and the
 * pixels it delivers. Loading, seeking and playing finish over several ticks, so tests make a
 * request and then wait on a condition with TickUntil. Fixed tick counts mostly serve to show that
 * nothing further happens, or to catch the player midway. Tests that need several players build
 * local ones, each with its own Recorder.
 */
#include "engine/media/VideoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/MpvLibrary.h"
#include "engine/render/Texture.h"
#include "tests/engine/media/VideoPlayerFixture.h"

namespace engine {
namespace {

TEST_F(VideoPlayerTest, PreparedFileReportsItsPictureAndTiming) {
    Prepare(clips.video);
    EXPECT_EQ(record.prepared, 1);
    EXPECT_EQ(player.width(), 160);
    EXPECT_EQ(player.height(), 90);
    // The tolerance is slightly more than one frame, which lasts 1 / 25 = 0.04 s. The frame count
    // below follows from the clip too: 25 fps for 2 s gives 50 frames, numbered from 0.
    EXPECT_NEAR(player.length(), 2.0, 0.05);
    EXPECT_DOUBLE_EQ(player.frameRate(), 25.0);
    EXPECT_EQ(player.frameCount(), 50u);
    EXPECT_EQ(player.frame(), 0);
    EXPECT_NEAR(player.time(), 0.0, 1e-6);
    EXPECT_FALSE(player.isPlaying());
    ASSERT_TRUE(player.targetTexture());
    EXPECT_EQ(player.targetTexture()->width(), 160);
    EXPECT_EQ(player.targetTexture()->height(), 90);

    // Preparing again brings the notification again, as every Prepare does.
    player.Prepare();
    // The file is loaded already, so a single tick has to be enough for the second notification.
    TickTimes(player, 1);
    EXPECT_EQ(record.prepared, 2);
}

// Each case runs in a process of its own, so nothing has opened the video library before this one.
TEST_F(VideoPlayerTest, TheVideoLibraryIsOpenedByTheFirstPrepare) {
    player.source(clips.video.string());
    // The fixture has already constructed a player and a source is set, so this shows that neither
    // step opens the library.
    EXPECT_FALSE(MpvLibrary::loaded());
    Prepare(clips.video);
    EXPECT_TRUE(MpvLibrary::loaded());
}

TEST_F(VideoPlayerTest, PlaysToTheEndWhereTimeReachesLength) {
    Prepare(clips.video);
    player.playbackSpeed(2.0);
    player.Play();
    EXPECT_TRUE(player.isPlaying());
    double latestTime = 0;
    ASSERT_TRUE(TickUntil(player, [&] {
        // Recording stops at the end notification, so latestTime keeps a value read while the clip
        // was still running, not the final time.
        if (record.ended == 0) latestTime = player.time();
        return record.ended > 0;
    }));
    EXPECT_GT(latestTime, 1.0);  // the clock ran through the file on its way
    EXPECT_EQ(record.ended, 1);
    EXPECT_EQ(record.started, 1);
    EXPECT_TRUE(player.isEndReached());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_GE(player.time(), player.length());
    // Frames count from 0, so the last of the 50 is frame 49.
    EXPECT_EQ(player.frame(), static_cast<std::int64_t>(player.frameCount()) - 1);
    EXPECT_DOUBLE_EQ(player.position(), 1.0);

    // Placing the player at its end when it is there already changes nothing.
    player.time(player.length());
    TickTimes(player, 50);
    EXPECT_TRUE(player.isEndReached());
    EXPECT_EQ(record.ended, 1);

    // Playing after the end starts over, as a new start.
    player.Play();
    EXPECT_FALSE(player.isEndReached());
    EXPECT_TRUE(player.isPlaying());
    // No tick has run since Play, so the restart must already show in the state here.
    EXPECT_LT(player.time(), player.length());
    ASSERT_TRUE(TickUntil(player, [&] { return record.ended == 2; }));
    // Comparing the whole log also rules out extras: the restart brings no second "prepared", and
    // reaching the end brings no "paused".
    EXPECT_EQ(record.log, (std::vector<std::string>{"prepared", "started", "end", "started", "end"}));
}

TEST_F(VideoPlayerTest, SeeksLandWithinOneFrame) {
    Prepare(clips.video);
    const double frameTime = 1.0 / player.frameRate();
    // The targets jump forwards and backwards. 1.96 s is 1.96 * 25 = 49, the start of the last
    // frame, and 0.0 is the very beginning; both must count as ordinary seeks that finish.
    for (const double target : {1.0, 0.52, 1.6, 0.0, 1.96, 0.3}) {
        player.time(target);
        // The flag has to be up before any tick, otherwise the wait below would end at once and
        // the old position would be checked.
        EXPECT_TRUE(player.isSeeking());
        ASSERT_TRUE(TickUntil(player, [&] { return !player.isSeeking(); })) << target;
        EXPECT_NEAR(player.time(), target, frameTime + 1e-6) << target;
        EXPECT_NEAR(static_cast<double>(player.frame()), target * player.frameRate(), 1.0) << target;
    }
    // A seek to the very end reaches it, and says so.
    const int endsBefore = record.ended;
    player.time(player.length());
    ASSERT_TRUE(TickUntil(player, [&] { return record.ended > endsBefore; }));
    EXPECT_GE(player.time(), player.length());
    EXPECT_FALSE(player.isSeeking());

    // Half of the 2 s clip is 1.0 s. Seeking back from the end must also clear the end state. One
    // frame of error is 0.04 / 2 = 0.02 in position, hence the division by the length below.
    player.position(0.5);
    ASSERT_TRUE(TickUntil(player, [&] { return !player.isSeeking(); }));
    EXPECT_FALSE(player.isEndReached());
    EXPECT_NEAR(player.time(), 1.0, frameTime + 1e-6);
    EXPECT_NEAR(player.position(), 0.5, frameTime / player.length() + 1e-6);
}

TEST_F(VideoPlayerTest, SeekAskedBeforePreparingIsMadeOnceLoaded) {
    // The clip's rate is written out because the player has no file loaded to report it yet.
    const double frameTime = 1.0 / 25;
    player.source(clips.video.string());
    player.time(1.2);
    // Until a file is loaded, the time read back is the time asked for.
    EXPECT_DOUBLE_EQ(player.time(), 1.2);
    player.Prepare();
    ASSERT_TRUE(TickUntil(player, [&] { return record.prepared > 0; }));
    EXPECT_NEAR(player.time(), 1.2, frameTime + 1e-6);  // the first picture is already there

    // Asked while the file loads, the seek follows the preparation.
    player.source(clips.video.string());
    player.Prepare();
    TickTimes(player, 2);
    player.time(0.8);
    // Both conditions are needed. With the count alone, the time could be read after loading but
    // before the seek has landed.
    ASSERT_TRUE(TickUntil(player, [&] { return record.prepared > 1 && !player.isSeeking(); }));
    EXPECT_NEAR(player.time(), 0.8, frameTime + 1e-6);
}

TEST_F(VideoPlayerTest, PauseHoldsTimeAndPicture) {
    Prepare(clips.video);
    player.Play();
    // Waiting until playback is past 0.3 s makes sure the pause hits a moving picture and that
    // heldTime isn't simply the start.
    ASSERT_TRUE(TickUntil(player, [&] { return player.time() > 0.3; }));
    player.Pause();
    EXPECT_TRUE(player.isPaused());
    EXPECT_FALSE(player.isPlaying());
    ASSERT_TRUE(TickUntil(player, [&] { return record.paused > 0; }));
    TickTimes(player, 20);  // let a frame that was already on its way arrive
    const double heldTime = player.time();
    const std::uint64_t heldRevision = player.targetTexture()->revision();
    // Each tick sleeps at least 1 ms, so this covers 0.2 s or more, the length of 5 frames at 25
    // fps. A clock or decoder still running would show in the time or the texture revision.
    TickTimes(player, 200);
    EXPECT_DOUBLE_EQ(player.time(), heldTime);
    EXPECT_EQ(player.targetTexture()->revision(), heldRevision);
    EXPECT_EQ(record.ended, 0);
    EXPECT_EQ(record.log, (std::vector<std::string>{"prepared", "started", "paused"}));

    player.Play();
    // Resuming goes on from the held time and counts as another start, so started reaches 2.
    ASSERT_TRUE(TickUntil(player, [&] { return player.time() > heldTime; }));
    EXPECT_EQ(record.started, 2);
}

TEST_F(VideoPlayerTest, StopIsSafeAtAnyMoment) {
    struct Case {
        const char* when;
        int ticksAfterPrepare;  // -1: no source, -2: a source but no Prepare
        bool play;
    };
    // The cases walk through the player's states, from no source at all to mid-playback. The
    // negative tick values choose which setup steps are skipped; 0 stops before a single tick has
    // run.
    for (const Case c : {Case{"before anything", -1, false}, Case{"with a source only", -2, false},
                         Case{"right after Prepare", 0, false}, Case{"while loading", 3, false},
                         Case{"while playing", 300, true}}) {
        VideoPlayer local;
        Recorder events(local);
        if (c.ticksAfterPrepare != -1) local.source(clips.video.string());
        if (c.ticksAfterPrepare >= 0) {
            // Play takes the place of Prepare here: it loads the source itself and starts once
            // that is done.
            c.play ? local.Play() : local.Prepare();
            TickTimes(local, c.ticksAfterPrepare);
        }
        local.Stop();
        // The second call checks that stopping a stopped player does nothing harmful.
        local.Stop();
        EXPECT_FALSE(local.isPrepared()) << c.when;
        EXPECT_FALSE(local.isPlaying()) << c.when;
        EXPECT_FALSE(local.targetTexture()) << c.when;
        EXPECT_EQ(local.time(), 0.0) << c.when;
        // In the playing case the load may have reported already, so the check compares with this
        // count instead of expecting 0.
        const int preparedBefore = events.prepared;
        TickTimes(local, 100);
        EXPECT_EQ(events.prepared, preparedBefore) << c.when << ": a stopped load reported in";
        EXPECT_TRUE(events.errors.empty()) << c.when;
    }
}

TEST_F(VideoPlayerTest, FailuresAreReportedWithAMessage) {
    struct Case {
        std::string source;
        std::string expected;  // a part of the message
    };
    const std::filesystem::path playlist = clips.folder / "list.m3u";
    std::ofstream(playlist) << "#EXTM3U\n" << clips.video.string() << "\n";
    for (const Case& c : {Case{clips.missing.string(), "not found"}, Case{clips.garbage.string(), "could not"},
                          Case{playlist.string(), "playlist"},
                          Case{"edl://" + clips.video.string(), "not allowed"}, Case{"", "No video source"}}) {
        VideoPlayer local;
        Recorder events(local);
        local.source(c.source);
        local.Prepare();
        // The failure is awaited through ticks even for the empty source, so tests must not expect
        // the error before the first tick.
        ASSERT_TRUE(TickUntil(local, [&] { return !events.errors.empty(); })) << c.source;
        EXPECT_NE(events.errors.front().find(c.expected), std::string::npos) << events.errors.front();
        EXPECT_EQ(local.error(), events.errors.front());
        // These further ticks show that one failure is reported once and isn't followed by a late
        // "prepared".
        TickTimes(local, 50);
        EXPECT_EQ(events.errors.size(), 1u) << c.source;
        EXPECT_EQ(events.prepared, 0) << c.source;
        EXPECT_FALSE(local.isPrepared()) << c.source;
    }
}

TEST_F(VideoPlayerTest, FramesReachTheTargetTexture) {
    // Starts at 1 x 1 so that the sizes below can only come from the player resizing it. It is
    // readable because the test inspects its pixels.
    auto texture = Texture::Create(1, 1, /*readable=*/true);
    Prepare(clips.video, texture);
    EXPECT_EQ(player.targetTexture(), texture);
    ASSERT_TRUE(TickUntil(player, [&] { return player.CheckFrameChanged(); }));
    ASSERT_EQ(texture->width(), 160);
    ASSERT_EQ(texture->height(), 90);
    const std::vector<std::uint8_t> first(texture->pixels().begin(), texture->pixels().end());
    ASSERT_EQ(first.size(), 160u * 90u * 4u);
    bool opaque = true;
    int lit = 0;
    for (std::size_t i = 0; i < first.size(); i += 4) {
        opaque = opaque && first[i + 3] == 0xFF;
        // Combining the three colour bytes with OR gives 0 only for pure black, so lit counts the
        // pixels that show something. More than 7200 of the 14400 must.
        lit += (first[i] | first[i + 1] | first[i + 2]) != 0 ? 1 : 0;
    }
    EXPECT_TRUE(opaque);
    EXPECT_GT(lit, 160 * 90 / 2);  // the test picture is mostly colour bars
    // The change was already reported in the wait above and no tick has run since, so asking again
    // gives false.
    EXPECT_FALSE(player.CheckFrameChanged());

    player.Play();
    // The frame test comes first on purpose: CheckFrameChanged uses up the change it reports, so
    // it is asked only from frame 10 on, 0.4 s into the clip, when the moving picture differs from
    // the first.
    ASSERT_TRUE(TickUntil(player, [&] { return player.frame() >= 10 && player.CheckFrameChanged(); }));
    const std::vector<std::uint8_t> later(texture->pixels().begin(), texture->pixels().end());
    EXPECT_NE(later, first);
}

// Frames come at the size the picture is drawn at, stretched to it, while the picture's own size
// stays what it is; a texture given later gets the newest frame at once, and the size asked for
// before a load holds for it.
TEST_F(VideoPlayerTest, FramesComeAtTheRenderSizeAndMoveToALaterTexture) {
    auto texture = Texture::Create(1, 1, /*readable=*/true);
    // This is 8:3 while the clip is 16:9, so a frame that kept its aspect could not fill it. The
    // size is set before Prepare, when nothing is loaded yet.
    player.renderSize(320, 120);
    Prepare(clips.video, texture);
    ASSERT_TRUE(TickUntil(player, [&] { return texture->width() == 320; }));
    EXPECT_EQ(texture->height(), 120);
    EXPECT_EQ(player.width(), 160);
    EXPECT_EQ(player.height(), 90);
    const auto pixels = texture->pixels();
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i + 3] == 0xFF && (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0 ? 1 : 0;
    EXPECT_GT(lit, 320 * 120 / 2);  // the colour bars fill the frame: no borders kept the aspect

    auto later = Texture::Create(1, 1, /*readable=*/true);
    player.targetTexture(later);
    // No tick runs between setting the texture and this check, so the frame must be copied over
    // during the setter.
    EXPECT_EQ(later->width(), 320);
    EXPECT_TRUE(std::equal(later->pixels().begin(), later->pixels().end(), texture->pixels().begin(), texture->pixels().end()));

    // Back to the picture's own size: the paused frame is drawn again at it.
    player.renderSize(0, 0);
    // The player isn't playing, so the new size can't simply arrive with the next frame of the
    // clip.
    ASSERT_TRUE(TickUntil(player, [&] { return later->width() == 160; }));
    EXPECT_EQ(later->height(), 90);
}

TEST_F(VideoPlayerTest, ANewSourceReplacesTheOneLoading) {
    player.source(clips.video.string());
    player.Prepare();
    TickTimes(player, 2);
    player.source(clips.small.string());
    player.Prepare();
    ASSERT_TRUE(TickUntil(player, [&] { return record.prepared > 0; }));
    TickTimes(player, 50);
    // After 50 more ticks the count is still 1, so the replaced load didn't report in late. The
    // small clip's 1 s at 10 fps gives the 10 frames below.
    EXPECT_EQ(record.prepared, 1);
    EXPECT_EQ(player.width(), 100);
    EXPECT_EQ(player.height(), 60);
    EXPECT_EQ(player.frameCount(), 10u);
    ASSERT_TRUE(TickUntil(player, [&] { return player.CheckFrameChanged(); }));
    EXPECT_EQ(player.targetTexture()->width(), 100);
    EXPECT_EQ(player.targetTexture()->height(), 60);
}

TEST_F(VideoPlayerTest, DestroyingWhileLoadingOrPlayingIsSafe) {
    // The counts spread the destruction from directly after Play, through loading, to 400 ticks,
    // at least 0.4 s later. Passing means that no reset crashes or hangs.
    for (const int ticks : {0, 1, 3, 10, 40, 400}) {
        auto local = std::make_unique<VideoPlayer>();
        local->source(clips.video.string());
        local->Play();
        TickTimes(*local, ticks);
        local.reset();
    }
    SUCCEED();
}

TEST_F(VideoPlayerTest, OnAnElementTheFrameLoopTicksIt) {
    Loop loop(std::make_shared<ManualClock>());
    auto* onScene = loop.scene().CreateElement("Video")->AddComponent<VideoPlayer>();
    Recorder events(*onScene);
    onScene->source(clips.video.string());
    onScene->Play();
    bool ended = false;
    // Nothing here calls Tick directly; the scene's step has to reach the component. The sleep
    // gives the decoder real time to work in, and 15000 rounds allow at least 15 s for a 2 s clip.
    for (int i = 0; i < 15000 && !ended; ++i) {
        loop.Step(1.0 / 60);
        ended = events.ended > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(events.log, (std::vector<std::string>{"prepared", "started", "end"}));
}

TEST_F(VideoPlayerTest, SpeedAndVolumeAreKept) {
    // Both values are set before a file exists and must survive the load.
    player.volume(0.5f);
    player.playbackSpeed(1.5);
    Prepare(clips.video);
    EXPECT_FLOAT_EQ(player.volume(), 0.5f);
    EXPECT_DOUBLE_EQ(player.playbackSpeed(), 1.5);
    // Volume is limited to the range 0 to 1: 3.0 becomes 1.0 and -1.0 becomes 0.0.
    player.volume(3.0f);
    EXPECT_FLOAT_EQ(player.volume(), 1.0f);
    player.volume(-1.0f);
    EXPECT_FLOAT_EQ(player.volume(), 0.0f);
}

}  // namespace
}  // namespace engine
