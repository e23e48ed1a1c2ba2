/*
 * Checks what PermissionManager answers for the state of the machine and how those answers reach
 * their listeners. HasPermission() replies directly, so a test changes the pictures folder or the
 * camera source and asks again. RequestPermission() replies through a message delivered on the
 * next frame, which fires OnPermissionChanged; the fixture collects these in answers, and a test
 * runs a frame before reading them. The last test sends such messages by hand to check how they
 * find their element and handler.
 */
#include "app/device/PermissionManager.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include <cstdlib>
#include <filesystem>

#include "app/device/BridgeMessages.h"
#include "engine/io/Log.h"
#include "engine/platform/gallery/DeviceCamera.h"
#include "tests/app/device/DeviceTestSupport.h"
#include "tests/server/TestSupport.h"

namespace ovf {
namespace {

class PermissionManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("XDG_PICTURES_DIR", (dir.path() / "Pictures").c_str(), 1);
        engine::DeviceCamera::SetDeviceFolder((dir.path() / "dev").string());  // no camera
        std::filesystem::create_directories(dir.path() / "dev");
        // The scene member is built before SetUp() runs, so the manager finds a current scene
        // here.
        manager = PermissionManager::Instance();
        manager->Init();
        manager->OnPermissionChanged.Add([this](bool granted) { answers.push_back(granted ? "granted" : "denied"); });
    }
    void TearDown() override {
        unsetenv("XDG_PICTURES_DIR");
        engine::DeviceCamera::SetDeviceFolder({});
        // The source is static and would otherwise carry a test's camera over into the next test.
        engine::DeviceCamera::SetSource(std::nullopt);
    }

    server::testing::TempDir dir;
    test::ManagerScene scene;
    PermissionManager* manager = nullptr;
    std::vector<std::string> answers;
};

TEST_F(PermissionManagerTest, GalleryFollowsThePicturesFolderCameraADeviceAndLocationIsNever) {
    EXPECT_FALSE(manager->HasPermission(Permission::Gallery));  // the folder does not exist
    std::filesystem::create_directories(dir.path() / "Pictures");
    EXPECT_TRUE(manager->HasPermission(Permission::Gallery));
    EXPECT_FALSE(manager->HasPermission(Permission::Camera));
    // A node that is no capture device is no camera.
    server::testing::WriteFile(dir.path() / "dev" / "video0", "");
    EXPECT_FALSE(manager->HasPermission(Permission::Camera));
    engine::DeviceCamera::SetSource(engine::CameraSource{"lavfi", "testsrc=size=64x48:rate=5"});
    EXPECT_TRUE(manager->HasPermission(Permission::Camera));
    EXPECT_FALSE(manager->HasPermission(Permission::Location));
    // A value outside the enum throws; it is not quietly answered as denied.
    EXPECT_THROW(manager->HasPermission(static_cast<Permission>(7)), std::logic_error);
}

TEST_F(PermissionManagerTest, ARequestIsAnsweredByMessageOnTheNextFrameToEveryListener) {
    std::vector<std::string> second;
    manager->OnPermissionChanged.Add([&](bool granted) { second.push_back(granted ? "granted" : "denied"); });
    manager->RequestPermission(Permission::Camera);
    EXPECT_TRUE(answers.empty());  // not at once
    scene.Frames(1);
    EXPECT_EQ(answers, std::vector<std::string>{"denied"});
    EXPECT_EQ(second, std::vector<std::string>{"denied"});

    engine::DeviceCamera::SetSource(engine::CameraSource{"lavfi", "testsrc=size=64x48:rate=5"});
    manager->RequestPermission(Permission::Camera);
    manager->RequestPermission(Permission::Location);
    scene.Frames(1);
    // Both requests are answered within one frame, in the order they were made, after the "denied"
    // of the first request.
    EXPECT_EQ(answers, (std::vector<std::string>{"denied", "granted", "denied"}));
}

TEST_F(PermissionManagerTest, MessagesGoToTheNamedElementByHandlerNameAndAMissingHandlerIsLogged) {
    // Keeps the last 16 log messages, enough for the few sent here.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    spdlog::default_logger()->sinks().push_back(sink);
    engine::Element* other = scene.loop.scene().CreateElement("Elsewhere");
    other->AddComponent<engine::Component>();

    SendBridgeMessage("Elsewhere", "HandlePermissionGranted", "");  // the other element has no such handler
    SendBridgeMessage(manager->element().path(), "HandlePermissionDenied", "ignored");
    SendBridgeMessage(manager->element().path(), "HandleNoSuchResult", "x");
    scene.Frames(1);
    // Removes the sink added above, which relies on it still being the last in the list.
    spdlog::default_logger()->sinks().pop_back();

    // One answer for three messages: the other two found no handler. The text "ignored" does not
    // affect the result.
    EXPECT_EQ(answers, std::vector<std::string>{"denied"});
    std::string logged;
    for (const std::string& line : sink->last_formatted()) logged += line;
    EXPECT_NE(logged.find("HandlePermissionGranted to Elsewhere had no receiver"), std::string::npos) << logged;
    EXPECT_NE(logged.find("HandleNoSuchResult"), std::string::npos) << logged;
}

}  // namespace
}  // namespace ovf
