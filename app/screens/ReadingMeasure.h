#pragma once

#include "app/screens/CardSizes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/LayoutGroup.h"

namespace ovf {

// Keeps the lines of a block at a comfortable reading measure: where the block is wider than its
// layout group's authored margins and MAX_MEASURE together (a phone held sideways), the left and right
// margins widen evenly, so its column stays at most MAX_MEASURE wide in the middle. The block is taken
// to be as wide as the canvas less the margins of the layout group that holds it (the block itself is
// laid out only after the canvas refits). Applied when enabled and at every refit of the canvas.
class ReadingMeasure : public engine::Component {
  public:
    static constexpr float MAX_MEASURE = 560;

    // The authored margins widened for a block of this width.
    static engine::RectOffset Padding(const engine::RectOffset& authored, float blockWidth);

    void OnEnable() override;
    void OnDisable() override;
    void Apply();
    void HandleCanvasRefit_() { Apply(); }

  private:
    engine::Handle<engine::LayoutGroup> layout_;
    engine::RectOffset authored_;
    bool recorded_ = false;
    card_sizes::RefitSubscription<ReadingMeasure> refit_;
};

}  // namespace ovf
