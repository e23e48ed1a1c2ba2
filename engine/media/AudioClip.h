#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace engine {

// A sound decoded into memory (WAV or OGG), ready to be played by any number of AudioSources. Loading
// opens the sound output when nobody has yet (clips are decoded to the output's format).
class AudioClip {
public:
    // Empty when the file is missing or cannot be decoded; the reason goes to *error (when given) and to
    // the log. Never throws.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string* error = nullptr);
    static std::shared_ptr<AudioClip> FromMemory(std::span<const std::uint8_t> bytes, std::string name,
                                                 std::string* error = nullptr);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    double length() const { return lengthSeconds_; }  // seconds

    Mix_Chunk* chunk() const { return chunk_; }

private:
    AudioClip(Mix_Chunk* chunk, std::string name);

    Mix_Chunk* chunk_ = nullptr;
    std::string name_;
    double lengthSeconds_ = 0;
};

}  // namespace engine
