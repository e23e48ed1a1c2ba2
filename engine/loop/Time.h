#pragma once

#include <cstdint>

namespace engine {

class Clock;

// The frame's time, read anywhere on the main thread. The loop sets it at the start of every frame;
// between frames it reads the last frame's values. Scaled values follow timeScale; unscaled ones do not.
class Time {
public:
    static float deltaTime();           // seconds the last frame took, times timeScale
    static float unscaledDeltaTime();   // seconds the last frame took
    static double time();               // scaled seconds since the loop started, at the frame's start
    static double unscaledTime();       // unscaled seconds since the loop started, at the frame's start
    static double realtimeSinceStartup();  // seconds since start on the loop's clock, read now; counts while paused
    static float timeScale();
    static void timeScale(float scale);  // 0 freezes scaled time; negative values read as 0
    static std::int64_t frameCount();    // frames run so far; the first frame is 1
};

namespace detail {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    const Clock* clock = nullptr;
    double clockStart = 0.0;
    double lastRealtime = 0.0;
};

// Written by the loop only.
TimeState& MutableTime();

}  // namespace detail
}  // namespace engine
