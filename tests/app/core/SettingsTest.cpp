/*
 * Checks the app's settings from two sources: switches kept in the settings store, and deployment
 * values handed over in a Configuration. The switches are tested in both directions, from stored
 * number to bool and back. Configure passes on addresses and passwords and also sets the engine's
 * picture limits, and UseContentService can move the addresses afterwards. These values are shared
 * by the whole process, so the fixture clears the store before each test and applies an empty
 * Configuration after it.
 */
#include "app/core/Settings.h"

#include "engine/io/Prefs.h"
#include "engine/render/PictureHeader.h"
#include "tests/app/core/TempDataDir.h"

#include <gtest/gtest.h>

namespace ovf {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ClearPrefs(); }
    // Without this, the hosts or picture limits set by one test would still apply in the next one.
    void TearDown() override { Settings::Configure(Configuration()); }
};

TEST_F(SettingsTest, StoredSwitchesReadExactlyOneAsTrue) {
    struct Case {
        const char* name;
        bool stored;  // false: the key is absent
        int value;
        bool startupAudio;
        bool notifications;
    };
    // The two switches differ only when the key is absent: startup audio is then off and
    // notifications are on. Once a number is stored, 1 means on and any other value in these rows,
    // even 2 or -1, means off.
    const Case cases[] = {
        {"empty store", false, 0, false, true}, {"stored 1", true, 1, true, true},
        {"stored 0", true, 0, false, false},    {"stored 2", true, 2, false, false},
        {"stored -1", true, -1, false, false},
    };
    engine::Prefs& prefs = engine::Prefs::Instance();
    for (const Case& c : cases) {
        // Both keys have to be gone before each row, or the rows for an absent key would read the
        // number of an earlier one.
        prefs.DeleteAll();
        if (c.stored) {
            prefs.SetInt("StartupAudioEnabled", c.value);
            prefs.SetInt("RedactionalNotificationsEnabled", c.value);
        }
        EXPECT_EQ(Settings::startupAudioEnabled(), c.startupAudio) << c.name;
        EXPECT_EQ(Settings::redactionalNotificationsEnabled(), c.notifications) << c.name;
    }
}

TEST_F(SettingsTest, WritingStoresOneOrZero) {
    engine::Prefs& prefs = engine::Prefs::Instance();
    Settings::startupAudioEnabled(true);
    Settings::redactionalNotificationsEnabled(false);
    // The default of -5 is never written by a switch, so a key that was not stored cannot pass for
    // a stored 0.
    EXPECT_EQ(prefs.GetInt("StartupAudioEnabled", -5), 1);
    EXPECT_EQ(prefs.GetInt("RedactionalNotificationsEnabled", -5), 0);
    EXPECT_TRUE(Settings::startupAudioEnabled());
    EXPECT_FALSE(Settings::redactionalNotificationsEnabled());

    Settings::startupAudioEnabled(false);
    Settings::redactionalNotificationsEnabled(true);
    EXPECT_EQ(prefs.GetInt("StartupAudioEnabled", -5), 0);
    EXPECT_EQ(prefs.GetInt("RedactionalNotificationsEnabled", -5), 1);
}

TEST_F(SettingsTest, ConstantsAndSwitches) {
    EXPECT_FLOAT_EQ(Settings::VIDEO_VOLUME, 100.0f);
    EXPECT_STREQ(Settings::STARTUP_AUDIO_ENABLED_SAVE_ID, "StartupAudioEnabled");
    EXPECT_STREQ(Settings::REDACTIONAL_NOTIFICATIONS_ENABLED_ID, "RedactionalNotificationsEnabled");
    EXPECT_TRUE(Settings::ANALYTICS_ENABLED);
    EXPECT_TRUE(Settings::audioEnabled);
}

TEST_F(SettingsTest, DeploymentValuesFollowTheConfiguration) {
    Configuration configuration;
    configuration.Set("host_url", "https://api.example");
    configuration.Set("interactive_video_host_url", "https://store.example/content/public/interactivevideo");
    configuration.Set("tutorial_video_id", "0f0e0d0c-0b0a-4909-8807-060504030201");
    configuration.Set("digest_password", "pw");
    Settings::Configure(configuration);
    EXPECT_EQ(Settings::HOST_URL(), "https://api.example");
    EXPECT_EQ(Settings::DIGEST_PASSWORD(), "pw");
    // The tutorial address is put together from the interactive video folder, a slash and the
    // video id.
    EXPECT_EQ(Settings::INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID(),
              "https://store.example/content/public/interactivevideo/0f0e0d0c-0b0a-4909-8807-060504030201");

    // The demo moves the addresses once its content service runs; the tutorial folder follows.
    Settings::UseContentService("http://127.0.0.1:45678");
    EXPECT_EQ(Settings::HOST_URL(), "http://127.0.0.1:45678");
    EXPECT_EQ(Settings::INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID(),
              "http://127.0.0.1:45678/content/public/interactivevideo/0f0e0d0c-0b0a-4909-8807-060504030201");
    // Only the addresses move; the password from the Configuration stays in force.
    EXPECT_EQ(Settings::DIGEST_PASSWORD(), "pw");
}

TEST_F(SettingsTest, PictureLimitsComeFromTheConfiguration) {
    Configuration configuration;
    configuration.Set("picture_max_side", "4096");
    configuration.Set("picture_max_pixels", "1e6");  // not a whole number: the default stays
    Settings::Configure(configuration);
    // A value that cannot be read does not hold back the others: the side becomes 4096 while the
    // pixel limit keeps its default. Reading just the leading digit of "1e6" would have given a
    // limit of 1.
    EXPECT_EQ(engine::CurrentPictureLimits().maxSide, 4096);
    EXPECT_EQ(engine::CurrentPictureLimits().maxPixels, 40'000'000);

    // A key missing from the new Configuration goes back to its default, so the 4096 set before
    // does not linger.
    Settings::Configure(Configuration());
    EXPECT_EQ(engine::CurrentPictureLimits().maxSide, 8192);
}

}  // namespace
}  // namespace ovf
