/*
 * Measures and places the children of row, column, grid and flow groups. For each axis a Calculate
 * step sums up the children's sizes into total_, which the group then reports as its own wishes,
 * and a Set step reads the group's current rectangle and writes the children's. Horizontal work
 * has to come before vertical: a flexible grid and a flow derive their line count, and so their
 * height, from the width already given. Rows and columns also read total_ back while placing,
 * whereas grid and flow work their lines out again.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ComponentKinds.h"

namespace engine {

namespace {
// The axis value picks the row in total_, control_ and expand_, where row 0 is width and row 1 is
// height.
int Index(Axis a) { return static_cast<int>(a); }
float Get(Vector2 v, Axis a) { return a == Axis::Horizontal ? v.x : v.y; }
}  // namespace

// Dereferenced unchecked: measuring and placing need a RectTransform on the group's element.
// SetDirty looks it up itself and copes with none.
RectTransform& LayoutGroup::rectTransform() const { return *ui::Find<RectTransform>(element(), ui::kRectTransform); }

void LayoutGroup::SetDirty() {
    if (auto* rect = ui::Find<RectTransform>(element(), ui::kRectTransform)) ui::MarkLayoutDirty(rect);
}
void LayoutGroup::OnEnable() { SetDirty(); }
void LayoutGroup::OnDisable() { SetDirty(); }

// The order of the element's children is kept and becomes the placement order. Each step collects
// the list anew, so no pointers are held between steps.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> children;
    for (const auto& child : element().children()) {
        // An inactive child takes up neither room nor spacing, so its siblings close the gap.
        if (!child->activeInHierarchy()) continue;
        RectTransform* rect = ui::Find<RectTransform>(*child, ui::kRectTransform);
        if (rect && !LayoutUtility::IgnoresLayout(*rect)) children.push_back(rect);
    }
    return children;
}

void LayoutGroup::SetTotals(Axis axis, float min, float preferred, float flexible) {
    total_[Index(axis)][0] = min;
    total_[Index(axis)][1] = preferred;
    total_[Index(axis)][2] = flexible;
}

// The nine alignments are numbered row by row, so the remainder gives the column and the quotient
// the row. Value 5 gives 5 % 3 = 2, so 1.0 across (right), and 5 / 3 = 1, so 0.5 down (middle).
float LayoutGroup::AlignmentOnAxis(Axis axis) const {
    int a = static_cast<int>(alignment_);
    if (axis == Axis::Horizontal) return (a % 3) * 0.5f;
    return (a / 3) * 0.5f;  // upper rows first: 0 top, 1 bottom
}

// Width 200, padding 10 on both sides and content 100 leave a surplus of 80; centred, the content
// starts at 10 + 40 = 50. Content that is too large makes the surplus negative, so centred content
// sticks out equally on both sides of the padded area.
float LayoutGroup::StartOffset(Axis axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == Axis::Horizontal ? padding_.horizontal() : padding_.vertical());
    float available = Get(rectTransform().size(), axis);
    float surplus = available - required;
    return (axis == Axis::Horizontal ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size) {
    // Children hang from the upper-left corner, so that positions grow rightward and downward.
    child.anchorMin({0, 1});
    child.anchorMax({0, 1});
    // With both anchors on one point sizeDelta is the size itself. SetDriven writes both axes, so
    // the values of the other axis are read here and handed back unchanged.
    Vector2 pos = child.anchoredPosition(), delta = child.sizeDelta();
    if (axis == Axis::Horizontal) {
        delta.x = size;
        // anchoredPosition locates the pivot, not the edge: position 10, size 40 and pivot 0.5
        // give 30.
        pos.x = position + size * child.pivot().x;
    } else {
        delta.y = size;
        // The y axis points up while position runs down, hence the minus signs: position 10, size
        // 40 and pivot 0.5 give -30.
        pos.y = -position - size * (1 - child.pivot().y);
    }
    child.SetDriven(pos, delta);
}

// For children whose size the group does not control: sizeDelta is passed through and is the full
// size once the anchors meet in the corner.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position) {
    SetChildAlongAxis(child, axis, position, Get(child.sizeDelta(), axis));
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, Axis axis, float& min, float& preferred,
                                                 float& flexible) const {
    int i = Index(axis);
    if (!control_[i]) {
        min = Get(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // A weight of at least 1 lets children without a flexible size share the surplus. It applies
    // to uncontrolled children too: their cell grows, their rectangle does not.
    if (expand_[i]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(Axis axis) {
    float pad = axis == Axis::Horizontal ? padding_.horizontal() : padding_.vertical();
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True when this axis runs across the stacking direction: the height of a row or the width of
    // a column.
    bool alongOtherAxis = vertical_ != (axis == Axis::Vertical);
    auto children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the stack the largest child decides. The totals start at pad, so a group
            // without children still asks for its padding.
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after every child, one too many: three children of 50 with spacing 10
    // sum to 180 and need 170. Without children there is no gap to take back.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

// Relies on the totals that CalcAlongAxis stored for the same axis and on the group's own size
// being set by now.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis) {
    float size = Get(rectTransform().size(), axis);
    bool control = control_[Index(axis)];
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = vertical_ != (axis == Axis::Vertical);
    float pad = axis == Axis::Horizontal ? padding_.horizontal() : padding_.vertical();
    auto children = RectChildren();
    if (alongOtherAxis) {
        float inner = size - pad;
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            ChildSizes(*child, axis, min, preferred, flexible);
            // A flexible child may fill the inner size, others stop at their preferred one: with
            // inner 180, min 50 and preferred 100 the child gets 180 or 100.
            float required = std::clamp(inner, min, flexible > 0 ? size : std::max(min, preferred));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // An uncontrolled child keeps its size and is aligned inside its cell: a child of
                // 40 in a cell of 100, centred, moves by 30.
                float offsetInCell = (required - Get(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float position = axis == Axis::Horizontal ? padding_.left : padding_.top;
    float flexibleMultiplier = 0;
    float surplus = size - totalPreferred(axis);
    if (surplus > 0) {
        // With no flexible child the block of children is aligned as a whole. The preferred total
        // contains the padding and StartOffset adds it again, so it is taken off first.
        if (totalFlexible(axis) == 0) position = StartOffset(axis, totalPreferred(axis) - pad);
        else flexibleMultiplier = surplus / totalFlexible(axis);
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise a size of 150 between min 100 and preferred 200
    // gives 0.5, and each child gets the middle of its own range.
    if (totalMin(axis) != totalPreferred(axis))
        minMaxLerp = std::clamp((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        ChildSizes(*child, axis, min, preferred, flexible);
        // Above the preferred total the surplus is shared by weight: 60 left over for weights 1
        // and 2 gives a multiplier of 20, so 20 and 40 extra.
        float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, position, childSize);
        } else {
            float offsetInCell = (childSize - Get(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, position + offsetInCell);
        }
        // Advances by the cell, not by the child's own size, so uncontrolled children stay evenly
        // laid out.
        position += childSize + spacing_;
    }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int count = static_cast<int>(RectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        // The small subtraction keeps rounding noise in an exact division from adding a column; 7
        // children in 3 rows still give 3.
        minColumns = preferredColumns = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        // Aims at a roughly square block: 10 children prefer 4 columns, while the minimum stays at
        // one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    minColumns = std::max(minColumns, 1);
    preferredColumns = std::max(preferredColumns, 1);
    float pad = padding_.horizontal();
    // The trailing gap is taken off: 3 columns of 100 with spacing 10 need 320, not 330. The -1
    // states no opinion on flexible size.
    SetTotals(Axis::Horizontal, pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
              pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(RectChildren().size());
    int rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        rows = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        float width = rectTransform().size().x;
        // One spacing is added because the last column needs no gap after it: width 320, cells of
        // 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from losing a column
        // to rounding.
        int columns = std::max(1, static_cast<int>(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
        rows = static_cast<int>(std::ceil(count / static_cast<float>(columns)));
    }
    rows = std::max(rows, count > 0 ? 1 : 0);
    float height = padding_.vertical() + (cellSize_.y + spacing_.y) * rows - (rows > 0 ? spacing_.y : 0);
    SetTotals(Axis::Vertical, height, height, -1);
}

// Places both axes at once, since SetLayoutHorizontal is empty for grids.
void GridLayoutGroup::SetLayoutVertical() {
    auto children = RectChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    Vector2 size = rectTransform().size();
    int columns = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        columns = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount_) - 0.001f));
    } else {
        // Must stay the same formula as in CalculateLayoutInputVertical, or the reported height
        // would not match the rows placed here.
        columns = std::max(1, static_cast<int>(std::floor((size.x - padding_.horizontal() + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
    }
    // Limits the block to the columns in use, so that 2 children where 5 would fit are aligned as
    // a block of 2. The early return above ensures count is at least 1.
    columns = std::clamp(columns, 1, count);
    int rows = static_cast<int>(std::ceil(count / static_cast<float>(columns)));
    float requiredX = columns * cellSize_.x + (columns - 1) * spacing_.x;
    float requiredY = rows * cellSize_.y + (rows - 1) * spacing_.y;
    float startX = StartOffset(Axis::Horizontal, requiredX), startY = StartOffset(Axis::Vertical, requiredY);
    for (int i = 0; i < count; ++i) {
        int column = i % columns, row = i / columns;
        SetChildAlongAxis(*children[i], Axis::Horizontal, startX + (cellSize_.x + spacing_.x) * column, cellSize_.x);
        SetChildAlongAxis(*children[i], Axis::Vertical, startY + (cellSize_.y + spacing_.y) * row, cellSize_.y);
    }
}

void LayoutElement::SetDirty() {
    if (auto* rect = ui::Find<RectTransform>(element(), ui::kRectTransform)) ui::MarkLayoutDirty(rect);
}

// Shared by the vertical measure and both Set steps so that they agree on the line breaks. It
// reads the current width, so the group's own width must be set first.
std::vector<FlowLayoutGroup::Placed> FlowLayoutGroup::Lines() const {
    std::vector<Placed> placed;
    const float inner = std::max(0.0f, rectTransform().size().x - padding_.horizontal());
    float x = 0;
    int line = 0;
    for (RectTransform* child : RectChildren()) {
        const float width = std::min(LayoutUtility::GetPreferredSize(*child, Axis::Horizontal), inner);
        // With inner 200, spacing 10 and widths 90, 90 and 50, the second child ends at 190 and
        // stays; the third would end at 250 and wraps.
        if (x > 0 && x + width > inner + 0.001f) {
            ++line;
            x = 0;
        }
        placed.push_back({child, padding_.left + x, width, line});
        x += width + spacing_.x;
    }
    return placed;
}

void FlowLayoutGroup::CalculateLayoutInputHorizontal() {
    float widest = 0, all = 0;
    int count = 0;
    for (RectTransform* child : RectChildren()) {
        const float width = LayoutUtility::GetPreferredSize(*child, Axis::Horizontal);
        // The minimum is the widest single minimum, as every child could stand on its own line;
        // the preferred width puts all of them on one line.
        widest = std::max(widest, LayoutUtility::GetMinSize(*child, Axis::Horizontal));
        all += width;
        ++count;
    }
    const float pad = padding_.horizontal();
    SetTotals(Axis::Horizontal, pad + widest, pad + all + spacing_.x * std::max(0, count - 1), -1);
}

void FlowLayoutGroup::CalculateLayoutInputVertical() {
    float height = 0, lineHeight = 0;
    int line = -1;
    for (const Placed& p : Lines()) {
        // A line's height is added when the next line starts, and the last one after the loop.
        // Lines of 20 and 30 with spacing 5 give 20 + 5, then 55. Starting at -1 keeps a gap from
        // being added before the first line.
        if (p.line != line) {
            height += lineHeight + (line >= 0 ? spacing_.y : 0);
            lineHeight = 0;
            line = p.line;
        }
        lineHeight = std::max(lineHeight, LayoutUtility::GetPreferredSize(*p.child, Axis::Vertical));
    }
    height += lineHeight + padding_.vertical();
    SetTotals(Axis::Vertical, height, height, -1);
}

void FlowLayoutGroup::SetLayoutHorizontal() {
    for (const Placed& p : Lines()) SetChildAlongAxis(*p.child, Axis::Horizontal, p.x, p.width);
}

// Needs separate passes: a child's offset depends on the tallest child of its line, which may come
// later.
void FlowLayoutGroup::SetLayoutVertical() {
    const std::vector<Placed> placed = Lines();
    std::vector<float> lineHeights;
    for (const Placed& p : placed) {
        // Line numbers start at 0 and rise by one at a time, so a single push is enough.
        if (static_cast<std::size_t>(p.line) >= lineHeights.size()) lineHeights.push_back(0);
        lineHeights[static_cast<std::size_t>(p.line)] =
            std::max(lineHeights[static_cast<std::size_t>(p.line)], LayoutUtility::GetPreferredSize(*p.child, Axis::Vertical));
    }
    std::vector<float> lineTops;
    float y = padding_.top;
    for (float h : lineHeights) {
        lineTops.push_back(y);
        y += h + spacing_.y;
    }
    for (const Placed& p : placed) {
        const auto line = static_cast<std::size_t>(p.line);
        const float height = LayoutUtility::GetPreferredSize(*p.child, Axis::Vertical);
        // Shorter children are centred in their line: a height of 20 in a line of 30 starts 5
        // lower.
        SetChildAlongAxis(*p.child, Axis::Vertical, lineTops[line] + (lineHeights[line] - height) * 0.5f, height);
    }
}

}  // namespace engine
