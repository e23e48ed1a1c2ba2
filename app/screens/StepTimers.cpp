/*
 * Gives recipe steps their timer widgets and writes durations as text. Place and Release each try
 * an installed function first and otherwise work with TimerItem directly; the installed functions
 * are statics shared by the whole program. StepDurationItem keeps the duration and id it is given
 * and shows the duration on its label.
 */
#include "app/screens/StepTimers.h"

#include <cmath>
#include <utility>

#include "app/core/ResourcesManager.h"
#include "app/personal/TimerItem.h"
#include "app/screens/ElementPaths.h"

namespace ovf {

namespace {
StepTimers::Placer& InstalledPlacer() {
    static StepTimers::Placer placer;
    return placer;
}
StepTimers::Releaser& InstalledReleaser() {
    static StepTimers::Releaser releaser;
    return releaser;
}
}  // namespace

engine::Element* StepTimers::Place(engine::Element& step, int siblingIndex, const std::string& stepID, int timerIndex,
                                   float seconds) {
    if (InstalledPlacer()) return InstalledPlacer()(step, siblingIndex, stepID, timerIndex, seconds);
    TimerItem* item = TimerItem::MakeForStep(&step, siblingIndex, stepID, timerIndex, seconds);
    return item ? &item->element() : nullptr;
}

void StepTimers::Release(engine::Element& timer) {
    if (InstalledReleaser()) {
        InstalledReleaser()(timer);
        return;
    }
    // The hide is completed while the instance is still held, and only then is it given back. An
    // element without a TimerItem is just given back.
    if (auto* item = timer.GetComponent<TimerItem>()) item->HandleHideAnimationCompleted();
    ResourcesManager::Instance()->RemoveResourceInstance(&timer, false);
}

void StepTimers::Install(Placer placer, Releaser releaser) {
    InstalledPlacer() = std::move(placer);
    InstalledReleaser() = std::move(releaser);
}

std::string StepDurationItem::DurationText(int64_t seconds) {
    // 5430 splits into 1 hour, 5430 % 3600 / 60 = 30 minutes and 30 seconds. Zero parts are left
    // out, so 3605 gives "1 u 5 sec".
    const int64_t hours = seconds / 3600, minutes = seconds % 3600 / 60, rest = seconds % 60;
    std::string text;
    auto add = [&text](int64_t value, const char* unit) {
        if (!text.empty()) text += ' ';
        text += std::to_string(value) + ' ' + unit;
    };
    if (hours > 0) add(hours, "u");
    if (minutes > 0) add(minutes, "min");
    if (rest > 0 || text.empty()) add(rest, "sec");
    return text;
}

void StepDurationItem::SetContent(float durationIn, const std::string& timerIDIn) {
    duration_ = durationIn;
    timerID_ = timerIDIn;
    if (timeText_.get() == nullptr) timeText_ = FindComponent<engine::Text>(element(), "Pill/TimeText");
    // Rounded to the nearest second first, so 89.6 shows as "1 min 30 sec".
    if (engine::Text* text = timeText_.get()) text->text(DurationText(static_cast<int64_t>(std::llround(durationIn))));
}

}  // namespace ovf
