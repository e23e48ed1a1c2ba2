#include "engine/media/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/io/Log.h"
#include "engine/media/AudioDevice.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> Fail(std::string message, std::string* error) {
    log::Warn("{}", message);
    if (error != nullptr) {
        *error = std::move(message);
    }
    return nullptr;
}

}  // namespace

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name) : chunk_(chunk), name_(std::move(name)) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
        const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        lengthSeconds_ = static_cast<double>(chunk_->alen) / (static_cast<double>(bytesPerFrame) * frequency);
    }
}

AudioClip::~AudioClip() {
    // Freeing a chunk halts every channel that still plays it, so no source is left reading freed sound.
    Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return Fail("Sound file not found: " + path.string(), error);
    }
    if (!AudioDevice::Open()) {
        return Fail("Sound file " + path.string() + " not loaded: " + AudioDevice::lastError(), error);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    if (chunk == nullptr) {
        return Fail("Sound file " + path.string() + " could not be decoded: " + Mix_GetError(), error);
    }
    return std::shared_ptr<AudioClip>(new AudioClip(chunk, path.filename().string()));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                 std::string* error) {
    if (!AudioDevice::Open()) {
        return Fail("Sound " + name + " not loaded: " + AudioDevice::lastError(), error);
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = stream == nullptr ? nullptr : Mix_LoadWAV_RW(stream, 1);
    if (chunk == nullptr) {
        return Fail("Sound " + name + " could not be decoded: " + Mix_GetError(), error);
    }
    return std::shared_ptr<AudioClip>(new AudioClip(chunk, std::move(name)));
}

}  // namespace engine
