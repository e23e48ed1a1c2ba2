#include <gtest/gtest.h>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Surface.h"

namespace engine {
namespace {

DrawCommand Quad(Rect r, Color c, std::shared_ptr<const Texture> texture = nullptr, std::uint64_t key = 1) {
    DrawCommand d;
    d.texture = std::move(texture);
    d.key = key;
    d.vertices = {{{r.x, r.y}, {0, 0}, c}, {{r.x, r.yMax()}, {0, 1}, c}, {{r.xMax(), r.yMax()}, {1, 1}, c}, {{r.xMax(), r.y}, {1, 0}, c}};
    return d;
}

constexpr std::uint32_t kRed = 0xFF0000FF, kWhite = 0xFFFFFFFF;

TEST(Surface, DrawsWhereTheLowerLeftOriginSays) {
    Surface s(20, 10);
    s.Clear(Color::White());
    s.Draw(Quad({2, 1, 4, 3}, Color{1, 0, 0, 1}));
    EXPECT_EQ(s.PixelAt(2, 1), kRed);
    EXPECT_EQ(s.PixelAt(5, 3), kRed);
    EXPECT_EQ(s.PixelAt(6, 3), kWhite);
    EXPECT_EQ(s.PixelAt(2, 4), kWhite);
    EXPECT_EQ(s.PixelAt(1, 1), kWhite);
    // Reading back: the rectangle's origin is its lower left, rows come top first.
    Bitmap b = s.Read(2, 1, 4, 4);
    ASSERT_EQ(b.width, 4);
    EXPECT_EQ(b.rgba[0 * 4 + 3 * 4 * 4], 0xFF);  // the bottom row (last) is red
    EXPECT_EQ(b.rgba[1], 0xFF);                  // the top row (first) is white: green channel full
}

TEST(Surface, BlendsClipsAndSamples) {
    Surface s(10, 10);
    s.Clear(Color::White());
    s.Draw(Quad({0, 0, 10, 10}, Color{0, 0, 0, 0.5f}));
    std::uint32_t p = s.PixelAt(5, 5);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 2);

    Surface clipped(10, 10);
    clipped.Clear(Color::White());
    DrawCommand d = Quad({0, 0, 10, 10}, Color{1, 0, 0, 1});
    d.clip = Rect{0, 0, 5, 10};
    clipped.Draw(d);
    EXPECT_EQ(clipped.PixelAt(4, 5), kRed);
    EXPECT_EQ(clipped.PixelAt(5, 5), kWhite);

    // A 2x1 texture (red | green) stretched over 10 pixels keeps red left and green right.
    Bitmap bitmap{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    auto texture = Texture::FromBitmap(bitmap);
    Surface textured(10, 2);
    textured.Draw(Quad({0, 0, 10, 2}, Color::White(), texture));
    EXPECT_EQ(textured.PixelAt(0, 0) & 0xFF, 0xFFu);
    EXPECT_EQ((textured.PixelAt(9, 0) >> 8) & 0xFF, 0xFFu);

    // A rotated quad (a diamond) covers its centre but not the corners of its box.
    Surface diamond(10, 10);
    DrawCommand dd;
    Color red{1, 0, 0, 1};
    dd.vertices = {{{5, 0}, {0, 0}, red}, {{0, 5}, {0, 1}, red}, {{5, 10}, {1, 1}, red}, {{10, 5}, {1, 0}, red}};
    diamond.Draw(dd);
    EXPECT_EQ(diamond.PixelAt(5, 5), kRed);
    EXPECT_EQ(diamond.PixelAt(0, 0), 0u);
}

TEST(SoftwareRenderer, RedrawsOnlyWhatChanged) {
    SoftwareRenderer r(100, 100);
    DrawList list;
    list.clearColor = Color::White();
    list.commands.push_back(Quad({0, 0, 100, 100}, Color{0.9f, 0.9f, 0.9f, 1}, nullptr, 1));
    list.commands.push_back(Quad({10, 10, 10, 10}, Color{1, 0, 0, 1}, nullptr, 2));
    r.Draw(list);
    EXPECT_EQ(r.lastRedrawnArea(), 100.0 * 100.0);
    EXPECT_EQ(r.surface().PixelAt(15, 15), kRed);

    r.Draw(list);
    EXPECT_EQ(r.lastRedrawnArea(), 0.0);

    list.commands[1] = Quad({30, 10, 10, 10}, Color{1, 0, 0, 1}, nullptr, 2);
    r.Draw(list);
    EXPECT_GT(r.lastRedrawnArea(), 0.0);
    EXPECT_LT(r.lastRedrawnArea(), 1000.0);
    EXPECT_NE(r.surface().PixelAt(15, 15), kRed);  // the old place is drawn again without it
    EXPECT_EQ(r.surface().PixelAt(35, 15), kRed);
}

}  // namespace
}  // namespace engine
