#pragma once

#include "engine/loop/Routine.h"

namespace ovf {

// Shared wait objects for routines: co_await Yields::waitForEndOfFrame.
class Yields {
  public:
    // Resumes after the current frame has been drawn.
    static inline const engine::EndOfFrame waitForEndOfFrame{};
    // The engine has no fixed physics step; the nearest moment after one is the next frame's routine
    // pass, which is what this waits for.
    static inline const engine::NextFrame waitForFixedUpdate{};
};

}  // namespace ovf
