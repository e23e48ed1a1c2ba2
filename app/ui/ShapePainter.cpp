/*
 * Measures signed distances from a point to shapes and collects painted pixels in a float buffer.
 * Painter::Fill samples a distance function at pixel centres and turns the result into coverage,
 * Blend stacks the colour, and ToBitmap converts the buffer to 0 to 255 channels at the end.
 * Composite shapes take the minimum of simpler distances, which joins them.
 */
#include "app/ui/ShapePainter.h"

#include <numbers>

namespace ovf::shapes {

float Segment(Point p, Point a, Point b, float halfWidth) {
    const float bx = b.x - a.x, by = b.y - a.y;
    // Projects p onto the line and clamps to the ends, which rounds them. For a (0,0), b (10,0),
    // half width 2 and p (5,5), t is 0.5 and the result is 5 - 2 = 3. The ends must differ,
    // because the squared length is the divisor.
    const float t = std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(p.x - a.x - bx * t, p.y - a.y - by * t) - halfWidth;
}

float Box(Point p, float left, float top, float right, float bottom, float radius) {
    const float hx = (right - left) / 2, hy = (bottom - top) / 2;
    // Folds the point into one quadrant and measures from a box shrunk by the radius, which is
    // subtracted again below. In a 20 by 10 box with radius 2, the centre gives qx -8 and qy -3,
    // so the result is -3 - 2 = -5, the distance to the nearest side.
    const float qx = std::fabs(p.x - (left + hx)) - (hx - radius), qy = std::fabs(p.y - (top + hy)) - (hy - radius);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Triangle(Point p, Point a, Point b, Point c) {
    // The distance to the nearest edge, negative when the point lies on the inner side of all three.
    auto edge = [&](Point u, Point v) {
        const float ex = v.x - u.x, ey = v.y - u.y;
        const float t = std::clamp(((p.x - u.x) * ex + (p.y - u.y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        return Length(p.x - u.x - ex * t, p.y - u.y - ey * t);
    };
    auto side = [&](Point u, Point v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    const float d = std::min({edge(a, b), edge(b, c), edge(c, a)});
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    // The sign of each cross product tells the side of an edge. Accepting all positive or all
    // negative makes the winding irrelevant.
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}

float Star(Point p, Point c, float r, float inner, float turn) {
    // Ten triangles from the centre, one per half point.
    float best = 1e9f;
    for (int i = 0; i < 10; ++i) {
        // Each step turns 36 degrees, alternating between outer and inner radius. With turn 0 the
        // first corner is straight up, since y grows downward.
        const float a0 = turn + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        const float a1 = a0 + std::numbers::pi_v<float> / 5;
        const float r0 = i % 2 == 0 ? r : r * inner, r1 = i % 2 == 0 ? r * inner : r;
        const Point u{c.x + std::sin(a0) * r0, c.y - std::cos(a0) * r0};
        const Point v{c.x + std::sin(a1) * r1, c.y - std::cos(a1) * r1};
        best = std::min(best, Triangle(p, c, u, v));
    }
    return best;
}

float Heart(Point p, Point c, float r) {
    // Two circles overlap slightly in the middle, and a downward triangle closes the shape below
    // them.
    const float lobes = std::min(Circle(p, {c.x - r * 0.5f, c.y - r * 0.2f}, r * 0.55f),
                                 Circle(p, {c.x + r * 0.5f, c.y - r * 0.2f}, r * 0.55f));
    const float tip = Triangle(p, {c.x - r * 1.02f, c.y}, {c.x + r * 1.02f, c.y}, {c.x, c.y + r * 1.05f});
    return std::min(lobes, tip);
}

float Dish(Point p, float cx, float top, float bottom, float topWidth, float bottomWidth, float radius) {
    const float t = std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f);
    // The half width is interpolated at the point's own height, then reduced by the corner radius.
    // From 96 wide at y 84 to 74 at y 106 with radius 6, y 95 gives 85 / 2 - 6 = 36.5.
    const float half = (topWidth + (bottomWidth - topWidth) * t) / 2 - radius;
    const float dx = std::fabs(p.x - cx) - half;
    const float dy = std::max(top + radius - p.y, p.y - (bottom - radius));
    return Length(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - radius;
}

int Painter::PixelsFor(float units, float pixelsPerUnit) {
    // Rounds to the nearest pixel and never returns less than 1, so a tiny picture still has a
    // buffer.
    return std::max(1, static_cast<int>(std::lround(units * pixelsPerUnit)));
}

Painter::Painter(float widthUnits, float heightUnits, float pixelsPerUnit)
    : scale_(pixelsPerUnit), width_(PixelsFor(widthUnits, pixelsPerUnit)), height_(PixelsFor(heightUnits, pixelsPerUnit)),
      rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0.0f) {}

void Painter::Blend(int x, int y, Rgb colour, float coverage) {
    // No bounds check here: Fill clips its box to the picture before calling.
    float* d = &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    // Premultiplied, source over.
    d[0] = colour.r * coverage + d[0] * (1 - coverage);
    d[1] = colour.g * coverage + d[1] * (1 - coverage);
    d[2] = colour.b * coverage + d[2] * (1 - coverage);
    // Two layers of 0.5 coverage give 0.5 + 0.5 * 0.5 = 0.75.
    d[3] = coverage + d[3] * (1 - coverage);
}

engine::Bitmap Painter::ToBitmap(Rgb clearColour) const {
    engine::Bitmap bitmap;
    bitmap.width = width_;
    bitmap.height = height_;
    bitmap.rgba.resize(rgba_.size());
    for (std::size_t i = 0; i < rgba_.size(); i += 4) {
        const float a = rgba_[i + 3];
        // Divides the alpha back out of the stored colour; a fully clear pixel has nothing to
        // divide by and takes clearColour.
        const Rgb c = a > 0 ? Rgb{rgba_[i] / a, rgba_[i + 1] / a, rgba_[i + 2] / a} : clearColour;
        bitmap.rgba[i] = engine::RoundChannel(std::clamp(c.r, 0.0f, 1.0f) * 255);
        bitmap.rgba[i + 1] = engine::RoundChannel(std::clamp(c.g, 0.0f, 1.0f) * 255);
        bitmap.rgba[i + 2] = engine::RoundChannel(std::clamp(c.b, 0.0f, 1.0f) * 255);
        bitmap.rgba[i + 3] = engine::RoundChannel(std::clamp(a, 0.0f, 1.0f) * 255);
    }
    return bitmap;
}

}  // namespace ovf::shapes
