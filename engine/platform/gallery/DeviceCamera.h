#pragma once

#include <atomic>
#include <optional>
#include <string>

namespace engine {

// Where frames come from: a libavdevice input format and its address. The desktop's camera is
// {"video4linux2", "/dev/video0"}; tests use libavdevice's generated picture, {"lavfi", "testsrc=..."}.
struct CameraSource {
    std::string format;
    std::string url;
};

// The desktop's camera through libavdevice (FFmpeg): the first V4L2 capture device, one frame of it
// as a JPEG file, or a recording as an MP4 file (MPEG-4 part 2, which every player reads). Capturing
// blocks, so callers run it off the main thread; everything else is cheap.
class DeviceCamera {
public:
    // The source in use: the one a test set, else the first /dev/video* node (in name order) that
    // answers as a V4L2 capture device; nothing when there is none.
    static std::optional<CameraSource> FindSource();
    // A source of the test's own (nullopt returns to looking for a device).
    static void SetSource(std::optional<CameraSource> source);
    // The folder searched for video nodes ("/dev"); tests point it at an empty folder for "no camera".
    static void SetDeviceFolder(std::string folder);

    // One frame from the source into `file` as JPEG. False with the reason when the source cannot be
    // opened or gives no picture.
    static bool CapturePhoto(const CameraSource& source, const std::string& file, std::string* error);
    // Frames into `file` until `stop` is set or maxSeconds of the source's own time have been
    // recorded. False with the reason when nothing could be recorded.
    static bool RecordVideo(const CameraSource& source, const std::string& file, double maxSeconds,
                            const std::atomic<bool>& stop, std::string* error);
};

}  // namespace engine
