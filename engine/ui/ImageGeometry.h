#pragma once

#include "engine/render/Geometry.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 corners 0 lower left,
// 1 upper left, 2 upper right, 3 lower right; Radial180 edges 0 bottom, 1 left, 2 top, 3 right;
// Radial360 0 bottom, 1 right, 2 top, 3 left.
struct FillSettings {
    FillMethod method = FillMethod::Radial360;
    int origin = 0;
    float amount = 1;
    bool clockwise = true;
};

namespace geometry {

// Nine quads (eight without the centre): corners keep their size, edges stretch one way, the centre
// both. Borders that do not fit the rectangle shrink in proportion.
void AddSliced(Mesh& mesh, Rect position, Rect uv, Borders border, Borders uvBorder, Color color, bool fillCenter = true);

// The part of a quad that a fill shows; radial fills become a fan of triangles (as quads whose last
// two corners coincide).
void AddFilled(Mesh& mesh, Rect position, Rect uv, const FillSettings& fill, Color color);

// The largest rectangle of the given aspect (width ÷ height) inside `r`, placed by `pivot`.
Rect PreserveAspect(Rect r, float aspect, Vector2 pivot);

}  // namespace geometry
}  // namespace engine
