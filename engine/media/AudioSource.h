#pragma once

#include <memory>

#include "engine/media/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

// Plays one clip at a time on the sound output; a component, so the scene can hold it where the app
// finds it, and it also works on its own. Whether the clip loops is a property of the source and takes
// effect when the source next starts playing. Main thread only.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void clip(std::shared_ptr<AudioClip> clip);  // a new clip stops what was playing

    bool loop() const { return loop_; }
    void loop(bool loop) { loop_ = loop; }

    float volume() const { return volume_; }
    void volume(float volume);  // 0..1, clamped; applies at once

    // Starts the clip from its beginning (again, when it already plays). Without a clip it does nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();

    // True while the clip is sounding: not after it ended or was stopped, and not while paused.
    bool isPlaying() const;
    bool isPaused() const;

private:
    bool OwnsChannel() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    int channel_ = -1;
};

}  // namespace engine
