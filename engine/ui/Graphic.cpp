/*
 * Tells the drawing and layout passes that a graphic has changed, and supplies helpers for picture
 * scale and quads. A new colour raises the UI revision alone; enabling or disabling also queues
 * the rectangle for layout.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ComponentKinds.h"
#include "engine/ui/UiChanges.h"

namespace engine {

float PicturePixelScale(float pixelScale, float ownScale) {
    if (!(ownScale > 0) || std::fabs(ownScale - 1.0f) < 1e-3f) return pixelScale;
    // A pixel scale of 2.6 with an own scale of 1.3 gives 2.6 / 1.3 * 1.25 = 2.5. The floor keeps
    // tiny scales from rounding to zero.
    float steady = std::max(0.25f, std::round(ownScale * 4.0f) / 4.0f);
    return pixelScale / ownScale * steady;
}

void Mesh::AddQuad(Rect p, Rect uv, Color color) {
    vertices.push_back({{p.x, p.y}, {uv.x, uv.y}, color});
    vertices.push_back({{p.x, p.yMax()}, {uv.x, uv.yMax()}, color});
    vertices.push_back({{p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, color});
    vertices.push_back({{p.xMax(), p.y}, {uv.xMax(), uv.y}, color});
}

RectTransform* Graphic::rectTransform() const { return ui::Find<RectTransform>(element(), ui::kRectTransform); }

void Graphic::color(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

Rect Graphic::screenRect() const {
    RectTransform* rect = rectTransform();
    return rect ? rect->worldRect() : Rect{};
}

void Graphic::OnEnable() { SetLayoutDirty(); }
void Graphic::OnDisable() { SetLayoutDirty(); }
void Graphic::SetVerticesDirty() { ui::MarkChanged(); }
void Graphic::SetLayoutDirty() {
    // Raised separately because MarkLayoutDirty does nothing without a rectangle or while a layout
    // runs.
    ui::MarkChanged();
    if (RectTransform* rect = rectTransform()) ui::MarkLayoutDirty(rect);
}

}  // namespace engine
