/*
 * Scrolls a content rectangle inside a view in response to drags, wheel turns and code, and keeps
 * it within the view's edges as the movement type asks. The input handlers move the content at
 * once or hand the event to a scroller further up; LateUpdate then glides, springs back and
 * reports movement. All of them work from viewBounds_ and contentBounds_, both in the view's local
 * space, so UpdateBounds has to run before CalculateOffset after anything has moved. velocity_
 * links the phases: measured during a drag, it is spent once the drag ends.
 */
#include "engine/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventRouting.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChanges.h"

namespace engine {

namespace {

// Axis 0 is x and axis 1 is y, here and in the loops below.
float Get(Vector2 v, int axis) {
    return axis ? v.y : v.x;
}
void Put(Vector2& v, int axis, float value) {
    (axis ? v.y : v.x) = value;
}

// Moves current towards target like a critically damped spring, carrying speed from one call to
// the next. From 0 to 100 at rest, with smoothTime 0.1 and dt 0.02, omega is 20, x is 0.4 and e
// about 0.67, so the result is about 6.2 and the speed about 536.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float output = target + (change + temp) * e;
    // True when the step went past the target, or started on it without falling short; the value
    // then lands exactly on the target with no speed left, so it can't swing back and forth.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        speed = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

// How far the content may be pulled past an edge: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result keeps the sign of the pull and stays below viewSize. Pulling 100 past the edge of
    // a view of 200 gives 1 - 1/1.275, about 0.216, so the content shows 43 past the edge.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

// Without a viewport of its own set, the view is this element's rectangle.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return GetComponent<RectTransform>();
}

bool ScrollRect::LocalCursor(const PointerEventData& data, Vector2& out) const {
    RectTransform* view = viewport();
    if (!view) return false;
    out = view->InverseTransformPoint(data.position);
    return true;
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewport();
    RectTransform* c = content_.get();
    viewBounds_ = view ? view->rect() : Rect{};
    if (!c || !view) {
        contentBounds_ = {};
        return;
    }
    Rect r = c->rect();
    // Two opposite corners are converted, and the min and max below put them back in order if a
    // negative scale swaps them.
    Vector2 a = RectTransform::ConvertPoint(*c, *view, r.min());
    Vector2 b = RectTransform::ConvertPoint(*c, *view, r.max());
    contentBounds_ =
        Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    // Content smaller than the view is treated as the view's size, grown about the content's pivot, so
    // that it stays where its pivot puts it.
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float size = axis ? contentBounds_.height : contentBounds_.width;
        float viewSize = axis ? viewBounds_.height : viewBounds_.width;
        float excess = viewSize - size;
        if (excess <= 0) continue;
        // With a view 100 high, content 60 high and a pivot at 1, the excess of 40 goes below: y
        // drops by 40 and the top edge stays put. At pivot 0 it all goes above.
        float p = Get(pivot, axis);
        if (axis) {
            contentBounds_.y -= excess * p;
            contentBounds_.height = viewSize;
        } else {
            contentBounds_.x -= excess * p;
            contentBounds_.width = viewSize;
        }
    }
}

// Returns the shift that would close the gap between content and view edge if the content first
// moved by delta; zero means no gap. With a view from 0 to 100, content from 0 to 300 and a delta
// of 20, the left edge lands at 20 and the offset is -20. Gaps within 0.001 count as none, so
// rounding does not keep the view awake.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min(), max = contentBounds_.max();
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = viewBounds_.xMax() - max.x, minOffset = viewBounds_.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = viewBounds_.yMax() - max.y, minOffset = viewBounds_.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.get();
    if (!c) return;
    // An axis that does not scroll keeps its current position, whatever the caller worked out for
    // it.
    if (!horizontal_) position.x = c->anchoredPosition().x;
    if (!vertical_) position.y = c->anchoredPosition().y;
    if (position != c->anchoredPosition()) {
        c->anchoredPosition(position);
        UpdateBounds();
    }
}

// The search starts at the parent, so this view is not handed its own drag; at the root there is
// none.
Element* ScrollRect::ParentScroller() const {
    return element().parent() ? events::HandlerUp<DragHandler>(element().parent()) : nullptr;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    routeToParent_ = false;
    // A press stops a glide in progress. The outer scroller is told as well, since which of the
    // two takes the drag is not settled until OnBeginDrag.
    velocity_ = {};
    if (Element* parent = ParentScroller())
        events::Execute<InitializePotentialDragHandler>(parent,
                                                        [&](auto& h) { h.OnInitializePotentialDrag(data); });
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    Vector2 moved = data.position - data.pressPosition;
    // A drag along the axis this view does not scroll belongs to the view around it.
    routeToParent_ = (!horizontal_ && std::fabs(moved.x) > std::fabs(moved.y)) ||
                     (!vertical_ && std::fabs(moved.y) > std::fabs(moved.x));
    // With no scroller above, the drag stays here even though it runs along the wrong axis. An
    // exactly diagonal drag also stays here, as the comparisons are strict.
    if (routeToParent_) {
        if (Element* parent = ParentScroller())
            events::Execute<BeginDragHandler>(parent, [&](auto& h) { h.OnBeginDrag(data); });
        else
            routeToParent_ = false;
        if (routeToParent_) return;
    }
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    // Failing here leaves dragging_ false, so the later OnDrag and OnEndDrag calls do nothing.
    if (!LocalCursor(data, pointerStartLocal_)) return;
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
    BeginOwnDrag(data);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (routeToParent_) {
        if (Element* parent = ParentScroller())
            events::Execute<DragHandler>(parent, [&](auto& h) { h.OnDrag(data); });
        return;
    }
    if (!dragging_ || !content_) return;
    Vector2 local;
    if (!LocalCursor(data, local)) return;
    UpdateBounds();
    // Measured from where the drag began rather than added up step by step, so distance lost at an
    // edge is regained when the pointer comes back. The bounds describe the content where it is
    // now, hence the difference passed to CalculateOffset.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position = position + offset;
    // The offset has just put the content flush with the edge; subtracting the softened pull lets
    // it stick out again by less than the pointer moved.
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (routeToParent_) {
        if (Element* parent = ParentScroller())
            events::Execute<EndDragHandler>(parent, [&](auto& h) { h.OnEndDrag(data); });
        routeToParent_ = false;
        return;
    }
    if (!dragging_) return;
    // velocity_ is left as it is, and LateUpdate carries the glide on from it.
    dragging_ = false;
    EndOwnDrag(data);
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content_) return;
    Vector2 delta = data.scrollDelta;
    // Turns this view cannot use go to the view around it.
    bool usable = (vertical_ && delta.y != 0) || (horizontal_ && delta.x != 0);
    if (!usable) {
        if (Element* parent =
                element().parent() ? events::HandlerUp<ScrollHandler>(element().parent()) : nullptr) {
            events::Execute<ScrollHandler>(parent, [&](auto& h) { h.OnScroll(data); });
            return;
        }
        // Alone, a one-axis view takes the other axis's turns as its own.
        if (vertical_ && !horizontal_)
            delta = {0, delta.x};
        else if (horizontal_ && !vertical_)
            delta = {delta.y, 0};
    }
    UpdateBounds();
    delta.y *= -1;  // turning the wheel up shows what is above
    if (!vertical_) delta.y = 0;
    if (!horizontal_) delta.x = 0;
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Only clamped views are held at the edge here; an elastic one may overshoot, and LateUpdate
    // brings it back.
    if (movementType_ == MovementType::Clamped)
        position = position + CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    // Lasts until the end of the next LateUpdate, where it makes the elastic pull three times
    // slower.
    scrolling_ = true;
}

void ScrollRect::OnDisable() {
    dragging_ = scrolling_ = routeToParent_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    const std::uint64_t uiNow = ui::revision(), structureNow = scene().structureRevision();
    // A view at rest skips all measuring until one of the two revision counters differs from the
    // value stored at the end of its last full pass.
    if (resting_ && !dragging_ && !scrolling_ && uiNow == restingUi_ && structureNow == restingStructure_) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    resting_ = !dragging_ && !scrolling_ && offset == Vector2{} && velocity_ == Vector2{} && hasPrev_;
    if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge, the spring takes over from the glide and starts with its speed, so the
            // content slows and turns round without a jolt.
            if (movementType_ == MovementType::Elastic && Get(offset, axis) != 0) {
                float speed = Get(velocity_, axis);
                float smoothTime = scrolling_ ? elasticity_ * 3 : elasticity_;
                float now = Get(c->anchoredPosition(), axis);
                Put(position, axis, SmoothDamp(now, now + Get(offset, axis), speed, smoothTime, dt));
                if (std::fabs(speed) < 1) speed = 0;
                Put(velocity_, axis, speed);
            } else if (inertia_) {
                // Raising the rate to dt makes the decay independent of frame rate: at a rate of
                // 0.25, a speed of 1000 falls to 500 after half a second, in one frame or several.
                // Below 1 it is cut to zero, since the decay alone would not let the view come to
                // rest.
                float v = Get(velocity_, axis) * std::pow(decelerationRate_, dt);
                if (std::fabs(v) < 1) v = 0;
                Put(velocity_, axis, v);
                Put(position, axis, Get(position, axis) + v * dt);
            } else {
                Put(velocity_, axis, 0);
            }
        }
        if (movementType_ == MovementType::Clamped) {
            UpdateBounds();
            position = position + CalculateOffset(position - c->anchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && dt > 0) {  // also without inertia: a pager reads the flick's speed
        // Must run before prevPosition_ is updated below. The speed closes a share of dt * 10 of
        // the gap to the latest movement: at dt 0.02 that is a fifth, so going from 0 towards 500
        // gives 100. This evens out jerky pointer input.
        Vector2 moved = (c->anchoredPosition() - prevPosition_) * (1 / dt);
        float t = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (moved - velocity_) * t;
    }
    if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
        c->anchoredPosition() != prevPosition_) {
        // The first pass just records a starting point, so listeners are not called for a change
        // that did not happen.
        bool first = !hasPrev_;
        hasPrev_ = true;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
        if (!first) onValueChanged.Raise(normalizedPosition());
        resting_ = false;  // looked at again next frame, after whatever the change set off
    }
    scrolling_ = false;
    // Read last, so that changes made during this pass don't count as news on the next one.
    restingUi_ = ui::revision();
    restingStructure_ = scene().structureRevision();
}

// 0 shows the left or bottom end of the content, 1 the right or top. With a view from 0 to 100 and
// content from -50 to 250, 50 of the 200 hidden units lie before the view, giving 0.25. Content
// that fits has nothing to divide by and reports 0 or 1.
Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float contentSize = axis ? contentBounds_.height : contentBounds_.width;
        float viewSize = axis ? viewBounds_.height : viewBounds_.width;
        float contentMin = axis ? contentBounds_.y : contentBounds_.x;
        float viewMin = axis ? viewBounds_.y : viewBounds_.x;
        float value;
        if (contentSize <= viewSize + 0.001f)
            value = viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        else
            value = (viewMin - contentMin) / (contentSize - viewSize);
        Put(out, axis, value);
    }
    return out;
}

void ScrollRect::normalizedPosition(Vector2 p) {
    SetNormalized(p.x, 0);
    SetNormalized(p.y, 1);
}

// The reverse of the reading above: for 0.25 with 200 hidden, the content's near edge belongs at
// -50, so from -10 it shifts by -40. The value is not limited to 0..1, the axis need not be one
// that scrolls, and velocity_ is untouched. onValueChanged follows from LateUpdate.
void ScrollRect::SetNormalized(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    UpdateBounds();
    float contentSize = axis ? contentBounds_.height : contentBounds_.width;
    float viewSize = axis ? viewBounds_.height : viewBounds_.width;
    float hidden = contentSize - viewSize;
    float wantedMin = (axis ? viewBounds_.y : viewBounds_.x) - value * hidden;
    float shift = wantedMin - (axis ? contentBounds_.y : contentBounds_.x);
    Vector2 position = c->anchoredPosition();
    Put(position, axis, Get(position, axis) + shift);
    if (std::fabs(shift) > 0.0001f) {
        c->anchoredPosition(position);
        UpdateBounds();
    }
}

}  // namespace engine
