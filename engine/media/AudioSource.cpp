/*
 * Plays a clip on a mixer channel obtained from AudioDevice and remembered by number. Another
 * source may take that channel once the sound has ended, so the methods that act on it first ask
 * the device whether it still belongs to this source.
 */
#include "engine/media/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/io/Log.h"
#include "engine/media/AudioDevice.h"

namespace engine {
namespace {

// Volume 0.5 becomes 64 of the mixer's 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

AudioSource::~AudioSource() { Stop(); }

void AudioSource::clip(std::shared_ptr<AudioClip> clip) {
    if (clip != clip_) {
        Stop();
    }
    clip_ = std::move(clip);
}

void AudioSource::volume(float volume) {
    // clamp would let NaN through, so it is turned into silence first.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (OwnsChannel()) {
        Mix_Volume(channel_, MixerVolume(volume_));
    }
}

void AudioSource::Play() {
    Stop();
    if (!clip_) {
        log::Debug("An audio source was asked to play without a clip");
        return;
    }
    // chunk() may wait for decoding here; a null chunk or a failed start leaves channel_ at -1.
    channel_ = AudioDevice::StartSound(clip_->chunk(), loop_ ? -1 : 0, MixerVolume(volume_), this);
}

void AudioSource::Stop() {
    if (OwnsChannel()) {
        Mix_HaltChannel(channel_);
        AudioDevice::Release(channel_, this);
    }
    channel_ = -1;
}

void AudioSource::Pause() {
    if (OwnsChannel()) {
        Mix_Pause(channel_);
    }
}

void AudioSource::UnPause() {
    if (OwnsChannel()) {
        Mix_Resume(channel_);
    }
}

// The mixer counts a paused channel as playing, so both states are asked.
bool AudioSource::isPlaying() const { return OwnsChannel() && Mix_Playing(channel_) != 0 && Mix_Paused(channel_) == 0; }

bool AudioSource::isPaused() const { return OwnsChannel() && Mix_Playing(channel_) != 0 && Mix_Paused(channel_) != 0; }

bool AudioSource::OwnsChannel() const { return channel_ >= 0 && AudioDevice::Owns(channel_, this); }

}  // namespace engine
