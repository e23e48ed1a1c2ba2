#pragma once

#include <map>
#include <optional>
#include <string>

#include "app/core/Singleton.h"
#include "app/personal/Timer.h"
#include "engine/scene/Handle.h"

namespace ovf {

class Popup;

// The kitchen timers that exist: one Timer on its own element ("Timer_" + id, beside the manager's
// element) per id. "Timers" lists every created id followed by one blank, in creation order
// ("1234_56_0 GenericTimer "). A step's timer id is the recipe's uid, the part's uid and the step's
// index joined by "_"; a step with several durations gives its further timers "_" and their index
// (StepTimerID). The general timer of the timers view is "GenericTimer".
class TimersManager : public Singleton<TimersManager> {
  public:
    static constexpr const char* TIMER_NAME_PREFIX_ = "Timer_";
    static constexpr const char* SEPARATION_CHARACTER_ = " ";
    static constexpr const char* TIMERS_SAVE_ID_ = "Timers";
    static constexpr const char* GENERERIC_TIMER_SAVE_ID = "GenericTimer";
    static constexpr int GENERIC_TIMER_DEFAULT_TIME = 1200;

    // Re-creates every listed timer (not running yet).
    void Init() override;
    // Start-up: every timer with a stored start time resumes from the wall clock.
    void AttemptToRestartAllTimers();

    Timer* CreateTimer(const std::string& id);
    void RemoveTimer(const std::string& id);
    Timer* RetrieveTimer(const std::string& id) const;
    void HandleTimerTimedOut(const std::string& id);

    // The id of the timerIndex-th timer of a step: the step id for the first, then "_" and the index.
    static std::string StepTimerID(const std::string& stepID, int timerIndex);

    bool popupOpen() const { return popupOpen_; }
    bool justStartedOrUnpaused() const { return justStartedOrUnpaused_; }
    std::size_t timerCount() const { return timers_.size(); }

    void OnApplicationPause(bool paused) override;
    void LateUpdate() override;

  private:
    Timer* CreateTimer_(const std::string& id);
    void HandleTimerPopupClosed_(Popup* popup);

    bool popupOpen_ = false;
    bool justStartedOrUnpaused_ = true;
    std::map<std::string, engine::Handle<Timer>> timers_;
    // The recipe of the timer whose alert shows (none for the general timer): it becomes the current
    // recipe only when the alert closes, so a details view open meanwhile keeps its own recipe.
    std::optional<int> alertRecipeUid_;
};

}  // namespace ovf
