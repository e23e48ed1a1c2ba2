#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"

namespace ovf::shapes {

struct Rgb {
    float r, g, b;
};

constexpr Rgb Hex(unsigned value) {
    return {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
}

// The palette's colours, with the lighter and darker shades the app's own pictures use.
constexpr Rgb RASPBERRY = Hex(0xC8385A);
constexpr Rgb RASPBERRY_DARK = Hex(0x9E2443);
constexpr Rgb RASPBERRY_LIGHT = Hex(0xE2738D);
constexpr Rgb CARAMEL = Hex(0xF2A541);
constexpr Rgb CARAMEL_LIGHT = Hex(0xF9C97F);
constexpr Rgb CRUST = Hex(0xE08A2E);
constexpr Rgb CRUST_DARK = Hex(0xB9661B);
constexpr Rgb PISTACHIO = Hex(0x5E9C76);
constexpr Rgb PISTACHIO_LIGHT = Hex(0x9CC7A9);
constexpr Rgb CREAM = Hex(0xFBF4EA);
constexpr Rgb WHITE = Hex(0xFFFFFF);
constexpr Rgb CHOCOLATE = Hex(0x3A2A22);
constexpr Rgb CHOCOLATE_LIGHT = Hex(0x6B4A3A);
constexpr Rgb DIVIDER = Hex(0xEADFD3);

struct Point {
    float x, y;  // canvas units, y downward
};

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances in units (negative inside).
inline float Circle(Point p, Point c, float r) { return Length(p.x - c.x, p.y - c.y) - r; }

// Close to the true distance near the outline, which is all the edge's smoothing needs.
inline float Ellipse(Point p, Point c, float rx, float ry) {
    const float k = Length((p.x - c.x) / rx, (p.y - c.y) / ry);
    return (k - 1) * std::min(rx, ry);
}

float Segment(Point p, Point a, Point b, float halfWidth);
// A rectangle from (left, top) to (right, bottom) with rounded corners.
float Box(Point p, float left, float top, float right, float bottom, float radius);
// A triangle through three corners (any winding).
float Triangle(Point p, Point a, Point b, Point c);
// A five-pointed star around c, its points at radius r and its inner corners at r * inner.
float Star(Point p, Point c, float r, float inner, float turn);
// A heart around c, about 2r wide.
float Heart(Point p, Point c, float r);
// A trapezoid from y = top to y = bottom, its width shrinking from topWidth to bottomWidth, with
// rounded corners.
float Dish(Point p, float cx, float top, float bottom, float topWidth, float bottomWidth, float radius);

// Paints anti-aliased shapes, each in the box it fits in, into a transparent picture of width x
// height units at the given density.
class Painter {
  public:
    Painter(float widthUnits, float heightUnits, float pixelsPerUnit);
    // The pixels a picture of `units` takes at a density, as a painter makes it.
    static int PixelsFor(float units, float pixelsPerUnit);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    // Lays a shape over what is there, within the box it fits in (units).
    template <class Shape>
    void Fill(Shape shape, Rgb colour, float alpha, float left, float top, float right, float bottom) {
        const int x0 = std::max(0, static_cast<int>(left * scale_) - 1);
        const int y0 = std::max(0, static_cast<int>(top * scale_) - 1);
        const int x1 = std::min(width_, static_cast<int>(right * scale_) + 2);
        const int y1 = std::min(height_, static_cast<int>(bottom * scale_) + 2);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Point p{(static_cast<float>(x) + 0.5f) / scale_, (static_cast<float>(y) + 0.5f) / scale_};
                const float coverage = std::clamp(0.5f - shape(p) * scale_, 0.0f, 1.0f) * alpha;
                if (coverage > 0) Blend(x, y, colour, coverage);
            }
    }

    // `clearColour` is what fully clear texels keep, so filtering at a shape's edge does not darken it.
    engine::Bitmap ToBitmap(Rgb clearColour) const;

  private:
    void Blend(int x, int y, Rgb colour, float coverage);

    float scale_;
    int width_, height_;
    std::vector<float> rgba_;
};

}  // namespace ovf::shapes
