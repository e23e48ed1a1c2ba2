// The kitchen timers in the real scene, headless on the manual clock with the real settings store: what
// a start stores and schedules, resuming after a restart from the wall clock, the alert with its alarm
// and where closing it leads, and the widget's buttons.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/backend/www/WWWManager.h"
#include "app/core/AudioManager.h"
#include "app/device/NotificationManager.h"
#include "app/personal/TimerItem.h"
#include "app/personal/TimersManager.h"
#include "app/personal/TimersView.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/Prefs.h"
#include "engine/loop/WallClock.h"
#include "engine/scene/Element.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

// The phone's notifications as the timers use them: what was scheduled and cancelled.
class RecordingNotifications : public engine::LocalNotifications {
  public:
    bool permitted() override { return allowed; }
    // Ids count up from 100, so the first notification of a test is 100, the number the cancel
    // checks expect. The fixture keeps one recorder across Restart, so the count and the records
    // go on over both runs.
    int Schedule(const engine::LocalNotification& n) override {
        scheduled.push_back(n);
        return nextId++;
    }
    void Cancel(int id) override { cancelled.push_back(id); }
    void ClearShown() override { ++cleared; }
    void DeleteAllChannels() override {}

    bool allowed = true;
    int nextId = 100;
    std::vector<engine::LocalNotification> scheduled;
    std::vector<int> cancelled;
    int cleared = 0;
};

constexpr std::time_t START = 1706719502;  // 31 January 2024, late afternoon

// Two clocks run apart here. Frame and the RunFrames helpers move the loop's time, which running
// timers count down; wallClock moves only in Restart. A timer can thus lose a minute of loop time
// while the stored start time still equals START.
class TimersTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        // Both hooks read the fixture's members when called, so a test may change wallClock or the
        // notifications' permission later. They are in place before any test starts the app.
        engine::WallClock::SetSource([this] { return wallClock; });
        NotificationManager::SetLocalFactory([this] { return notifications; });
    }
    void TearDown() override {
        // The app goes down first, while its clock and notifications still work. Then the hooks
        // are emptied, because they capture this fixture and would dangle in the next test.
        AppTest::TearDown();
        NotificationManager::SetLocalFactory({});
        engine::WallClock::SetSource({});
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
    // Open and CloseAlert.
    void Launch() {
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    }
    // Quits the app and starts it again on the same settings store, the wall clock moved on.
    void Restart(std::time_t laterSeconds) {
        // The old app is destroyed before the clock moves, so it never sees the later time, and
        // the new one starts with it. No frame is waited for here: a test can look at the very
        // first frame after a start.
        app.reset();
        server.Stop();
        wallClock += laterSeconds;
        StartApp();
    }
    void Open(const char* view) {
        ViewsManager& views = *ViewsManager::Instance();
        // Set before ShowView, while CurrentViewName still gives the view being left; Back then
        // leads there.
        views.SetBackViewForView(view, CurrentViewName());
        views.ShowView(view, true);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(view); }, 200)) << view;
    }
    TimerItem* GeneralTimerItem() {
        // Null when the view is missing or of another type, so a test should check the result
        // before using it.
        auto* view = dynamic_cast<TimersView*>(ViewsManager::Instance()->FindView(View::TIMERS_VIEW));
        return view ? view->timerItem() : nullptr;
    }
    // A step's widget under the recipe details view's element.
    TimerItem* StepItem(const std::string& stepID, int index, float seconds) {
        // The view is found whether or not it is showing, so tests can make and click step widgets
        // from the main menu.
        engine::Element* parent = ViewsManager::Instance()->FindView(View::RECIPE_DETAILS_VIEW)->element().Find("ScrollRect/ScrollContent/InstructionsItem");
        return TimerItem::MakeForStep(parent, 1, stepID, index, seconds);
    }
    // One frame of the given length (the timers count the loop's real time).
    void Frame(double seconds) { app->loop().Step(seconds); }
    std::string Stored(const std::string& key) { return engine::Prefs::Instance().GetString(key, "<absent>"); }
    // Counts the active alerts among the siblings of the topmost popup, so a second alert hidden
    // under the first is counted too. Zero when no popup is open.
    int AlertsOpen() {
        int open = 0;
        if (Popup* top = PopupsManager::Instance()->topmostPopup())
            for (const auto& child : top->element().parent()->children())
                if (child->activeSelf() && child->GetComponent<AlertPopup>()) ++open;
        return open;
    }
    // A playing source is not enough: its clip must be the timer alarm, or other music would pass
    // for it.
    bool AlarmRinging() {
        AudioManager& audio = *AudioManager::Instance();
        return audio.musicSource() && audio.musicSource()->isPlaying() && audio.musicSource()->clip() == audio.timerAlarm();
    }
    void CloseAlert() {
        // Back is pressed only once the popup has fully opened, not during its opening animation.
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 120));
        PressBack();
    }

    std::time_t wallClock = START;
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
};

TEST_F(TimersTest, StartingTheGeneralTimerStoresItAndSchedulesItsAlarm) {
    Launch();
    Open(View::TIMERS_VIEW);
    TimerItem* item = GeneralTimerItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->timeText(), "20:00");
    EXPECT_EQ(item->buttonText(), "start timer");
    item->HandleStartButtonClicked();

    // Each id in the stored list is followed by a blank, the last one as well.
    EXPECT_EQ(Stored("Timers"), "GenericTimer ");
    EXPECT_EQ(engine::Prefs::Instance().GetFloat("MaxDurationGenericTimer", -1), 1200.0f);
    EXPECT_EQ(Stored("LastUpdateDateTimeGenericTimer"), engine::WallClock::FormatCompact(START));
    EXPECT_EQ(Stored("LastUpdateDateTimeGenericTimer").size(), 14u);
    ASSERT_EQ(notifications->scheduled.size(), 1u);
    EXPECT_EQ(notifications->scheduled[0].delaySeconds, 1200);
    EXPECT_EQ(notifications->scheduled[0].title, "Alarm!");
    EXPECT_EQ(notifications->scheduled[0].body, "Een kookwekker die je hebt ingesteld is afgegaan!");
    EXPECT_EQ(notifications->scheduled[0].soundName, "ovf_alarm");
    EXPECT_EQ(engine::Prefs::Instance().GetInt("NotificationIDGenericTimer", -1), 100);
    EXPECT_EQ(item->buttonText(), "opnieuw");
    EXPECT_EQ(PopupsManager::Instance()->topmostPopup(), nullptr) << "no warning with permission";

    // 1200 seconds less one is 1199, shown as 19:59.
    Frame(1.0);
    EXPECT_EQ(item->timeText(), "19:59");

    // "opnieuw" stops and removes it, cancelling its alarm.
    item->HandleStartButtonClicked();
    EXPECT_EQ(Stored("Timers"), "");
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("MaxDurationGenericTimer"));
    EXPECT_FALSE(engine::Prefs::Instance().HasKey("LastUpdateDateTimeGenericTimer"));
    // The id stored under NotificationIDGenericTimer is the one handed back for cancelling.
    EXPECT_EQ(notifications->cancelled, std::vector<int>{100});
    EXPECT_EQ(item->timeText(), "20:00");
}

TEST_F(TimersTest, WithoutNotificationsTheTimerCountsAndTheViewerIsWarned) {
    notifications->allowed = false;
    Launch();
    Open(View::TIMERS_VIEW);
    GeneralTimerItem()->HandleStartButtonClicked();
    // Without permission nothing is scheduled, but the timer itself must still run.
    EXPECT_TRUE(notifications->scheduled.empty());
    EXPECT_TRUE(GeneralTimerItem()->timer()->isRunning());
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 120));
    EXPECT_EQ(PopupHeader(), "LET OP!");
}

TEST_F(TimersTest, ARestartResumesFromTheWallClockAndAnEndedTimerAlertsWithoutItsSound) {
    Launch();
    Open(View::TIMERS_VIEW);
    GeneralTimerItem()->HandleStartButtonClicked();

    // 20 minutes less 5 leaves 15:00. The frames run until the views show take a little more,
    // hence "14:" below; the seconds are not compared because they depend on how many frames that
    // takes.
    Restart(5 * 60);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    Timer* resumed = TimersManager::Instance()->RetrieveTimer("GenericTimer");
    ASSERT_NE(resumed, nullptr);
    EXPECT_TRUE(resumed->isRunning());
    Open(View::TIMERS_VIEW);
    EXPECT_EQ(GeneralTimerItem()->timeText().substr(0, 3), "14:") << GeneralTimerItem()->timeText();
    EXPECT_EQ(GeneralTimerItem()->buttonText(), "opnieuw");

    // 25 minutes have now passed on the wall clock since the start, 5 more than the timer's 20.
    Restart(20 * 60);
    // The first frame finds it ended: the alert at once, the notification rang already.
    Frame(1.0 / 60);
    // An ended timer is removed before its alert is closed, from the manager and from the stored
    // list, so another restart would not raise it again.
    EXPECT_EQ(TimersManager::Instance()->RetrieveTimer("GenericTimer"), nullptr);
    EXPECT_TRUE(TimersManager::Instance()->popupOpen());
    EXPECT_FALSE(AlarmRinging());
    EXPECT_EQ(Stored("Timers"), "");
    EXPECT_EQ(PopupHeader(), "ALARM!");
    EXPECT_EQ(PopupMessage(), "Een kookwekker die je hebt ingesteld is afgegaan!");
    // The notification scheduled in the first run is cancelled with the timer's end.
    EXPECT_EQ(notifications->cancelled, std::vector<int>{100});
    // The alert is up from the first frame while the app is still starting, so the menu must have
    // come up beneath it before Back is pressed.
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW) && PopupFullyOpen(); }));
    CloseAlert();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::TIMERS_VIEW); }, 200));
    // The timers view was opened by the alert and not through Open, so its way back has to be set
    // by the app.
    EXPECT_EQ(ViewsManager::Instance()->GetBackViewForView(View::TIMERS_VIEW), View::MAIN_MENU_VIEW);
    EXPECT_FALSE(TimersManager::Instance()->popupOpen());
}

TEST_F(TimersTest, ATimerEndingInFrontRingsUntilItsAlertClosesAndOpensItsRecipe) {
    Launch();
    // The number before the first "_" is the recipe: closing this timer's alert opens recipe 1001.
    StepItem("1001_3_0", 0, 120)->HandleStartButtonClicked();
    // 120 seconds less 100 leaves 20, so no alert yet; the next 21 take it past the end.
    Frame(100);
    EXPECT_FALSE(TimersManager::Instance()->popupOpen());
    Frame(21);
    EXPECT_TRUE(TimersManager::Instance()->popupOpen());
    EXPECT_TRUE(AlarmRinging());
    RunSeconds(2);
    EXPECT_TRUE(AlarmRinging()) << "the alarm goes on while the alert shows";
    CloseAlert();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 200));
    EXPECT_FALSE(AlarmRinging());
    EXPECT_EQ(WWWManager::Instance()->currentRecipe()->uid, 1001);
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 200));
}

TEST_F(TimersTest, ATimerEndingOverAnotherRecipeOpensItsOwnAndTheOpenViewKeepsItsRecipe) {
    Launch();
    auto open = std::make_shared<Recipe>();
    open->uid = 1003;
    // Set before the view opens, so the details view shows recipe 1003 when the timer of 1001 ends
    // over it.
    WWWManager::Instance()->currentRecipe(open);
    Open(View::RECIPE_DETAILS_VIEW);
    StepItem("1001_3_0", 0, 60)->HandleStartButtonClicked();
    Frame(61);
    ASSERT_TRUE(TimersManager::Instance()->popupOpen());
    EXPECT_EQ(WWWManager::Instance()->currentRecipe()->uid, 1003) << "the open view's recipe while the alert shows";
    CloseAlert();
    // The same view is shown before and after, so only the current recipe's uid tells that the
    // change has happened.
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW) && WWWManager::Instance()->currentRecipe()->uid == 1001; }, 200));
    // 1003 was put aside when 1001 opened, and the Back below returns to it before any other view.
    EXPECT_EQ(ViewsManager::Instance()->backRecipeCount(), 1u);
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW) && WWWManager::Instance()->currentRecipe()->uid == 1003; }, 200));
}

TEST_F(TimersTest, TwoTimersEndingInOneFrameShowOneAlertAndAnIdThatNamesNoRecipeShowsNone) {
    Launch();
    StepItem("1001_3_0", 0, 60)->HandleStartButtonClicked();
    StepItem("1002_4_1", 0, 60)->HandleStartButtonClicked();
    StepItem("taart_1_0", 0, 30)->HandleStartButtonClicked();
    // After 40 seconds only the 30 second timer has ended. "taart" is no recipe number, so it is
    // removed without an alert.
    Frame(40);
    EXPECT_FALSE(TimersManager::Instance()->popupOpen()) << "no alert for an id without a recipe";
    EXPECT_EQ(TimersManager::Instance()->RetrieveTimer("taart_1_0"), nullptr);
    // 70 seconds in all: both 60 second timers end in this one frame. The single alert belongs to
    // 1001, the one started first, and no second alert follows when it closes.
    Frame(30);
    EXPECT_EQ(TimersManager::Instance()->timerCount(), 0u);
    EXPECT_EQ(Stored("Timers"), "");
    RunSeconds(0.5);
    EXPECT_EQ(AlertsOpen(), 1);
    CloseAlert();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 200));
    EXPECT_EQ(WWWManager::Instance()->currentRecipe()->uid, 1001);
    EXPECT_EQ(PopupsManager::Instance()->topmostPopup(), nullptr);
}

TEST_F(TimersTest, RemovingAnIdLeavesLongerIdsThatEndInItAlone) {
    Launch();
    TimersManager& timers = *TimersManager::Instance();
    // The id to be removed, "2_1_0", is the tail of "12_1_0" and the head of "2_1_0_1". Cutting
    // the first match of "2_1_0 " out of the stored text would damage 12_1_0, so whole ids have to
    // be compared.
    for (const char* id : {"12_1_0", "2_1_0", "2_1_0_1", "GenericTimer"}) timers.CreateTimer(id);
    EXPECT_EQ(Stored("Timers"), "12_1_0 2_1_0 2_1_0_1 GenericTimer ");
    timers.RemoveTimer("2_1_0");
    EXPECT_EQ(Stored("Timers"), "12_1_0 2_1_0_1 GenericTimer ");
    EXPECT_NE(timers.RetrieveTimer("12_1_0"), nullptr);
    EXPECT_EQ(timers.RetrieveTimer("2_1_0"), nullptr);
}

TEST_F(TimersTest, MinusAndPlus) {
    Launch();
    struct Case {
        float seconds;
        const char* afterMinus;
        const char* afterTwoPlus;
    };
    // Stopped: never below a minute, and a shorter time is not raised; plus has no limit.
    for (const Case& c : {Case{60, "01:00", "03:00"}, Case{30, "00:30", "02:30"}, Case{600, "09:00", "11:00"},
                          Case{90, "01:00", "03:00"}}) {
        TimerItem* item = StepItem("5_6_0", 0, c.seconds);
        // Minus takes a minute but stops at 60 seconds: 600 gives 540, 90 gives 60 and not 30,
        // while 30 is already below the floor and stays. Two plus clicks then add 120, so 30 ends
        // at 150, shown as 02:30.
        item->HandleDecreaseTimerButtonClicked();
        EXPECT_EQ(item->timeText(), c.afterMinus) << c.seconds;
        item->HandleIncreaseTimerButtonClicked();
        item->HandleIncreaseTimerButtonClicked();
        EXPECT_EQ(item->timeText(), c.afterTwoPlus) << c.seconds;
        // On a stopped widget the buttons change only its own duration; no timer is created before
        // start is clicked.
        EXPECT_EQ(TimersManager::Instance()->RetrieveTimer("5_6_0"), nullptr);
    }

    // Running with 30 seconds left: minus restarts it with 0.01 s and it ends on the next frame,
    // with no notification for that moment.
    TimerItem* item = StepItem("1001_3_0", 0, 90);
    item->HandleStartButtonClicked();
    Frame(60);
    // Taken after the start, whose own notification is already in the list; the minus click must
    // add none.
    const std::size_t scheduledBefore = notifications->scheduled.size();
    item->HandleDecreaseTimerButtonClicked();
    // 90 less 60 leaves 30 seconds, and a minute less would be negative, so the smallest duration
    // is used instead.
    EXPECT_EQ(item->timer()->maxTimerDuration(), 0.01f);
    EXPECT_EQ(notifications->scheduled.size(), scheduledBefore);
    Frame(1.0 / 60);
    EXPECT_TRUE(TimersManager::Instance()->popupOpen());
    EXPECT_EQ(item->timeText(), "01:30") << "the widget shows its own duration again";

    // Plus on a running timer restarts it a minute longer.
    TimerItem* other = StepItem("1002_3_0", 0, 120);
    other->HandleStartButtonClicked();
    Frame(20);
    other->HandleIncreaseTimerButtonClicked();
    // 120 less 20 leaves 100, and 60 more makes 160 seconds: 02:40, with the new notification set
    // to the same delay.
    EXPECT_EQ(other->timeText(), "02:40");
    EXPECT_EQ(notifications->scheduled.back().delaySeconds, 160);
    // Still START, because the 20 seconds above passed in loop time only.
    EXPECT_EQ(Stored("LastUpdateDateTime1002_3_0"), engine::WallClock::FormatCompact(START));
}

TEST_F(TimersTest, AZeroSecondTimerEndsAtOnceWithOneAlertAndNothingScheduled) {
    Launch();
    // Zero is a valid duration: the timer is started and ends on the next frame, through the same
    // alert as any other.
    TimerItem* item = StepItem("1001_3_0", 0, 0);
    EXPECT_EQ(item->timeText(), "00:00");
    item->HandleStartButtonClicked();
    Frame(1.0 / 60);
    EXPECT_TRUE(TimersManager::Instance()->popupOpen());
    EXPECT_TRUE(notifications->scheduled.empty());
    EXPECT_EQ(TimersManager::Instance()->timerCount(), 0u);
    // A second of further frames would bring up a repeated alert if the ended timer were handled
    // twice.
    RunSeconds(1);
    EXPECT_EQ(AlertsOpen(), 1);
    EXPECT_EQ(item->buttonText(), "start timer");
}

TEST_F(TimersTest, TwoTimersOfOneStepHaveTheirOwnIdsAndBothSurviveARestart) {
    Launch();
    // "Kook 90 seconden en laat 5 minuten afkoelen": the first timer keeps the step's id.
    TimerItem* first = StepItem("5_6_0", 0, 90);
    TimerItem* second = StepItem("5_6_0", 1, 300);
    EXPECT_EQ(first->timerID(), "5_6_0");
    EXPECT_EQ(second->timerID(), "5_6_0_1");
    first->HandleStartButtonClicked();
    second->HandleStartButtonClicked();
    EXPECT_EQ(Stored("Timers"), "5_6_0 5_6_0_1 ");
    // 60 seconds later the first timer has 30 left and the second 240. The wait for the menu takes
    // a little off that 04:00, which is why "03:" is expected at the end.
    Restart(60);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    for (const char* id : {"5_6_0", "5_6_0_1"}) {
        Timer* timer = TimersManager::Instance()->RetrieveTimer(id);
        ASSERT_NE(timer, nullptr) << id;
        EXPECT_TRUE(timer->isRunning()) << id;
    }
    // A widget made anew for the same step and index finds the running timer by its id and shows
    // the remaining time, not the 300 seconds passed in.
    EXPECT_EQ(StepItem("5_6_0", 1, 300)->timeText().substr(0, 3), "03:");
}

TEST_F(TimersTest, AResumedTimerCancelsTheNotificationScheduledBeforeTheRestart) {
    Launch();
    StepItem("5_6_0", 0, 600)->HandleStartButtonClicked();
    ASSERT_EQ(notifications->scheduled.size(), 1u);
    Restart(60);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    TimerItem* item = StepItem("5_6_0", 0, 600);
    EXPECT_EQ(item->buttonText(), "opnieuw");
    item->HandleStartButtonClicked();
    // 100 was handed out before the restart, so its id must have come back from the settings store
    // for the new run to cancel it.
    EXPECT_EQ(notifications->cancelled, std::vector<int>{100});
}

TEST_F(TimersTest, ACorruptedStartTimeFailsThatTimersRestartOnly) {
    Launch();
    StepItem("5_6_0", 0, 600)->HandleStartButtonClicked();
    StepItem("7_6_0", 0, 600)->HandleStartButtonClicked();
    // The text keeps its 14 characters and only the last is no digit, so a check of the length
    // alone would let it through. It is written before Restart because the start is what reads it.
    engine::Prefs::Instance().SetString("LastUpdateDateTime5_6_0", "2024013117450x");
    Restart(60);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    // The damaged timer is still in the list but stands still; its neighbour resumes as usual.
    EXPECT_FALSE(TimersManager::Instance()->RetrieveTimer("5_6_0")->isRunning());
    EXPECT_TRUE(TimersManager::Instance()->RetrieveTimer("7_6_0")->isRunning());
}

}  // namespace
}  // namespace ovf::test
