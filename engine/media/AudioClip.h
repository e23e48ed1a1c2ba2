#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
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
    // The same as Load, the decoding done on a worker thread of its own, started at once: the caller
    // waits for nothing but the sound output's opening. A file that is missing (or an output that
    // cannot open) gives no clip at once; a file that turns out undecodable gives a clip that plays
    // nothing, its reason logged. The first use of the sound (chunk(), length()) waits for the
    // decoding if it is still going on.
    static std::shared_ptr<AudioClip> LoadInBackground(const std::filesystem::path& path, std::string* error = nullptr);
    // A clip that opens the sound output and decodes its file only when the sound is first used
    // (chunk(), length()), on the caller's thread: holding a sound that may never play costs nothing.
    // A missing file gives no clip at once; an output that cannot open or a file that turns out
    // undecodable gives a clip that plays nothing, its reason logged.
    static std::shared_ptr<AudioClip> LoadOnFirstUse(const std::filesystem::path& path, std::string* error = nullptr);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    double length() const;  // seconds

    // Null when the sound could not be decoded (a clip loaded in the background).
    Mix_Chunk* chunk() const;

private:
    AudioClip(Mix_Chunk* chunk, std::string name);
    AudioClip(std::future<Mix_Chunk*> decoding, std::string name);
    AudioClip(std::filesystem::path deferred, std::string name);
    // Takes the worker's sound in, once (main thread, as every use of a clip).
    void Settle() const;
    void Measure() const;

    mutable std::future<Mix_Chunk*> decoding_;
    mutable std::filesystem::path deferred_;  // a file still to be decoded on first use
    mutable Mix_Chunk* chunk_ = nullptr;
    std::string name_;
    mutable double lengthSeconds_ = 0;
};

}  // namespace engine
