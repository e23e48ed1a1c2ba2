/*
 * Turns anchors, pivot, anchored position and size delta into rectangles and matrices, taking the
 * parent's size and transform into account. Results are computed on demand and cached under a
 * stamp of two revisions. Ordinary setters also queue a layout, while the driven setters, meant
 * for the layout pass itself, only report a change. A rectangle's own space has its origin at the
 * pivot and y pointing up.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiChanges.h"

namespace engine {

namespace {
float Get(Vector2 v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }
void Put(Vector2& v, Axis a, float value) { (a == Axis::Horizontal ? v.x : v.y) = value; }
}  // namespace

void RectTransform::Set(Vector2& field, Vector2 value) {
    // Writing an equal value must stay free of effects, or repeated assignments would queue a
    // layout each time.
    if (field == value) return;
    field = value;
    Changed();
}

void RectTransform::Changed() {
    ui::MarkChanged();
    ui::MarkLayoutDirty(this);
}

// Moving a rectangle leaves its size, and so its children's layout, as it was: only a layout group
// above it, which places it, needs to run again.
void RectTransform::anchoredPosition(Vector2 v) {
    if (anchoredPosition_ == v) return;
    anchoredPosition_ = v;
    ui::MarkChanged();
    ui::MarkPlacementDirty(this);
}

void RectTransform::OnEnable() { Changed(); }
// Marks the parent instead of this rectangle, because it is a group up there that has to close the
// gap. A root has nothing to mark.
void RectTransform::OnDisable() {
    ui::MarkChanged();
    if (RectTransform* parent = parentRect()) ui::MarkLayoutDirty(parent);
}

// The offsets run from the anchors to the corners: position 50, size 100 and pivot 0.5 give 0 for
// offsetMin and 100 for offsetMax on that axis.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2{1, 1} - pivot_); }

// Moves the lower-left corner and keeps the upper-right one. From position 50, size 100 and pivot
// 0.5, setting 20 gives size 80 and position 60, so offsetMax stays 60 + 40 = 100.
void RectTransform::offsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 size = sizeDelta_ - offset;
    Vector2 position = anchoredPosition_ + offset * (Vector2{1, 1} - pivot_);
    if (size == sizeDelta_ && position == anchoredPosition_) return;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    Changed();
}

// The mirror case: the lower-left corner stays, so the pivot moves by its own share of the offset.
// Raising offsetMax from 100 to 120 at pivot 0.5 gives size 120 and position 60.
void RectTransform::offsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 size = sizeDelta_ + offset;
    Vector2 position = anchoredPosition_ + offset * pivot_;
    if (size == sizeDelta_ && position == anchoredPosition_) return;
    sizeDelta_ = size;
    anchoredPosition_ = position;
    Changed();
}

// Null for a root and also when the parent element has no RectTransform.
RectTransform* RectTransform::parentRect() const {
    Element* parent = element().parent();
    return parent ? ui::Find<RectTransform>(*parent, ui::kRectTransform) : nullptr;
}

Vector2 RectTransform::parentSize() const {
    if (const RectTransform* parent = parentRect()) return parent->size();
    // A parent size of zero cancels the anchors' share, so sizeDelta alone is the size of a
    // canvas-driven root. Other roots are measured against the screen.
    if (RootCanvas::Drives(*this)) return {0, 0};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Pairs the UI revision with that of the scene's structure, so a cached result expires when either
// moves, wherever in the tree the change was.
RectTransform::Stamp RectTransform::Now() const { return {ui::revision(), scene().structureRevision()}; }

Rect RectTransform::rect() const {
    const Stamp now = Now();
    if (!(rectStamp_ == now)) {
        rect_ = ComputeRect();
        rectStamp_ = now;
    }
    return rect_;
}

Rect RectTransform::ComputeRect() const { return RectIn(parentSize()); }

// A parent of 200 with anchors 0 and 1 and sizeDelta -20 gives a width of 180; with pivot 0.5 it
// starts at x = -90.
Rect RectTransform::RectIn(Vector2 parent) const {
    float w = (anchorMax_.x - anchorMin_.x) * parent.x + sizeDelta_.x;
    float h = (anchorMax_.y - anchorMin_.y) * parent.y + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector3 RectTransform::localPosition() const {
    Vector2 parent = parentSize();
    Vector2 parentMin{0, 0};
    if (const RectTransform* p = parentRect()) parentMin = p->rect().min();
    else if (!RootCanvas::Drives(*this)) parentMin = {0, 0};
    // The point between the anchors that the pivot refers to, as a fraction of the parent: anchors
    // 0 and 1 with pivot 0.5 give the middle.
    Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    Vector2 p = parentMin + parent * anchor + anchoredPosition_;
    return {p.x, p.y, 0};
}

// Shifts anchoredPosition by the difference and leaves the anchors alone, so only placement is
// marked. The z value is ignored.
void RectTransform::localPosition(Vector3 v) {
    Vector3 current = localPosition();
    anchoredPosition({anchoredPosition_.x + v.x - current.x, anchoredPosition_.y + v.y - current.y});
}

void RectTransform::localScale(Vector3 v) {
    if (v == localScale_) return;
    localScale_ = v;
    // Scale takes no part in RectIn, so sizes stay valid and no layout is queued. The same holds
    // for rotation.
    ui::MarkChanged();
}

void RectTransform::rotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    ui::MarkChanged();
}

// The same result as localToParent, but for a parent rectangle the caller hands in. Scale applies
// first, then rotation, then the move, so both act around the pivot.
Affine RectTransform::LocalToParentIn(const Rect& parentRect) const {
    Vector2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    Vector2 p = parentRect.min() + parentRect.size() * anchor + anchoredPosition_;
    return Affine::Translate(p.x, p.y) * Affine::Rotate(rotation_) * Affine::Scale(localScale_.x, localScale_.y);
}

Affine RectTransform::localToParent() const {
    Vector3 p = localPosition();
    return Affine::Translate(p.x, p.y) * Affine::Rotate(rotation_) * Affine::Scale(localScale_.x, localScale_.y);
}

Affine RectTransform::localToWorld() const {
    const Stamp now = Now();
    if (!(worldStamp_ == now)) {
        world_ = ComputeLocalToWorld();
        worldStamp_ = now;
    }
    return world_;
}

Affine RectTransform::ComputeLocalToWorld() const {
    // The canvas supplies the place of a root it drives; only the root's own rotation and scale
    // are added, not its anchored position.
    if (auto root = RootCanvas::Transform(*this)) return *root * Affine::Rotate(rotation_) * Affine::Scale(localScale_.x, localScale_.y);
    if (const RectTransform* parent = parentRect()) return parent->localToWorld() * localToParent();
    return localToParent();
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Affine m = localToWorld();
    // The order is lower left, upper left, upper right, lower right in local space; rotation
    // carries the corners along.
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y})};
}

// The upright box around the four corners, so it grows with rotation: a square of 100 turned by 45
// degrees gives about 141 each way.
Rect RectTransform::worldRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

Vector2 RectTransform::ConvertPoint(const RectTransform& from, const RectTransform& to, Vector2 point) {
    return to.InverseTransformPoint(from.TransformPoint(point));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 delta = sizeDelta_;
    Vector2 parent = parentSize();
    // Solves RectIn for sizeDelta: a size of 150 in a parent of 200 with anchors 0 and 1 needs
    // -50.
    Put(delta, axis, size - Get(parent, axis) * (Get(anchorMax_, axis) - Get(anchorMin_, axis)));
    sizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Axis axis = (edge == Edge::Top || edge == Edge::Bottom) ? Axis::Vertical : Axis::Horizontal;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, delta = sizeDelta_, pos = anchoredPosition_;
    Put(amin, axis, anchor);
    Put(amax, axis, anchor);
    Put(delta, axis, size);
    // From the top or right edge the inset counts backwards: inset 10, size 40 and pivot 0.5 give
    // -30; from the left or bottom edge they give 30.
    Put(pos, axis, fromEnd ? -inset - size * (1 - Get(pivot_, axis)) : inset + size * Get(pivot_, axis));
    // Writes the fields directly, so four changes lead to one mark.
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = delta;
    anchoredPosition_ = pos;
    Changed();
}

// Does not mark the layout dirty: layout groups call this while placing children, and queuing here
// would make each pass ask for another.
void RectTransform::SetDriven(Vector2 position, Vector2 size) {
    if (position == anchoredPosition_ && size == sizeDelta_) return;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    ui::MarkChanged();
}

void RectTransform::SetDrivenSize(Axis axis, float size) {
    Vector2 delta = sizeDelta_;
    // The same sum as in SetSizeWithCurrentAnchors, but stored without queuing a layout.
    Put(delta, axis, size - Get(parentSize(), axis) * (Get(anchorMax_, axis) - Get(anchorMin_, axis)));
    SetDriven(anchoredPosition_, delta);
}

void RectTransform::SetDrivenPosition(Axis axis, float position) {
    Vector2 pos = anchoredPosition_;
    Put(pos, axis, position);
    SetDriven(pos, sizeDelta_);
}

}  // namespace engine
