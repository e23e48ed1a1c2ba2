#pragma once

#include <cstdint>

namespace engine {

class RectTransform;

// What the UI's per-frame passes need to know: whether anything visible changed since the last drawn
// frame (a counter every setter bumps) and which rectangles want their layout recomputed.
namespace ui {

std::uint64_t revision();
void MarkChanged();

// Queues the layout that `rect` takes part in for the next layout pass (the whole chain of layout
// groups above it). Ignored while a layout pass itself moves rectangles.
void MarkLayoutDirty(RectTransform* rect);
bool layoutRunning();
// Queues only the layout that places `rect` among its siblings (a group above it), for a rectangle that
// moved without changing its size.
void MarkPlacementDirty(RectTransform* rect);

}  // namespace ui
}  // namespace engine
