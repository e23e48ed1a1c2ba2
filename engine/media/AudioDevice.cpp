#include "engine/media/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "engine/io/Log.h"

namespace engine {
namespace {

struct DeviceState {
    bool silentOutput = false;
    bool open = false;
    bool silent = false;
    std::string lastError;
    std::vector<const void*> owners;  // by channel
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

constexpr int kInitialChannels = 16;
constexpr const char* kSilentDriver = "dummy";

bool TryOpen(const AudioSettings& settings, bool silent, std::string& error) {
    if (silent) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kSilentDriver, SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // back to the system's choice after a silent run
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, 2, settings.chunkSize) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool AudioDevice::Open(const AudioSettings& settings) {
    DeviceState& state = State();
    if (state.open) {
        return true;
    }
    std::string error;
    bool silent = state.silentOutput;
    bool opened = TryOpen(settings, silent, error);
    if (!opened && !silent) {
        log::Warn("Sound output could not be opened ({}); continuing without sound", error);
        silent = true;
        opened = TryOpen(settings, silent, error);
    }
    if (!opened) {
        state.lastError = "Sound output could not be opened: " + error;
        log::Error("{}", state.lastError);
        return false;
    }
    // OGG support is loaded on demand by the decoder too; asking up front only makes a missing codec
    // show in the log at start rather than at the first clip.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        log::Warn("OGG decoding is not available: {}", Mix_GetError());
    }
    // The mixer marks a paused channel with the tick count of the moment, and a count of 0 reads as
    // "not paused": SDL's clock starts at 0 when SDL starts, so let its first millisecond pass.
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    Mix_AllocateChannels(kInitialChannels);
    state.owners.assign(kInitialChannels, nullptr);
    state.open = true;
    state.silent = silent;
    state.lastError.clear();
    return true;
}

void AudioDevice::Close() {
    DeviceState& state = State();
    if (!state.open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.owners.clear();
    state.open = false;
    state.silent = false;
}

void AudioDevice::SetSilentOutput(bool silent) { State().silentOutput = silent; }

bool AudioDevice::silentOutput() { return State().silentOutput; }

bool AudioDevice::isOpen() { return State().open; }

bool AudioDevice::silent() { return State().silent; }

const std::string& AudioDevice::lastError() { return State().lastError; }

int AudioDevice::StartSound(Mix_Chunk* chunk, int loops, int volume, const void* owner) {
    DeviceState& state = State();
    if (!state.open || chunk == nullptr) {
        return -1;
    }
    // The channel is chosen here rather than by the mixer so that its volume can be set before the
    // sound starts: the first samples already sound at the source's volume.
    int channel = -1;
    for (int c = 0; c < static_cast<int>(state.owners.size()) && channel < 0; ++c) {
        if (Mix_Playing(c) == 0) {
            channel = c;
        }
    }
    if (channel < 0) {
        // Every channel is busy: make room rather than drop the sound.
        channel = static_cast<int>(state.owners.size());
        Mix_AllocateChannels(channel * 2);
        state.owners.resize(static_cast<std::size_t>(channel) * 2, nullptr);
    }
    Mix_Volume(channel, volume);
    if (Mix_PlayChannel(channel, chunk, loops) < 0) {
        log::Warn("A sound could not be started: {}", Mix_GetError());
        return -1;
    }
    state.owners[static_cast<std::size_t>(channel)] = owner;
    return channel;
}

bool AudioDevice::Owns(int channel, const void* owner) {
    const DeviceState& state = State();
    return state.open && channel >= 0 && static_cast<std::size_t>(channel) < state.owners.size() &&
           state.owners[static_cast<std::size_t>(channel)] == owner;
}

void AudioDevice::Release(int channel, const void* owner) {
    if (Owns(channel, owner)) {
        State().owners[static_cast<std::size_t>(channel)] = nullptr;
    }
}

}  // namespace engine
