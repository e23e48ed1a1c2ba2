#include "engine/ui/Layout.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/UiChanges.h"

namespace engine {

namespace {

std::uint64_t uiRevision = 1;
std::vector<Handle<RectTransform>> dirtyLayouts;
bool running = false;

bool Live(const Component* c) { return c->enabled() && c->element().activeInHierarchy(); }

// Visits the components of an element that are also a T, without gathering them in a list.
template <class T, class Fn>
void ForEach(const Element& element, Fn fn) {
    for (const auto& c : element.components()) {
        T* t = nullptr;
        if constexpr (std::is_same_v<T, LayoutSource>) t = ui::AsLayoutSource(*c);
        else t = ui::AsLayoutController(*c);
        if (t) fn(*c, *t);
    }
}

template <class Fn>
float Combine(const RectTransform& rect, Fn value) {
    float result = 0;
    int priority = -1000000;
    if (!rect.element().activeInHierarchy()) return 0;
    for (const auto& c : rect.element().components()) {
        auto* source = ui::AsLayoutSource(*c);
        if (!source || !c->enabled()) continue;
        float v = value(*source);
        if (v < 0) continue;
        int p = source->layoutPriority();
        if (p > priority) {
            priority = p;
            result = v;
        } else if (p == priority) {
            result = std::max(result, v);
        }
    }
    return result;
}

bool HasLiveController(const Element& element, bool groupsOnly) {
    bool found = false;
    ForEach<LayoutController>(element, [&](Component& component, LayoutController& controller) {
        if (Live(&component) && (!groupsOnly || controller.isGroup())) found = true;
    });
    return found;
}

// Children first: sizes of the inside are known before the outside adds them up.
void CalculateInputs(Element& element, Axis axis) {
    if (!element.activeInHierarchy()) return;
    for (const auto& child : element.children()) CalculateInputs(*child, axis);
    ForEach<LayoutSource>(element, [axis](Component& component, LayoutSource& source) {
        if (!component.enabled()) return;
        if (axis == Axis::Horizontal) source.CalculateLayoutInputHorizontal();
        else source.CalculateLayoutInputVertical();
    });
}

// Outside first: an element's own size is settled before it places its children.
void SetLayouts(Element& element, Axis axis) {
    if (!element.activeInHierarchy()) return;
    for (int pass = 0; pass < 2; ++pass)  // fitters of the element itself, then its groups
        ForEach<LayoutController>(element, [&](Component& component, LayoutController& controller) {
            if (!component.enabled() || controller.isGroup() != (pass == 1)) return;
            if (axis == Axis::Horizontal) controller.SetLayoutHorizontal();
            else controller.SetLayoutVertical();
        });
    for (const auto& child : element.children()) SetLayouts(*child, axis);
}

// The highest rectangle reached from `rect` through parents that lay out their children. Roots found
// for earlier rectangles of the same pass are remembered, so a deep tree is walked once, not once per
// dirty rectangle in it.
RectTransform* LayoutRoot(RectTransform* rect, std::unordered_map<RectTransform*, RectTransform*>& known) {
    std::vector<RectTransform*> path;
    RectTransform* root = rect;
    for (;;) {
        if (auto found = known.find(root); found != known.end()) {
            root = found->second;
            break;
        }
        path.push_back(root);
        RectTransform* parent = root->parentRect();
        if (!parent || !HasLiveController(parent->element(), false)) break;
        root = parent;
    }
    for (RectTransform* visited : path) known[visited] = root;
    return root;
}

// Whether a strict ancestor of `rect` is one of `roots`; answers for the ancestors walked are kept in
// `covered`, so every element above the roots is looked at once in all.
bool InsideAnotherRoot(RectTransform* rect, const std::unordered_set<RectTransform*>& roots,
                       std::unordered_map<RectTransform*, bool>& covered) {
    std::vector<RectTransform*> path;
    bool inside = false;
    for (RectTransform* above = rect->parentRect(); above; above = above->parentRect()) {
        if (auto found = covered.find(above); found != covered.end()) {
            inside = found->second;
            break;
        }
        if (roots.count(above)) {
            inside = true;
            break;
        }
        path.push_back(above);
    }
    for (RectTransform* visited : path) covered[visited] = inside;
    return inside;
}

}  // namespace

namespace ui {

std::uint64_t revision() { return uiRevision; }
void MarkChanged() { ++uiRevision; }
bool layoutRunning() { return running; }

void MarkLayoutDirty(RectTransform* rect) {
    if (!rect || running) return;
    ++uiRevision;
    dirtyLayouts.emplace_back(rect);
}

void MarkPlacementDirty(RectTransform* rect) {
    if (!rect || running) return;
    RectTransform* parent = rect->parentRect();
    if (parent && HasLiveController(parent->element(), false)) MarkLayoutDirty(parent);
}

}  // namespace ui

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return Combine(rect, [axis](const LayoutSource& s) { return axis == Axis::Horizontal ? s.minWidth() : s.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    float preferred = Combine(rect, [axis](const LayoutSource& s) {
        return axis == Axis::Horizontal ? s.preferredWidth() : s.preferredHeight();
    });
    return std::max(preferred, GetMinSize(rect, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return Combine(rect, [axis](const LayoutSource& s) { return axis == Axis::Horizontal ? s.flexibleWidth() : s.flexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    bool ignores = false;
    ForEach<LayoutSource>(rect.element(), [&](Component& component, LayoutSource& source) {
        if (component.enabled() && source.ignoreLayout()) ignores = true;
    });
    return ignores;
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    bool wasRunning = running;
    running = true;
    Element& element = root.element();
    CalculateInputs(element, Axis::Horizontal);
    SetLayouts(element, Axis::Horizontal);
    CalculateInputs(element, Axis::Vertical);
    SetLayouts(element, Axis::Vertical);
    running = wasRunning;
    ui::MarkChanged();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    Rebuild(*rect);
}

void LayoutRebuilder::RebuildDirty() {
    if (dirtyLayouts.empty()) return;
    std::vector<Handle<RectTransform>> pending;
    pending.swap(dirtyLayouts);
    std::vector<RectTransform*> roots;
    std::unordered_set<RectTransform*> seen;
    std::unordered_map<RectTransform*, RectTransform*> rootOf;
    for (const auto& handle : pending) {
        RectTransform* rect = handle.get();
        if (!rect || !rect->element().activeInHierarchy()) continue;
        RectTransform* root = LayoutRoot(rect, rootOf);
        if (seen.insert(root).second) roots.push_back(root);
    }
    // A root inside another root's subtree is rebuilt with it.
    std::unordered_map<RectTransform*, bool> covered;
    for (RectTransform* root : roots)
        if (!InsideAnotherRoot(root, seen, covered)) Rebuild(*root);
    // Layouts marked while laying out (a text that changed in a fitter's call) wait for the next pass.
}

}  // namespace engine
