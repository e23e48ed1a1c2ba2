#pragma once

#include <memory>
#include <string>

#include "app/core/Singleton.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/Handle.h"

namespace ovf {

// Plays the two pieces of music (the start-up tune and the timer alarm) on the one music source,
// honouring the sound switch and the viewer's start-up audio setting. The clips are named in the
// scene and read from the clips folder.
class AudioManager : public Singleton<AudioManager> {
  public:
    // The element of the music source, under the main camera.
    static constexpr const char* MUSIC_SOURCE_PATH = "MainCamera/MusicSource";

    // Finds the music source (making one when the scene has none), takes the sound switch from the
    // settings and loads the clips: each opens the sound output and decodes its file when first
    // played, so a start that plays no music opens no output and decodes nothing; the start-up tune,
    // when it is to play at this start, is decoded on a worker from here, ready by the first frame.
    void Init() override;

    void PlayMusic(const std::string& audioID);
    void StopMusic();
    void PauseMusic();
    void UnPauseMusic();
    void ToggleSoundOn(bool enabled);

    bool soundOn() const { return soundOn_; }
    engine::AudioSource* musicSource() const { return musicSource_.get(); }
    const std::shared_ptr<engine::AudioClip>& startMusic() const { return startMusic_; }
    const std::shared_ptr<engine::AudioClip>& timerAlarm() const { return timerAlarm_; }

    // Scene properties: the clips' file names inside the clips folder.
    void startMusicFile(std::string file) { startMusicFile_ = std::move(file); }
    void timerAlarmFile(std::string file) { timerAlarmFile_ = std::move(file); }

    // Where the generated clips live; the program sets it at start-up.
    static const std::string& ClipsFolder();
    static void ClipsFolder(std::string folder);

  private:
    // `now`: decoded on a worker from now on; otherwise when first played.
    std::shared_ptr<engine::AudioClip> LoadClip(const std::string& file, bool now) const;

    engine::Handle<engine::AudioSource> musicSource_;
    bool soundOn_ = true;
    std::string startMusicFile_ = "StartMusic.ogg";
    std::string timerAlarmFile_ = "TimerAlarm.ogg";
    std::shared_ptr<engine::AudioClip> startMusic_;
    std::shared_ptr<engine::AudioClip> timerAlarm_;
};

}  // namespace ovf
