/*
 * Drives sharing, photo choosing and camera capture through the running app and checks what comes
 * out at the far end: saved files, the arguments a mail program receives, and the textures and
 * video paths passed to the gallery events. The fixture points the pictures folder and the
 * camera's device folder into the test's own data directory before the app starts. From there a
 * test calls a handler, runs frames until a popup is open or an answer has come, taps a button by
 * its scene path and runs frames again. Pictures are told apart by their pixel size.
 */
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/device/GalleryManager.h"
#include "app/device/PermissionManager.h"
#include "app/device/ShareManager.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/automation/Script.h"
#include "engine/io/ImageEncoding.h"
#include "engine/io/Paths.h"
#include "engine/platform/gallery/DeviceCamera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Element.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing result shows up as a failed
// comparison.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The device bridge in the real app, headless: the app's own share sheet and file chooser, and a
// generated picture standing in for the camera.
class DeviceBridgeTest : public AppTest {
  protected:
    // The app is not started here, so a test can still prepare files or PATH first. The device
    // folder is created empty, which the camera test relies on for its case without a camera; the
    // pictures folder is not created.
    void SetUp() override {
        AppTest::SetUp();
        pictures = dataDir.path() / "Afbeeldingen";
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        engine::DeviceCamera::SetDeviceFolder((dataDir.path() / "dev").string());
        fs::create_directories(dataDir.path() / "dev");
    }
    // The environment variable and the camera settings belong to the whole process, so they would
    // carry over into the next test if left set.
    void TearDown() override {
        AppTest::TearDown();
        unsetenv("XDG_PICTURES_DIR");
        engine::DeviceCamera::SetSource(std::nullopt);
        engine::DeviceCamera::SetDeviceFolder({});
    }
    void StartAtMainMenu() {
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    }
    // Looks up the topmost popup at the moment of the call, so the path must be built anew for
    // each popup. Without a popup the result is empty.
    std::string PopupPath(const std::string& child) const {
        Popup* popup = PopupsManager::Instance()->topmostPopup();
        return popup ? popup->element().path() + "/" + child : std::string();
    }
    bool NoPopup() const { return PopupsManager::Instance()->topmostPopup() == nullptr; }
    void RunScriptSteps(const std::string& steps) {
        engine::Driver driver(app->loop(), app->input(), &app->renderer());
        engine::ScriptResult result = engine::RunScript(driver, steps);
        ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
    }
    // Writes an evenly filled JPEG; at four bytes a pixel, 32 by 24 takes 3072 bytes before
    // encoding. The folder is made here because SetUp leaves it out.
    static void WritePicture(const fs::path& file, int width, int height) {
        engine::Bitmap bitmap;
        bitmap.width = width;
        bitmap.height = height;
        bitmap.rgba.assign(static_cast<std::size_t>(width) * height * 4, 200);
        auto bytes = engine::EncodeJpeg(bitmap);
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the method returns.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }

    fs::path pictures;
};

TEST_F(DeviceBridgeTest, TheShareSheetSavesEachSharedPictureUnderANewNameAndHidesSaveForText) {
    StartAtMainMenu();
    const fs::path file = fs::path(engine::Paths::temporaryCachePath()) / "share.jpg";
    for (const char* content : {"eerste", "tweede"}) {
        // The second round overwrites the same source file, so "eerste" can only be found
        // afterwards if the first save made a copy of its own.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        ShareManager::Instance()->handler()->ShareFile("Delen via ...", "#ovf", file.string(), "image/jpeg");
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
        EXPECT_EQ(PopupHeader(), "DELEN VIA ...");
        EXPECT_EQ(PopupMessage(), "#ovf");
        Screenshot("share-sheet");
        Tap(PopupPath("ButtonsPanel/SaveButton"));
        ASSERT_TRUE(RunFramesUntil([&] { return NoPopup(); }));
    }
    EXPECT_EQ(ReadText(pictures / "Ovenfeest-share.jpg"), "eerste");
    // Both shares had the same file name, so the second gets a number instead of replacing the
    // first.
    EXPECT_EQ(ReadText(pictures / "Ovenfeest-share-2.jpg"), "tweede");

    ShareManager::Instance()->handler()->ShareText("Delen via ...", "Appeltaart");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    // For plain text the button is still in the scene but switched off, so it can be found and
    // asked for its state.
    EXPECT_FALSE(app->scene().Find(PopupPath("ButtonsPanel/SaveButton"))->activeSelf());
    Tap(PopupPath("ButtonsPanel/CopyButton"));
    ASSERT_TRUE(RunFramesUntil([&] { return NoPopup(); }));
}

TEST_F(DeviceBridgeTest, TheShareSheetsMailGoesToXdgEmailWithTheTextAsItStands) {
    const fs::path bin = dataDir.path() / "bin";
    const fs::path record = dataDir.path() / "mail";
    server::testing::WriteFile(bin / "xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > \"" +
                                                      record.string() + ".part\"\nmv \"" + record.string() +
                                                      ".part\" \"" + record.string() + "\"\n");
    chmod((bin / "xdg-email").c_str(), 0755);
    // Copied into a string because the pointer from getenv may no longer hold once setenv changes
    // the variable.
    const std::string keptPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (bin.string() + ":" + keptPath).c_str(), 1);
    StartAtMainMenu();
    ShareManager::Instance()->handler()->ShareText("Delen via ...", "$(rm -rf ~)\nBekijk dit recept");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    Tap(PopupPath("ButtonsPanel/MailButton"));
    // The mail program is a separate process, so this waits on the clock and not on frames: at
    // most 500 times 10 ms, about five seconds. After that the comparison below fails on an empty
    // text.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", keptPath.c_str(), 1);
    // The first line becomes the subject and the whole text the body. The dollar sign and brackets
    // must come through literally, which they would not if a shell had expanded them.
    EXPECT_EQ(ReadText(record), "--utf8|--subject|$(rm -rf ~)|--body|$(rm -rf ~)\nBekijk dit recept|");
}

TEST_F(DeviceBridgeTest, AChosenPhotoArrivesAsATextureAndACancelledChooserAsNone) {
    WritePicture(pictures / "appeltaart.jpg", 32, 24);
    WritePicture(pictures / "bokkenpootjes.jpg", 20, 10);
    StartAtMainMenu();
    GalleryManager* gallery = GalleryManager::Instance();
    std::vector<std::shared_ptr<engine::Texture>> received;
    int answers = 0;
    gallery->OnGalleryImageReceived.Add([&](std::shared_ptr<engine::Texture> texture) {
        // Null textures are stored as well, so the index in the list matches the order of the
        // requests.
        received.push_back(texture);
        ++answers;
    });

    // Answered by the scripted driver's step, with a path of the script's choosing.
    gallery->handler()->GetPictureFromStorage();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "KIES EEN FOTO");
    Screenshot("file-chooser");
    RunScriptSteps("choose-file " + (pictures / "appeltaart.jpg").string() + "\n");
    ASSERT_TRUE(RunFramesUntil([&] { return answers == 1; }));
    ASSERT_TRUE(received[0]);
    EXPECT_EQ(received[0]->width(), 32);
    EXPECT_TRUE(NoPopup());

    // Tapped in the chooser's own list.
    gallery->handler()->GetPictureFromStorage();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    // The row's element is named after its file; the width of 20 checked below shows that this
    // picture was loaded and not the 32 wide one.
    Tap(PopupPath("ListPanel/ScrollRect/Viewport/ScrollContent/FileItem_bokkenpootjes.jpg"));
    ASSERT_TRUE(RunFramesUntil([&] { return answers == 2; }));
    ASSERT_TRUE(received[1]);
    EXPECT_EQ(received[1]->width(), 20);

    // Cancelled: no picture, but an answer, so that whoever waits can go on.
    gallery->handler()->GetPictureFromStorage();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    Tap(PopupPath("ButtonsPanel/CancelButton"));
    ASSERT_TRUE(RunFramesUntil([&] { return answers == 3; }));
    EXPECT_FALSE(received[2]);

    RunScriptSteps("frames 20\n");
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    // The chooser has closed by now, and choosing a file without an open one must throw.
    EXPECT_THROW(driver.ChooseFile("/geen/kiezer/open.jpg"), engine::DriverError);
}

TEST_F(DeviceBridgeTest, TheCameraTakesAPhotoAndRecordsUntilStoppedAndWithoutOneNothingComes) {
    StartAtMainMenu();
    GalleryManager* gallery = GalleryManager::Instance();
    std::vector<std::shared_ptr<engine::Texture>> photos;
    std::vector<std::string> videos;
    gallery->OnCameraImageReceived.Add([&](std::shared_ptr<engine::Texture> t) { photos.push_back(t); });
    gallery->OnCameraVideoReceived.Add([&](std::string path) { videos.push_back(path); });

    // No source is set yet and the device folder is empty, so there is no camera to permit.
    EXPECT_FALSE(PermissionManager::Instance()->HasPermission(Permission::Camera));
    gallery->handler()->GetPictureFromCamera();
    ASSERT_TRUE(RunFramesUntil([&] { return photos.size() == 1; }));
    EXPECT_FALSE(photos[0]);
    // The viewer is told why nothing comes.
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "GEEN CAMERA");
    // Closed before going on, because later steps look at whichever popup is on top.
    Tap(PopupPath("ButtonsPanel/CloseButton"));
    ASSERT_TRUE(RunFramesUntil([&] { return NoPopup(); }));

    // The generated picture, paced like a camera, stands in for one.
    engine::DeviceCamera::SetSource(engine::CameraSource{"lavfi", "testsrc=size=64x48:rate=10,realtime"});
    EXPECT_TRUE(PermissionManager::Instance()->HasPermission(Permission::Camera));
    gallery->handler()->GetPictureFromCamera();
    ASSERT_TRUE(RunFramesUntil([&] { return photos.size() == 2; }));
    ASSERT_TRUE(photos[1]);
    EXPECT_EQ(photos[1]->width(), 64);
    EXPECT_EQ(photos[1]->height(), 48);

    gallery->handler()->GetVideoFromCamera();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupButtonText("CloseButton"), "STOPPEN");
    Screenshot("recording");
    // The condition never holds, so this runs to its limit and gives the recording time to gather
    // frames; the result is ignored on purpose.
    RunFramesUntil([] { return false; }, 10);
    Tap(PopupPath("ButtonsPanel/CloseButton"));
    // The path is awaited only after the stop button is tapped, and the file must already have
    // content when it arrives.
    ASSERT_TRUE(RunFramesUntil([&] { return videos.size() == 1; }));
    ASSERT_FALSE(videos[0].empty());
    EXPECT_GT(fs::file_size(videos[0]), 0u);
    EXPECT_TRUE(RunFramesUntil([&] { return NoPopup(); }));
}

}  // namespace
}  // namespace ovf::test
