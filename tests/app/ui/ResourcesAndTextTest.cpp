// The shared resources of the app core: template instances, the music rules and the markup conversion.
#include <gtest/gtest.h>

#include <fstream>

#include "app/core/AudioIDs.h"
#include "app/core/AudioManager.h"
#include "app/core/ResourcePaths.h"
#include "app/core/ResourcesManager.h"
#include "app/core/Settings.h"
#include "app/core/TextProcessingUtil.h"
#include "app/launch/AppRuntime.h"
#include "engine/io/Paths.h"
#include "engine/layout/LayoutTemplate.h"
#include "engine/loop/Loop.h"
#include "engine/media/AudioDevice.h"
#include "tests/server/TestSupport.h"

namespace ovf::test {
namespace {

// The input's own line breaks stay and the converted tags add more: the single break between the
// two items comes out as three, and the two breaks between the last item and "Tekst" come out as
// four. The indent opened after each bullet is closed where the item's end tag stood, so the text
// after the list is not indented.
TEST(TextProcessingUtilTest, ConvertsTheListExampleAndEntitiesInOrder) {
    const std::string in = "<ul>\r\n<li>a</li>\r\n<li>b</li>\r\n</ul>\r\nTekst";
    const std::string item = "\u2022<indent=1em>";
    EXPECT_EQ(TextProcessingUtil::ProcessText(in), "\r\n\r\n" + item + "a</indent>\r\n\r\n\r\n" + item +
                                                       "b</indent>\r\n\r\n\r\n\r\nTekst");
    struct Case {
        const char* in;
        const char* out;
    };
    // The double-escaped case fixes the order of the replacements. "&amp;quot;" has to end as
    // "&quot;", so the ampersand is decoded after the quotes; the other way round the text would
    // be decoded twice and end as a bare quote. Tags such as the bold one pass through untouched.
    for (const Case& c : {Case{"&quot;hoi&quot;", "\"hoi\""}, Case{"a&nbsp;b", "a\u00A0b"}, Case{"R&amp;D", "R&D"},
                          Case{"&amp;quot;", "&quot;"}, Case{"<b>vet</b>", "<b>vet</b>"}, Case{"", ""}}) {
        EXPECT_EQ(TextProcessingUtil::ProcessText(c.in), c.out) << c.in;
    }
    // The replacement contains the text searched for, so the search must go on behind what it has
    // just inserted, or it would never end. Three letters, each doubled, give six.
    EXPECT_EQ(TextProcessingUtil::ReplaceAll("aaa", "a", "aa"), "aaaaaa");
}

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Paths::SetDataDir((dir.path() / "data").string());
        engine::AudioDevice::SetSilentOutput(true);
        RegisterAppComponents();
    }
    // Declared before the loop and therefore destroyed after it: the folder still exists while the
    // scene is torn down.
    server::testing::TempDir dir;
    engine::Loop loop{std::make_shared<engine::ManualClock>()};
};

// The first instance is changed before its release. If the manager handed the same element out
// again, the second request would show the hidden header.
TEST_F(ResourcesTest, EveryRequestGetsAFreshInstanceAndAReleaseDestroysIt) {
    ResourcesManager& resources = *ResourcesManager::Instance();
    EXPECT_EQ(resources.GetResourceInstance("UI/NoSuchTemplate"), nullptr);

    engine::Element* first = resources.GetResourceInstance(ResourcePaths::ALERT_POPUP);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->parent(), nullptr);
    // The raw pointer can't be asked anything once the element is gone; the handle can still tell
    // whether it lives.
    engine::Handle<engine::Element> firstHandle(first);
    first->Find("HeaderPanel/HeaderText")->SetActive(false);
    resources.RemoveResourceInstance(first, false);
    loop.Step(0.01);
    EXPECT_FALSE(firstHandle.alive());

    engine::Element* second = resources.GetResourceInstance(ResourcePaths::ALERT_POPUP);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Find("HeaderPanel/HeaderText")->activeSelf());
    resources.RemoveResourceInstance(second, true);
    // No frame has run since the release, so the element can still be read here, and it is already
    // inactive.
    EXPECT_FALSE(second->activeSelf());
}

// A template whose element reference names nothing gives no instance, and nothing of it stays.
TEST_F(ResourcesTest, AFaultyTemplateGivesNoInstance) {
    const auto file = dir.path() / "Faulty.xml";
    std::ofstream(file) << R"(<Element name="Faulty"><Canvas camera="NoSuchCamera"/></Element>)";
    ResourcesManager& resources = *ResourcesManager::Instance();
    // Counting the roots before the request shows whether a half-built element was left in the
    // scene.
    const std::size_t roots = loop.scene().roots().size();
    EXPECT_EQ(resources.GetResourceInstance("Faulty", engine::LayoutTemplate::FromFile(file.string())), nullptr);
    EXPECT_EQ(loop.scene().roots().size(), roots);
}

// With start-up audio off, the start music is still set as the source's clip but does not play,
// while the alarm ignores that setting. Switching sound off stops what is playing and holds back
// the alarm as well.
TEST_F(ResourcesTest, StartMusicPlaysOnlyWithStartUpAudioOnTheAlarmWheneverSoundIsOn) {
    AudioManager& audio = *AudioManager::Instance();
    audio.Init();
    ASSERT_NE(audio.musicSource(), nullptr);
    ASSERT_NE(audio.startMusic(), nullptr) << "clips folder: " << AudioManager::ClipsFolder();
    ASSERT_NE(audio.timerAlarm(), nullptr);
    EXPECT_GT(audio.startMusic()->length(), 1.0);

    Settings::startupAudioEnabled(false);
    audio.PlayMusic(AudioIDs::START_MUSIC);
    EXPECT_EQ(audio.musicSource()->clip(), audio.startMusic());
    EXPECT_FALSE(audio.musicSource()->isPlaying());
    audio.PlayMusic(AudioIDs::TIMER_ALARM);
    EXPECT_EQ(audio.musicSource()->clip(), audio.timerAlarm());
    EXPECT_TRUE(audio.musicSource()->isPlaying());

    Settings::startupAudioEnabled(true);
    audio.PlayMusic(AudioIDs::START_MUSIC);
    EXPECT_TRUE(audio.musicSource()->isPlaying());
    // An unknown id keeps the clip.
    audio.PlayMusic("Other");
    EXPECT_EQ(audio.musicSource()->clip(), audio.startMusic());

    audio.ToggleSoundOn(false);
    EXPECT_FALSE(audio.musicSource()->isPlaying());
    audio.PlayMusic(AudioIDs::TIMER_ALARM);
    EXPECT_FALSE(audio.musicSource()->isPlaying());
    // The setting is static and outlives this test, so it is switched off again for the tests that
    // run after it.
    Settings::startupAudioEnabled(false);
}

}  // namespace
}  // namespace ovf::test
