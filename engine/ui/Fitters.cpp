/*
 * Gives an element the size its fitter settings call for. A changed setting marks the rectangle
 * dirty, and the size is written later, when a layout rebuild calls the controller methods that
 * lead to Fit or Apply. A rebuild settles the horizontal axis before the vertical one, so the
 * aspect ratio, applied in the vertical step, reads a finished width.
 */
#include "engine/ui/Fitters.h"
#include "engine/ui/ComponentKinds.h"

#include <algorithm>

namespace engine {

void ContentSizeFitter::SetDirty() {
    if (auto* rect = ui::Find<RectTransform>(element(), ui::kRectTransform)) ui::MarkLayoutDirty(rect);
}

void ContentSizeFitter::Fit(Axis axis) {
    FitMode mode = axis == Axis::Horizontal ? horizontal_ : vertical_;
    RectTransform* rect = ui::Find<RectTransform>(element(), ui::kRectTransform);
    if (mode == FitMode::Unconstrained || !rect) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetDrivenSize(axis, size);
}

void AspectRatioFitter::aspectMode(AspectMode m) {
    if (m == mode_) return;
    mode_ = m;
    SetDirty();
}

void AspectRatioFitter::aspectRatio(float r) {
    // The lower bound keeps the divisions by ratio_ in Apply away from zero.
    r = std::clamp(r, 0.001f, 1000.0f);
    if (r == ratio_) return;
    ratio_ = r;
    SetDirty();
}

void AspectRatioFitter::SetDirty() {
    if (auto* rect = ui::Find<RectTransform>(element(), ui::kRectTransform)) ui::MarkLayoutDirty(rect);
}

void AspectRatioFitter::Apply() {
    RectTransform* rect = ui::Find<RectTransform>(element(), ui::kRectTransform);
    if (!rect || !isActiveAndEnabled()) return;
    Vector2 size = rect->size();
    switch (mode_) {
    case AspectMode::None:
        return;
    case AspectMode::WidthControlsHeight:
        rect->SetDrivenSize(Axis::Vertical, size.x / ratio_);
        return;
    case AspectMode::HeightControlsWidth:
        rect->SetDrivenSize(Axis::Horizontal, size.y * ratio_);
        return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        Vector2 parent = rect->parentSize();
        Vector2 target{parent.y * ratio_, parent.y};
        bool fitByHeight = parent.y * ratio_ < parent.x;
        // Takes the other candidate when the first does not suit the mode. For a parent of 200 by
        // 100 at ratio 1, fitting keeps 100 by 100 and enveloping takes 200 by 200.
        if ((mode_ == AspectMode::FitInParent) != fitByHeight) target = {parent.x, parent.x / ratio_};
        rect->anchorMin({0, 0});
        rect->anchorMax({1, 1});
        // With the anchors on the parent's corners, size is a difference from the parent: 100 by
        // 100 in 200 by 100 gives (-100, 0).
        rect->SetDriven({0, 0}, target - parent);
        return;
    }
    }
}

}  // namespace engine
