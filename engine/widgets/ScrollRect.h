#pragma once

#include <cstdint>

#include "engine/input/PointerEvents.h"
#include "engine/loop/Event.h"
#include "engine/render/Geometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A scroll view: its content moves inside the viewport (the element's own rectangle unless another is
// set) when dragged or scrolled with the wheel. After a drag the content keeps its velocity and slows
// down (inertia, by decelerationRate per second); an elastic view lets the content be pulled past its
// edges and springs back (elasticity is the spring's time). Positions are in canvas units; a vertical
// normalised position of 1 is the top. A view that scrolls along one axis only hands drags along the
// other axis, and wheel turns it cannot use, to the nearest scroll view above it.
class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_.get(); }
    void content(RectTransform* r) {
        content_ = Handle<RectTransform>(r);
        resting_ = false;
    }
    RectTransform* viewport() const;
    void viewport(RectTransform* r) {
        viewport_ = Handle<RectTransform>(r);
        resting_ = false;
    }
    bool horizontal() const { return horizontal_; }
    void horizontal(bool v) {
        horizontal_ = v;
        resting_ = false;
    }
    bool vertical() const { return vertical_; }
    void vertical(bool v) {
        vertical_ = v;
        resting_ = false;
    }
    MovementType movementType() const { return movementType_; }
    void movementType(MovementType m) {
        movementType_ = m;
        resting_ = false;
    }
    float elasticity() const { return elasticity_; }
    void elasticity(float v) {
        elasticity_ = v;
        resting_ = false;
    }
    bool inertia() const { return inertia_; }
    void inertia(bool v) {
        inertia_ = v;
        resting_ = false;
    }
    float decelerationRate() const { return decelerationRate_; }
    void decelerationRate(float v) { decelerationRate_ = v; }
    // Canvas units per wheel notch.
    float scrollSensitivity() const { return scrollSensitivity_; }
    void scrollSensitivity(float v) { scrollSensitivity_ = v; }

    Vector2 velocity() const { return velocity_; }
    void velocity(Vector2 v) {
        velocity_ = v;
        resting_ = false;
    }
    Vector2 normalizedPosition();
    void normalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    void horizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void verticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // Raised with the normalised position whenever the content or the view moved or changed size.
    Event<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnScroll(PointerEventData&) override;
    void OnDisable() override;
    void LateUpdate() override;

  protected:
    // The drag as the view takes it, after the hand-over check (for subclasses that snap).
    virtual void BeginOwnDrag(PointerEventData&) {}
    virtual void EndOwnDrag(PointerEventData&) {}
    void UpdateBounds();
    void SetContentAnchoredPosition(Vector2 position);
    Vector2 CalculateOffset(Vector2 delta) const;
    Rect viewBounds_, contentBounds_;

  private:
    bool LocalCursor(const PointerEventData& data, Vector2& out) const;
    void SetNormalized(float value, int axis);
    Element* ParentScroller() const;

    Handle<RectTransform> content_, viewport_;
    bool horizontal_ = true, vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 40;

    Vector2 velocity_;
    bool dragging_ = false, scrolling_ = false, routeToParent_ = false;
    Vector2 pointerStartLocal_, contentStartPosition_;
    Vector2 prevPosition_;
    Rect prevViewBounds_, prevContentBounds_;
    bool hasPrev_ = false;
    // At rest (no drag, no speed, inside its bounds) when the UI and the tree stood at these counts:
    // until either changes there is nothing to move or report, and an idle frame skips the bounds.
    bool resting_ = false;
    std::uint64_t restingUi_ = 0, restingStructure_ = 0;
};

}  // namespace engine
