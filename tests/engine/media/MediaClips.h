#pragma once

#include <filesystem>
#include <string>

namespace ovf::test {

// Small media files made with ffmpeg into a private temporary folder, once per program, and removed
// when the program ends.
class MediaClips {
public:
    static const MediaClips& Get();

    std::filesystem::path folder;
    std::filesystem::path video;   // 160 x 90, 25 fps, 2 s, moving test picture, 440 Hz sine track
    std::filesystem::path small;   // 100 x 60 (rows not a multiple of 64 bytes), 10 fps, 1 s, no sound
    std::filesystem::path wav;     // 0.25 s of a sine tone
    std::filesystem::path ogg;     // 0.5 s of a sine tone
    std::filesystem::path garbage; // bytes that are no media at all
    std::filesystem::path missing; // a path where nothing is

    // Makes another test clip in the folder (for benchmarks of larger pictures).
    std::filesystem::path MakeVideo(const std::string& name, int width, int height, int fps, double seconds,
                                    bool withSound) const;

    ~MediaClips();

private:
    MediaClips();
};

}  // namespace ovf::test
