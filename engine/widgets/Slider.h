#pragma once

#include "engine/loop/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/Selectable.h"

namespace engine {

// A value in a range chosen by dragging along the slider: the fill rectangle grows from the start, the
// handle sits at the value. The press and release are events of their own, for scrubbing a video.
class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return min_; }
    void minValue(float v);
    float maxValue() const { return max_; }
    void maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void wholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void direction(Direction d);

    float value() const { return value_; }
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void normalizedValue(float v);

    RectTransform* fillRect() const { return fill_.get(); }
    void fillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.get(); }
    void handleRect(RectTransform* r);

    Event<float> onValueChanged;
    Event<> onPointerDown;
    Event<> onPointerUp;

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEnable() override;

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& data);
    bool vertical() const {
        return direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Handle<RectTransform> fill_, handle_;
};

}  // namespace engine
