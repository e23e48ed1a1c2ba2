#pragma once

#include "app/ui/CanvasFitter.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

// A frame of its own for an element anchored along the top of its canvas (a popup that stays high so
// the on-screen keyboard leaves what is typed in view) while the canvas is wider than tall: at most
// maxWidth wide in the middle, `top` from the top and `height` high, so that it neither runs across the
// whole width nor down to the foot of a screen held sideways. Upright the authored frame stands.
// Applied when enabled and whenever the canvas refits.
class SidewaysFrame : public engine::Component {
  public:
    void maxWidth(float v) { maxWidth_ = v; }
    void top(float v) { top_ = v; }
    void height(float v) { height_ = v; }

    void OnEnable() override;
    void OnDisable() override;
    void Apply();
    void HandleCanvasRefit_() { Apply(); }

  private:
    float maxWidth_ = 560;
    float top_ = 16;
    float height_ = 240;
    bool recorded_ = false;
    float authoredLeft_ = 0, authoredRight_ = 0, authoredTop_ = 0, authoredHeight_ = 0;
    RefitSubscription<SidewaysFrame> refit_;
};

}  // namespace ovf
