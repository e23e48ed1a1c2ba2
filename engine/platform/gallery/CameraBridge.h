#pragma once

// The entry points of the camera library (libovf_platform_media_bridge.so), the part of the camera
// that runs on libavdevice. It is a plain C table so that the app needs none of libav* to start: the
// loader (CameraLibrary) opens the library on the first capture and looks up one symbol,
// ovf_camera_bridge, which returns this table. Strings are UTF-8 and NUL-terminated; on failure a
// call writes the reason into `error` (at most errorSize bytes, NUL included) and returns 0.

#include <cstddef>
#include <cstdint>

extern "C" {

// Raised whenever the table changes shape; the loader refuses a library of another version.
constexpr int kCameraBridgeVersion = 1;

// Receives one picture: width * height RGBA pixels, rows without padding, valid during the call.
using CameraPictureSink = void (*)(void* context, int width, int height, const std::uint8_t* rgba);
// Asked between frames whether the recording is to end.
using CameraStopQuery = int (*)(const void* context);

struct CameraBridge {
    int version;
    // One frame of the source (libavdevice input format and address), as RGBA, to `sink`.
    int (*capturePicture)(const char* format, const char* url, CameraPictureSink sink, void* sinkContext,
                          char* error, std::size_t errorSize);
    // Frames of the source into `file` as MP4 (MPEG-4 part 2) until `stopped` answers non-zero or
    // maxSeconds of the source's own time have been recorded.
    int (*recordVideo)(const char* format, const char* url, const char* file, double maxSeconds,
                       CameraStopQuery stopped, const void* stopContext, char* error, std::size_t errorSize);
};

using CameraBridgeEntry = const CameraBridge* (*)();

}  // extern "C"
