/*
 * Gives each player test a fresh VideoPlayer with a Recorder already listening, plus the shared
 * clips. A test calls Prepare to get a loaded player, then issues requests and ticks until the
 * recorder or the player shows the result. Notifications land both in counters, for wait
 * conditions, and in one log, for checking their order.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/AudioDevice.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/Texture.h"
#include "tests/engine/media/MediaClips.h"
#include "tests/engine/media/PlayerTicks.h"

namespace engine {

using ovf::test::MediaClips;
using ovf::test::TickTimes;
using ovf::test::TickUntil;

// Counts the player's notifications, in order.
struct Recorder {
    // The handlers capture this, so a Recorder must stay at its address while the player can still
    // notify it.
    explicit Recorder(VideoPlayer& player) {
        player.OnPrepared.Add([this] { log.push_back("prepared"); ++prepared; });
        player.OnStarted.Add([this] { log.push_back("started"); ++started; });
        player.OnPaused.Add([this] { log.push_back("paused"); ++paused; });
        player.OnEndReached.Add([this] { log.push_back("end"); ++ended; });
        player.OnError.Add([this](const std::string& message) {
            log.push_back("error");
            errors.push_back(message);
        });
    }
    std::vector<std::string> log;
    int prepared = 0;
    int started = 0;
    int paused = 0;
    int ended = 0;
    std::vector<std::string> errors;
};

class VideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AudioDevice::SetSilentOutput(true); }

    // The player on a clip, prepared; frames go to the given texture, or to the player's own.
    void Prepare(const std::filesystem::path& clip, std::shared_ptr<Texture> texture = nullptr) {
        player.source(clip.string());
        if (texture) player.targetTexture(texture);
        player.Prepare();
        // Errors end the wait too, so a failed load shows its message instead of using up all
        // iterations. The count is cumulative: on a second call in one test it is already above
        // zero, and the wait ends after one tick. A failed ASSERT leaves this helper only; the
        // calling test runs on.
        ASSERT_TRUE(TickUntil(player, [&] { return record.prepared > 0 || !record.errors.empty(); }));
        ASSERT_TRUE(record.errors.empty()) << record.errors.front();
        ASSERT_TRUE(player.isPrepared());
    }

    const MediaClips& clips = MediaClips::Get();
    // Must be declared before record, whose initialiser subscribes to it.
    VideoPlayer player;
    Recorder record{player};
};

}  // namespace engine
