/*
 * Turns the scene's root canvases into one frame's draw list. PrepareCanvases settles scale
 * factors and root sizes, which Collect reads, so it has to come first in a frame. Collect sorts
 * the canvases, adds the camera background fills and sends a Collector down each canvas's element
 * tree. World matrix, clip and alpha travel down by value, so what one branch changes cannot reach
 * its siblings. A graphic yields at most one command, in screen pixels, and list order is drawing
 * order.
 */
#include "engine/ui/CanvasDraw.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::canvasdraw {

namespace {

// Ends each path at the first enabled canvas. A disabled canvas is walked through, so an enabled
// one below it can still be a root.
void FindRootCanvases(Element& element, std::vector<Canvas*>& out) {
    if (!element.activeInHierarchy()) return;
    if (Canvas* canvas = ui::Find<Canvas>(element, ui::kCanvas); canvas && canvas->enabled()) {
        out.push_back(canvas);
        return;  // canvases below are drawn as part of this one
    }
    for (const auto& child : element.children()) FindRootCanvases(*child, out);
}

std::vector<Canvas*> RootCanvases(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (const auto& root : scene.roots()) FindRootCanvases(*root, canvases);
    return canvases;
}

// Whether a mesh known to stay inside `bounds` (own space) lies wholly outside the clip. The margin
// covers the snap to whole pixels and the rasteriser's rounding of edges.
// The screen box around a rectangle of an element's own space.
Rect WorldBounds(const Affine& world, const Rect& rect) {
    // All four corners are needed because rotation can make any of them the extreme one: a 2 x 1
    // rectangle at the origin, turned a quarter left, covers x -1..0 and y 0..2.
    Vector2 c[4] = {world.Apply(rect.min()), world.Apply({rect.x, rect.yMax()}), world.Apply(rect.max()), world.Apply({rect.xMax(), rect.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool Hidden(const std::optional<Rect>& bounds, const Affine& world, const Rect& clip) {
    // Without bounds the extent is unknown, so the graphic has to be built.
    if (!bounds) return false;
    Rect r = WorldBounds(world, *bounds);
    // With the clip's left edge at 100, a box ending at 99 is hidden while one ending at 99.5 is
    // still drawn.
    return r.xMax() + 1 <= clip.x || r.x - 1 >= clip.xMax() || r.yMax() + 1 <= clip.y || r.y - 1 >= clip.yMax();
}

// Holds what stays the same during one Collect call. The canvas field must be set before each
// Visit, as it is stored with every recorded graphic; a null drawn means no hit list is wanted.
struct Collector {
    DrawList& list;
    std::unordered_map<std::uint64_t, std::uint64_t>& revisions;
    std::vector<DrawnGraphic>* drawn = nullptr;
    Canvas* canvas = nullptr;

    // Draws an element's own graphics before its children, so children end up on top. The rect is
    // in the element's own space and the clip in screen pixels; ownScale multiplies the local
    // scales met below the root, without the canvas's scale factor.
    void Visit(Element& element, const Affine& world, Rect rect, std::optional<Rect> clip, float alpha, float ownScale) {
        // One look at each component sorts out groups, masks and graphics.
        Graphic* graphics[4] = {};
        std::size_t graphicCount = 0;
        RectMask2D* rectMask = nullptr;
        for (const auto& component : element.components()) {
            Component* c = component.get();
            if (!c->enabled()) continue;
            std::uint32_t kinds = ui::KindsOf(*c).kinds;
            if (kinds & ui::kGraphic) {
                if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(c);
            } else if (kinds & ui::kCanvasGroup) {
                auto* group = static_cast<CanvasGroup*>(c);
                // Under an inherited alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 if it ignores
                // its parents.
                alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
            } else if (kinds & ui::kRectMask) {
                rectMask = static_cast<RectMask2D*>(c);
            }
        }
        // An invisible subtree may be skipped only when no hit list is wanted, since that list
        // includes graphics with zero alpha.
        if (alpha <= 0.0f && !drawn) return;
        // The root of the determinant is the mean scale by area: stretching by 2 and 8 gives 4.
        // Rotation leaves it unchanged, and fabs covers mirrored elements.
        const float scale = std::sqrt(std::fabs(world.a * world.d - world.b * world.c));
        // The kMask bit is checked before the cast because a plain RectMask2D is not a Mask.
        bool hideOwnGraphic = rectMask && (ui::KindsOf(*rectMask).kinds & ui::kMask) && !static_cast<Mask*>(rectMask)->showMaskGraphic();
        // A mask that hides its graphic still takes touches with it.
        for (std::size_t i = 0; i < graphicCount; ++i) Draw(*graphics[i], world, rect, scale, ownScale, clip, hideOwnGraphic ? 0.0f : alpha);
        if (rectMask) {
            Rect own = WorldBounds(world, rect);
            // Narrowed only after the element's own graphics are drawn, so a mask clips its
            // descendants and not itself. The clip is an upright box, so a rotated mask clips to
            // the box around it.
            clip = clip ? clip->Intersect(own) : own;
            if (clip->empty()) return;
        }
        for (const auto& child : element.children()) {
            if (!child->activeSelf() || child->components().empty()) continue;
            // Every UI element's first component is its rectangle.
            auto* rt = ui::Find<RectTransform>(*child, ui::kRectTransform);
            if (!rt) continue;
            Rect childRect = rt->RectIn(rect.size());
            Vector3 s = rt->localScale();
            // The right-hand matrix applies first: child space to parent space, then to the
            // screen.
            Visit(*child, world * rt->LocalToParentIn(rect), childRect, clip, alpha, ownScale * std::sqrt(std::fabs(s.x * s.y)));
        }
    }

    void Draw(Graphic& graphic, const Affine& world, const Rect& rect, float scale, float ownScale, const std::optional<Rect>& clip, float alpha) {
        // Recorded before the alpha and clip tests, so ray-casting also learns of graphics that
        // produce no command.
        if (drawn) drawn->push_back({Handle<Graphic>(&graphic), Handle<Canvas>(canvas), clip});
        if (alpha <= 0.0f) return;
        graphic.lastPixelScale(scale);
        float exact = scale > 0 ? scale : 1;
        const MeshContext context{exact, PicturePixelScale(exact, ownScale), rect};
        // Tested before PopulateMesh, which spares building a mesh that lies outside the clip.
        if (clip && Hidden(graphic.MeshBounds(context), world, *clip)) return;
        Mesh mesh;
        graphic.PopulateMesh(mesh, context);
        if (mesh.vertices.empty()) return;
        std::uint64_t key = Handle<Graphic>(&graphic).key();
        // Zero means there is no revision to track, and no entry is written for it.
        if (std::uint64_t revision = graphic.contentRevision()) revisions[key] = revision;
        DrawCommand command;
        command.texture = mesh.texture;
        command.clip = clip;
        command.key = key;
        command.vertices = std::move(mesh.vertices);
        // Group alpha travels beside the vertices, whose colours stay as the mesh made them.
        command.opacity = std::min(alpha, 1.0f);
        bool visible = false;
        // Unrotated graphics sit on whole pixels: edges stay sharp, labels copy one to one, and a
        // graphic that moved keeps the same look for the renderer's kept pictures.
        Vector2 snap{0, 0};
        if (world.b == 0 && world.c == 0) {
            Vector2 first = world.Apply(command.vertices.front().position);
            // The first vertex sets one offset for the whole mesh, so its shape is kept: if that
            // vertex falls at x 10.4, everything moves by -0.4.
            snap = {std::round(first.x) - first.x, std::round(first.y) - first.y};
        }
        for (Vertex& v : command.vertices) {
            v.position = world.Apply(v.position) + snap;
            visible = visible || v.color.a * alpha > 0;
        }
        if (visible) list.commands.push_back(std::move(command));
    }
};

}  // namespace

void PrepareCanvases(Scene& scene) {
    for (Canvas* canvas : RootCanvases(scene)) {
        // The scaler goes first because the size below is divided by the scale it sets.
        if (CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply();
        RectTransform* rt = ui::Find<RectTransform>(canvas->element(), ui::kRectTransform);
        if (!rt) continue;
        Rect pixels = canvas->pixelRect();
        float s = canvas->scaleFactor();
        // A viewport of 828 x 1472 pixels at scale 2 becomes 414 x 736 canvas units.
        Vector2 size{pixels.width / s, pixels.height / s};
        // Writing only on a difference keeps an unchanged canvas from queueing its layout every
        // frame.
        if (rt->sizeDelta() != size || rt->anchorMin() != Vector2{0, 0} || rt->anchorMax() != Vector2{0, 0}) {
            rt->anchorMin({0, 0});
            rt->anchorMax({0, 0});
            rt->sizeDelta(size);  // queues the canvas's layout
        }
    }
}

// Empties drawn before filling it, but only adds or overwrites entries in revisions; clearing that
// map is left to the caller.
DrawList Collect(Scene& scene, std::unordered_map<std::uint64_t, std::uint64_t>& revisions, std::vector<DrawnGraphic>* drawn) {
    if (drawn) drawn->clear();
    DrawList list;
    std::vector<Canvas*> canvases = RootCanvases(scene);
    struct Entry {
        Canvas* canvas;
        Camera* camera;
        std::size_t order;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < canvases.size(); ++i) entries.push_back({canvases[i], canvases[i]->camera(), i});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Canvases without a camera get a very low depth, which puts them beneath those of
        // ordinary cameras.
        float da = a.camera ? a.camera->depth() : -1e9f, db = b.camera ? b.camera->depth() : -1e9f;
        if (da != db) return da < db;
        // Keeps the canvases of each camera together when depths are equal. Otherwise two cameras
        // could alternate in the list, and a repeated background fill would cover canvases already
        // drawn.
        if (a.camera != b.camera) return a.camera < b.camera;
        // Equal sort orders keep tree order, because the sort is stable.
        return a.canvas->sortingOrder() < b.canvas->sortingOrder();
    });
    Collector collector{list, revisions, drawn};
    Camera* lastCamera = nullptr;
    bool first = true;
    for (const Entry& e : entries) {
        // A canvas whose own camera is switched off is not drawn.
        if (!e.camera && e.canvas->worldCamera()) continue;
        // Fills the background once per run of canvases sharing a camera, ahead of the first of
        // them.
        if (e.camera && (first || e.camera != lastCamera) && e.camera->clear()) {
            Rect p = e.camera->pixelRect();
            DrawCommand clear;
            clear.key = Handle<Camera>(e.camera).key() | (1ull << 63);
            clear.vertices = {{{p.x, p.y}, {0, 0}, e.camera->backgroundColor()},
                              {{p.x, p.yMax()}, {0, 1}, e.camera->backgroundColor()},
                              {{p.xMax(), p.yMax()}, {1, 1}, e.camera->backgroundColor()},
                              {{p.xMax(), p.y}, {1, 0}, e.camera->backgroundColor()}};
            list.commands.push_back(std::move(clear));
        }
        first = false;
        lastCamera = e.camera;
        RectTransform* rt = ui::Find<RectTransform>(e.canvas->element(), ui::kRectTransform);
        if (!rt) continue;
        auto root = RootCanvas::Transform(*rt);
        if (!root) continue;
        // A root has no parent rectangle to measure against, hence the zero size; PrepareCanvases
        // has set its anchors to zero and its size directly.
        Rect rect = rt->RectIn({0, 0});
        collector.canvas = e.canvas;
        Rect viewport = e.canvas->pixelRect();
        // The root's own rotation and scale are multiplied in here because RootCanvas::Transform
        // leaves them out. The viewport serves as the outermost clip.
        collector.Visit(e.canvas->element(), *root * Affine::Rotate(rt->rotation()) * Affine::Scale(rt->localScale().x, rt->localScale().y),
                        rect, viewport, 1.0f, 1.0f);
    }
    return list;
}

}  // namespace engine::canvasdraw
