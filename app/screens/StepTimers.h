#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

// How a recipe step gets the kitchen timer for a duration it names: the kitchen timers' widget
// (TimerItem), unless another placer is installed. StepDurationItem is a widget that only shows the
// duration, for places that must not start timers.
class StepTimers {
  public:
    // Places a timer widget under step at child position siblingIndex, for the timerIndex-th duration
    // found in the step (seconds long), with the step's id as the timer id; returns its element or
    // nullptr.
    using Placer = std::function<engine::Element*(engine::Element& step, int siblingIndex, const std::string& stepID,
                                                  int timerIndex, float seconds)>;
    // Completes the widget's hide and gives its instance back.
    using Releaser = std::function<void(engine::Element& timer)>;

    static engine::Element* Place(engine::Element& step, int siblingIndex, const std::string& stepID, int timerIndex,
                                  float seconds);
    static void Release(engine::Element& timer);
    // Empty functions put the stand-in back.
    static void Install(Placer placer, Releaser releaser);
};

// The stand-in timer widget: "5 min", "1 u 30 min", "90 sec" on a pill.
class StepDurationItem : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/RecipeDetails/StepDurationItem";

    // 300 gives "5 min", 90 gives "1 min 30 sec", 5400 gives "1 u 30 min", 0 gives "0 sec".
    static std::string DurationText(int64_t seconds);

    void SetContent(float durationIn, const std::string& timerIDIn);
    float duration() const { return duration_; }
    const std::string& timerID() const { return timerID_; }

  private:
    engine::Handle<engine::Text> timeText_;
    float duration_ = 0;
    std::string timerID_;
};

}  // namespace ovf
