/*
 * Paints the splash pie from layered signed-distance shapes and wraps it as a named sprite.
 * PaintSplashPicture lays the parts from back to front, so the order of its Fill calls decides
 * what covers what. The direct and background versions share it and differ in when the pixels are
 * made; RegisterSplashPicture uses the background one.
 */
#include "app/ui/SplashPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/ui/ShapePainter.h"
#include "engine/render/Texture.h"

namespace ovf {

namespace {

using namespace shapes;

// A curl of steam: a wave rising from (x, bottom) to top that widens and thins as it goes, one
// shape (the nearest of its pieces), so the pieces' joints do not darken.
void Steam(Painter& painter, float x, float bottom, float top, float phase) {
    constexpr int STEPS = 24;
    std::vector<Point> points;
    for (int i = 0; i <= STEPS; ++i) {
        const float t = static_cast<float>(i) / STEPS;
        // The sway grows from 2 units at the foot to 5 at the top. With a half width of at most
        // 2.2, the curl stays inside the 8 units that Fill is given on each side.
        points.push_back({x + std::sin(t * 5.2f + phase) * (2.0f + 3.0f * t), bottom + (top - bottom) * t});
    }
    painter.Fill(
        [&](Point p) {
            float nearest = 1e9f;
            for (int i = 1; i <= STEPS; ++i) {
                const float t = static_cast<float>(i) / STEPS;
                // Taking the minimum over all pieces lets the translucent colour be laid once;
                // separate fills would add up where pieces overlap.
                nearest = std::min(nearest, Segment(p, points[i - 1], points[i], 2.2f - 0.8f * t));
            }
            return nearest;
        },
        CRUST_DARK, 0.45f, x - 8, top - 3, x + 8, bottom + 3);
}

engine::Bitmap PaintSplashPicture(float pixelsPerUnit) {
    Painter painter(SPLASH_PICTURE_UNITS, SPLASH_PICTURE_UNITS, pixelsPerUnit);
    const float cx = SPLASH_PICTURE_UNITS / 2;

    // The phases differ so that the three curls do not sway in step.
    for (auto [x, phase] : {std::pair{cx - 18.0f, 0.0f}, std::pair{cx, 2.1f}, std::pair{cx + 18.0f, 4.2f}})
        Steam(painter, x, 44, 10, phase);

    // The dish, with its lighter lip.
    painter.Fill([=](Point p) { return Dish(p, cx, 84, 106, 96, 74, 6); }, RASPBERRY_DARK, 1, 10, 82, 118, 108);
    // Same top edge and width as the body, but only 8 units high, so it covers just the upper
    // strip.
    painter.Fill([=](Point p) { return Dish(p, cx, 84, 92, 96, 90, 4); }, RASPBERRY, 1, 10, 82, 118, 94);
    // The dome of the pie, lit from the upper left.
    painter.Fill([=](Point p) { return std::max(Ellipse(p, {cx, 86}, 44, 32), p.y - 86); }, CARAMEL, 1, 18, 52, 110, 88);
    // The maximum of two distances keeps their overlap, so the highlight cannot spill past an
    // ellipse slightly smaller than the dome.
    painter.Fill([=](Point p) { return std::max(Ellipse(p, {cx - 16, 68}, 14, 6), Ellipse(p, {cx, 86}, 40, 28)); },
                 CARAMEL_LIGHT, 0.6f, 30, 58, 66, 78);
    // Steam vents cut into the crust.
    for (auto [a, b] : {std::pair{Point{cx - 20, 70}, Point{cx - 16, 78}}, std::pair{Point{cx, 66}, Point{cx, 76}},
                        std::pair{Point{cx + 20, 70}, Point{cx + 16, 78}}})
        painter.Fill([a = a, b = b](Point p) { return Segment(p, a, b, 1.6f); }, CRUST_DARK, 1, std::min(a.x, b.x) - 3, a.y - 3,
                     std::max(a.x, b.x) + 3, b.y + 3);
    // The crimped rim: a band of crust with a scallop on it every eleven units.
    painter.Fill([=](Point p) { return Segment(p, {18, 86}, {110, 86}, 5); }, CRUST, 1, 12, 80, 116, 92);
    // Centres run from 20 to 20 + 8 * 11 = 108, so with radius 6 the scallops span 14 to 114,
    // within the band's 13 to 115.
    for (int i = 0; i < 9; ++i) {
        const Point c{20.0f + i * 11.0f, 85};
        painter.Fill([=](Point p) { return Circle(p, c, 6); }, CARAMEL, 1, c.x - 7, c.y - 7, c.x + 7, c.y + 7);
        painter.Fill([=](Point p) { return Circle(p, {c.x - 1.5f, c.y - 2}, 2.2f); }, CARAMEL_LIGHT, 0.8f, c.x - 5,
                     c.y - 5, c.x + 2, c.y + 2);
    }
    // A raspberry on top with a pistachio leaf.
    painter.Fill([=](Point p) { return Ellipse(p, {cx + 7, 50}, 7, 3.2f); }, PISTACHIO, 1, cx, 45, cx + 15, 55);
    // Painted after the leaf, so the berry covers the leaf's near end.
    painter.Fill([=](Point p) { return Circle(p, {cx, 55}, 8); }, RASPBERRY, 1, cx - 9, 46, cx + 9, 64);
    for (Point seed : {Point{cx - 3, 52}, Point{cx + 3, 54}, Point{cx - 1, 58}, Point{cx + 4, 59}, Point{cx - 5, 57}})
        painter.Fill([=](Point p) { return Circle(p, seed, 1.2f); }, RASPBERRY_LIGHT, 0.9f, seed.x - 2, seed.y - 2,
                     seed.x + 2, seed.y + 2);

    // Clear pixels take the crust's colour, so filtered edges blend towards caramel.
    return painter.ToBitmap(CARAMEL);
}

std::shared_ptr<engine::Sprite> Named(std::shared_ptr<engine::Texture> texture, float pixelsPerUnit) {
    // The sprite gets the density it was painted at: 384 pixels at density 3 stand for 128 units.
    auto sprite = engine::Sprite::FromTexture(std::move(texture), pixelsPerUnit);
    sprite->name = SPLASH_PICTURE_SPRITE;
    return sprite;
}

}  // namespace

std::shared_ptr<engine::Sprite> DrawSplashPicture(float pixelsPerUnit, bool readable) {
    return Named(engine::Texture::FromBitmap(PaintSplashPicture(pixelsPerUnit), readable), pixelsPerUnit);
}

std::shared_ptr<engine::Sprite> DrawSplashPictureInBackground(float pixelsPerUnit, bool readable) {
    // The texture needs its size before anything is painted. PixelsFor is also what Painter's
    // constructor uses, so the later bitmap matches it.
    const int size = Painter::PixelsFor(SPLASH_PICTURE_UNITS, pixelsPerUnit);
    // The density is captured by value, as the painting may run after this function has returned.
    return Named(engine::Texture::Painted(size, size, [pixelsPerUnit] { return PaintSplashPicture(pixelsPerUnit); }, readable),
                 pixelsPerUnit);
}

void RegisterSplashPicture() {
    // A second call finds the name taken and starts no new painting.
    if (!engine::Sprites::Find(SPLASH_PICTURE_SPRITE))
        engine::Sprites::Register(SPLASH_PICTURE_SPRITE, DrawSplashPictureInBackground());
}

}  // namespace ovf
