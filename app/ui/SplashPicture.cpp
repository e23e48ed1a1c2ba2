#include "app/ui/SplashPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"

namespace ovf {

namespace {

struct Rgb {
    float r, g, b;
};

constexpr Rgb Hex(unsigned value) {
    return {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
}

// The palette's colours and the pie's own shades of caramel.
constexpr Rgb RASPBERRY = Hex(0xC8385A);
constexpr Rgb RASPBERRY_DARK = Hex(0x9E2443);
constexpr Rgb RASPBERRY_LIGHT = Hex(0xE2738D);
constexpr Rgb CARAMEL = Hex(0xF2A541);
constexpr Rgb CARAMEL_LIGHT = Hex(0xF9C97F);
constexpr Rgb CRUST = Hex(0xE08A2E);
constexpr Rgb CRUST_DARK = Hex(0xB9661B);
constexpr Rgb PISTACHIO = Hex(0x5E9C76);

struct Point {
    float x, y;  // canvas units, y downward
};

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances in units (negative inside).
float Circle(Point p, Point c, float r) { return Length(p.x - c.x, p.y - c.y) - r; }

// Close to the true distance near the outline, which is all the edge's smoothing needs.
float Ellipse(Point p, Point c, float rx, float ry) {
    const float k = Length((p.x - c.x) / rx, (p.y - c.y) / ry);
    return (k - 1) * std::min(rx, ry);
}

float Segment(Point p, Point a, Point b, float halfWidth) {
    const float bx = b.x - a.x, by = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * bx + (p.y - a.y) * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return Length(p.x - a.x - bx * t, p.y - a.y - by * t) - halfWidth;
}

// A trapezoid from y = top to y = bottom, its width shrinking from topWidth to bottomWidth, with
// rounded corners.
float Dish(Point p, float cx, float top, float bottom, float topWidth, float bottomWidth, float radius) {
    const float t = std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f);
    const float half = (topWidth + (bottomWidth - topWidth) * t) / 2 - radius;
    const float dx = std::fabs(p.x - cx) - half;
    const float dy = std::max(top + radius - p.y, p.y - (bottom - radius));
    return Length(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - radius;
}

class Painter {
  public:
    Painter(float units, float pixelsPerUnit)
        : scale_(pixelsPerUnit), size_(static_cast<int>(std::lround(units * pixelsPerUnit))),
          rgba_(static_cast<std::size_t>(size_) * size_ * 4, 0.0f) {}

    // Lays a shape over what is there, within the box it fits in (units).
    template <class Shape>
    void Fill(Shape shape, Rgb colour, float alpha, float left, float top, float right, float bottom) {
        const int x0 = std::max(0, static_cast<int>(left * scale_) - 1);
        const int y0 = std::max(0, static_cast<int>(top * scale_) - 1);
        const int x1 = std::min(size_, static_cast<int>(right * scale_) + 2);
        const int y1 = std::min(size_, static_cast<int>(bottom * scale_) + 2);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Point p{(x + 0.5f) / scale_, (y + 0.5f) / scale_};
                const float coverage = std::clamp(0.5f - shape(p) * scale_, 0.0f, 1.0f) * alpha;
                if (coverage <= 0) continue;
                float* d = &rgba_[(static_cast<std::size_t>(y) * size_ + x) * 4];
                // Premultiplied, source over.
                d[0] = colour.r * coverage + d[0] * (1 - coverage);
                d[1] = colour.g * coverage + d[1] * (1 - coverage);
                d[2] = colour.b * coverage + d[2] * (1 - coverage);
                d[3] = coverage + d[3] * (1 - coverage);
            }
    }

    engine::Bitmap ToBitmap(Rgb clearColour) const {
        engine::Bitmap bitmap;
        bitmap.width = bitmap.height = size_;
        bitmap.rgba.resize(rgba_.size());
        for (std::size_t i = 0; i < rgba_.size(); i += 4) {
            const float a = rgba_[i + 3];
            // Clear texels keep a colour of the picture, so filtering at its edge does not darken it.
            const Rgb c = a > 0 ? Rgb{rgba_[i] / a, rgba_[i + 1] / a, rgba_[i + 2] / a} : clearColour;
            bitmap.rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            bitmap.rgba[i + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            bitmap.rgba[i + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            bitmap.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
        }
        return bitmap;
    }

  private:
    float scale_;
    int size_;
    std::vector<float> rgba_;
};

// A curl of steam: a wave rising from (x, bottom) to top that widens and thins as it goes, one
// shape (the nearest of its pieces), so the pieces' joints do not darken.
void Steam(Painter& painter, float x, float bottom, float top, float phase) {
    constexpr int STEPS = 24;
    std::vector<Point> points;
    for (int i = 0; i <= STEPS; ++i) {
        const float t = static_cast<float>(i) / STEPS;
        points.push_back({x + std::sin(t * 5.2f + phase) * (2.0f + 3.0f * t), bottom + (top - bottom) * t});
    }
    painter.Fill(
        [&](Point p) {
            float nearest = 1e9f;
            for (int i = 1; i <= STEPS; ++i) {
                const float t = static_cast<float>(i) / STEPS;
                nearest = std::min(nearest, Segment(p, points[i - 1], points[i], 2.2f - 0.8f * t));
            }
            return nearest;
        },
        CRUST_DARK, 0.45f, x - 8, top - 3, x + 8, bottom + 3);
}

}  // namespace

std::shared_ptr<engine::Sprite> DrawSplashPicture(float pixelsPerUnit, bool readable) {
    Painter painter(SPLASH_PICTURE_UNITS, pixelsPerUnit);
    const float cx = SPLASH_PICTURE_UNITS / 2;

    for (auto [x, phase] : {std::pair{cx - 18.0f, 0.0f}, std::pair{cx, 2.1f}, std::pair{cx + 18.0f, 4.2f}})
        Steam(painter, x, 44, 10, phase);

    // The dish, with its lighter lip.
    painter.Fill([=](Point p) { return Dish(p, cx, 84, 106, 96, 74, 6); }, RASPBERRY_DARK, 1, 10, 82, 118, 108);
    painter.Fill([=](Point p) { return Dish(p, cx, 84, 92, 96, 90, 4); }, RASPBERRY, 1, 10, 82, 118, 94);
    // The dome of the pie, lit from the upper left.
    painter.Fill([=](Point p) { return std::max(Ellipse(p, {cx, 86}, 44, 32), p.y - 86); }, CARAMEL, 1, 18, 52, 110, 88);
    painter.Fill([=](Point p) { return std::max(Ellipse(p, {cx - 16, 68}, 14, 6), Ellipse(p, {cx, 86}, 40, 28)); },
                 CARAMEL_LIGHT, 0.6f, 30, 58, 66, 78);
    // Steam vents cut into the crust.
    for (auto [a, b] : {std::pair{Point{cx - 20, 70}, Point{cx - 16, 78}}, std::pair{Point{cx, 66}, Point{cx, 76}},
                        std::pair{Point{cx + 20, 70}, Point{cx + 16, 78}}})
        painter.Fill([a = a, b = b](Point p) { return Segment(p, a, b, 1.6f); }, CRUST_DARK, 1, std::min(a.x, b.x) - 3, a.y - 3,
                     std::max(a.x, b.x) + 3, b.y + 3);
    // The crimped rim: a band of crust with a scallop on it every eleven units.
    painter.Fill([=](Point p) { return Segment(p, {18, 86}, {110, 86}, 5); }, CRUST, 1, 12, 80, 116, 92);
    for (int i = 0; i < 9; ++i) {
        const Point c{20.0f + i * 11.0f, 85};
        painter.Fill([=](Point p) { return Circle(p, c, 6); }, CARAMEL, 1, c.x - 7, c.y - 7, c.x + 7, c.y + 7);
        painter.Fill([=](Point p) { return Circle(p, {c.x - 1.5f, c.y - 2}, 2.2f); }, CARAMEL_LIGHT, 0.8f, c.x - 5,
                     c.y - 5, c.x + 2, c.y + 2);
    }
    // A raspberry on top with a pistachio leaf.
    painter.Fill([=](Point p) { return Ellipse(p, {cx + 7, 50}, 7, 3.2f); }, PISTACHIO, 1, cx, 45, cx + 15, 55);
    painter.Fill([=](Point p) { return Circle(p, {cx, 55}, 8); }, RASPBERRY, 1, cx - 9, 46, cx + 9, 64);
    for (Point seed : {Point{cx - 3, 52}, Point{cx + 3, 54}, Point{cx - 1, 58}, Point{cx + 4, 59}, Point{cx - 5, 57}})
        painter.Fill([=](Point p) { return Circle(p, seed, 1.2f); }, RASPBERRY_LIGHT, 0.9f, seed.x - 2, seed.y - 2,
                     seed.x + 2, seed.y + 2);

    auto sprite = engine::Sprite::FromTexture(engine::Texture::FromBitmap(painter.ToBitmap(CARAMEL), readable),
                                              pixelsPerUnit);
    sprite->name = SPLASH_PICTURE_SPRITE;
    return sprite;
}

void RegisterSplashPicture() {
    if (!engine::Sprites::Find(SPLASH_PICTURE_SPRITE)) engine::Sprites::Register(SPLASH_PICTURE_SPRITE, DrawSplashPicture());
}

}  // namespace ovf
