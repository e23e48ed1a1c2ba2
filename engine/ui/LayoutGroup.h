#pragma once

#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Layout.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// The base of the groups that place their active children (those not ignoring layout) in their own
// rectangle. Child alignment uses the nine text positions (UpperLeft ... LowerRight). A disabled group
// places nothing: its children keep where they were.
class LayoutGroup : public Component, public LayoutSource, public LayoutController {
public:
    RectOffset padding() const { return padding_; }
    void padding(RectOffset p) { Set(padding_, p); }
    TextAlign childAlignment() const { return alignment_; }
    void childAlignment(TextAlign a) { Set(alignment_, a); }

    float minWidth() const override { return total_[0][0]; }
    float preferredWidth() const override { return total_[0][1]; }
    float flexibleWidth() const override { return total_[0][2]; }
    float minHeight() const override { return total_[1][0]; }
    float preferredHeight() const override { return total_[1][1]; }
    float flexibleHeight() const override { return total_[1][2]; }
    bool isGroup() const override { return true; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();
    std::vector<RectTransform*> RectChildren() const;
    RectTransform& rectTransform() const;
    void SetTotals(Axis axis, float min, float preferred, float flexible);
    float totalMin(Axis a) const { return total_[static_cast<int>(a)][0]; }
    float totalPreferred(Axis a) const { return total_[static_cast<int>(a)][1]; }
    float totalFlexible(Axis a) const { return total_[static_cast<int>(a)][2]; }
    float AlignmentOnAxis(Axis axis) const;
    float StartOffset(Axis axis, float requiredSpaceWithoutPadding) const;
    // Places a child from the upper-left corner of this rectangle: `position` runs right or down.
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size);
    static void SetChildAlongAxis(RectTransform& child, Axis axis, float position);

    RectOffset padding_;
    TextAlign alignment_ = TextAlign::UpperLeft;
    float total_[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void spacing(float s) { Set(spacing_, s); }
    bool childControlWidth() const { return control_[0]; }
    void childControlWidth(bool v) { Set(control_[0], v); }
    bool childControlHeight() const { return control_[1]; }
    void childControlHeight(bool v) { Set(control_[1], v); }
    bool childForceExpandWidth() const { return expand_[0]; }
    void childForceExpandWidth(bool v) { Set(expand_[0], v); }
    bool childForceExpandHeight() const { return expand_[1]; }
    void childForceExpandHeight(bool v) { Set(expand_[1], v); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void CalcAlongAxis(Axis axis);
    void SetChildrenAlongAxis(Axis axis);

private:
    void ChildSizes(RectTransform& child, Axis axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
    float spacing_ = 0;
    bool control_[2] = {true, true};
    bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(Axis::Horizontal); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(Axis::Vertical); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(Axis::Horizontal); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(Axis::Vertical); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(Axis::Horizontal); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(Axis::Vertical); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(Axis::Horizontal); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(Axis::Vertical); }
};

// Cells of one size in rows (filled left to right, top to bottom). Flexible fits as many columns
// as the width allows.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return cellSize_; }
    void cellSize(Vector2 v) { Set(cellSize_, v); }
    Vector2 spacing() const { return spacing_; }
    void spacing(Vector2 v) { Set(spacing_, v); }
    Constraint constraint() const { return constraint_; }
    void constraint(Constraint c) { Set(constraint_, c); }
    int constraintCount() const { return constraintCount_; }
    void constraintCount(int n) { Set(constraintCount_, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override;

private:
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{0, 0};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Children at their preferred sizes in lines that wrap: left to right until the width is used, then on
// the next line (chips, tags). A child wider than the group gets the group's inner width. Lines hang
// from the top; the group's preferred height is that of all its lines.
class FlowLayoutGroup : public LayoutGroup {
public:
    Vector2 spacing() const { return spacing_; }
    void spacing(Vector2 v) { Set(spacing_, v); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    struct Placed {
        RectTransform* child;
        float x, width;
        int line;
    };
    // The children placed in lines for the group's current width.
    std::vector<Placed> Lines() const;

    Vector2 spacing_{0, 0};
};

// Overrides what an element's other components say about its size (a negative value leaves it),
// or takes the element out of its parent's layout altogether.
class LayoutElement : public Component, public LayoutSource {
public:
    bool ignoreLayout() const override { return ignore_; }
    void ignoreLayout(bool v) { Set(ignore_, v); }
    float minWidth() const override { return min_.x; }
    void minWidth(float v) { Set(min_.x, v); }
    float minHeight() const override { return min_.y; }
    void minHeight(float v) { Set(min_.y, v); }
    float preferredWidth() const override { return preferred_.x; }
    void preferredWidth(float v) { Set(preferred_.x, v); }
    float preferredHeight() const override { return preferred_.y; }
    void preferredHeight(float v) { Set(preferred_.y, v); }
    float flexibleWidth() const override { return flexible_.x; }
    void flexibleWidth(float v) { Set(flexible_.x, v); }
    float flexibleHeight() const override { return flexible_.y; }
    void flexibleHeight(float v) { Set(flexible_.y, v); }
    int layoutPriority() const override { return priority_; }
    void layoutPriority(int p) { Set(priority_, p); }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }
    void SetDirty();
    bool ignore_ = false;
    Vector2 min_{-1, -1}, preferred_{-1, -1}, flexible_{-1, -1};
    int priority_ = 1;
};

}  // namespace engine
