/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. Presses and
 * drags go through FollowPointer, which turns the pointer's place into a fraction of the track and
 * then into a value. Value changes end in Set, which clamps, redraws and raises onValueChanged
 * only if the value really changed.
 */
#include "engine/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::minValue(float v) {
    min_ = v;
    // Set returns early when the value still fits, yet the range has moved, so the visuals are
    // updated separately. With a value of 5, going from 0..10 to 0..20 moves the handle from 0.5
    // to 0.25.
    Set(value_, true);
    UpdateVisuals();
}
void Slider::maxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::wholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Slider::fillRect(RectTransform* r) {
    fill_ = Handle<RectTransform>(r);
    UpdateVisuals();
}
void Slider::handleRect(RectTransform* r) {
    handle_ = Handle<RectTransform>(r);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits may be given in either order; std::clamp needs the lower one first.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (min_ == max_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::normalizedValue(float v) {
    value(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// The fill spans from the start to the value, the handle's anchors sit at the value, along the axis.
void Slider::UpdateVisuals() {
    const int axis = vertical() ? 1 : 0;
    float n = normalizedValue();
    // Replaces one coordinate and returns the copy, so the anchors across the slider keep their
    // layout.
    auto along = [axis](Vector2 v, float value) {
        (axis ? v.y : v.x) = value;
        return v;
    };
    if (RectTransform* fill = fill_.get()) {
        Vector2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // At n = 0.3 a reversed fill spans 0.7 to 1 and its handle sits at 0.7; otherwise the fill
        // spans 0 to 0.3.
        if (reversed()) {
            lo = along(lo, 1 - n);
            hi = along(hi, 1);
        } else {
            lo = along(lo, 0);
            hi = along(hi, n);
        }
        fill->anchorMin(lo);
        fill->anchorMax(hi);
    }
    if (RectTransform* handle = handle_.get()) {
        float at = reversed() ? 1 - n : n;
        handle->anchorMin(along(handle->anchorMin(), at));
        handle->anchorMax(along(handle->anchorMax(), at));
    }
}

void Slider::FollowPointer(const PointerEventData& data) {
    // The handle's parent (the sliding area) measures the travel; without a handle, the fill's parent or the
    // slider.
    RectTransform* area = handle_ ? handle_->parentRect()
                          : fill_ ? fill_->parentRect()
                                  : GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local = area->InverseTransformPoint(data.position);
    Rect r = area->rect();
    // With a left edge at -100 and a width of 200, a pointer at 50 gives 0.75, or 0.25 when
    // reversed. An area without size gives 0.
    float t = vertical() ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                         : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    normalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(data);
    // Raised before the value jumps to the pointer, so listeners can still read the old value.
    onPointerDown.Raise();
    FollowPointer(data);
}

void Slider::OnPointerUp(PointerEventData& data) {
    // Read first, because the base call clears the flag. A release is raised only for a press the
    // slider accepted.
    bool wasDown = isPointerDown();
    Selectable::OnPointerUp(data);
    if (wasDown) onPointerUp.Raise();
}

void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& data) {
    if (!IsInteractable()) return;
    FollowPointer(data);
}

}  // namespace engine
