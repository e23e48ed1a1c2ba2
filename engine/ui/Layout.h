#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChanges.h"

namespace engine {

// A component that tells layout how big its element would like to be. Sizes are in the element's
// units; a negative value means "no opinion". Horizontal inputs are asked for before vertical ones,
// so a text can give its height for the width it was given.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return 0; }
    virtual float preferredWidth() const { return 0; }
    virtual float flexibleWidth() const { return 0; }
    virtual float minHeight() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    virtual float flexibleHeight() const { return 0; }
    virtual int layoutPriority() const { return 0; }
    virtual bool ignoreLayout() const { return false; }
};

// A component that sets rectangles during the layout pass: its own (fitters) or its children's (groups).
class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    virtual bool isGroup() const = 0;  // groups place children, the others their own element
};

// What the layout sources of an element say together: the highest priority speaks, a tie takes the
// largest value.
struct LayoutUtility {
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);  // at least the minimum
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);
    static bool IgnoresLayout(const RectTransform& rect);
};

// The layout pass: once per frame before drawing for the layouts marked dirty, or at once on request.
struct LayoutRebuilder {
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    static void MarkLayoutForRebuild(RectTransform* rect) { ui::MarkLayoutDirty(rect); }
    // Runs the queued layouts; called by the frame's layout phase.
    static void RebuildDirty();
    static void Rebuild(RectTransform& root);
};

}  // namespace engine
