/*
 * Checks what the analytics calls pass on to the tracker. The fixture sets a factory whose tracker
 * writes each call as one line into a shared list. AtTrackerManager's Init binds that tracker,
 * AnalyticsManager's views and clicks go through it, and the tests compare the lines. The factory,
 * the analytics switch and the configuration are shared by the process, so they are put back after
 * each test.
 */
#include "app/device/AnalyticsManager.h"

#include <gtest/gtest.h>

#include "app/core/Configuration.h"
#include "app/core/Settings.h"
#include "app/device/AtTrackerManager.h"
#include "app/device/BridgeError.h"
#include "app/device/DeviceBridge.h"
#include "tests/app/device/DeviceTestSupport.h"

namespace ovf {
namespace {

class AnalyticsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda keeps its own shared pointer to the list, so a tracker made later writes into
        // the list the test reads.
        DeviceBridge::SetAtTrackerFactory(
            [calls = calls](const std::string&) { return std::make_unique<test::RecordingTracker>(calls); });
    }
    void TearDown() override {
        // An empty factory brings back the desktop tracker.
        DeviceBridge::SetAtTrackerFactory({});
        Settings::ANALYTICS_ENABLED = true;
        Settings::Configure(Configuration());
    }

    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    test::ManagerScene scene;
};

TEST_F(AnalyticsManagerTest, ViewsAndClicksReachTheTrackerCleanedWithTheFixedValues) {
    AtTrackerManager::Instance()->Init();
    struct Case {
        const char* chapter1;
        const char* page;
        const char* eventtype;
        const char* expected;
    } cases[] = {
        {"", "home", "[home]", "view|43||||home|[app]|[qam]|[ovenfeest]|[standalone]|[home]|[general]"},
        {"foto", "Deel je bakfoto", "[index]",
         "view|43|foto|||deel_je_bakfoto|[app]|[qam]|[ovenfeest]|[standalone]|[index]|[general]"},
        {"gezocht_op", "zoekresultaat - Taart", "[index]",
         "view|43|gezocht_op|||zoekresultaat___taart|[app]|[qam]|[ovenfeest]|[standalone]|[index]|[general]"},
        {"Crème Brûlée", "Één-Pans Taart", "[Odd Type]",
         "view|43|creme_brulee|||een_pans_taart|[app]|[qam]|[ovenfeest]|[standalone]|[Odd Type]|[general]"},
    };
    for (const Case& c : cases) {
        // Init has already recorded a line, and so has each earlier row, so the list is emptied to
        // leave just the view under test.
        calls->clear();
        // Chapter and page are turned into plain identifiers: in "zoekresultaat - Taart" the
        // blank, the dash and the blank each become an underscore, giving "zoekresultaat___taart".
        // The event type is passed on untouched, as "[Odd Type]" shows.
        AnalyticsManager::TrackView(c.chapter1, "", "", c.page, c.eventtype);
        ASSERT_EQ(calls->size(), 1u) << c.page;
        EXPECT_EQ(calls->front(), c.expected);
    }
    calls->clear();
    AnalyticsManager::TrackClick("Appeltaart met Kaneel", "", "", "recept_delen");
    AnalyticsManager::TrackClick("mediapagina", "", "", "stuur_je_foto");
    EXPECT_EQ(*calls, (std::vector<std::string>{"click|43|appeltaart_met_kaneel|||recept_delen",
                                                "click|43|mediapagina|||stuur_je_foto"}));
}

TEST_F(AnalyticsManagerTest, NothingReachesTheTrackerWithAnalyticsOff) {
    AtTrackerManager::Instance()->Init();
    calls->clear();
    // Switched off only after Init, so a tracker is bound and the empty list shows that the calls
    // were held back by the switch.
    Settings::ANALYTICS_ENABLED = false;
    AnalyticsManager::TrackView("", "", "", "home", AnalyticsManager::EVENT_TYPE_HOME);
    AnalyticsManager::TrackClick("a", "", "", "b");
    AnalyticsManager::LogScreen("View.MainMenuView");
    AnalyticsManager::LogEvent("UI", "ButtonClicked", "View.MainMenuView.HomeButton", 1);
    EXPECT_TRUE(calls->empty());
}

TEST_F(AnalyticsManagerTest, TheTrackerIsBoundWithTheSiteIdAndHearsWhenTheAppComesBack) {
    Configuration configuration;
    configuration.Set("tracker_site_id", "654321");
    Settings::Configure(configuration);
    AtTrackerManager* manager = AtTrackerManager::Instance();
    manager->OnApplicationFocus(true);  // not initialised yet: nothing
    manager->Init();
    manager->OnApplicationFocus(false);
    manager->OnApplicationFocus(true);
    // Of the three focus calls only the last leaves a line: the first came before Init, and the
    // second reported that focus was lost.
    EXPECT_EQ(*calls, (std::vector<std::string>{"init|654321", "active"}));
}

TEST_F(AnalyticsManagerTest, ABindingFailureEndsInitAndLeavesTheManagerUninitialised) {
    DeviceBridge::SetAtTrackerFactory({});  // the desktop tracker refuses a site id that is not six digits
    // One digit too few, one too many, and the right length without digits.
    for (const char* siteId : {"12345", "1234567", "abcdef"}) {
        Configuration configuration;
        configuration.Set("tracker_site_id", siteId);
        Settings::Configure(configuration);
        EXPECT_THROW(AtTrackerManager::Instance()->Init(), BridgeError) << siteId;
        // The failed Init leaves the flag unset, so the next round can call Init on the same
        // manager with another site id.
        EXPECT_FALSE(AtTrackerManager::Instance()->isInitialized());
    }
}

}  // namespace
}  // namespace ovf
