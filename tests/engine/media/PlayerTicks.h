#pragma once

#include <chrono>
#include <thread>

#include "engine/media/VideoPlayer.h"

namespace ovf::test {

// Ticks the player, as the frame loop would, until the condition holds or the bound of iterations runs
// out; true when the condition came true. The bound is generous (the real decoder works at its own pace,
// slower under sanitizers); nothing depends on how long it actually takes.
template <class Condition>
bool TickUntil(engine::VideoPlayer& player, Condition condition, int iterations = 15000) {
    for (int i = 0; i < iterations; ++i) {
        player.Tick();
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

inline void TickTimes(engine::VideoPlayer& player, int times) {
    TickUntil(player, [] { return false; }, times);
}

}  // namespace ovf::test
