/*
 * Shows one countdown with start/stop, plus and minus buttons. The Timer itself comes from
 * TimersManager under timerID_; the item holds a handle to it and listens to its events, so the
 * countdown can go on without the item. While no timer runs, the label shows
 * adjustedRemainingDuration_, which plus and minus change; while one runs, it shows the timer's
 * own remaining time. Wherever timer_ is let go, Unsubscribe_ must come first, since it finds the
 * timer through that handle.
 */
#include "app/personal/TimerItem.h"

#include <algorithm>

#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcePaths.h"
#include "app/core/ResourcesManager.h"
#include "app/device/NotificationManager.h"
#include "app/personal/TimersManager.h"
#include "app/ui/UiAnalytics.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "engine/scene/Element.h"

namespace ovf {

namespace {

constexpr const char* ALARM_SOUND_FILE = "ovf_alarm";

std::string Text(std::string_view id) { return LanguageManager::Instance()->GetLanguageText(id); }

}  // namespace

void TimerItem::Init_() {
    // SetContent may run repeatedly on one item, but the labels are looked up once. A label that
    // is not found leaves its handle empty, and the text setters then skip it.
    if (initialized_) return;
    if (engine::Element* time = element().Find("ContentPanel/TimeText")) timeText_ = time->GetComponentInChildren<engine::Text>(true);
    if (engine::Element* button = element().Find("ContentPanel/StartButton"))
        buttonText_ = button->GetComponentInChildren<engine::Text>(true);
    initialized_ = true;
}

void TimerItem::SetContent(float durationIn, const std::string& timerIDIn) {
    Init_();
    // Must come before timer_ is cleared, or an earlier timer would keep calling into this item.
    Unsubscribe_();
    // The base is what the label returns to after a time-out; the adjusted value is what the next
    // start uses.
    baseDuration_ = adjustedRemainingDuration_ = durationIn;
    timer_ = {};
    timerID_ = timerIDIn;
    // A timer of this id may exist already; the item then joins it where it stands instead of
    // starting anew.
    if (Timer* existing = TimersManager::Instance()->RetrieveTimer(timerID_)) {
        timer_ = existing;
        Subscribe_();
    }
    SetTimeText_();
    SetButtonText_();
}

TimerItem* TimerItem::MakeForStep(engine::Element* stepElement, int siblingIndex, const std::string& stepID,
                                  int timerIndex, float durationSeconds) {
    if (stepElement == nullptr) return nullptr;
    engine::Element* instance = ResourcesManager::Instance()->GetResourceInstance(ResourcePaths::TIMER_ITEM);
    if (instance == nullptr) return nullptr;
    instance->SetParent(stepElement, siblingIndex);
    auto* item = instance->GetComponent<TimerItem>();
    if (item == nullptr) {
        // The instance already hangs under the step, so it is given back rather than left there
        // without its component.
        ResourcesManager::Instance()->RemoveResourceInstance(instance, false);
        return nullptr;
    }
    // The id follows from the step and the timer's index, so an item made later for the same place
    // finds the same timer.
    item->SetContent(durationSeconds, TimersManager::StepTimerID(stepID, timerIndex));
    return item;
}

// An empty handle and a stopped timer both count as not running.
bool TimerItem::TimerRuns_() const {
    const Timer* timer = timer_.get();
    return timer != nullptr && timer->isRunning();
}

void TimerItem::Subscribe_() {
    if (Timer* timer = timer_.get()) {
        timer->OnTimerTimeChanged.Add(this, &TimerItem::HandleTimerTimeChanged_);
        timer->OnTimerTimedOut.Add(this, &TimerItem::HandleTimerTimedOut_);
    }
}

void TimerItem::Unsubscribe_() {
    if (Timer* timer = timer_.get()) {
        timer->OnTimerTimeChanged.Remove(this, &TimerItem::HandleTimerTimeChanged_);
        timer->OnTimerTimedOut.Remove(this, &TimerItem::HandleTimerTimedOut_);
    }
}

// Without a current view the name part is empty, as in "View..TimerButton".
void TimerItem::LogClick_(const char* elementName) const {
    const View* current = ViewsManager::Exists() ? ViewsManager::Instance()->currentView() : nullptr;
    UiAnalytics::LogEvent("UI", "ButtonClicked", "View." + (current ? current->viewName() : std::string()) + "." + elementName,
                          1);
}

void TimerItem::HandleStartButtonClicked() {
    LogClick_("TimerButton");
    if (!TimerRuns_()) {
        // A timer that is present but stopped is used again and is already subscribed to; only a
        // newly obtained one needs Subscribe_.
        if (timer_.get() == nullptr) {
            TimersManager& timers = *TimersManager::Instance();
            Timer* created = timers.CreateTimer(timerID_);
            // Another widget of the same id may have made the timer since this one was set up.
            timer_ = created != nullptr ? created : timers.RetrieveTimer(timerID_);
            Subscribe_();
        }
        SetAndStartTimer_(adjustedRemainingDuration_);
        // Checked after the start, so the timer runs either way and the popup only informs.
        if (!NotificationManager::Instance()->hasNotificationPermission())
            ViewsManager::Instance()->ShowMessagePopup(LanguageTextIDs::NO_NOTIFICATIONS_FOR_ALARM_POPUP_TITLE,
                                                       LanguageTextIDs::NO_NOTIFICATIONS_FOR_ALARM_POPUP_MESSAGE, "OK");
    } else {
        // The adjusted duration is left alone, so a timer set to 300 seconds and stopped after 100
        // shows 05:00 again, not the 200 seconds that were left.
        timer_.get()->StopTimer();
        Unsubscribe_();
        timer_ = {};
        TimersManager::Instance()->RemoveTimer(timerID_);
    }
    SetTimeText_();
    SetButtonText_();
}

void TimerItem::HandleDecreaseTimerButtonClicked() {
    LogClick_("DecreaseTimerButton");
    if (TimerRuns_()) {
        Timer* timer = timer_.get();
        const float remaining = timer->maxTimerDuration() > 0 ? timer->remainingTime() : MIN_DURATION_;
        // A running timer is restarted with the shortened remainder as its full duration: with a
        // step of 60 seconds, 150 left becomes a new timer of 90, while 40 left becomes one of
        // MIN_DURATION_. Going through SetAndStartTimer_ also replaces the stored entry and the
        // notification, which would otherwise keep the old end time.
        const float duration = std::max(MIN_DURATION_, remaining - STEP_SECONDS_);
        timer->StopTimer();
        SetAndStartTimer_(duration);
    } else if (adjustedRemainingDuration_ > STEP_SECONDS_) {
        // Never below a minute, and a shorter time (a step of 30 seconds) is never raised by minus.
        adjustedRemainingDuration_ = std::max(STEP_SECONDS_, adjustedRemainingDuration_ - STEP_SECONDS_);
    }
    SetTimeText_();
}

void TimerItem::HandleIncreaseTimerButtonClicked() {
    LogClick_("IncreaseTimerButton");
    if (TimerRuns_()) {
        Timer* timer = timer_.get();
        // The same restart as for minus, with the step added: 150 left becomes 210 at a step of 60
        // seconds. The adjusted duration does not change while a timer runs, so stopping brings
        // back the time set before the start.
        const float duration = timer->maxTimerDuration() > 0 ? timer->remainingTime() + STEP_SECONDS_ : STEP_SECONDS_;
        timer->StopTimer();
        SetAndStartTimer_(duration);
    } else {
        adjustedRemainingDuration_ += STEP_SECONDS_;
    }
    SetTimeText_();
}

void TimerItem::SetAndStartTimer_(float duration) {
    Timer* timer = timer_.get();
    if (timer == nullptr) return;
    // A duration of 0 would be a timer without end; the step asked for one that ends at once.
    timer->SetTimerProperties(std::max(MIN_DURATION_, duration), true, true, Text(LanguageTextIDs::TIMER_DONE_POPUP_TITLE),
                              Text(LanguageTextIDs::TIMER_DONE_POPUP_MESSAGE), ALARM_SOUND_FILE);
    timer->StartTimer(true);
}

std::string TimerItem::timeText() const {
    if (TimerRuns_()) return timer_.get()->remainingTimeText();
    return Timer::FormatRemaining(adjustedRemainingDuration_);
}

std::string TimerItem::buttonText() const {
    return Text(TimerRuns_() ? LanguageTextIDs::TIMER_ITEM_STOP_TEXT : LanguageTextIDs::TIMER_ITEM_START_TEXT);
}

void TimerItem::SetTimeText_() {
    if (engine::Text* label = timeText_.get()) label->text(timeText());
}

void TimerItem::SetButtonText_() {
    if (engine::Text* label = buttonText_.get()) label->text(buttonText());
}

// The id can be ignored, since the item subscribes only to the timer it holds.
void TimerItem::HandleTimerTimeChanged_(const std::string&) { SetTimeText_(); }

// Lets go of the finished timer, so the next start asks TimersManager for one again. Changes made
// with plus or minus are dropped too: a step of 300 seconds raised to 360 shows 05:00 after it has
// rung.
void TimerItem::HandleTimerTimedOut_(const std::string&) {
    Unsubscribe_();
    timer_ = {};
    adjustedRemainingDuration_ = baseDuration_;
    SetTimeText_();
    SetButtonText_();
}

// Only the listening ends here; the timer counts on, and a later SetContent with the same id can
// join it again.
void TimerItem::HandleHideAnimationCompleted() {
    Unsubscribe_();
}

}  // namespace ovf
