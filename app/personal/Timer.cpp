/*
 * Counts elapsedTime_ up towards maxTimerDuration_ and raises an event on each counted frame and
 * one more at the end. Init comes first, because the store keys are built from the id; then either
 * SetTimerProperties and StartTimer begin a new countdown, or AttemptRestartTimerFromSave picks up
 * a stored one. The stored entry and the scheduled notification belong together: SaveTimerData_
 * makes them and ClearSavedTimerData ends them. A duration of 0 means a timer that counts without
 * ever timing out.
 */
#include "app/personal/Timer.h"

#include <cmath>
#include <cstdio>

#include "app/device/NotificationManager.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/loop/WallClock.h"

namespace ovf {

void Timer::Init(const std::string& id) {
    timerID_ = id;
    maxTimerDuration_ = 0;
    runInBackground_ = false;
    notifyInBackground_ = false;
    notificationTitle_.clear();
    notificationBody_.clear();
    notificationSoundFile_.clear();
    isRunning_ = false;
    notificationId_ = -1;
    elapsedTime_ = 0;
    lastUpdateTime_ = engine::Time::realtimeSinceStartup();
}

void Timer::SetTimerProperties(float maxDurationIn, bool runInBackgroundIn, bool notifyInBackground,
                               const std::string& notificationTitle, const std::string& notificationBody,
                               const std::string& notificationSoundFile) {
    maxTimerDuration_ = maxDurationIn;
    runInBackground_ = runInBackgroundIn;
    notifyInBackground_ = notifyInBackground;
    notificationTitle_ = notificationTitle;
    notificationBody_ = notificationBody;
    notificationSoundFile_ = notificationSoundFile;
    // Drops the entry and the notification made under the earlier settings. Counting is not
    // touched: a running timer goes on with its elapsed time until StartTimer(true) resets it.
    ClearSavedTimerData();
}

void Timer::StartTimer(bool resetIn) {
    isRunning_ = true;
    if (resetIn) {
        elapsedTime_ = 0;
        ClearSavedTimerData();
    }
    // Has to follow the reset above, which would delete the new entry, and which sets the elapsed
    // time that the notification's delay is computed from.
    if (runInBackground_) SaveTimerData_();
    // Without this, the first Update in background mode would also count the time the timer stood
    // still before this start.
    lastUpdateTime_ = engine::Time::realtimeSinceStartup();
}

void Timer::StopTimer() { isRunning_ = false; }

void Timer::SaveTimerData_() {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetFloat(Key_(MAX_DURATION_SAVE_ID_), maxTimerDuration_);
    prefs.SetString(Key_(START_DATE_TIME_SAVE_ID_), engine::WallClock::FormatCompact(engine::WallClock::Now()));
    prefs.Save();
    if (!notifyInBackground_) return;
    // A timer that ends within this second rings in front with its alert; a notification at the same
    // moment would only ring twice.
    const int fireAfterSeconds = static_cast<int>(std::lround(maxTimerDuration_ - elapsedTime_));
    if (fireAfterSeconds < 1) return;
    notificationId_ = NotificationManager::Instance()->ScheduleNotification(notificationTitle_, notificationBody_,
                                                                          fireAfterSeconds, notificationSoundFile_);
    // A negative id stands for no notification: it is not stored here, and ClearSavedTimerData
    // does not cancel it.
    if (notificationId_ >= 0) {
        prefs.SetInt(Key_(NOTIFICATION_ID_SAVE_ID_), notificationId_);
        prefs.Save();
    }
}

void Timer::ClearSavedTimerData() {
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.DeleteKey(Key_(MAX_DURATION_SAVE_ID_));
    prefs.DeleteKey(Key_(START_DATE_TIME_SAVE_ID_));
    prefs.DeleteKey(Key_(NOTIFICATION_ID_SAVE_ID_));
    prefs.Save();
    // The id may come from the store (a timer resumed after a restart), so it is cancelled whatever
    // the timer's own notification switch says.
    if (notificationId_ >= 0) {
        NotificationManager::Instance()->CancelNotification(notificationId_);
        notificationId_ = -1;
    }
}

void Timer::AttemptRestartTimerFromSave() {
    if (isRunning_) return;
    engine::Prefs& prefs = engine::Prefs::Instance();
    const std::string started = prefs.GetString(Key_(START_DATE_TIME_SAVE_ID_), "");
    // No stored start time is the ordinary case of nothing to resume, so it is not logged.
    if (started.empty()) return;
    const auto startTime = engine::WallClock::ParseCompact(started);
    if (!startTime) {
        engine::log::Error("Timer {}: the stored start time \"{}\" is not a date; the timer is not resumed", timerID_,
                           started);
        return;
    }
    // The fields change only once the date has been read, so a bad date leaves the timer as it
    // was. A missing duration becomes 1 second, which ends, whereas 0 would count on without end.
    maxTimerDuration_ = prefs.GetFloat(Key_(MAX_DURATION_SAVE_ID_), 1.0f);
    notificationId_ = prefs.GetInt(Key_(NOTIFICATION_ID_SAVE_ID_), -1);
    // A timer of 300 seconds started 120 seconds ago resumes with 180 left; one started 900
    // seconds ago is cut back to 300 below, so the remaining time does not go negative.
    elapsedTime_ = static_cast<float>(std::difftime(engine::WallClock::Now(), *startTime));
    lastUpdateTime_ = engine::Time::realtimeSinceStartup();
    // Entries are written for background timers only, so the stored entry implies this mode.
    runInBackground_ = true;
    if (maxTimerDuration_ > 0 && maxTimerDuration_ < elapsedTime_) elapsedTime_ = maxTimerDuration_;
    isRunning_ = true;
}

void Timer::Update() {
    if (!isRunning_) return;
    if (runInBackground_) {
        const double now = engine::Time::realtimeSinceStartup();
        // Adds the whole gap since the previous update, so after 40 seconds without a frame the
        // next one makes up all 40.
        elapsedTime_ += static_cast<float>(now - lastUpdateTime_);
        lastUpdateTime_ = now;
    } else {
        elapsedTime_ += engine::Time::deltaTime();
    }
    // A resumed timer whose time ran out while the app was closed has elapsed equal to its duration:
    // it ends on this first frame too.
    if (maxTimerDuration_ > 0 && elapsedTime_ >= maxTimerDuration_) {
        // The timer is stopped and its entry cleared before the events, so a handler finds it
        // finished and may start it again without that being undone here. The id is copied so that
        // both events carry the same one, even if a handler gives the timer another.
        isRunning_ = false;
        elapsedTime_ = maxTimerDuration_;
        ClearSavedTimerData();
        const std::string id = timerID_;
        OnTimerTimeChanged.Raise(id);
        OnTimerTimedOut.Raise(id);
        return;
    }
    OnTimerTimeChanged.Raise(timerID_);
}

std::string Timer::FormatRemaining(float seconds) {
    // Rounding up shows 59.2 seconds as 01:00, so 00:00 appears only at the end. The thousandth
    // taken off first absorbs float error: 60.0005 stays 01:00 instead of jumping to 01:01.
    // Negative times become 0.
    const double r = std::ceil(static_cast<double>(seconds) - 1e-3);
    const long total = r > 0 ? static_cast<long>(r) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return text;
}

}  // namespace ovf
