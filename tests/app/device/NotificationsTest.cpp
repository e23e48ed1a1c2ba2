// The app's notifications on the desktop, in the real scene against a session bus of the test's own
// with a recording notification service: a timer's alarm rings through the alarm helper also after the
// app has quit, a stopped timer's alarm never rings, notifications still on screen go when the app
// comes back to the front, and without a notification service there is no permission.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>

#include <httplib.h>

#include "app/core/Settings.h"
#include "app/core/ResourcesManager.h"
#include "app/device/LocalNotificationsView.h"
#include "app/device/NotificationManager.h"
#include "app/personal/TimerItem.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/Paths.h"
#include "engine/platform/notifications/AlarmHelper.h"
#include "engine/platform/notifications/PushStream.h"
#include "engine/scene/Element.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "tests/e2e/AppTest.h"
#include "tests/engine/platform/notifications/NotificationService.h"

namespace ovf::test {
namespace {

// Each test constructs its NotificationService before calling Launch(), so the bus is there when
// the app starts. The service belongs to the test and not to the app, which lets it go on
// recording after the app is destroyed.
class NotificationsTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Set before a test calls Launch(), so the app started there sees it. The final 1 replaces
        // a value already in the environment.
        setenv("OVENFEEST_ALARM_HELPER", OVF_ALARM_HELPER, 1);
    }
    // Returns void because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    void Launch() {
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    }
    // Builds a timer in the recipe details view without opening that view: FindView() gives the
    // view while the main menu is still the one on screen. Tests vary only the step and the
    // duration.
    TimerItem* StepItem(const std::string& stepID, float seconds) {
        engine::Element* parent = ViewsManager::Instance()->FindView(View::RECIPE_DETAILS_VIEW)->element().Find("ScrollRect/ScrollContent/InstructionsItem");
        return TimerItem::MakeForStep(parent, 1, stepID, 0, seconds);
    }
    // An editorial message through the service's loopback admin endpoint.
    void Publish(const std::string& title) {
        // The port is read at each call, so publishing also works after a test has restarted the
        // server.
        httplib::Client client("127.0.0.1", server.Port());
        // The title goes into the JSON as it is, so callers pass plain text without quotes or
        // backslashes.
        const std::string body = R"({"appId":")" + Settings::PUSH_APP_ID() + R"(","title":")" + title + R"(","body":"Kijk vanavond"})";
        auto answer = client.Post("/admin/push", body, "application/json");
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
    }
    // Gives null when the manager's push object is absent or of another type, so the caller checks
    // it before use.
    engine::PushStream* Push() { return dynamic_cast<engine::PushStream*>(NotificationManager::Instance()->push()); }
    // Judged by the helper's socket file under the app's data path; no connection is made.
    bool HelperRunning() {
        return std::filesystem::exists(engine::alarms::AlarmPaths::For(engine::Paths::persistentDataPath()).socket);
    }
};

// Two timers are started and one is stopped again. Exactly one notification may follow, and it has
// to come after the app is gone.
TEST_F(NotificationsTest, ATimersAlarmRingsAfterTheAppHasQuitAndAStoppedOnesNever) {
    NotificationService service;
    ASSERT_TRUE(service.ready());
    Launch();
    EXPECT_TRUE(NotificationManager::Instance()->hasNotificationPermission());
    TimerItem* stopped = StepItem("1001_3_0", 600);
    stopped->HandleStartButtonClicked();
    // The same handler starts and stops, so this second click stops the 600 second timer.
    stopped->HandleStartButtonClicked();
    StepItem("1002_3_0", 2)->HandleStartButtonClicked();
    EXPECT_EQ(PopupHeader(), "") << "no warning with a notification service";
    // Destroys the app while the 2 second timer is still pending, so the notification waited for
    // below has to come from the helper process.
    app.reset();

    // Bounded generously: a real helper process rings on the wall clock.
    ASSERT_TRUE(service.WaitUntil([&] { return !service.shown().empty(); }, std::chrono::seconds(60)));
    const auto shown = service.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Alarm!");
    EXPECT_EQ(shown[0].body, "Een kookwekker die je hebt ingesteld is afgegaan!");
    EXPECT_EQ(shown[0].soundName, "ovf_alarm");
    EXPECT_EQ(shown[0].urgency, 2);
    // Nothing else to ring: the helper ends.
    EXPECT_TRUE(service.WaitUntil([&] { return !HelperRunning(); }, std::chrono::seconds(60)));
    // An alarm still planned for the stopped timer would have kept the helper waiting towards its
    // 600 seconds, beyond the 60 allowed above. The count is read again to catch a late second
    // notification.
    EXPECT_EQ(service.shown().size(), 1u);
}

TEST_F(NotificationsTest, ComingBackToTheFrontClosesTheNotificationsStillOnScreen) {
    NotificationService service;
    ASSERT_TRUE(service.ready());
    Launch();
    engine::LocalNotification now;
    now.title = "Alarm!";
    now.delaySeconds = 0;
    // An accepted notification gives an id of at least 1; the refusal in the next test gives -1.
    ASSERT_GE(NotificationManager::Instance()->SendNotification(now), 1);
    ASSERT_TRUE(service.WaitUntil([&] { return !service.shown().empty(); }));
    app->loop().SetApplicationPaused(true);
    EXPECT_TRUE(service.closed().empty()) << "going to the background closes nothing";
    app->loop().SetApplicationPaused(false);
    ASSERT_TRUE(service.WaitUntil([&] { return !service.closed().empty(); }));
    // Comparing the whole list checks both that the right notification was closed and that it was
    // closed once.
    EXPECT_EQ(service.closed(), std::vector<std::uint32_t>{service.shown()[0].id});
}

TEST_F(NotificationsTest, WithoutANotificationServiceThereIsNoPermissionAndTheTimerWarns) {
    NotificationService bareBus(false);
    // The false leaves the bus without a notification service, so ready() here speaks for the bus
    // alone.
    ASSERT_TRUE(bareBus.ready());
    Launch();
    EXPECT_FALSE(NotificationManager::Instance()->hasNotificationPermission());
    EXPECT_EQ(NotificationManager::Instance()->ScheduleNotification("Alarm!", "", 60, "ovf_alarm"), -1);
    StepItem("1002_3_0", 60)->HandleStartButtonClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 120));
    EXPECT_EQ(PopupHeader(), "LET OP!");
    // The refused alarms must not have started a helper either.
    EXPECT_FALSE(HelperRunning());
}

// Three counters are followed. "Vandaag" is received but not shown, "Straks" and "Weer" are
// received and shown, and "Niet meer" does not arrive, so the test ends with 3 received and 2
// shown.
TEST_F(NotificationsTest, EditorialMessagesShowOnlyWhileTheAppIsNotInFrontAndTheStreamReturnsAfterTheServiceRestarts) {
    NotificationService service;
    ASSERT_TRUE(service.ready());
    Launch();
    engine::PushStream* push = Push();
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(push->subscribed());
    // Waits for the open stream first; a message published earlier might find no stream to travel
    // on.
    ASSERT_TRUE(service.WaitUntil([&] { return push->streamsAccepted() == 1; }));

    Publish("Vandaag");
    // Waiting for the receipt gives the next check its meaning: without it, nothing would be shown
    // simply because the message was still on its way.
    ASSERT_TRUE(service.WaitUntil([&] { return push->messagesReceived() == 1; }));
    EXPECT_TRUE(service.shown().empty()) << "not shown while the app is in front";

    app->loop().SetApplicationPaused(true);
    Publish("Straks");
    ASSERT_TRUE(service.WaitUntil([&] { return push->messagesShown() == 1; }));
    EXPECT_EQ(service.shown()[0].title, "Straks");
    EXPECT_EQ(service.shown()[0].body, "Kijk vanavond");

    // The service goes away and comes back on its port: the stream is opened again.
    const int port = server.Port();
    // The port is saved before the stop and then fixed in the options, so the app finds the new
    // server at the address it already uses.
    server.Stop();
    serverOptions.port = port;
    std::string error;
    ASSERT_TRUE(server.Start(serverOptions, &error)) << error;
    ASSERT_TRUE(service.WaitUntil([&] { return push->streamsAccepted() == 2; }, std::chrono::seconds(60)));
    Publish("Weer");
    ASSERT_TRUE(service.WaitUntil([&] { return push->messagesShown() == 2; }));

    // Back in front: the messages still shown go.
    app->loop().SetApplicationPaused(false);
    // Two closings, for "Straks" and "Weer"; "Vandaag" was not put on screen.
    ASSERT_TRUE(service.WaitUntil([&] { return service.closed().size() == 2; }));

    // Switched off (the settings view applies it when it is left): no stream, no more messages.
    Settings::redactionalNotificationsEnabled(false);
    NotificationManager::Instance()->UpdateNotificationPreferences();
    EXPECT_FALSE(push->subscribed());
    app->loop().SetApplicationPaused(true);
    Publish("Niet meer");
    // Puts the stored setting back without calling UpdateNotificationPreferences(), the call that
    // applied the change above.
    Settings::redactionalNotificationsEnabled(true);
    // There is no event to wait for when nothing should arrive, so a message gets half a second to
    // show up wrongly.
    RunSeconds(0.5);
    EXPECT_EQ(push->messagesReceived(), 3);
}

TEST_F(NotificationsTest, TheDeveloperScreenSchedulesANotificationAsTyped) {
    NotificationService service;
    ASSERT_TRUE(service.ready());
    Launch();
    engine::Element* screen = ResourcesManager::Instance()->GetResourceInstance(LocalNotificationsView::RESOURCE_PATH);
    ASSERT_NE(screen, nullptr);
    auto* view = screen->GetComponent<LocalNotificationsView>();
    auto field = [&](const char* name) { return screen->Find(std::string("Content/") + name)->GetComponent<engine::InputField>(); };
    const std::string randomId = field("IdInputField")->text();
    int id = -1;
    // A default errc means the field's text began with a number that fits an int; id stays -1
    // otherwise.
    ASSERT_TRUE(std::from_chars(randomId.data(), randomId.data() + randomId.size(), id).ec == std::errc());
    EXPECT_LT(id, LocalNotificationsView::MAX_RANDOM_ID);
    field("IdInputField")->text("4242");
    field("DelayInputField")->text("200");
    field("TitleInputField")->text("Proef");
    field("BodyInputField")->text("Een notificatie van het ontwikkelscherm");
    field("SoundInputField")->text("ovf_alarm");
    view->HandleScheduleButtonClicked();
    EXPECT_EQ(view->lastScheduledId(), 4242);
    EXPECT_NE(field("IdInputField")->text(), "4242") << "a new random id for the next one";
    ASSERT_TRUE(service.WaitUntil([&] { return !service.shown().empty(); }));
    EXPECT_EQ(service.shown()[0].title, "Proef");
    EXPECT_EQ(service.shown()[0].soundName, "ovf_alarm");

    // A delay that is no number sends nothing.
    field("DelayInputField")->text("soms");
    view->HandleScheduleButtonClicked();
    // The id field holds a new random id by now, so a second notification would have changed the
    // last scheduled id.
    EXPECT_EQ(view->lastScheduledId(), 4242);
}

}  // namespace
}  // namespace ovf::test
