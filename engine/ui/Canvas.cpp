/*
 * Implements cameras, canvases, canvas scalers and canvas groups, plus the matrix that places a
 * root canvas on the screen. Pixel areas pass from Camera::pixelRect through Canvas::pixelRect to
 * CanvasScaler::Apply, which turns them into the canvas's scale factor; RootCanvas::Transform then
 * combines area and scale. Setters that affect drawing report through ui::MarkChanged, and a new
 * scale factor also marks the canvas's rectangle for layout. Groups instead tell the elements
 * below them when their input flags or enabled state change.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/ComponentKinds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiChanges.h"

namespace engine {

namespace {

Canvas* DrivingCanvas(const RectTransform& rect) {
    Canvas* canvas = ui::Find<Canvas>(rect.element(), ui::kCanvas);
    if (!canvas || !canvas->enabled() || !canvas->isRootCanvas()) return nullptr;
    return canvas;
}

// Searches depth first, parent before children, so the first enabled camera in tree order wins. An
// inactive element rules out its whole subtree.
Camera* FirstCamera(const Element& element) {
    if (!element.activeInHierarchy()) return nullptr;
    if (Camera* camera = element.GetComponent<Camera>(); camera && camera->enabled()) return camera;
    for (const auto& child : element.children())
        if (Camera* found = FirstCamera(*child)) return found;
    return nullptr;
}

}  // namespace

void Camera::rect(Rect r) {
    rect_ = r;
    ui::MarkChanged();
}
void Camera::depth(float d) {
    depth_ = d;
    ui::MarkChanged();
}
void Camera::clear(bool c) {
    clear_ = c;
    ui::MarkChanged();
}
void Camera::backgroundColor(Color c) {
    background_ = c;
    ui::MarkChanged();
}
void Camera::OnEnable() { ui::MarkChanged(); }
void Camera::OnDisable() { ui::MarkChanged(); }

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Cutting to the unit square keeps the viewport on the screen: {0.5, 0, 1, 1} on 800 x 600
    // pixels becomes {0.5, 0, 0.5, 1}, which gives {400, 0, 400, 600}.
    Rect r = rect_.Intersect({0, 0, 1, 1});
    return {r.x * w, r.y * h, r.width * w, r.height * h};
}

void Canvas::sortingOrder(int order) {
    sortingOrder_ = order;
    ui::MarkChanged();
}
void Canvas::worldCamera(Camera* camera) {
    camera_ = camera;
    ui::MarkChanged();
}
void Canvas::scaleFactor(float factor) {
    // Written as a negated test so that NaN is refused along with zero and negative factors;
    // canvas sizes are divided by this value. Ignoring an equal factor lets the scaler apply
    // itself repeatedly without dirtying the layout each time.
    if (!(factor > 0) || factor == scaleFactor_) return;
    scaleFactor_ = factor;
    ui::MarkChanged();
    if (auto* rect = ui::Find<RectTransform>(element(), ui::kRectTransform)) ui::MarkLayoutDirty(rect);
}

bool Canvas::isRootCanvas() const {
    // Disabled canvases above do not count, so a nested canvas becomes a root when those above it
    // are switched off.
    for (Element* e = element().parent(); e; e = e->parent())
        if (Canvas* c = ui::Find<Canvas>(*e, ui::kCanvas); c && c->enabled()) return false;
    return true;
}

Camera* Canvas::camera() const {
    if (Camera* own = camera_.get(); own && own->enabled() && own->element().activeInHierarchy()) return own;
    if (camera_) return nullptr;  // its camera is off: the canvas is not drawn
    // Nothing is cached: each call walks the scene until a camera turns up.
    for (const auto& root : scene().roots())
        if (Camera* found = FirstCamera(*root)) return found;
    return nullptr;
}

Rect Canvas::pixelRect() const {
    // A canvas whose own camera is off also falls back to the whole screen here, although it is
    // not drawn.
    if (Camera* cam = camera()) return cam->pixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::OnEnable() {
    ui::MarkChanged();
    if (auto* rect = ui::Find<RectTransform>(element(), ui::kRectTransform)) ui::MarkLayoutDirty(rect);
}
void Canvas::OnDisable() { ui::MarkChanged(); }

void CanvasScaler::uiScaleMode(ScaleMode mode) {
    mode_ = mode;
    if (isActiveAndEnabled()) Apply();
}
void CanvasScaler::referenceResolution(Vector2 size) {
    reference_ = size;
    if (isActiveAndEnabled()) Apply();
}
void CanvasScaler::matchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    if (isActiveAndEnabled()) Apply();
}
void CanvasScaler::scaleFactor(float factor) {
    constantScale_ = factor > 0 ? factor : constantScale_;
    if (isActiveAndEnabled()) Apply();
}

float CanvasScaler::ScaleFor(Vector2 viewport) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    // Without this guard the logarithms below would produce infinities or NaN.
    if (reference_.x <= 0 || reference_.y <= 0 || viewport.x <= 0 || viewport.y <= 0) return 1;
    // With a reference of 414 x 736 and a viewport of 828 x 736, logW is 1 and logH is 0: match 0
    // gives 2, match 1 gives 1, and match 0.5 gives about 1.41.
    float logW = std::log2(viewport.x / reference_.x), logH = std::log2(viewport.y / reference_.y);
    return std::exp2(logW + (logH - logW) * match_);
}

void CanvasScaler::Apply() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) return;
    canvas->scaleFactor(ScaleFor(canvas->pixelRect().size()));
}

void CanvasScaler::OnEnable() { Apply(); }
void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->scaleFactor(1);
}

void CanvasGroup::alpha(float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    if (a == alpha_) return;
    alpha_ = a;
    ui::MarkChanged();
}
// What the group allows is told to the elements below it when it changes, so that nothing has to ask
// the groups above it every frame.
void CanvasGroup::interactable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    // A disabled group stays silent; OnEnable announces its flags later.
    if (isActiveAndEnabled()) element().SendToEnabledComponents(&Component::OnCanvasGroupChanged);
}
void CanvasGroup::ignoreParentGroups(bool v) {
    if (v == ignoreParentGroups_) return;
    ignoreParentGroups_ = v;
    ui::MarkChanged();
    if (isActiveAndEnabled()) element().SendToEnabledComponents(&Component::OnCanvasGroupChanged);
}
void CanvasGroup::OnEnable() {
    inEffect_ = true;
    ui::MarkChanged();
    element().SendToEnabledComponents(&Component::OnCanvasGroupChanged);
}
void CanvasGroup::OnDisable() {
    // Cleared before the message goes out, so that listeners asking inEffect() already see the
    // group as gone.
    inEffect_ = false;
    ui::MarkChanged();
    // Sent while the element may be going inactive: the components below that stay enabled hear it.
    element().SendToEnabledComponents(&Component::OnCanvasGroupChanged);
}

bool RootCanvas::Drives(const RectTransform& rect) { return DrivingCanvas(rect) != nullptr; }

std::optional<Affine> RootCanvas::Transform(const RectTransform& rect) {
    Canvas* canvas = DrivingCanvas(rect);
    if (!canvas) return std::nullopt;
    Rect pixels = canvas->pixelRect();
    float s = canvas->scaleFactor();
    Vector2 pivot = rect.pivot();
    // Scales about the pivot first, then moves the pivot to its place in the viewport. For 800 x
    // 600 pixels at the origin, pivot (0.5, 0.5) and scale 2, the point (10, 0) lands on (420,
    // 300).
    return Affine::Translate(pixels.x + pixels.width * pivot.x, pixels.y + pixels.height * pivot.y) * Affine::Scale(s, s);
}

}  // namespace engine

