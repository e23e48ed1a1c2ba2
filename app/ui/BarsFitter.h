#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

// On the portrait canvas: while the screen is landscape, the bars take compact heights (at their
// upright heights they would cover close to half of the canvas's height), and the views' edges that
// meet the bars and the fade overlay's free bands move with them. Upright, the authored heights stand
// (and are the fade's free bands).
// Refits with the canvas.
class BarsFitter : public engine::Component {
  public:
    void Awake() override;

    void compactTopBarHeight(float height) { compactTopBarHeight_ = height; }
    void compactBottomBarHeight(float height) { compactBottomBarHeight_ = height; }
    bool compact() const { return compact_; }
    // The top and bottom bars' heights together, compact or as authored.
    float BarsHeight(bool compact);

    void HandleCanvasRefit_();

  private:
    // The authored layout, read once before the first change.
    void Record_();
    void Apply_(bool compact);
    void OffsetFade_(float bottom, float top);

    struct ViewEdges {
        engine::Handle<engine::RectTransform> rect;
        bool meetsTopBar = false;
        bool meetsBottomBar = false;
    };

    float compactTopBarHeight_ = 56;
    float compactBottomBarHeight_ = 60;
    bool recorded_ = false;
    bool compact_ = false;
    engine::Handle<engine::RectTransform> topBar_;
    engine::Handle<engine::RectTransform> bottomBar_;
    float topBarHeight_ = 0;
    float bottomBarHeight_ = 0;
    std::vector<ViewEdges> views_;
};

}  // namespace ovf
