/*
 * Plays one of two clips at a time through a single audio source found or created in the scene.
 * Init has to run first: it fixes the source, the sound switch and both clips, and until then the
 * playback calls find no source and do nothing. The clips folder must be set before Init, because
 * the clip paths are built there.
 */
#include "app/core/AudioManager.h"

#include <filesystem>

#include "app/core/AudioIDs.h"
#include "app/core/Settings.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"

namespace ovf {

namespace {
// The music clips ship in audio/ of the program's shipped data (made at build time by tools/audio).
std::string& clipsFolder() {
    static std::string folder = engine::Paths::shippedDataPath() + "/audio";
    return folder;
}
}  // namespace

const std::string& AudioManager::ClipsFolder() { return clipsFolder(); }
void AudioManager::ClipsFolder(std::string folder) { clipsFolder() = std::move(folder); }

// Gives null for an empty name, for one containing ".." and for a clip that fails to load; only
// the last is logged.
std::shared_ptr<engine::AudioClip> AudioManager::LoadClip(const std::string& file, bool now) const {
    if (file.empty() || file.find("..") != std::string::npos) return nullptr;
    const std::filesystem::path path = std::filesystem::path(ClipsFolder()) / file;
    std::string error;
    auto clip = now ? engine::AudioClip::LoadInBackground(path, &error) : engine::AudioClip::LoadOnFirstUse(path, &error);
    if (!clip) engine::log::Warn("The clip {} cannot be played: {}", path.string(), error);
    return clip;
}

void AudioManager::Init() {
    engine::Element* sourceElement = scene().Find(MUSIC_SOURCE_PATH);
    if (sourceElement == nullptr) {
        engine::Element* camera = scene().Find("MainCamera");
        if (camera == nullptr) camera = scene().CreateElement("MainCamera");
        // Created under the camera with this name so that MUSIC_SOURCE_PATH finds it next time.
        sourceElement = camera->CreateChild("MusicSource");
    }
    engine::AudioSource* source = sourceElement->GetComponent<engine::AudioSource>();
    if (source == nullptr) source = sourceElement->AddComponent<engine::AudioSource>();
    musicSource_ = source;
    soundOn_ = Settings::audioEnabled;
    startMusic_ = LoadClip(startMusicFile_, soundOn_ && Settings::startupAudioEnabled());
    timerAlarm_ = LoadClip(timerAlarmFile_, false);
}

void AudioManager::PlayMusic(const std::string& audioID) {
    engine::AudioSource* source = musicSource_.get();
    if (source == nullptr) return;
    if (audioID == AudioIDs::START_MUSIC)
        source->clip(startMusic_);
    else if (audioID == AudioIDs::TIMER_ALARM)
        source->clip(timerAlarm_);
    // The alarm rings until its alert is closed (StopMusic); the start-up tune plays once.
    source->loop(audioID == AudioIDs::TIMER_ALARM);
    // The start-up setting silences only the tune: with sound on and that setting off, the alarm
    // still plays. The clip and loop flag are set even when nothing plays.
    if (soundOn_ && (audioID != AudioIDs::START_MUSIC || Settings::startupAudioEnabled())) source->Play();
}

void AudioManager::StopMusic() {
    if (auto* source = musicSource_.get()) source->Stop();
}

void AudioManager::PauseMusic() {
    if (auto* source = musicSource_.get()) source->Pause();
}

void AudioManager::UnPauseMusic() {
    if (auto* source = musicSource_.get()) source->UnPause();
}

// Changes the switch held here, not Settings::audioEnabled. Switching on plays whatever clip the
// source holds at that moment.
void AudioManager::ToggleSoundOn(bool enabled) {
    soundOn_ = enabled;
    if (auto* source = musicSource_.get()) {
        if (enabled)
            source->Play();
        else
            source->Stop();
    }
}

}  // namespace ovf
