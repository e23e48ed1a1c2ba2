#pragma once

#include <filesystem>

namespace ovf::test {

// Makes a short silent H.264 clip with ffmpeg (a moving test picture, 25 frames a second); throws when
// ffmpeg fails.
void MakeClip(const std::filesystem::path& file, double seconds, int width = 160, int height = 90);

}  // namespace ovf::test
