/*
 * Hit-tests a screen point against the UI tree and answers which canvas groups let an element be
 * touched or used. A ray-cast gathers the enabled root canvases, sorts them as they are drawn, and
 * walks each one with a Walker that carries the transform, the parent's rectangle and the blocking
 * state down the tree. All walks append to one list in drawing order, which is reversed once at
 * the end so the topmost hit comes first. The two group queries go the other way, from an element
 * up through its parents. Both directions use KindOf to tell graphics, groups and masks apart.
 */
#include "engine/input/Raycaster.h"

#include <algorithm>
#include <typeinfo>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Stops at the first enabled canvas on each branch, so a canvas nested in another is not listed
// and its graphics are reached through the outer one. A disabled canvas is passed through, and the
// search goes on below it.
void FindRootCanvases(Element& element, std::vector<Canvas*>& out) {
    if (!element.activeInHierarchy()) return;
    if (Canvas* canvas = element.GetComponent<Canvas>(); canvas && canvas->enabled()) {
        out.push_back(canvas);
        return;
    }
    for (const auto& child : element.children()) FindRootCanvases(*child, out);
}

// The canvases in the order they are drawn, as the drawing pass orders them.
std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (const auto& root : scene.roots()) FindRootCanvases(*root, canvases);
    std::vector<std::pair<Canvas*, Camera*>> entries;
    for (Canvas* c : canvases) entries.emplace_back(c, c->camera());
    // Orders by camera depth, then sorting order; a canvas without a camera counts as depth -1e9
    // and so comes first. Comparing camera addresses keeps the canvases of two equally deep
    // cameras from interleaving. The sort is stable, so full ties stay in scene order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        float da = a.second ? a.second->depth() : -1e9f, db = b.second ? b.second->depth() : -1e9f;
        if (da != db) return da < db;
        if (a.second != b.second) return a.second < b.second;
        return a.first->sortingOrder() < b.first->sortingOrder();
    });
    std::vector<Canvas*> out;
    for (auto& [canvas, camera] : entries)
        if (camera || !canvas->worldCamera())
            out.push_back(canvas);  // a canvas whose own camera is off is not drawn
    return out;
}

// What a component is to the ray-cast, found once per concrete type: dynamic casts through the deep
// bases of interactive components cost more than the rest of the walk together.
constexpr unsigned kGraphic = 1, kGroup = 2, kMask = 4;

// Looks the concrete type up by its type_info address and runs the dynamic casts only on the first
// meeting. The result is a bit set, since one type may be more than one kind. The cache is a plain
// static that grows without a lock, so calls belong on one thread.
unsigned KindOf(const Component& c) {
    static std::vector<std::pair<const std::type_info*, unsigned>> cache;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, kind] : cache)
        if (t == type) return kind;
    unsigned kind = (dynamic_cast<const Graphic*>(&c) ? kGraphic : 0) |
                    (dynamic_cast<const CanvasGroup*>(&c) ? kGroup : 0) |
                    (dynamic_cast<const RectMask2D*>(&c) ? kMask : 0);
    cache.emplace_back(type, kind);
    return kind;
}

// Gives the upright box around the four transformed corners. For a turned rectangle it is larger
// than the shape: a 100 by 100 square turned by 45 degrees gives a box about 141 wide and high.
Rect Bounds(const Affine& world, const Rect& r) {
    Vector2 c[4] = {world.Apply(r.min()), world.Apply({r.x, r.yMax()}), world.Apply(r.max()),
                    world.Apply({r.xMax(), r.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

struct Walker {
    Vector2 point;
    Canvas* canvas;
    std::vector<RaycastHit>& hits;  // in drawing order, reversed at the end
    bool honourGroups = true;

    // Handles the element before its children, so hits are added in drawing order. The blocking
    // state is passed by value: a group changes it for its own subtree and leaves siblings alone.
    void Visit(Element& element, const Affine& world, const Rect& rect, bool blocks) {
        bool masked = false, hasGraphic = false;
        for (const auto& component : element.components()) {
            unsigned kind = KindOf(*component);
            if (!component->enabled()) continue;
            if ((kind & kGroup) && honourGroups) {
                auto* group = static_cast<CanvasGroup*>(component.get());
                // A group normally can only take blocking away: under a parent with it off, a
                // child group with it on still yields false. With ignoreParentGroups the inherited
                // value is dropped and the same child yields true.
                blocks =
                    group->ignoreParentGroups() ? group->blocksRaycasts() : blocks && group->blocksRaycasts();
            }
            masked = masked || (kind & kMask);
            hasGraphic = hasGraphic || (kind & kGraphic);
        }
        if (blocks && hasGraphic) {
            // The point is brought into the element's own space instead of the rectangle into
            // screen space, so the test stays exact for rotated and scaled elements.
            Vector2 local = world.Inverse().Apply(point);
            if (rect.Contains(local))
                for (const auto& component : element.components())
                    if ((KindOf(*component) & kGraphic) && component->enabled()) {
                        auto* graphic = static_cast<Graphic*>(component.get());
                        if (graphic->raycastTarget()) hits.push_back({graphic, &element, canvas});
                    }
        }
        // This comes after the element's own graphics were tested, so a mask limits its
        // descendants but not the graphics on its own element.
        if (masked && !Bounds(world, rect).Contains(point))
            return;  // nothing below is reachable outside the mask
        for (const auto& child : element.children()) {
            if (!child->activeSelf()) continue;
            RectTransform* rt = child->GetComponent<RectTransform>();
            // Without a RectTransform there is no rectangle to lay children out in, so the whole
            // branch is left out.
            if (!rt) continue;
            Visit(*child, world * rt->LocalToParentIn(rect), rt->RectIn(rect.size()), blocks);
        }
    }
};

std::vector<RaycastHit> Raycast(Scene& scene, Vector2 point, bool honourGroups) {
    std::vector<RaycastHit> hits;
    for (Canvas* canvas : CanvasesInDrawOrder(scene)) {
        if (!canvas->pixelRect().Contains(point)) continue;
        RectTransform* rt = canvas->GetComponent<RectTransform>();
        if (!rt) continue;
        auto root = RootCanvas::Transform(*rt);
        if (!root) continue;
        // The walk multiplies in each child's transform but starts at the canvas itself, so the
        // canvas element's own rotation and scale have to be applied here.
        Affine world =
            *root * Affine::Rotate(rt->rotation()) * Affine::Scale(rt->localScale().x, rt->localScale().y);
        Walker walker{point, canvas, hits, honourGroups};
        walker.Visit(canvas->element(), world, rt->RectIn({0, 0}), true);
    }
    // One reversal turns round both the order of the canvases and the order of graphics within
    // each.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace

std::vector<RaycastHit> RaycastAll(Scene& scene, Vector2 point) { return Raycast(scene, point, true); }

std::vector<RaycastHit> RaycastAllIgnoringGroups(Scene& scene, Vector2 point) { return Raycast(scene, point, false); }

RaycastHit RaycastTop(Scene& scene, Vector2 point) {
    auto hits = RaycastAll(scene, point);
    return hits.empty() ? RaycastHit{} : hits.front();
}

const CanvasGroup* RaycastBlockingGroup(const Element& element) {
    for (const Element* e = &element; e; e = e->parent())
        for (const auto& component : e->components()) {
            if (!(KindOf(*component) & kGroup) || !component->enabled()) continue;
            auto* group = static_cast<const CanvasGroup*>(component.get());
            // Tested before ignoreParentGroups, so a group that ignores its parents but has
            // blocking off itself is still the one returned.
            if (!group->blocksRaycasts()) return group;
            if (group->ignoreParentGroups()) return nullptr;
        }
    return nullptr;
}

bool GroupsAllowInteraction(const Element& element) {
    for (const Element* e = &element; e; e = e->parent()) {
        for (const auto& component : e->components()) {
            if (!(KindOf(*component) & kGroup)) continue;
            auto* group = static_cast<const CanvasGroup*>(component.get());
            // On an active element a group counts from its OnEnable to its OnDisable, so that one being
            // destroyed no longer does while the elements below hear of it.
            if (!group->enabled() || (group->element().activeInHierarchy() && !group->inEffect())) continue;
            // The group that ends the climb still has its own say: interactable is checked first,
            // and only then does ignoreParentGroups cut off the groups above.
            if (!group->interactable()) return false;
            if (group->ignoreParentGroups()) return true;
        }
    }
    return true;
}

}  // namespace engine
