/*
 * Builds the test clips by running ffmpeg through the shell; its lavfi sources synthesise the
 * pictures and tones, so no input media is needed. Get creates the one shared instance on first
 * use. The constructor must make the folder first, because every path is built under it, and Run
 * turns a non-zero exit status into an exception that surfaces from Get. The destructor deletes
 * the folder with whatever tests added to it.
 */
#include "tests/engine/media/MediaClips.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace ovf::test {
namespace {

void Run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("ffmpeg failed: " + command);
    }
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// -nostdin keeps ffmpeg from reading the terminal of the test run, and -y overwrites an existing
// file instead of asking. The trailing space matters, as the arguments are appended directly.
constexpr const char* kFfmpeg = "ffmpeg -nostdin -hide_banner -loglevel error -y ";

}  // namespace

const MediaClips& MediaClips::Get() {
    static const MediaClips clips;
    return clips;
}

MediaClips::MediaClips() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovf-media-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and pattern
    // holds the real folder name only after this call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no temporary folder for test clips");
    }
    folder = pattern;
    video = MakeVideo("clip.mp4", 160, 90, 25, 2.0, true);
    small = MakeVideo("small.mp4", 100, 60, 10, 1.0, false);
    wav = folder / "tone.wav";
    Run(std::string(kFfmpeg) + "-f lavfi -i sine=frequency=440:sample_rate=44100 -t 0.25 -c:a pcm_s16le " +
        Quoted(wav));
    ogg = folder / "tone.ogg";
    Run(std::string(kFfmpeg) + "-f lavfi -i sine=frequency=660:sample_rate=44100 -t 0.5 -c:a libvorbis " +
        Quoted(ogg));
    garbage = folder / "garbage.mp4";
    std::ofstream(garbage) << std::string(4096, 'x') << "this is not a media file";
    missing = folder / "does-not-exist.mp4";
}

MediaClips::~MediaClips() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(folder, ec);
}

std::filesystem::path MediaClips::MakeVideo(const std::string& name, int width, int height, int fps,
                                            double seconds, bool withSound) const {
    const std::filesystem::path path = folder / name;
    std::string command = std::string(kFfmpeg) + "-f lavfi -i testsrc=size=" + std::to_string(width) + "x" +
                          std::to_string(height) + ":rate=" + std::to_string(fps);
    if (withSound) {
        // Both lavfi sources run without end; the -t added below, after the inputs, limits the
        // output and so ends picture and sound together.
        command += " -f lavfi -i sine=frequency=440:sample_rate=44100 -c:a aac";
    }
    // The index goes first, as for files served to players that start before the download ends.
    command += " -t " + std::to_string(seconds) + " -c:v libx264 -preset ultrafast -pix_fmt yuv420p -movflags +faststart " +
               Quoted(path);
    Run(command);
    return path;
}

}  // namespace ovf::test
