/*
 * Finds a V4L2 capture device and turns captures from the camera library into files. FindSource
 * consults the mutex-guarded setting that the two setters change; the capture calls take their
 * source as an argument and do not touch it. Both captures fetch the library's table first, pass
 * plain C strings and callbacks through it, and copy the reason it wrote into the caller's error.
 */
#include "engine/platform/gallery/DeviceCamera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/io/ImageEncoding.h"
#include "engine/platform/gallery/CameraLibrary.h"

namespace engine {

namespace {

struct SourceSetting {
    std::mutex mutex;
    std::optional<CameraSource> source;
    std::string folder = "/dev";
};

SourceSetting& Setting() {
    static SourceSetting setting;
    return setting;
}

bool IsCaptureDevice(const std::string& node) {
    const int fd = ::open(node.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    v4l2_capability capability{};
    // device_caps describes this node alone, while capabilities covers the whole device, whose
    // other nodes may capture no video. The wider field is used only when the driver leaves
    // device_caps at zero.
    const bool capture = ::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0 &&
                         ((capability.device_caps ? capability.device_caps : capability.capabilities) &
                          V4L2_CAP_VIDEO_CAPTURE) != 0;
    ::close(fd);
    return capture;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// The camera library's table, or false with the reason why there is no camera.
const CameraBridge* Bridge(std::string* error) {
    std::string reason;
    const CameraBridge* bridge = CameraLibrary::Load(reason);
    if (bridge == nullptr) Fail(error, reason);
    return bridge;
}

}  // namespace

std::optional<CameraSource> DeviceCamera::FindSource() {
    std::string folder;
    {
        std::lock_guard lock(Setting().mutex);
        if (Setting().source) return Setting().source;
        // The folder is copied so that the lock is not held while devices are opened and queried.
        folder = Setting().folder;
    }
    std::vector<std::string> nodes;
    std::error_code ec;
    // A missing or unreadable folder sets ec instead of throwing, which leaves the list empty and
    // the result nullopt.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("video", 0) == 0) nodes.push_back(it->path().string());
    }
    // Directory order is unspecified, so sorting makes the choice repeatable. The comparison is by
    // text, which puts video10 before video2.
    std::sort(nodes.begin(), nodes.end());
    for (const std::string& node : nodes)
        if (IsCaptureDevice(node)) return CameraSource{"video4linux2", node};
    return std::nullopt;
}

void DeviceCamera::SetSource(std::optional<CameraSource> source) {
    std::lock_guard lock(Setting().mutex);
    Setting().source = std::move(source);
}

void DeviceCamera::SetDeviceFolder(std::string folder) {
    std::lock_guard lock(Setting().mutex);
    Setting().folder = folder.empty() ? "/dev" : std::move(folder);
}

bool DeviceCamera::CapturePhoto(const CameraSource& source, const std::string& file, std::string* error) {
    const CameraBridge* bridge = Bridge(error);
    if (bridge == nullptr) return false;
    Bitmap bitmap;
    char reason[256] = {};
    // The pixels are valid only during the callback, so they are copied into the bitmap. The
    // lambda captures nothing, which lets it convert to the plain function pointer the table
    // takes.
    const auto keep = [](void* context, int width, int height, const std::uint8_t* rgba) {
        auto* picture = static_cast<Bitmap*>(context);
        picture->width = width;
        picture->height = height;
        picture->rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    };
    if (!bridge->capturePicture(source.format.c_str(), source.url.c_str(), keep, &bitmap, reason, sizeof reason))
        return Fail(error, reason);
    std::vector<std::uint8_t> jpeg = EncodeJpeg(bitmap, 90);
    if (jpeg.empty()) return Fail(error, "the picture could not be encoded");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    // A failed open or write leaves the stream in a failed state, so this one check covers
    // opening, writing and flushing.
    if (!out.flush()) return Fail(error, "cannot write " + file);
    return true;
}

bool DeviceCamera::RecordVideo(const CameraSource& source, const std::string& file, double maxSeconds,
                               const std::atomic<bool>& stop, std::string* error) {
    const CameraBridge* bridge = Bridge(error);
    if (bridge == nullptr) return false;
    char reason[256] = {};
    // The atomic travels as an untyped pointer and is read afresh on each query, so another thread
    // can end the recording.
    const auto stopped = [](const void* context) -> int { return static_cast<const std::atomic<bool>*>(context)->load(); };
    if (!bridge->recordVideo(source.format.c_str(), source.url.c_str(), file.c_str(), maxSeconds, stopped, &stop, reason,
                             sizeof reason))
        return Fail(error, reason);
    return true;
}

}  // namespace engine
