#pragma once

#include <string>

#include "engine/loop/Event.h"
#include "engine/scene/Component.h"

namespace ovf {

// One countdown, on a scene element of its own so that it counts on every frame whoever shows it. In
// background mode it counts real time (also while the app is paused) and keeps its duration and start
// time in the settings store, so that a restart of the app resumes it from the wall clock; with
// notifications on, a local notification is scheduled for its end and its id stored beside it.
class Timer : public engine::Component {
  public:
    using TimerEvent = engine::Event<const std::string&>;

    static constexpr const char* MAX_DURATION_SAVE_ID_ = "MaxDuration";
    static constexpr const char* START_DATE_TIME_SAVE_ID_ = "LastUpdateDateTime";
    // The scheduled notification's id, so that a timer resumed after a restart can still cancel it.
    static constexpr const char* NOTIFICATION_ID_SAVE_ID_ = "NotificationID";

    void Init(const std::string& id);
    void SetTimerProperties(float maxDurationIn, bool runInBackgroundIn, bool notifyInBackground,
                            const std::string& notificationTitle, const std::string& notificationBody,
                            const std::string& notificationSoundFile);
    void StartTimer(bool resetIn);
    // Stops counting; nothing else.
    void StopTimer();
    // Resumes from the stored start time (start-up). A stored time that is not a date of the stored
    // format fails this timer's restart only: it is logged and the timer stays stopped.
    void AttemptRestartTimerFromSave();
    // Deletes the stored duration, start time and notification id and cancels the notification.
    void ClearSavedTimerData();

    void Update() override;

    const std::string& timerID() const { return timerID_; }
    float maxTimerDuration() const { return maxTimerDuration_; }
    bool isRunning() const { return isRunning_; }
    float elapsedTime() const { return elapsedTime_; }
    float remainingTime() const { return maxTimerDuration_ > 0 ? maxTimerDuration_ - elapsedTime_ : 0.0f; }
    std::string remainingTimeText() const { return FormatRemaining(remainingTime()); }
    int notificationId() const { return notificationId_; }
    bool runInBackground() const { return runInBackground_; }

    // Whole minutes and seconds of the time rounded up, both with at least two digits: 19:59, 125:00.
    static std::string FormatRemaining(float seconds);

    TimerEvent OnTimerTimeChanged;
    TimerEvent OnTimerTimedOut;

  private:
    void SaveTimerData_();
    std::string Key_(const char* prefix) const { return prefix + timerID_; }

    float maxTimerDuration_ = 0;
    bool runInBackground_ = false;
    bool notifyInBackground_ = false;
    std::string notificationTitle_;
    std::string notificationBody_;
    std::string notificationSoundFile_;
    int notificationId_ = -1;
    bool isRunning_ = false;
    std::string timerID_;
    float elapsedTime_ = 0;
    double lastUpdateTime_ = 0;
};

}  // namespace ovf
