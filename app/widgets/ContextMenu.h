#pragma once

#include <cstdint>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"

namespace ovf {

// A menu that closes (its element becomes inactive) when the viewer taps or clicks anywhere outside
// it. A tap on the menu or one of its items leaves it open for the item's own handler to decide.
class ContextMenu : public engine::Component,
                    public engine::PointerEnterHandler,
                    public engine::PointerExitHandler {
  public:
    bool pointerIsOver = false;

    void OnPointerEnter(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    // A finger that lifts leaves what it was over in the same frame as it is released: the frame in
    // which that happened counts as released over the menu.
    std::int64_t releasedOverFrame_ = -1;
    // The tap that opens the menu is released in the frame it opens; that release is not outside it.
    std::int64_t openedFrame_ = -1;
};

}  // namespace ovf
