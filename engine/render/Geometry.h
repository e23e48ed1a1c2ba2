/*
 * Small value types for positions, rectangles, borders and 2D transforms, with their arithmetic
 * inline. Nothing is validated on construction: a Rect may have a zero or negative size, which
 * empty() reports and Union takes into account.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vector2 a, Vector2 b) = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(Vector3 a, Vector3 b) = default;
};

// A rectangle with its origin at the lower left (y grows upward), as the UI measures everything.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool empty() const { return width <= 0 || height <= 0; }
    // The left and bottom edges belong to the rectangle, the right and top do not, so a point on
    // the border between two adjoining rectangles is in just one of them.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }

    static Rect MinMax(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }
    Rect Intersect(const Rect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        // Rectangles that are apart or merely touch give a zero size rather than a negative one.
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return MinMax(x0, y0, x1, y1);
    }
    Rect Union(const Rect& o) const {
        // An empty rectangle adds nothing, not even its position, so bounds can be gathered
        // starting from a default Rect.
        if (empty()) return o;
        if (o.empty()) return *this;
        return MinMax(std::min(x, o.x), std::min(y, o.y), std::max(xMax(), o.xMax()), std::max(yMax(), o.yMax()));
    }
    friend bool operator==(const Rect& a, const Rect& b) = default;
};

// Left, bottom, right, top: nine-slice borders and paddings.
struct Borders {
    float left = 0, bottom = 0, right = 0, top = 0;
    friend bool operator==(const Borders& a, const Borders& b) = default;
};

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The right-hand transform acts first: Translate(10, 0) * Scale(2, 2) takes (1, 1) to (2, 2)
    // and then to (12, 2).
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as Scale(0, 1), has no inverse; the identity
        // is returned, which callers cannot tell from a real result.
        if (det == 0) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted matrix: scaling by 2 with tx 10 inverts
        // to scaling by 0.5 with tx -5, so x = 20 returns to 5.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // An exact test: a Rotate(180) does not pass, because the sine of the rounded angle is not
    // quite 0.
    bool AxisAligned() const { return b == 0 && c == 0; }
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counterclockwise with y upward: 90 degrees turns (1, 0) into (0, 1), up to rounding.
    static Affine Rotate(float degrees) {
        if (degrees == 0) return {};
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

}  // namespace engine
