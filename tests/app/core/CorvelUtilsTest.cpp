/*
 * Checks three helpers: the MD5 text of a string, the identifier of the device, and the choice of
 * screen orientation. The device tests use small files in a temporary folder as machine ids and
 * look into Prefs to see whether an id was generated. The orientation tests install an in-memory
 * screen as the current one, call CorvelUtils, and read back what was set on that screen. Prefs
 * and the current screen are shared by the whole process, so the fixtures reset them around each
 * test.
 */
#include "app/core/CorvelUtils.h"

#include "app/core/ScreenOrientationControl.h"
#include "engine/io/Prefs.h"
#include "tests/app/core/TempDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <vector>

namespace ovf {
namespace {

using D = DeviceOrientation;
using S = ScreenOrientation;

TEST(CorvelUtilsTest, Md5SumIsThe32DigitLowerCaseDigest) {
    struct Case {
        const char* text;
        // nullptr where only the form of the digest is checked: 32 characters, each a digit or a
        // to f.
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        // A digest that begins with a zero byte keeps its leading zeros.
        {"jk8ssl", "0000000018e6137ac2caab16074784a6"},
        {"https://cdn.example/pictures/appeltaart.jpg", nullptr},
        {"INGREDIËNTEN 🍰", nullptr},
    };
    const std::regex format("[0-9a-f]{32}");
    for (const Case& c : cases) {
        const std::string digest = CorvelUtils::Md5Sum(c.text);
        EXPECT_TRUE(std::regex_match(digest, format)) << c.text << " -> " << digest;
        if (c.digest != nullptr) {
            EXPECT_EQ(digest, c.digest) << c.text;
        }
    }
}

class DeviceIdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An id that an earlier test generated would otherwise still be in Prefs and decide the
        // outcome of this one.
        test::ClearPrefs();
        folder_ = std::filesystem::path(test::TempDataDir()) / "machine";
        std::filesystem::create_directories(folder_);
    }

    std::filesystem::path Write(const char* name, const char* text) {
        const auto file = folder_ / name;
        std::ofstream(file) << text;
        return file;
    }

    std::filesystem::path folder_;
};

TEST_F(DeviceIdTest, HashesTheMachineIdAndNeverShowsIt) {
    const auto machineId = Write("machine-id", "4c4c4544004d3510804bb4c04f4e4b32\n");
    // The first path does not exist and is passed over, so the id comes from the second; the same
    // file alone gives the same id below.
    const std::string id = CorvelUtils::DeviceIdFrom({folder_ / "absent", machineId});
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{64}"))) << id;
    EXPECT_EQ(id.find("4c4c4544"), std::string::npos);
    EXPECT_EQ(CorvelUtils::DeviceIdFrom({machineId}), id);
    EXPECT_NE(CorvelUtils::DeviceIdFrom({Write("other", "0123456789abcdef0123456789abcdef")}), id);
    // The first readable, non-empty file counts.
    EXPECT_EQ(CorvelUtils::DeviceIdFrom({Write("empty", "\n"), machineId}), id);
    // As long as a file gives an id, none is generated and nothing is stored.
    EXPECT_FALSE(engine::Prefs::Instance().HasKey(CorvelUtils::GENERATED_DEVICE_ID_SAVE_ID));
}

TEST_F(DeviceIdTest, WithoutAMachineIdARandomIdIsKept) {
    const std::string first = CorvelUtils::DeviceIdFrom({folder_ / "absent"});
    EXPECT_TRUE(engine::Prefs::Instance().HasKey(CorvelUtils::GENERATED_DEVICE_ID_SAVE_ID));
    // No candidates at all count the same as unreadable ones, and the stored id is returned
    // instead of a new random one.
    EXPECT_EQ(CorvelUtils::DeviceIdFrom({}), first);

    // Once the stored id is gone a different one appears, so it is not derived from anything
    // lasting. Clearing Prefs therefore changes the identity of such a device.
    engine::Prefs::Instance().DeleteAll();
    EXPECT_NE(CorvelUtils::DeviceIdFrom({}), first);
}

TEST_F(DeviceIdTest, DeviceIdIsCached) {
    const std::string& first = CorvelUtils::DeviceId();
    EXPECT_EQ(first.size(), 64u);
    // Compares addresses, not texts: the second call must return a reference to the very same
    // string.
    EXPECT_EQ(&CorvelUtils::DeviceId(), &first);
}

class OrientationTest : public ::testing::Test {
  protected:
    void TearDown() override { ScreenOrientationControl::SetCurrent(nullptr); }

    // The reference points into an object owned by shared_ptr, so it should not be used after the
    // next Install or SetCurrent replaces that screen.
    InMemoryScreenOrientationControl& Install(int width, int height, D device) {
        auto screen = std::make_shared<InMemoryScreenOrientationControl>(width, height, device);
        ScreenOrientationControl::SetCurrent(screen);
        return *screen;
    }
};

TEST_F(OrientationTest, SetAllowedOrientation) {
    struct Case {
        const char* name;
        bool allowPortrait;
        bool allowLandscape;
        D device;
        int width;
        int height;
        // Everything set on the screen, in order. An allowed way of holding the device is taken
        // over: held right with landscape allowed gives LandscapeRight. Otherwise the screen's
        // shape counts: face up at 414x736 with portrait allowed already fits, so only
        // AutoRotation is set, whereas held upright with landscape only forces LandscapeLeft
        // first. In each row AutoRotation comes last.
        std::vector<S> orientationsSet;
    };
    const Case cases[] = {
        {"landscape only, held upright, portrait screen",
         false,
         true,
         D::Portrait,
         414,
         736,
         {S::LandscapeLeft, S::AutoRotation}},
        {"portrait only, held upright", true, false, D::Portrait, 414, 736, {S::Portrait, S::AutoRotation}},
        {"portrait only, held upside down",
         true,
         false,
         D::PortraitUpsideDown,
         414,
         736,
         {S::PortraitUpsideDown, S::AutoRotation}},
        {"portrait only, held landscape, landscape screen",
         true,
         false,
         D::LandscapeLeft,
         736,
         414,
         {S::Portrait, S::AutoRotation}},
        {"portrait only, face up, portrait screen", true, false, D::FaceUp, 414, 736, {S::AutoRotation}},
        {"landscape only, held right",
         false,
         true,
         D::LandscapeRight,
         414,
         736,
         {S::LandscapeRight, S::AutoRotation}},
        {"landscape only, held left",
         false,
         true,
         D::LandscapeLeft,
         736,
         414,
         {S::LandscapeLeft, S::AutoRotation}},
        {"landscape only, face down, landscape screen",
         false,
         true,
         D::FaceDown,
         736,
         414,
         {S::AutoRotation}},
        {"both, held right", true, true, D::LandscapeRight, 414, 736, {S::LandscapeRight, S::AutoRotation}},
        {"both, face up", true, true, D::FaceUp, 414, 736, {S::AutoRotation}},
        {"landscape only, square screen",
         false,
         true,
         D::Unknown,
         500,
         500,
         {S::LandscapeLeft, S::AutoRotation}},
        {"portrait only, square screen", true, false, D::Unknown, 500, 500, {S::Portrait, S::AutoRotation}},
        {"neither, landscape screen",
         false,
         false,
         D::LandscapeLeft,
         736,
         414,
         {S::Portrait, S::AutoRotation}},
    };
    for (const Case& c : cases) {
        // A new screen for each row, so orientationsSet starts empty and holds this call's
        // settings alone.
        InMemoryScreenOrientationControl& screen = Install(c.width, c.height, c.device);
        CorvelUtils::SetAllowedOrientation(c.allowPortrait, c.allowLandscape);
        EXPECT_EQ(screen.orientationsSet, c.orientationsSet) << c.name;
        // The rotation flags go in pairs: both portrait directions follow allowPortrait and both
        // landscape directions follow allowLandscape, however the device is held.
        EXPECT_EQ(screen.autorotatePortrait, c.allowPortrait) << c.name;
        EXPECT_EQ(screen.autorotatePortraitUpsideDown, c.allowPortrait) << c.name;
        EXPECT_EQ(screen.autorotateLandscapeLeft, c.allowLandscape) << c.name;
        EXPECT_EQ(screen.autorotateLandscapeRight, c.allowLandscape) << c.name;
    }
}

// At 600x600 both questions are answered with yes, so one is not the opposite of the other. The
// device is held upright in all rows, yet 736x414 counts as landscape: the size decides.
TEST_F(OrientationTest, SquareScreensCountAsBoth) {
    struct Case {
        int width;
        int height;
        bool landscape;
        bool portrait;
    };
    const Case cases[] = {{414, 736, false, true}, {736, 414, true, false}, {600, 600, true, true}};
    for (const Case& c : cases) {
        Install(c.width, c.height, D::Portrait);
        EXPECT_EQ(CorvelUtils::IsLandscapeOrientation(), c.landscape) << c.width << "x" << c.height;
        EXPECT_EQ(CorvelUtils::IsPortraitOrientation(), c.portrait) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace ovf
