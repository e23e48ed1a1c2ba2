#pragma once

#include <string>

#include "app/personal/Timer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace engine {
class Element;
}

namespace ovf {

// The widget of one kitchen timer: the time left, start/stop ("start timer" / "opnieuw") and minus and
// plus a minute. It only shows its timer: the timer belongs to TimersManager, keeps running when the
// widget goes away, and a widget set up again with the same id picks it up.
class TimerItem : public engine::Component {
  public:
    // The smallest duration a timer is started with: a step of "0 minuten", or minus on a timer with
    // less than a minute left, ends on the next frame.
    static constexpr float MIN_DURATION_ = 0.01f;
    static constexpr float STEP_SECONDS_ = 60.0f;

    void SetContent(float durationIn, const std::string& timerIDIn);
    void HandleStartButtonClicked();
    void HandleDecreaseTimerButtonClicked();
    void HandleIncreaseTimerButtonClicked();
    // The owner puts the widget away: it lets go of its timer, which keeps running.
    void HandleHideAnimationCompleted();

    // A step's widget: an instance of "UI/RecipeDetails/TimerItem" placed under the step's element at
    // child position siblingIndex, for the timerIndex-th duration found in the step. The owner gives
    // it back with HandleHideAnimationCompleted and the resources manager.
    static TimerItem* MakeForStep(engine::Element* stepElement, int siblingIndex, const std::string& stepID,
                                  int timerIndex, float durationSeconds);

    const std::string& timerID() const { return timerID_; }
    Timer* timer() const { return timer_.get(); }
    float adjustedRemainingDuration() const { return adjustedRemainingDuration_; }
    std::string timeText() const;
    std::string buttonText() const;

  private:
    void Init_();
    void Subscribe_();
    void Unsubscribe_();
    void SetAndStartTimer_(float duration);
    void SetTimeText_();
    void SetButtonText_();
    void LogClick_(const char* element) const;
    bool TimerRuns_() const;
    void HandleTimerTimeChanged_(const std::string& id);
    void HandleTimerTimedOut_(const std::string& id);

    engine::Handle<engine::Text> buttonText_;
    engine::Handle<engine::Text> timeText_;
    engine::Handle<Timer> timer_;
    std::string timerID_;
    float baseDuration_ = 0;
    float adjustedRemainingDuration_ = 0;
    bool initialized_ = false;
};

}  // namespace ovf
