/*
 * Simulates playback as a small state machine that only Update moves forward. Prepare starts a
 * countdown in frames; when Update brings it to zero, the file either fails with OnError or gets
 * its length and becomes ready. Play may come before that: it only sets playing_, and the clock in
 * seconds_ starts with the Update after the one that raised OnPrepared. Path and Stop both drop
 * readiness and any pending countdown, so Prepare must follow them.
 */
#include "tests/app/video/support/FakeMediaPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"

namespace ovf::test {

// With a 10000 ms file and 40 ms frames, 9960 already reads 10000, while 9959 reads as itself.
int64_t FakeMediaPlayer::Time() const {
    if (!prepared_) return 0;
    const auto ms = static_cast<int64_t>(std::llround(seconds_ * 1000.0));
    // The real player's rule: on the last frame the time reads the file's length.
    if (frameMilliseconds > 0 && length_ > 0 && ms >= length_ - frameMilliseconds) return length_;
    return std::min<int64_t>(ms, length_);
}

void FakeMediaPlayer::Time(int64_t milliseconds) {
    seconds_ = static_cast<double>(milliseconds) / 1000.0;
    ended_ = false;
}

float FakeMediaPlayer::Position() const {
    if (!prepared_ || length_ <= 0) return 0.0f;
    return static_cast<float>(seconds_ * 1000.0 / static_cast<double>(length_));
}

void FakeMediaPlayer::Position(float fraction) {
    calls.push_back("Position " + std::to_string(fraction));
    positions.push_back(fraction);
    seconds_ = static_cast<double>(fraction) * static_cast<double>(length_) / 1000.0;
    ended_ = false;
}

void FakeMediaPlayer::Path(const std::string& path) {
    path_ = path;
    prepared_ = false;
    playing_ = false;
    ended_ = false;
    seconds_ = 0;
    framesToReady_ = 0;
}

void FakeMediaPlayer::Prepare() {
    calls.push_back("Prepare " + File());
    prepared.push_back(path_);
    // At least 1, since Update takes 0 as nothing pending and the file would never become ready.
    framesToReady_ = std::max(prepareFrames, 1);
}

void FakeMediaPlayer::Play() {
    calls.push_back("Play");
    playing_ = true;
    if (prepared_) OnPlaying.Raise();
}

void FakeMediaPlayer::Pause() {
    calls.push_back("Pause");
    playing_ = false;
    OnPaused.Raise();
}

void FakeMediaPlayer::Stop() {
    calls.push_back("Stop");
    prepared_ = false;
    playing_ = false;
    ended_ = false;
    seconds_ = 0;
    framesToReady_ = 0;
}

void FakeMediaPlayer::Update() {
    if (framesToReady_ > 0 && --framesToReady_ == 0) {
        if (failingFiles.contains(File())) {
            OnError.Raise("cannot open " + File());
            return;
        }
        auto it = lengths.find(File());
        length_ = it != lengths.end() ? it->second : defaultLength;
        // Set before the event, so a handler that calls Play raises OnPlaying at once.
        prepared_ = true;
        OnPrepared.Raise();
        return;
    }
    if (!prepared_ || !playing_) return;
    seconds_ += engine::Time::deltaTime() * rate_;
    if (seconds_ * 1000.0 >= static_cast<double>(length_)) {
        seconds_ = static_cast<double>(length_) / 1000.0;
        playing_ = false;
        // Playing on from the end without a seek stops again silently; writing Time or Position
        // clears ended_ and lets the event come again.
        if (!ended_) {
            ended_ = true;
            OnEndReached.Raise();
        }
    }
}

std::string FakeMediaPlayer::File() const {
    const auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

int FakeMediaPlayer::CountCalls(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace ovf::test
