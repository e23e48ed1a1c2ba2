/*
 * Tests taking photos and recording video through DeviceCamera, using a generated picture in place
 * of hardware. The written files are read back and checked: a photo by decoding it, a video by its
 * size and its first bytes. The source and the device folder are static settings of DeviceCamera,
 * so the tests that change them put them back at their end.
 */
#include "engine/platform/gallery/DeviceCamera.h"

#include <gtest/gtest.h>
#include <link.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/io/ImageEncoding.h"
#include "engine/platform/gallery/CameraLibrary.h"
#include "engine/render/ImageFile.h"
#include "tests/server/TestSupport.h"

namespace engine {
namespace {

// libavdevice's generated picture stands in for a camera.
const CameraSource kTestSource{"lavfi", "testsrc=size=160x120:rate=25"};

// Stream buffer iterators copy the bytes as they are, without skipping whitespace. A file that
// cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether a shared object whose name contains `part` is loaded in this process.
bool Loaded(const char* part) {
    // The walk stops at the first callback that returns non-zero and hands that value back, so a
    // non-zero result means a match. The const_cast is there because the data argument is a plain
    // void*; the callback just reads it.
    return dl_iterate_phdr([](dl_phdr_info* info, std::size_t, void* data) -> int {
        return info->dlpi_name && std::string(info->dlpi_name).find(static_cast<const char*>(data)) != std::string::npos;
    }, const_cast<char*>(part)) != 0;
}

TEST(DeviceCameraTest, LibavdeviceIsLoadedByTheFirstCaptureAndNotBefore) {
    DeviceCamera::SetSource(kTestSource);
    ASSERT_TRUE(DeviceCamera::FindSource().has_value());
    // Loaded libraries belong to the whole process, so these two checks hold only if no capture
    // ran earlier in it. They come after FindSource to show that looking for a source does not
    // load the library.
    EXPECT_FALSE(CameraLibrary::loaded());
    EXPECT_FALSE(Loaded("libavdevice"));
    ovf::server::testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(DeviceCamera::CapturePhoto(kTestSource, (dir.path() / "photo.jpg").string(), &error)) << error;
    EXPECT_TRUE(CameraLibrary::loaded());
    EXPECT_TRUE(Loaded("libavdevice"));
    DeviceCamera::SetSource(std::nullopt);
}

TEST(DeviceCameraTest, APhotoIsOneFrameWrittenAsAJpegOfTheSourcesSize) {
    ovf::server::testing::TempDir dir;
    const auto file = dir.path() / "photo.jpg";
    std::string error;
    ASSERT_TRUE(DeviceCamera::CapturePhoto(kTestSource, file.string(), &error)) << error;
    Bitmap picture = DecodeImage(ReadBytes(file));
    // 160 by 120 is the size asked for in kTestSource.
    EXPECT_EQ(picture.width, 160);
    EXPECT_EQ(picture.height, 120);
}

TEST(DeviceCameraTest, ARecordingStopsAtItsLimitOrWhenToldAndFailsWithoutASource) {
    ovf::server::testing::TempDir dir;
    std::atomic<bool> stop{false};
    std::string error;
    const auto video = dir.path() / "video.mp4";
    // `stop` stays false here, so it is the limit of 0.5 that ends the recording.
    ASSERT_TRUE(DeviceCamera::RecordVideo(kTestSource, video.string(), 0.5, stop, &error)) << error;
    const auto size = std::filesystem::file_size(video);
    EXPECT_GT(size, 1000u);
    const auto header = ReadBytes(video);
    // Asserted rather than expected, because the next line reads bytes 4 to 7.
    ASSERT_GT(header.size(), 12u);
    // An MP4 file opens with a box: four bytes of length, then its type, here "ftyp".
    EXPECT_EQ(std::string(header.begin() + 4, header.begin() + 8), "ftyp");

    // Told to stop before the first frame: nothing is recorded.
    stop = true;
    EXPECT_FALSE(DeviceCamera::RecordVideo(kTestSource, (dir.path() / "none.mp4").string(), 60, stop, &error));

    // Nothing has created video9 in the fresh folder, so the device cannot be opened.
    EXPECT_FALSE(DeviceCamera::CapturePhoto({"video4linux2", (dir.path() / "video9").string()},
                                      (dir.path() / "x.jpg").string(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(DeviceCameraTest, OnlyAVideoNodeThatIsACaptureDeviceCountsAsACamera) {
    ovf::server::testing::TempDir dir;
    DeviceCamera::SetDeviceFolder(dir.path().string());
    EXPECT_FALSE(DeviceCamera::FindSource());
    // The name fits a video node but it is an ordinary file, so the name alone must not be enough.
    ovf::server::testing::WriteFile(dir.path() / "video0", "not a device");
    EXPECT_FALSE(DeviceCamera::FindSource());
    DeviceCamera::SetSource(kTestSource);
    ASSERT_TRUE(DeviceCamera::FindSource());
    // The source that was set is found although the device folder still holds no camera.
    EXPECT_EQ(DeviceCamera::FindSource()->format, "lavfi");
    DeviceCamera::SetSource(std::nullopt);
    DeviceCamera::SetDeviceFolder({});
}

}  // namespace
}  // namespace engine
