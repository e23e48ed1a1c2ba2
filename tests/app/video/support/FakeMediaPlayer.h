#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/video/MediaPlayer.h"

namespace ovf::test {

// A media player that plays nothing, deterministically, on the frame loop's clock. A file becomes
// ready a fixed number of frames after Prepare (raising OnPrepared in that frame's Update); while
// playing, its time advances by each frame's scaled delta; at its length it stops and raises
// OnEndReached once. Every call the engine makes is recorded.
class FakeMediaPlayer : public MediaPlayer {
  public:
    int64_t Time() const override;
    void Time(int64_t milliseconds) override;
    int64_t Length() const override { return prepared_ ? length_ : 0; }
    float Position() const override;
    void Position(float fraction) override;
    float PlayRate() const override { return rate_; }
    void PlayRate(float rate) override { rate_ = rate; }
    float Volume() const override { return volume_; }
    void Volume(float volume) override { volume_ = volume; }
    std::string Path() const override { return path_; }
    void Path(const std::string& path) override;
    bool IsReady() const override { return prepared_; }
    void Prepare() override;
    void Play() override;
    void Pause() override;
    void Stop() override;

    void Update() override;

    // The file name of the current path (what follows the last "/").
    std::string File() const;
    bool playing() const { return playing_; }
    double seconds() const { return seconds_; }

    // Test settings: the length of each file by name (others last defaultLength), the frames a file
    // takes to prepare, and files whose preparation fails with an error.
    std::map<std::string, int64_t> lengths;
    int64_t defaultLength = 10000;
    int prepareFrames = 1;
    // The length of one frame: from the start of the last frame on, Time reads Length, as the real
    // player's does (0 turns the rule off).
    int64_t frameMilliseconds = 40;
    std::set<std::string> failingFiles;

    // "Prepare a.mp4", "Play", "Pause", "Stop", "Position 0.5" (fraction written), in order.
    std::vector<std::string> calls;
    // The paths prepared, in order.
    std::vector<std::string> prepared;
    // Every fraction written to Position.
    std::vector<float> positions;
    int CountCalls(const std::string& call) const;

  private:
    std::string path_;
    bool prepared_ = false;
    bool playing_ = false;
    bool ended_ = false;
    int framesToReady_ = 0;
    double seconds_ = 0;
    int64_t length_ = 0;
    float rate_ = 1;
    float volume_ = 0;
};

}  // namespace ovf::test
