/*
 * Builds an ffmpeg command line and runs it through the shell, blocking until the clip is written.
 */
#include "tests/app/video/support/GeneratedClips.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace ovf::test {

void MakeClip(const std::filesystem::path& file, double seconds, int width, int height) {
    std::filesystem::create_directories(file.parent_path());
    // -y replaces an existing clip and -nostdin keeps ffmpeg from reading the terminal; the quotes
    // keep a path with spaces whole.
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc=size=" + std::to_string(width) +
        "x" + std::to_string(height) + ":rate=25:duration=" + std::to_string(seconds) +
        " -c:v libx264 -pix_fmt yuv420p -an '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg failed: " + command);
}

}  // namespace ovf::test
