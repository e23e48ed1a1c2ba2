/*
 * Turns rectangles into mesh vertices for sliced and partly filled pictures, and shrinks
 * rectangles to an aspect ratio. Straight fills crop a single quad; radial fills choose a centre,
 * a start angle and a signed sweep, which AddFan cuts into triangles reaching the rectangle's
 * edge. Positions inside the rectangle are mapped to texture coordinates in proportion, so a fill
 * uncovers the picture without stretching it. Angles are in radians, anticlockwise from the right,
 * with y upward.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::geometry {

namespace {

constexpr float kPi = 3.14159265358979f;

Vector2 UvAt(Rect position, Rect uv, Vector2 p) {
    // A rectangle with no width or height maps to the start of the uv range instead of dividing by
    // zero.
    float tx = position.width != 0 ? (p.x - position.x) / position.width : 0;
    float ty = position.height != 0 ? (p.y - position.y) / position.height : 0;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

// Where a ray from `c` at `angle` leaves the rectangle.
Vector2 RayToEdge(Rect r, Vector2 c, float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e9f;
    // Takes the nearest wall the ray is heading for. The tolerance matters when the centre lies on
    // a wall: at 90 degrees from the lower left corner, dx is a tiny rounding error, and counting
    // it would give a distance of 0 and collapse the triangle.
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (t > 1e8f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

void AddFan(Mesh& mesh, Rect position, Rect uv, Vector2 centre, float start, float sweep, Color color) {
    if (std::fabs(sweep) < 1e-6f) return;
    // Angles of the corners seen from the centre, so that no triangle straddles one.
    std::vector<float> angles{start, start + sweep};
    const Vector2 corners[4] = {position.min(), {position.x, position.yMax()}, position.max(), {position.xMax(), position.y}};
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    for (const Vector2& corner : corners) {
        // A corner at the centre has no direction, as happens with Radial90.
        if (corner == centre) continue;
        float a = std::atan2(corner.y - centre.y, corner.x - centre.x);
        // atan2 answers within half a turn of zero, but a sweep can run from 270 to 630 degrees,
        // so whole turns are tried. A corner at -135 degrees is then found at 585, with k = 2.
        for (int k = -2; k <= 2; ++k) {
            float candidate = a + k * 2 * kPi;
            if (candidate > lo && candidate < hi) angles.push_back(candidate);
        }
    }
    // Sorting puts clockwise sweeps in ascending order too, so both directions give triangles with
    // the same winding.
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        float a0 = angles[i], a1 = angles[i + 1];
        if (a1 - a0 < 1e-6f) continue;
        Vector2 p0 = RayToEdge(position, centre, a0), p1 = RayToEdge(position, centre, a1);
        mesh.vertices.push_back({centre, UvAt(position, uv, centre), color});
        mesh.vertices.push_back({p0, UvAt(position, uv, p0), color});
        mesh.vertices.push_back({p1, UvAt(position, uv, p1), color});
        // The last point is repeated because the mesh holds four vertices per quad, as in AddQuad.
        mesh.vertices.push_back({p1, UvAt(position, uv, p1), color});
    }
}

}  // namespace

void AddSliced(Mesh& mesh, Rect p, Rect uv, Borders b, Borders ub, Color color, bool fillCenter) {
    // Borders of 30 and 30 on a width of 40 scale by 2/3 to 20 each, leaving no middle. The
    // texture borders are not scaled, so corners are squeezed, not cropped. The second test keeps
    // a zero sum out of the division.
    float sx = b.left + b.right > p.width && b.left + b.right > 0 ? p.width / (b.left + b.right) : 1.0f;
    float sy = b.bottom + b.top > p.height && b.bottom + b.top > 0 ? p.height / (b.bottom + b.top) : 1.0f;
    b = {b.left * sx, b.bottom * sy, b.right * sx, b.top * sy};
    const float xs[4] = {p.x, p.x + b.left, p.xMax() - b.right, p.xMax()};
    const float ys[4] = {p.y, p.y + b.bottom, p.yMax() - b.top, p.yMax()};
    const float us[4] = {uv.x, uv.x + ub.left, uv.xMax() - ub.right, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + ub.bottom, uv.yMax() - ub.top, uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Absent borders and a middle squeezed to nothing leave empty cells, which get no
            // quad.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.AddQuad(Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]), Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), color);
        }
}

void AddFilled(Mesh& mesh, Rect p, Rect uv, const FillSettings& fill, Color color) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
        Rect shown = p;
        if (fill.method == FillMethod::Horizontal) {
            shown.width = p.width * amount;
            // Filling 0.25 of a width of 100 from the right shows 75 to 100, with the matching
            // quarter of the texture.
            if (fill.origin == 1) shown.x = p.xMax() - shown.width;
        } else {
            shown.height = p.height * amount;
            if (fill.origin == 1) shown.y = p.yMax() - shown.height;
        }
        Vector2 uv0 = UvAt(p, uv, shown.min()), uv1 = UvAt(p, uv, shown.max());
        mesh.AddQuad(shown, Rect::MinMax(uv0.x, uv0.y, uv1.x, uv1.y), color);
        return;
    }
    // A full circle covers the whole rectangle, so one quad replaces the fan.
    if (amount >= 1 && fill.method == FillMethod::Radial360) {
        mesh.AddQuad(p, uv, color);
        return;
    }
    // Wraps any origin into 0 to 3 for the tables below. The remainder of a negative number is
    // negative in C++, hence the added 4: -1 becomes 3.
    int origin = ((fill.origin % 4) + 4) % 4;
    float direction = fill.clockwise ? -1.0f : 1.0f;
    Vector2 centre;
    float start = 0, range = 0;
    switch (fill.method) {
    case FillMethod::Radial90: {
        const Vector2 corners[4] = {p.min(), {p.x, p.yMax()}, p.max(), {p.xMax(), p.y}};
        centre = corners[origin];
        // Clockwise from the corner: start on the edge that leaves it anticlockwise-most.
        const float clockwiseStart[4] = {90, 0, 270, 180};
        // Anticlockwise fills begin at the opposite end of the same quarter: from the lower left,
        // clockwise runs 90 to 0 and anticlockwise 0 to 90.
        start = (fill.clockwise ? clockwiseStart[origin] : clockwiseStart[origin] - 90) * kPi / 180;
        range = kPi / 2;
        break;
    }
    case FillMethod::Radial180: {
        const Vector2 edges[4] = {{p.center().x, p.y}, {p.x, p.center().y}, {p.center().x, p.yMax()}, {p.xMax(), p.center().y}};
        centre = edges[origin];
        const float clockwiseStart[4] = {180, 90, 0, 270};
        // From the bottom edge, clockwise runs 180 to 0, left over the top to the right;
        // anticlockwise starts at 0.
        start = (fill.clockwise ? clockwiseStart[origin] : clockwiseStart[origin] - 180) * kPi / 180;
        range = kPi;
        break;
    }
    default: {
        centre = p.center();
        // A full turn begins at the origin's side in either direction, so there is one table. From
        // the bottom, a clockwise quarter goes from 270 to 180 degrees.
        const float startAngle[4] = {270, 0, 90, 180};
        start = startAngle[origin] * kPi / 180;
        range = 2 * kPi;
        break;
    }
    }
    AddFan(mesh, p, uv, centre, start, direction * range * amount, color);
}

Rect PreserveAspect(Rect r, float aspect, Vector2 pivot) {
    // An unusable aspect or an empty rectangle comes back unchanged, which also protects the
    // divisions below.
    if (!(aspect > 0) || r.width <= 0 || r.height <= 0) return r;
    float current = r.width / r.height;
    Rect out = r;
    // Too wide, so the width gives way: 200 by 100 at aspect 1 becomes 100 by 100, moved 50 to the
    // right with pivot 0.5. Otherwise the height is reduced in the same manner.
    if (current > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * pivot.y;
    }
    return out;
}

}  // namespace engine::geometry
