#pragma once

#include <vector>

#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/widgets/Button.h"

namespace ovf {

// A button that tints more graphics than its own target (an icon and a label on one plate): with the
// colour-tint transition, every additional graphic fades to the state's colour with the button's own.
class MultiTargetButton : public engine::Button {
  public:
    std::vector<engine::Handle<engine::Graphic>> additionalTargetGraphics;

  protected:
    void DoStateTransition(engine::SelectionState state, bool instant) override;

  private:
    void StartAdditionalColorTween_(engine::Color targetColor, bool instant,
                                    engine::Graphic* additionaTargetGraphic);
};

}  // namespace ovf
