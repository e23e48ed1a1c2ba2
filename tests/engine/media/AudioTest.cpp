#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioSource.h"
#include "tests/engine/media/MediaClips.h"

namespace engine {
namespace {

using ovf::test::MediaClips;

// Waits, with a generous bound, for the silent output to play sound to a point; true when reached.
template <class Condition>
bool WaitUntil(Condition condition) {
    for (int i = 0; i < 10000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { AudioDevice::SetSilentOutput(true); }
    static void TearDownTestSuite() { AudioDevice::Close(); }

    std::shared_ptr<AudioClip> Tone() {
        std::string error;
        auto clip = AudioClip::Load(clips.wav, &error);
        EXPECT_TRUE(clip) << error;
        return clip;
    }

    const MediaClips& clips = MediaClips::Get();
};

TEST_F(AudioTest, ClipsLoadFromWavOggAndMemory) {
    auto wav = Tone();
    ASSERT_TRUE(wav);
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_TRUE(AudioDevice::silent());
    EXPECT_EQ(wav->name(), "tone.wav");
    EXPECT_NEAR(wav->length(), 0.25, 0.01);

    std::string error;
    auto ogg = AudioClip::Load(clips.ogg, &error);
    ASSERT_TRUE(ogg) << error;
    EXPECT_NEAR(ogg->length(), 0.5, 0.02);

    std::ifstream file(clips.wav, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    auto fromMemory = AudioClip::FromMemory(bytes, "alarm", &error);
    ASSERT_TRUE(fromMemory) << error;
    EXPECT_NEAR(fromMemory->length(), wav->length(), 1e-9);
}

TEST_F(AudioTest, MissingAndUndecodableSoundsAreReported) {
    struct Case {
        std::filesystem::path path;
        const char* expected;
    };
    for (const Case& c : {Case{clips.missing, "not found"}, Case{clips.garbage, "could not be decoded"},
                          Case{clips.folder, "not found"}}) {
        std::string error;
        EXPECT_FALSE(AudioClip::Load(c.path, &error)) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    const std::vector<std::uint8_t> noise(1000, 0x5A);
    EXPECT_FALSE(AudioClip::FromMemory(noise, "noise", &error));
    EXPECT_NE(error.find("noise"), std::string::npos) << error;
}

TEST_F(AudioTest, ASourcePlaysItsClipToTheEndOnTheSilentOutput) {
    AudioSource source;
    source.Play();  // no clip: nothing happens
    EXPECT_FALSE(source.isPlaying());

    source.clip(Tone());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(WaitUntil([&] { return !source.isPlaying(); }));
    EXPECT_FALSE(source.isPaused());
}

TEST_F(AudioTest, ALoopingSourceOutlastsItsClip) {
    const auto clip = Tone();
    AudioSource once;
    AudioSource looping;
    once.clip(clip);
    looping.clip(clip);
    looping.loop(true);
    EXPECT_TRUE(looping.loop());
    // Started together, the two are mixed in the same passes: when one has played the clip through,
    // the other has too and must have gone round again.
    looping.Play();
    once.Play();
    ASSERT_TRUE(WaitUntil([&] { return !once.isPlaying(); }));
    EXPECT_TRUE(looping.isPlaying());
    looping.Stop();
    EXPECT_FALSE(looping.isPlaying());
}

TEST_F(AudioTest, PauseUnPauseStopAndClipChange) {
    AudioSource source;
    source.clip(Tone());
    source.loop(true);
    source.Play();
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    source.clip(Tone());  // another clip stops the old one
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    source.Stop();
    source.UnPause();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, StoppingAFinishedSourceLeavesTheNextSoundOnItsChannelAlone) {
    const auto clip = Tone();
    AudioSource first;
    first.clip(clip);
    first.Play();
    ASSERT_TRUE(WaitUntil([&] { return !first.isPlaying(); }));
    AudioSource second;
    second.clip(clip);
    second.loop(true);
    second.Play();  // takes the channel the first one used
    first.Stop();
    first.Pause();
    EXPECT_TRUE(second.isPlaying());
}

// A clip decoded on a worker is the clip decoded at once: the same sound, sample for sample, and it
// plays at once when asked, the decoding maybe still going on; it may go unused, or go while still
// decoding. A missing file gives no clip at once; one that turns out undecodable plays nothing.
TEST_F(AudioTest, AClipDecodedInTheBackgroundPlaysAsOneDecodedAtOnce) {
    for (const auto& path : {clips.wav, clips.ogg}) {
        SCOPED_TRACE(path.string());
        std::string error;
        auto now = AudioClip::Load(path, &error);
        auto later = AudioClip::LoadInBackground(path, &error);
        ASSERT_TRUE(now && later) << error;
        EXPECT_EQ(later->name(), now->name());
        AudioSource source;
        source.clip(later);
        source.Play();  // straight away: playing waits for the decoding when it has not ended
        EXPECT_TRUE(source.isPlaying());
        ASSERT_NE(later->chunk(), nullptr);
        EXPECT_EQ(later->length(), now->length());
        ASSERT_EQ(later->chunk()->alen, now->chunk()->alen);
        EXPECT_EQ(std::memcmp(later->chunk()->abuf, now->chunk()->abuf, now->chunk()->alen), 0);
        EXPECT_TRUE(WaitUntil([&] { return !source.isPlaying(); }));
    }
    AudioClip::LoadInBackground(clips.ogg);  // dropped while it may still be decoding

    std::string error;
    EXPECT_FALSE(AudioClip::LoadInBackground(clips.missing, &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    auto garbage = AudioClip::LoadInBackground(clips.garbage, &error);
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->chunk(), nullptr);
    EXPECT_EQ(garbage->length(), 0);
    AudioSource silent;
    silent.clip(garbage);
    silent.Play();
    EXPECT_FALSE(silent.isPlaying());
}

// A clip loaded for first use opens no sound output and decodes nothing until it is played; then it
// plays at once, the same sound as one decoded at once. A missing file gives no clip at once.
TEST_F(AudioTest, AClipLoadedForFirstUseOpensAndDecodesWhenPlayed) {
    AudioDevice::Close();
    std::string error;
    auto later = AudioClip::LoadOnFirstUse(clips.ogg, &error);
    ASSERT_TRUE(later) << error;
    EXPECT_EQ(later->name(), "tone.ogg");
    EXPECT_FALSE(AudioDevice::isOpen());
    AudioSource source;
    source.clip(later);
    EXPECT_FALSE(AudioDevice::isOpen());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    auto now = AudioClip::Load(clips.ogg, &error);
    ASSERT_TRUE(now && later->chunk()) << error;
    ASSERT_EQ(later->chunk()->alen, now->chunk()->alen);
    EXPECT_EQ(std::memcmp(later->chunk()->abuf, now->chunk()->abuf, now->chunk()->alen), 0);
    EXPECT_EQ(later->length(), now->length());
    EXPECT_TRUE(WaitUntil([&] { return !source.isPlaying(); }));

    AudioClip::LoadOnFirstUse(clips.wav);  // never used
    EXPECT_FALSE(AudioClip::LoadOnFirstUse(clips.missing, &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    auto garbage = AudioClip::LoadOnFirstUse(clips.garbage, &error);
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->chunk(), nullptr);
}

TEST_F(AudioTest, VolumeIsClampedToTheUnitRange) {
    AudioSource source;
    for (const auto& [given, kept] : {std::pair{0.25f, 0.25f}, {2.0f, 1.0f}, {-1.0f, 0.0f}}) {
        source.volume(given);
        EXPECT_FLOAT_EQ(source.volume(), kept);
    }
}

}  // namespace
}  // namespace engine
