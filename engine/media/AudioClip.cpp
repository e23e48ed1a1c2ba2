#include "engine/media/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>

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

// The mixer's decoders share state between loads (two sounds decoded at once on two threads can fail
// to be recognised), so every load, on whatever thread, takes its turn.
std::mutex& DecodingTurn() {
    static std::mutex turn;
    return turn;
}

Mix_Chunk* Decode(SDL_RWops* stream) {
    std::lock_guard<std::mutex> turn(DecodingTurn());
    return stream == nullptr ? nullptr : Mix_LoadWAV_RW(stream, 1);
}

bool IsSoundFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Opens the sound output and decodes a sound file on this thread; when either fails, says why.
Mix_Chunk* OpenAndDecodeFile(const std::string& file, std::string& failure) {
    if (!AudioDevice::Open()) {
        failure = "Sound file " + file + " not loaded: " + AudioDevice::lastError();
        return nullptr;
    }
    Mix_Chunk* chunk = Decode(SDL_RWFromFile(file.c_str(), "rb"));
    if (chunk == nullptr) failure = "Sound file " + file + " could not be decoded: " + Mix_GetError();
    return chunk;
}

}  // namespace

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name) : chunk_(chunk), name_(std::move(name)) { Measure(); }

AudioClip::AudioClip(std::future<Mix_Chunk*> decoding, std::string name)
    : decoding_(std::move(decoding)), name_(std::move(name)) {}

AudioClip::AudioClip(std::filesystem::path deferred, std::string name) : deferred_(std::move(deferred)), name_(std::move(name)) {}

void AudioClip::Settle() const {
    if (!deferred_.empty()) {
        const std::string file = deferred_.string();
        deferred_.clear();
        std::string failure;
        chunk_ = OpenAndDecodeFile(file, failure);
        if (chunk_ == nullptr) log::Warn("{}", failure);
        else Measure();
        return;
    }
    if (!decoding_.valid()) return;
    chunk_ = decoding_.get();
    if (chunk_ != nullptr) Measure();
}

Mix_Chunk* AudioClip::chunk() const {
    Settle();
    return chunk_;
}

double AudioClip::length() const {
    Settle();
    return lengthSeconds_;
}

void AudioClip::Measure() const {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
        const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        lengthSeconds_ = static_cast<double>(chunk_->alen) / (static_cast<double>(bytesPerFrame) * frequency);
    }
}

AudioClip::~AudioClip() {
    deferred_.clear();  // never used: nothing to decode
    Settle();  // a decoding still going on ends first
    // Freeing a chunk halts every channel that still plays it, so no source is left reading freed sound.
    if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    if (!IsSoundFile(path)) return Fail("Sound file not found: " + path.string(), error);
    std::string failure;
    Mix_Chunk* chunk = OpenAndDecodeFile(path.string(), failure);
    if (chunk == nullptr) return Fail(std::move(failure), error);
    return std::shared_ptr<AudioClip>(new AudioClip(chunk, path.filename().string()));
}

std::shared_ptr<AudioClip> AudioClip::LoadInBackground(const std::filesystem::path& path, std::string* error) {
    if (!IsSoundFile(path)) return Fail("Sound file not found: " + path.string(), error);
    if (!AudioDevice::Open()) {
        return Fail("Sound file " + path.string() + " not loaded: " + AudioDevice::lastError(), error);
    }
    // The output's format, which the sound is converted to, stays as it was opened.
    auto decoding = std::async(std::launch::async, [file = path.string()]() -> Mix_Chunk* {
        Mix_Chunk* chunk = Decode(SDL_RWFromFile(file.c_str(), "rb"));
        if (chunk == nullptr) log::Warn("Sound file {} could not be decoded: {}", file, Mix_GetError());
        SDL_TLSCleanup();  // the error text SDL keeps for this thread, which is not one of SDL's own
        return chunk;
    });
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(decoding), path.filename().string()));
}

std::shared_ptr<AudioClip> AudioClip::LoadOnFirstUse(const std::filesystem::path& path, std::string* error) {
    if (!IsSoundFile(path)) return Fail("Sound file not found: " + path.string(), error);
    return std::shared_ptr<AudioClip>(new AudioClip(path, path.filename().string()));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                 std::string* error) {
    if (!AudioDevice::Open()) {
        return Fail("Sound " + name + " not loaded: " + AudioDevice::lastError(), error);
    }
    Mix_Chunk* chunk = Decode(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
    if (chunk == nullptr) {
        return Fail("Sound " + name + " could not be decoded: " + Mix_GetError(), error);
    }
    return std::shared_ptr<AudioClip>(new AudioClip(chunk, std::move(name)));
}

}  // namespace engine
