/*
 * Reads seconds from the steady clock and sleeps for whatever is left until a deadline, returning
 * at once when it has passed.
 */
#include "engine/loop/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RealClock::SleepUntil(double deadline) {
    const double wait = deadline - now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
