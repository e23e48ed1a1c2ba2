/*
 * Answers readings from one shared TimeState, so the frame's values hold still until it is next
 * written, while realtimeSinceStartup asks the clock, when one is set, at each call.
 */
#include "engine/loop/Time.h"

#include "engine/loop/Clock.h"

namespace engine {

namespace detail {
TimeState& MutableTime() {
    static TimeState state;
    return state;
}
}  // namespace detail

float Time::deltaTime() { return detail::MutableTime().deltaTime; }
float Time::unscaledDeltaTime() { return detail::MutableTime().unscaledDeltaTime; }
double Time::time() { return detail::MutableTime().time; }
double Time::unscaledTime() { return detail::MutableTime().unscaledTime; }
float Time::timeScale() { return detail::MutableTime().timeScale; }
// NaN fails the comparison too and is stored as 0.
void Time::timeScale(float scale) { detail::MutableTime().timeScale = scale > 0 ? scale : 0.0f; }
std::int64_t Time::frameCount() { return detail::MutableTime().frameCount; }

double Time::realtimeSinceStartup() {
    // With clockStart 5 and now() at 12.5 this gives 7.5; without a clock, the stored
    // lastRealtime.
    const auto& t = detail::MutableTime();
    return t.clock ? t.clock->now() - t.clockStart : t.lastRealtime;
}

}  // namespace engine
