/*
 * End-to-end checks that page views and clicks, tracked through AnalyticsManager or typed on the
 * developer screen, reach the test server's collector with the right fields. Each test first calls
 * StartAtHome, which notes how many hits the collector already holds, then sends its own and runs
 * frames until Hits returns the number it waits for. Hits reads the collector's list back over
 * HTTP, so the checks see what arrived and not what the app meant to send.
 */
#include <httplib.h>

#include "app/core/Settings.h"
#include "app/device/AnalyticsManager.h"
#include "app/device/AtTrackerManager.h"
#include "app/core/ResourcesManager.h"
#include "app/device/AtTrackerView.h"
#include "app/device/DesktopAtTracker.h"
#include "app/ui/View.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"
#include "engine/io/Prefs.h"
#include "engine/platform/tracker/AudienceTracker.h"
#include "server/Json.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

// Each test gets a new fixture, but Settings and the stored preferences outlive it, so SetUp and
// TearDown put back what one test could pass on to the next.
class TrackerHitsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // The settings store lives as long as the process; hits an earlier test left unanswered wait there.
        engine::Prefs::Instance().DeleteKey("AtTrackerQueue");
    }
    // The wait runs the app's frames, so it comes before the base class's tear-down. Without an
    // app there is no tracker to ask, hence the check.
    void TearDown() override {
        // Answers still on their way would leave their hits queued for the next test's app.
        if (app) RunFramesUntil([] { return Tracker().inFlightCount() == 0; });
        Settings::ANALYTICS_ENABLED = true;
        AppTest::TearDown();
    }
    // Looks the tracker up anew on each call, so it needs a started app. The reference cast throws
    // if the handler is of another type.
    static engine::AudienceTracker& Tracker() {
        return *dynamic_cast<DesktopAtTracker&>(*AtTrackerManager::Instance()->handler()).backend();
    }
    // The hit of that kind; there must be exactly one.
    static const server::Json& HitOfKind(const server::Json& hits, const char* kind) {
        // The result points into hits, so callers keep that array in a variable for as long as
        // they read the hit.
        const server::Json* found = nullptr;
        for (const server::Json& hit : hits.Items())
            if (hit["kind"].AsString() == kind) {
                EXPECT_EQ(found, nullptr) << kind;
                found = &hit;
            }
        // Static because it is returned by reference. A missing kind does not fail here; the
        // callers' own check of "kind" reports it.
        static const server::Json none;
        return found ? *found : none;
    }
    // The hits collected since the app stood on the home feed (whose own page view comes first).
    server::Json Hits() {
        httplib::Client admin(server.BaseAddress());
        auto result = admin.Get("/admin/hits");
        auto json = result ? server::Json::Parse(result->body) : std::nullopt;
        server::Json hits = server::Json::MakeArray();
        // A failed request or unreadable answer counts as no hits, so a polling test simply asks
        // again on a later frame.
        if (!json) return hits;
        const auto& all = (*json)["hits"].Items();
        // With before_ at 1 and three hits collected, this returns those at index 1 and 2.
        for (std::size_t i = before_; i < all.size(); ++i) hits.Push(all[i]);
        return hits;
    }
    void StartAtHome() {
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
        // The home feed's own hit must be answered before the count is taken, or it would turn up
        // later among the test's hits.
        ASSERT_TRUE(RunFramesUntil([] { return Tracker().inFlightCount() == 0; }));
        // before_ is still 0 here, so Hits returns the whole list and its size becomes the
        // starting index.
        before_ = Hits().Items().size();
    }

  private:
    std::size_t before_ = 0;
};

TEST_F(TrackerHitsTest, ViewsAndClicksArriveAtTheCollectorWithEveryFixedField) {
    StartAtHome();
    ASSERT_TRUE(AtTrackerManager::Instance()->isInitialized());
    AnalyticsManager::TrackView("", "", "", "home", AnalyticsManager::EVENT_TYPE_HOME);
    AnalyticsManager::TrackClick("Appeltaart", "", "", "recept_delen");
    ASSERT_TRUE(RunFramesUntil([&] { return Hits().Items().size() == 2; }));

    server::Json hits = Hits();
    const server::Json& view = HitOfKind(hits, "view");
    EXPECT_EQ(view["kind"].AsString(), "view");
    EXPECT_EQ(view["site"].AsString(), Settings::TRACKER_SITE_ID());
    const server::Json& fields = view["fields"];
    const std::pair<const char*, const char*> expected[] = {
        {"level2", "43"},          {"chapter1", ""},      {"chapter2", ""},
        {"chapter3", ""},          {"page", "home"},      {"platform", "[app]"},
        {"broadcaster", "[qam]"},  {"program", "[ovenfeest]"}, {"level2type", "[standalone]"},
        {"eventtype", "[home]"},   {"mediatype", "[general]"},
    };
    for (const auto& [name, value] : expected) {
        // Tells a field that was left out from one sent empty, as the three chapters are.
        ASSERT_NE(fields.Find(name), nullptr) << name;
        EXPECT_EQ(fields[name].AsString(), value) << name;
    }
    const server::Json& click = HitOfKind(hits, "click");
    EXPECT_EQ(click["kind"].AsString(), "click");
    // AnalyticsManager's click arrives in lower case: "Appeltaart" was passed in.
    EXPECT_EQ(click["fields"]["chapter1"].AsString(), "appeltaart");
    EXPECT_EQ(click["fields"]["page"].AsString(), "recept_delen");
    EXPECT_EQ(click["fields"]["level2"].AsString(), "43");
    EXPECT_EQ(click["fields"].Find("platform"), nullptr);
}

TEST_F(TrackerHitsTest, NothingIsSentWithAnalyticsOff) {
    StartAtHome();
    Settings::ANALYTICS_ENABLED = false;
    AnalyticsManager::TrackView("", "", "", "home", AnalyticsManager::EVENT_TYPE_HOME);
    AnalyticsManager::TrackClick("Appeltaart", "", "", "recept_delen");
    Settings::ANALYTICS_ENABLED = true;
    AnalyticsManager::TrackClick("na", "", "", "aan");  // the one hit that may go out
    // At least one, not exactly one, so that surplus hits end the wait and are printed by the size
    // check below.
    ASSERT_TRUE(RunFramesUntil([&] { return Hits().Items().size() >= 1; }));
    // Gives a hit from the two calls made while tracking was off time to arrive and be counted.
    RunSeconds(0.5);
    server::Json hits = Hits();
    ASSERT_EQ(hits.Items().size(), 1u) << hits.Dump();
    EXPECT_EQ(hits.Items()[0]["fields"]["page"].AsString(), "aan");
}

TEST_F(TrackerHitsTest, TheDeveloperScreenSendsItsFieldsAsTyped) {
    StartAtHome();
    engine::Element* screen = ResourcesManager::Instance()->GetResourceInstance(AtTrackerView::RESOURCE_PATH);
    ASSERT_NE(screen, nullptr);
    // The taps below find their buttons through the screen's path, which depends on this parent.
    screen->SetParent(&ViewsManager::Instance()->currentViewsCanvas()->element());
    auto type = [&](const char* field, const std::string& text) {
        screen->Find(std::string("Content/") + field)->GetComponent<engine::InputField>()->text(text);
    };
    type("Level2InputField", "x");
    Tap(screen->path() + "/Buttons/TrackClickButton");  // not a number: nothing goes out
    type("Level2InputField", "44");
    type("Chapter1InputField", "Crème Brûlée");
    type("PageInputField", "Deel je bakfoto");
    Tap(screen->path() + "/Buttons/TrackClickButton");
    ASSERT_TRUE(RunFramesUntil([&] { return Hits().Items().size() == 1; }));
    RunSeconds(0.2);
    server::Json hits = Hits();
    ASSERT_EQ(hits.Items().size(), 1u);
    const server::Json& fields = hits.Items()[0]["fields"];
    EXPECT_EQ(hits.Items()[0]["kind"].AsString(), "click");
    EXPECT_EQ(fields["level2"].AsString(), "44");
    // Capitals and accents stay as typed, unlike the lower-cased chapter of a click sent through
    // AnalyticsManager.
    EXPECT_EQ(fields["chapter1"].AsString(), "Crème Brûlée");
    EXPECT_EQ(fields["page"].AsString(), "Deel je bakfoto");
    Screenshot("tracker-developer-screen");
}

}  // namespace
}  // namespace ovf::test
