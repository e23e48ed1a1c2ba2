/*
 * Narrows, centres and lowers the height of a top-anchored frame while its canvas is wider than
 * tall, and restores the authored offsets otherwise.
 */
#include "app/ui/SidewaysFrame.h"

#include <algorithm>

namespace ovf {

void SidewaysFrame::OnEnable() {
    // Subscribed first, because Apply reads the canvas size through refit_.
    refit_.Subscribe(this, GetComponentInParent<CanvasFitter>());
    Apply();
}

void SidewaysFrame::OnDisable() { refit_.Unsubscribe(this); }

void SidewaysFrame::Apply() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    // Recorded once, before the first write; a later reading would take this method's own result
    // for the authored frame.
    if (!recorded_) {
        authoredLeft_ = rect->offsetMin().x;
        authoredRight_ = -rect->offsetMax().x;
        authoredTop_ = -rect->offsetMax().y;
        authoredHeight_ = rect->offsetMax().y - rect->offsetMin().y;
        recorded_ = true;
    }
    const CanvasFitter* fitter = refit_.fitter();
    const engine::Vector2 canvas = fitter ? fitter->canvasSize() : engine::Vector2{0, 0};
    float left = authoredLeft_, right = authoredRight_, top = authoredTop_, height = authoredHeight_;
    if (canvas.x > canvas.y) {
        // With a canvas 1000 wide, 20 authored on each side and a maximum of 560, 400 is spare, so
        // each side becomes 220.
        const float spare = canvas.x - authoredLeft_ - authoredRight_ - maxWidth_;
        if (spare > 0) {
            left += spare / 2;
            right += spare / 2;
        }
        top = top_;
        height = std::min(authoredHeight_, height_);
    }
    // Top-stretch: the sides are offsets from the canvas's edges, both the top and the foot offsets from
    // its top edge.
    rect->offsetMin({left, -top - height});
    rect->offsetMax({-right, -top});
}

}  // namespace ovf
