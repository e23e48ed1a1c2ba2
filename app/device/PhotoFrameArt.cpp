/*
 * Paints decorative picture frames from geometric shapes, so they can be drawn at whatever pixel
 * size is needed. DrawPhotoFrame parses the ID, picks a function from DESIGNS and lets it draw on
 * a FrameCanvas in units where the height is 100, x runs right and y runs down. Shapes are
 * functions of a point, negative inside and positive outside: std::min joins two, a minus sign
 * inverts one, and fabs less a half width leaves its outline. PhotoFrameArtwork shows the result
 * through FrameTexture, which shares recent drawings by design and size.
 */
#include "app/device/PhotoFrameArt.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <list>
#include <numbers>
#include <tuple>

#include "app/ui/ShapePainter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Element.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

namespace {

using namespace shapes;

constexpr float H = 100;  // every design's height in its own units
constexpr float PI = std::numbers::pi_v<float>;

// The same scatter on every drawing, so a frame looks alike on screen, in its button and in the
// shared picture.
class Scatter {
  public:
    // The sequence depends on the seed alone, and the multiplication sets neighbouring seeds such
    // as 10 and 11 far apart. An extra draw in a design shifts the values that follow it.
    explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float Next() {
        // Unsigned overflow wraps by definition. The low eight bits, the least random in this kind
        // of generator, are dropped; the other 24 fit a float exactly and give 0 up to, but not
        // including, 1.
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }

  private:
    std::uint32_t state_;
};

// A point in the frame of a shape turned by `angle` (radians) about c.
Point Turned(Point p, Point c, float angle) {
    // The point is turned back instead of the shape being turned forward. With an angle of PI/2 a
    // point 1 below c is tested as if it were 1 to its right, so the shape appears turned
    // clockwise.
    const float s = std::sin(angle), k = std::cos(angle);
    const float dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * k + dy * s, c.y - dx * s + dy * k};
}

// Thin layer over the Painter that works out the area to paint for common shapes. The four bounds
// given to a fill must enclose the shape, or it is cut off there.
struct FrameCanvas {
    Painter& painter;
    float w;  // width in units; the height is H

    template <class Shape>
    void Fill(Shape shape, Rgb colour, float alpha, float left, float top, float right, float bottom) {
        painter.Fill(shape, colour, alpha, left, top, right, bottom);
    }
    template <class Shape>
    void Around(Point c, float reach, Rgb colour, float alpha, Shape shape) {
        painter.Fill(shape, colour, alpha, c.x - reach, c.y - reach, c.x + reach, c.y + reach);
    }
    void Dot(Point c, float r, Rgb colour, float alpha = 1) {
        Around(c, r + 1, colour, alpha, [=](Point p) { return Circle(p, c, r); });
    }
    void Line(Point a, Point b, float halfWidth, Rgb colour, float alpha = 1) {
        // The area is the box around both ends, widened by the half width and one unit, so the
        // ends can come in either order.
        painter.Fill([=](Point p) { return Segment(p, a, b, halfWidth); }, colour, alpha,
                     std::min(a.x, b.x) - halfWidth - 1, std::min(a.y, b.y) - halfWidth - 1,
                     std::max(a.x, b.x) + halfWidth + 1, std::max(a.y, b.y) + halfWidth + 1);
    }
    // A shape over the band of `depth` units along the four edges, each point painted once.
    template <class Shape>
    void Band(float depth, Rgb colour, float alpha, Shape shape) {
        const float d = depth;
        auto part = [&](float l, float t, float r, float b) {
            // The half-open test gives a point on a seam to one strip; painted twice, it would
            // show as a darker line when alpha is below 1. The top and bottom strips own the
            // corners, so at depth 7 the side strips run from y 7 to 93.
            painter.Fill([&](Point p) { return p.x >= l && p.x < r && p.y >= t && p.y < b ? shape(p) : 1e9f; },
                         colour, alpha, l, t, r, b);
        };
        part(0, 0, w, d);
        part(0, H - d, w, H);
        part(0, d, d, H - d);
        part(w - d, d, w, H - d);
    }
    // A plain band of `depth` units along the edges with a rounded inner corner.
    void Border(float depth, float radius, Rgb colour, float alpha = 1) {
        // The rounded corners reach further in than the straight edges. Border(2.2, 3) therefore
        // paints a band 5.2 deep, and the inverted box leaves the middle free.
        const float reach = depth + radius;
        Band(reach, colour, alpha, [=, this](Point p) { return -Box(p, depth, depth, w - depth, H - depth, radius); });
    }
    // Points spread along the edges, closer to them than `depth`, nearer the edge more often.
    Point NearEdge(Scatter& s, float depth) {
        // One number walks the top, bottom, left and right edges in turn. With w 150, 320 is past
        // both 150-unit edges and lands on the left one at y 20.
        const float along = s.Next() * 2 * (w + H);
        // The product of two draws averages a quarter, so a depth of 16 puts points about 4 units
        // in on average.
        const float in = depth * s.Next() * s.Next();
        if (along < w) return {along, in};
        if (along < 2 * w) return {along - w, H - in};
        if (along < 2 * w + H) return {in, along - 2 * w};
        return {w - in, along - 2 * w - H};
    }
};

// Triangular flags on a sagging string across the top.
void Bunting(FrameCanvas& c, float top, float sag, float size) {
    const std::array<Rgb, 4> colours{RASPBERRY, CARAMEL, PISTACHIO, CREAM};
    // Half a sine wave: the string hangs at top on both sides and sags fully in the middle, from y
    // 2.5 to 9.5 in Design01.
    auto y = [&](float x) { return top + sag * std::sin(PI * x / c.w); };
    // The count is rounded down and the step stretched to fill the width. Size 8 on 133 units
    // gives 13 flags about 10.2 apart; a canvas narrower than 10 units gets none.
    const int flags = static_cast<int>(c.w / (size * 1.25f));
    const float step = c.w / static_cast<float>(flags);
    for (int i = 0; i < flags; ++i) {
        const float x0 = step * static_cast<float>(i) + step * 0.12f, x1 = x0 + step * 0.76f, xm = (x0 + x1) / 2;
        const Point a{x0, y(x0)}, b{x1, y(x1)}, tip{xm, y(xm) + size * 1.15f};
        c.Fill([=](Point p) { return Triangle(p, a, b, tip); }, colours[static_cast<std::size_t>(i) % 4], 1, x0 - 1,
               std::min(a.y, b.y) - 1, x1 + 1, tip.y + 1);
    }
    // The curve is drawn as 48 straight pieces, after the flags so that the string covers their
    // upper edges.
    for (int i = 0; i < 48; ++i) {
        const float x0 = c.w * static_cast<float>(i) / 48, x1 = c.w * static_cast<float>(i + 1) / 48;
        c.Line({x0, y(x0) - 0.3f}, {x1, y(x1) - 0.3f}, 0.35f, CHOCOLATE_LIGHT);
    }
}

void Design01(FrameCanvas& c) {
    c.Border(1.6f, 0, CREAM, 0.9f);
    Bunting(c, 2.5f, 7, 8);
}

void Design02(FrameCanvas& c) {  // a cake stand the bake stands on
    const float cx = c.w / 2, l = c.w * 0.1f, r = c.w * 0.9f;
    // Foot, stem and plate overlap (the stem runs from 86 to 92, the plate down to 87.5, the foot
    // from 91), so no gap shows between them. Later parts cover earlier ones.
    c.Fill([=](Point p) { return Dish(p, cx, 91, 98, 9, 16, 1.2f); }, WHITE, 1, cx - 10, 90, cx + 10, 99);
    c.Fill([=](Point p) { return Box(p, cx - 2.4f, 86, cx + 2.4f, 92, 0.8f); }, DIVIDER, 1, cx - 4, 85, cx + 4, 93);
    c.Fill([=](Point p) { return Box(p, l, 82, r, 87.5f, 2.7f); }, WHITE, 1, l - 1, 81, r + 1, 89);
    c.Fill([=](Point p) { return Box(p, l + 1, 85.6f, r - 1, 87.5f, 0.9f); }, DIVIDER, 1, l, 85, r, 88.5f);
    for (float x = l + 4; x < r - 3; x += 6) c.Dot({x, 84.2f}, 0.9f, RASPBERRY);
    c.Border(2.2f, 3, RASPBERRY, 0.95f);
}

void Design03(FrameCanvas& c) {  // flour dust with a rolling pin
    Scatter s(3);
    // Large, faint discs pile up around the corners and grow denser where they overlap, a haze
    // beneath the small specks.
    for (Point corner : {Point{0, 0}, Point{c.w, 0}, Point{0, H}, Point{c.w, H}})
        for (int i = 0; i < 5; ++i) c.Dot({corner.x + s.Between(-8, 8), corner.y + s.Between(-8, 8)}, s.Between(10, 20), WHITE, 0.12f);
    for (int i = 0; i < 520; ++i) c.Dot(c.NearEdge(s, 16), s.Between(0.25f, 1.4f), WHITE, s.Between(0.35f, 0.85f));
    const Point a{c.w - 30, 93}, b{c.w - 8, 80};
    // The handles come before the roll, which hides their inner ends; the highlight goes on last.
    c.Line({a.x - 5, a.y + 3}, a, 1.6f, CHOCOLATE_LIGHT);
    c.Line(b, {b.x + 5, b.y - 3}, 1.6f, CHOCOLATE_LIGHT);
    c.Line(a, b, 3.2f, CARAMEL_LIGHT);
    c.Line({a.x + 1, a.y - 2}, {b.x - 1, b.y - 2.4f}, 0.7f, WHITE, 0.6f);
}

void Design04(FrameCanvas& c) {  // the tent's striped roof and its tied-back flaps
    const float stripe = 8, depth = 11;
    // Rounded up so the roof spans the width; on 133 units that is 17 stripes, the last one cut by
    // the edge.
    const int stripes = static_cast<int>(std::ceil(c.w / stripe));
    for (int i = 0; i < stripes; ++i) {
        const float x0 = static_cast<float>(i) * stripe, xm = x0 + stripe / 2;
        const Rgb colour = i % 2 == 0 ? RASPBERRY : CREAM;
        // Box and circle are joined into one tongue: straight down to 11, then a half circle of
        // radius 4 to 15. The box starts above the picture so that its top edge doesn't show.
        c.Fill([=](Point p) { return std::min(Box(p, x0, -2, x0 + stripe, depth, 0), Circle(p, {xm, depth}, stripe / 2)); },
               colour, 1, x0 - 1, 0, x0 + stripe + 1, depth + stripe / 2 + 1);
    }
    c.Fill([=](Point p) { return Box(p, -1, -2, c.w + 1, 2.2f, 0); }, RASPBERRY_DARK, 1, 0, 0, c.w, 3);
    c.Fill([=](Point p) { return Triangle(p, {0, 14}, {c.w * 0.09f, 14}, {0, 62}); }, RASPBERRY_DARK, 1, 0, 13, c.w * 0.09f + 1, 63);
    c.Fill([=](Point p) { return Triangle(p, {c.w, 14}, {c.w * 0.91f, 14}, {c.w, 62}); }, RASPBERRY_DARK, 1, c.w * 0.91f - 1, 13, c.w, 63);
    c.Line({0, 44}, {5, 41}, 0.9f, CARAMEL);
    c.Line({c.w, 44}, {c.w - 5, 41}, 0.9f, CARAMEL);
}

void Design05(FrameCanvas& c) {  // gingham
    const float depth = 7;
    c.Band(depth, CREAM, 1, [](Point) { return -1.0f; });
    // Stripes 2 wide repeat every 4 units: v = 2 gives -1 (painted), v = 0 gives 1 (bare). Adding
    // 400, a multiple of 4, keeps fmod's argument positive without moving the pattern.
    auto checks = [](float v) { return std::fabs(std::fmod(v + 400, 4.0f) - 2) - 1; };
    // Two half-transparent passes make the gingham: where the upright and level stripes cross, the
    // colour is laid on twice and comes out darker.
    c.Band(depth, RASPBERRY, 0.45f, [=](Point p) { return checks(p.x); });
    c.Band(depth, RASPBERRY, 0.45f, [=](Point p) { return checks(p.y); });
    c.Band(depth + 1, WHITE, 1, [=](Point p) { return std::fabs(-Box(p, depth, depth, c.w - depth, H - depth, 0)) - 0.5f; });
}

void Sprinkle(FrameCanvas& c, Point at, float angle, float length, Rgb colour) {
    const Point d{std::cos(angle) * length / 2, std::sin(angle) * length / 2};
    c.Line({at.x - d.x, at.y - d.y}, {at.x + d.x, at.y + d.y}, 0.55f, colour);
}

void Design06(FrameCanvas& c) {  // sprinkles
    const std::array<Rgb, 6> colours{RASPBERRY, RASPBERRY_LIGHT, CARAMEL, PISTACHIO, WHITE, PISTACHIO_LIGHT};
    Scatter s(6);
    // Half a turn of angles is enough, as a sprinkle looks the same from either end.
    for (int i = 0; i < 260; ++i)
        Sprinkle(c, c.NearEdge(s, 15), s.Between(0, PI), s.Between(2.2f, 3.4f), colours[static_cast<std::size_t>(i) % 6]);
}

void Cupcake(FrameCanvas& c, float cx, float bottom, float size, Rgb frosting) {
    // The measurements are written for a size of 20 and scaled by k. Size 24 gives k = 1.2, so the
    // stalk's tip is 27 * 1.2 = 32.4 units above the bottom.
    const float k = size / 20;
    c.Fill([=](Point p) { return Dish(p, cx, bottom - 11 * k, bottom, 17 * k, 12 * k, 1.2f * k); }, CARAMEL, 1, cx - 10 * k,
           bottom - 12 * k, cx + 10 * k, bottom + 1);
    // The pleats stand 3.3 units apart at the top and 2.4 at the bottom, before scaling, so they
    // draw together downwards.
    for (int i = -2; i <= 2; ++i)
        c.Line({cx + static_cast<float>(i) * 3.3f * k, bottom - 10.5f * k}, {cx + static_cast<float>(i) * 2.4f * k, bottom - 0.8f * k},
               0.45f * k, CRUST_DARK, 0.6f);
    // Three ever narrower ellipses stack up as frosting. The painted square is centred a little
    // higher than the ellipse but is large enough to hold it.
    c.Around({cx, bottom - 14 * k}, 12 * k, frosting, 1, [=](Point p) { return Ellipse(p, {cx, bottom - 12.5f * k}, 10 * k, 3.6f * k); });
    c.Around({cx, bottom - 17 * k}, 10 * k, frosting, 1, [=](Point p) { return Ellipse(p, {cx, bottom - 16 * k}, 7.5f * k, 3.2f * k); });
    c.Around({cx, bottom - 20 * k}, 8 * k, frosting, 1, [=](Point p) { return Ellipse(p, {cx, bottom - 19.2f * k}, 4.6f * k, 2.8f * k); });
    c.Line({cx, bottom - 23 * k}, {cx + 2 * k, bottom - 27 * k}, 0.4f * k, PISTACHIO);
    c.Dot({cx, bottom - 22.5f * k}, 2.2f * k, RASPBERRY_DARK);
    c.Dot({cx - 0.7f * k, bottom - 23.2f * k}, 0.7f * k, WHITE, 0.7f);
}

void Design07(FrameCanvas& c) {
    Cupcake(c, 14, 97, 24, RASPBERRY_LIGHT);
    Cupcake(c, 33, 98, 16, CREAM);
    Cupcake(c, c.w - 14, 97, 24, PISTACHIO_LIGHT);
    c.Border(1.2f, 0, WHITE, 0.8f);
}

// A band `depth` deep along the edges whose inner edge is a row of scallops of radius r, one every
// `period` units.
void ScallopedEdge(FrameCanvas& c, float depth, float r, float period, Rgb colour, float alpha) {
    // The scallops reach depth + r, 6.5 units in Design08, and the band goes one unit further so
    // their tips aren't cut.
    c.Band(depth + r + 1, colour, alpha, [=, w = c.w](Point p) {
        const float inner = -Box(p, depth, depth, w - depth, H - depth, 0);
        // Distance along the edge to the nearest scallop's centre. With a period of 6 the centres
        // fall at 3, 9, 15 and so on, where Design08 puts its dots.
        const float ax = std::fabs(std::fmod(p.x + 300, period) - period / 2);
        const float ay = std::fabs(std::fmod(p.y + 300, period) - period / 2);
        // Circles on the nearer of two opposite edges: sx serves the top and bottom rows, sy the
        // two sides. The minimum below joins them to the straight band.
        const float sx = Length(ax, std::min(std::fabs(p.y - depth), std::fabs(p.y - (H - depth)))) - r;
        const float sy = Length(ay, std::min(std::fabs(p.x - depth), std::fabs(p.x - (w - depth)))) - r;
        return std::min({inner, sx, sy});
    });
}

void Design08(FrameCanvas& c) {  // a lace doily's edge
    const float inset = 3.5f;
    ScallopedEdge(c, inset, 3, 6, WHITE, 0.95f);
    for (float x = 3; x < c.w - 1; x += 6) {
        c.Dot({x, inset + 1}, 0.8f, CREAM);
        c.Dot({x, H - inset - 1}, 0.8f, CREAM);
    }
    // The side dots run from 9 to 87, leaving the corners to the rows above and below.
    for (float y = 9; y < H - 7; y += 6) {
        c.Dot({inset + 1, y}, 0.8f, CREAM);
        c.Dot({c.w - inset - 1, y}, 0.8f, CREAM);
    }
}

void Design09(FrameCanvas& c) {  // an instant photo's border with a strip of tape (its name is a label)
    // The border is 4 units wide on three sides and 15 at the bottom; the band must cover the
    // widest side.
    c.Band(16, WHITE, 1, [=](Point p) { return -Box(p, 4, 4, c.w - 4, H - 15, 0.5f); });
    const Point m{c.w / 2, 3};
    c.Around(m, 12, CARAMEL_LIGHT, 0.75f, [=](Point p) {
        // About 3.4 degrees anticlockwise: the point is turned and then tested against an upright
        // box.
        const Point q = Turned(p, m, -0.06f);
        return Box(q, m.x - 9, m.y - 3, m.x + 9, m.y + 3, 0.3f);
    });
}

void Design10(FrameCanvas& c) {  // hearts along the sides
    Scatter s(10);
    for (float y = 8; y < H; y += 11) {
        for (float x : {5.0f, c.w - 5}) {
            const float r = s.Between(2.6f, 4.2f);
            const Point at{x + s.Between(-1.5f, 1.5f), y + s.Between(-2, 2)};
            c.Around(at, r * 1.6f, s.Next() < 0.6f ? RASPBERRY : RASPBERRY_LIGHT, 1, [=](Point p) { return Heart(p, at, r); });
        }
    }
    for (float x = 16; x < c.w - 12; x += 13) {
        const Point at{x, H - 5};
        c.Around(at, 4, RASPBERRY_LIGHT, 0.9f, [=](Point p) { return Heart(p, at, 2.2f); });
    }
}

void Design11(FrameCanvas& c) {  // caramel stars in two corners
    Scatter s(11);
    // The signs mirror the quarter circle of angles, so the stars spread into the picture from
    // both corners.
    for (auto [corner, sx, sy] : {std::tuple{Point{0, 0}, 1.0f, 1.0f}, std::tuple{Point{c.w, H}, -1.0f, -1.0f}})
        for (int i = 0; i < 12; ++i) {
            const float d = s.Between(4, 42), a = s.Between(0, PI / 2);
            const Point at{corner.x + sx * std::cos(a) * d, corner.y + sy * std::sin(a) * d};
            // Stars shrink away from the corner: 8.7 units at distance 4, and past about 40.5 the
            // lower limit of 1.8 applies.
            const float r = std::max(1.8f, 9.5f - d * 0.19f), turn = s.Between(0, 1);
            c.Around(at, r + 1, i % 3 == 0 ? CARAMEL_LIGHT : CARAMEL, 1,
                     [=](Point p) { return Star(p, at, r, 0.45f, turn); });
        }
}

void Design12(FrameCanvas& c) {  // the oven's door: a dark frame with its control panel, the window and the handle
    c.Border(6, 6, CHOCOLATE);
    c.Fill([=](Point p) { return Box(p, 5, 5, c.w - 5, 14, 0); }, CHOCOLATE, 1, 5, 5, c.w - 5, 14);
    // The window's outline: its top edge is at 14 and its corners take 5 more, so a band of 20
    // covers them.
    c.Band(20, CHOCOLATE_LIGHT, 0.55f, [=](Point p) {
        return std::fabs(Box(p, 6, 14, c.w - 6, H - 6, 5)) - 0.5f;
    });
    const float m = c.w / 2;
    c.Fill([=](Point p) { return Box(p, m - 7, 4, m + 7, 11, 1.5f); }, CARAMEL, 1, m - 8, 3, m + 8, 12);
    c.Fill([=](Point p) { return Box(p, m - 5.5f, 5.5f, m + 5.5f, 9.5f, 1); }, CHOCOLATE, 1, m - 6, 5, m + 6, 10);
    // The offsets are symmetric about the middle and clear of the display, which ends 7 units out;
    // the nearest knobs begin at 12.
    for (float dx : {-24.0f, -15.0f, 15.0f, 24.0f}) {
        c.Dot({m + dx, 7.5f}, 3, DIVIDER);
        c.Dot({m + dx, 7.5f}, 2, CHOCOLATE_LIGHT);
        c.Line({m + dx, 7.5f}, {m + dx + 1.2f, 5.9f}, 0.45f, DIVIDER);
    }
    c.Line({c.w * 0.28f, 19}, {c.w * 0.72f, 19}, 1.4f, DIVIDER);
    c.Line({c.w * 0.28f, 19.6f}, {c.w * 0.72f, 19.6f}, 0.5f, CHOCOLATE_LIGHT, 0.6f);
    c.Line({c.w * 0.28f, 15}, {c.w * 0.28f, 19}, 0.9f, DIVIDER);
    c.Line({c.w * 0.72f, 15}, {c.w * 0.72f, 19}, 0.9f, DIVIDER);
}

void Design13(FrameCanvas& c) {  // cherries hanging in the top corners
    for (auto [x, flip] : {std::pair{0.0f, 1.0f}, std::pair{c.w, -1.0f}}) {
        // With flip the same offsets serve both corners: an offset of 8 lands at x 12 on the left
        // and at w - 12 on the right.
        const float base = x + flip * 4;
        c.Line({x, 1.5f}, {base + flip * 30, 2.5f}, 1.2f, CHOCOLATE_LIGHT);
        for (auto [at, drop] : {std::pair{8.0f, 20.0f}, std::pair{15.0f, 14.0f}, std::pair{24.0f, 23.0f}, std::pair{30.0f, 12.0f}}) {
            const Point top{base + flip * at, 2.5f};
            const Point cherry{base + flip * (at + 3), 2.5f + drop};
            c.Line(top, cherry, 0.5f, PISTACHIO);
            c.Dot(cherry, 4.6f, RASPBERRY_DARK);
            // The lighter disc sits slightly down and to the right, leaving a dark rim at the
            // upper left.
            c.Dot({cherry.x + 0.6f, cherry.y + 0.6f}, 3.6f, RASPBERRY, 0.8f);
            c.Dot({cherry.x - 1.5f, cherry.y - 1.5f}, 1.2f, WHITE, 0.7f);
        }
        for (float at : {12.0f, 27.0f}) {
            const Point leaf{base + flip * at, 5};
            c.Around(leaf, 11, PISTACHIO, 1, [=](Point p) { return Ellipse(Turned(p, leaf, flip * 0.5f), leaf, 7.5f, 3); });
        }
    }
}

void Design14(FrameCanvas& c) {  // piped frosting along the top and the bottom
    for (float y : {3.0f, H - 3}) {
        bool big = true;
        // The dabs are 4.5 apart while their radii add up to 5.6, so neighbours overlap and the
        // later one lies on top.
        for (float x = 2; x < c.w + 3; x += 4.5f, big = !big) {
            const float r = big ? 3.2f : 2.4f;
            c.Dot({x, y}, r, RASPBERRY_LIGHT);
            c.Dot({x - r * 0.3f, y - r * 0.35f}, r * 0.35f, WHITE, 0.55f);
        }
    }
}

void Leaf(FrameCanvas& c, Point at, float length, float angle, Rgb colour) {
    // The point is the leaf's stalk end, not its middle: the ellipse starts there and is turned
    // about it. It can point in whichever direction, so the painted area reaches its full length.
    c.Around(at, length + 1, colour, 1, [=](Point p) {
        const Point q = Turned(p, at, angle);
        return Ellipse(q, {at.x + length / 2, at.y}, length / 2, length / 5);
    });
}

void Design15(FrameCanvas& c) {  // pistachio leaves winding out of two corners
    for (auto [corner, dx, dy] : {std::tuple{Point{0, H}, 1.0f, -1.0f}, std::tuple{Point{c.w, 0}, -1.0f, 1.0f}}) {
        Point prev = corner;
        for (int i = 1; i <= 9; ++i) {
            const float t = static_cast<float>(i) / 9;
            // The stem climbs steeply and levels out: its height goes from about 11.8 units at the
            // first step to 26 at the last, 40 units along.
            const Point at{corner.x + dx * (40 * t), corner.y + dy * (8 + 36 * t - 18 * t * t)};
            c.Line(prev, at, 0.8f, PISTACHIO);
            const float dir = std::atan2(at.y - prev.y, at.x - prev.x);
            Leaf(c, at, 11 - 3 * t, -dir + (i % 2 == 0 ? 0.9f : -0.9f), i % 3 == 0 ? PISTACHIO_LIGHT : PISTACHIO);
            prev = at;
        }
        c.Dot({corner.x + dx * 28, corner.y + dy * 17}, 2.2f, RASPBERRY);
        c.Dot({corner.x + dx * 34, corner.y + dy * 24}, 1.8f, RASPBERRY_LIGHT);
    }
}

void Design16(FrameCanvas& c) {  // a baker's rosette in the top right (its text is a label)
    const Point m{c.w - 15, 16};
    // The ribbon tails go first, so the rosette hides their upper ends.
    c.Fill([=](Point p) { return Triangle(p, {m.x - 6, m.y}, {m.x - 1, m.y}, {m.x - 8, m.y + 19}); }, RASPBERRY_DARK, 1, m.x - 9, m.y, m.x, m.y + 20);
    c.Fill([=](Point p) { return Triangle(p, {m.x + 6, m.y}, {m.x + 1, m.y}, {m.x + 8, m.y + 19}); }, RASPBERRY_DARK, 1, m.x, m.y, m.x + 9, m.y + 20);
    // Eighteen discs 20 degrees apart sit about 3.1 units from each other with a radius of 2.4, so
    // they merge into a wavy rim that the disc below fills.
    for (int i = 0; i < 18; ++i) {
        const float a = static_cast<float>(i) * 2 * PI / 18;
        c.Dot({m.x + std::cos(a) * 9, m.y + std::sin(a) * 9}, 2.4f, RASPBERRY);
    }
    c.Dot(m, 9.2f, RASPBERRY);
    c.Dot(m, 7, CARAMEL);
    c.Around(m, 8, CREAM, 1, [=](Point p) { return std::fabs(Circle(p, m, 6)) - 0.35f; });
    c.Border(1.5f, 0, RASPBERRY);
}

void Design17(FrameCanvas& c) {  // the bakery box's striped sides
    const float depth = 6;
    for (auto [l, r] : {std::pair{0.0f, depth}, std::pair{c.w - depth, c.w}}) {
        c.Fill([=](Point p) { return Box(p, l, -1, r, H + 1, 0); }, CREAM, 1, l, 0, r, H);
        c.Fill([=, l = l, r = r](Point p) {
            if (p.x < l || p.x >= r) return 1e9f;
            // Stripes follow lines of equal x + y, half painted and half bare in a period of 7.
            // The sum grows by the square root of 2 per unit straight across a stripe, so 0.7071
            // turns the value into a true distance.
            return (std::fabs(std::fmod(p.x + p.y + 400, 7.0f) - 3.5f) - 1.75f) * 0.7071f;
        }, RASPBERRY, 1, l, 0, r, H);
    }
    for (float y : {0.0f, H - 2.4f}) c.Fill([=](Point p) { return Box(p, -1, y, c.w + 1, y + 2.4f, 0); }, RASPBERRY_DARK, 1, 0, y, c.w, y + 2.4f);
}

void Lights(FrameCanvas& c, float y0, float sag, bool hanging) {
    const std::array<Rgb, 4> colours{CARAMEL_LIGHT, RASPBERRY_LIGHT, PISTACHIO_LIGHT, WHITE};
    // The absolute sine makes two swags, held at both sides and in the middle. They hang down from
    // y0, or arch up from it when hanging is false, as along the bottom edge.
    auto y = [&](float x) { return y0 + (hanging ? 1 : -1) * sag * std::fabs(std::sin(2 * PI * x / c.w)); };
    for (int i = 0; i < 60; ++i) {
        const float x0 = c.w * static_cast<float>(i) / 60, x1 = c.w * static_cast<float>(i + 1) / 60;
        c.Line({x0, y(x0)}, {x1, y(x1)}, 0.3f, CHOCOLATE);
    }
    int n = 0;
    for (float x = 4; x < c.w - 2; x += 7, ++n) {
        const Point bulb{x, y(x) + (hanging ? 2.6f : -2.6f)};
        // The faint, wide glow is painted first and the bulb on top of it.
        c.Dot(bulb, 4.6f, CARAMEL_LIGHT, 0.22f);
        c.Dot(bulb, 1.9f, colours[static_cast<std::size_t>(n) % 4]);
    }
}

void Design18(FrameCanvas& c) {  // fairy lights along the top and the bottom
    Lights(c, 2, 6, true);
    Lights(c, H - 2, 6, false);
}

void Design19(FrameCanvas& c) {  // chocolate dripping from the top
    Scatter s(19);
    c.Fill([=](Point p) { return Box(p, -1, -1, c.w + 1, 5, 0); }, CHOCOLATE, 1, 0, 0, c.w, 6);
    // The gap to the next drip is drawn from the same scatter, so spacing varies between 7 and 13
    // units.
    for (float x = 3; x < c.w; x += s.Between(7, 13)) {
        const float r = s.Between(1.3f, 2.4f), len = s.Between(3, 17);
        // Drips start at 4, inside the bar that ends at 5, so they flow out of it without a seam.
        c.Line({x, 4}, {x, 4 + len}, r, CHOCOLATE);
        c.Dot({x - r * 0.3f, 4 + len - r * 0.2f}, r * 0.35f, CHOCOLATE_LIGHT, 0.8f);
    }
    c.Line({0, 1.6f}, {c.w, 1.6f}, 0.5f, CHOCOLATE_LIGHT, 0.8f);
    const std::array<Rgb, 3> colours{RASPBERRY_LIGHT, CARAMEL_LIGHT, WHITE};
    for (int i = 0; i < 50; ++i)
        Sprinkle(c, {s.Between(0, c.w), s.Between(0.8f, 4)}, s.Between(0, PI), 1.8f, colours[static_cast<std::size_t>(i) % 3]);
}

void Design20(FrameCanvas& c) {  // a scalloped caramel edge
    ScallopedEdge(c, 3.5f, 3.2f, 7, CARAMEL, 1);
    for (float x = 3.5f; x < c.w; x += 7) {
        c.Dot({x, 2}, 0.7f, CREAM);
        c.Dot({x, H - 2}, 0.7f, CREAM);
    }
}

void Design21(FrameCanvas& c) {  // confetti
    const std::array<Rgb, 5> colours{RASPBERRY, CARAMEL, PISTACHIO, RASPBERRY_LIGHT, CARAMEL_LIGHT};
    Scatter s(21);
    for (int i = 0; i < 150; ++i) {
        const Point at = c.NearEdge(s, 18);
        const Rgb colour = colours[static_cast<std::size_t>(i) % 5];
        // Round and rectangular pieces alternate; as 2 and 5 share no factor, ten pieces show all
        // five colours in both shapes.
        if (i % 2 == 0) {
            c.Dot(at, s.Between(0.8f, 1.6f), colour);
        } else {
            const float a = s.Between(0, PI), k = s.Between(1, 1.8f);
            c.Around(at, 3, colour, 1, [=](Point p) { return Box(Turned(p, at, a), at.x - k, at.y - k * 0.6f, at.x + k, at.y + k * 0.6f, 0.2f); });
        }
    }
}

// The scatter comes by reference so that the next cookie continues the sequence; a copy would give
// them the same chips.
void Cookie(FrameCanvas& c, Point at, float r, Scatter& s) {
    c.Dot(at, r, CRUST);
    c.Dot({at.x - r * 0.1f, at.y - r * 0.1f}, r * 0.86f, CARAMEL_LIGHT);
    for (int i = 0; i < 7; ++i) {
        // Chip centres stay within 0.7 of the radius and chips are 0.12 of it, so they end at
        // 0.82, inside the rim.
        const float a = s.Between(0, 2 * PI), d = s.Between(0, r * 0.7f);
        c.Dot({at.x + std::cos(a) * d, at.y + std::sin(a) * d}, r * 0.12f, CHOCOLATE);
    }
}

void Design22(FrameCanvas& c) {  // chocolate chip cookies in the corners
    Scatter s(22);
    Cookie(c, {4, 6}, 15, s);
    Cookie(c, {24, 1}, 9, s);
    Cookie(c, {c.w - 6, H - 8}, 16, s);
    Cookie(c, {c.w - 28, H - 1}, 9.5f, s);
    Cookie(c, {c.w - 3, 10}, 9, s);
    Cookie(c, {5, H - 4}, 10, s);
}

using Design = void (*)(FrameCanvas&);
// The position decides the ID: entry 0 is "01". Too many entries don't compile, but too few leave
// null pointers that DrawPhotoFrame would call, so keep the list and PHOTO_FRAME_DESIGNS in step.
constexpr std::array<Design, PHOTO_FRAME_DESIGNS> DESIGNS{
    Design01, Design02, Design03, Design04, Design05, Design06, Design07, Design08, Design09, Design10, Design11,
    Design12, Design13, Design14, Design15, Design16, Design17, Design18, Design19, Design20, Design21, Design22};

// Drawn frames by design and size; a few are kept, so switching between frames or visiting the view
// again does not draw them anew, while memory stays bounded.
struct DrawnFrame {
    std::string design;
    int width, height;
    std::shared_ptr<engine::Texture> texture;
};
constexpr std::size_t KEPT_FRAMES = 4;

std::shared_ptr<engine::Texture> FrameTexture(const std::string& design, int width, int height) {
    // Most recently used first. The list is shared by all artworks and has no lock, so calls must
    // not overlap across threads.
    static std::list<DrawnFrame> kept;
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->design == design && it->width == width && it->height == height) {
            // splice moves the node without copying it, and the iterator stays valid for the
            // return below.
            kept.splice(kept.begin(), kept, it);
            return it->texture;
        }
    auto texture = engine::Texture::FromBitmap(DrawPhotoFrame(design, width, height));
    kept.push_front({design, width, height, texture});
    // The longest unused drawing leaves the list; a texture still held elsewhere lives on through
    // its shared_ptr.
    if (kept.size() > KEPT_FRAMES) kept.pop_back();
    return texture;
}

}  // namespace

engine::Bitmap DrawPhotoFrame(const std::string& frameID, int pixelWidth, int pixelHeight) {
    // The height sets the scale: 800 pixels give 8 per unit, and a width of 1200 is then 150
    // units. The lower limit of 1 prevents a division by zero.
    const float pixelsPerUnit = static_cast<float>(std::max(1, pixelHeight)) / H;
    Painter painter(static_cast<float>(std::max(1, pixelWidth)) / pixelsPerUnit, H, pixelsPerUnit);
    // The width is taken back from the painter's whole pixels, so the right edge in units matches
    // the bitmap's.
    FrameCanvas canvas{painter, static_cast<float>(painter.pixelWidth()) / pixelsPerUnit};
    int number = 0;
    // "07" gives 7 and so DESIGNS[6]. Other lengths, non-digits and numbers out of range draw no
    // frame, yet a bitmap still comes back. The cast matters because isdigit is undefined for
    // negative chars.
    if (frameID.size() == 2 && std::isdigit(static_cast<unsigned char>(frameID[0])) &&
        std::isdigit(static_cast<unsigned char>(frameID[1])))
        number = (frameID[0] - '0') * 10 + (frameID[1] - '0');
    if (number >= 1 && number <= PHOTO_FRAME_DESIGNS) DESIGNS[static_cast<std::size_t>(number - 1)](canvas);
    return painter.ToBitmap(WHITE);
}

void PhotoFrameArtwork::OnEnable() { Draw_(); }

// Checked again here because the layout or the canvas scale may change the size after OnEnable.
void PhotoFrameArtwork::LateUpdate() { Draw_(); }

void PhotoFrameArtwork::Draw_() {
    auto* rect = GetComponent<engine::RectTransform>();
    auto* image = GetComponent<engine::RawImage>();
    if (rect == nullptr || image == nullptr) return;
    const engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1;
    // Layout units times the canvas scale give screen pixels, so the drawing isn't stretched.
    const int width = static_cast<int>(std::lround(rect->size().x * scale));
    const int height = static_cast<int>(std::lround(rect->size().y * scale));
    // An unchanged size ends the call here, which keeps repeated calls cheap; a size of zero is
    // left for a later call.
    if (width <= 0 || height <= 0 || (width == drawnWidth_ && height == drawnHeight_)) return;
    drawnWidth_ = width;
    drawnHeight_ = height;
    image->texture(FrameTexture(design_, width, height));
}

}  // namespace ovf
