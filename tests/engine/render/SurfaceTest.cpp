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

// A list clipped to a viewport, moved by whole pixels, under and over things that stay: the renderer
// that moves the pixels it drew must end with exactly the picture of one that draws everything.
TEST(SoftwareRenderer, MovedListLooksAsIfDrawnAfresh) {
    Bitmap pattern;
    pattern.width = pattern.height = 8;
    for (int i = 0; i < 64; ++i)
        for (int k = 0; k < 4; ++k) pattern.rgba.push_back(static_cast<std::uint8_t>(k == 3 ? 120 + i * 2 : i * 4 + k * 50));
    std::shared_ptr<const Texture> picture = Texture::FromBitmap(pattern);
    const Rect viewport{10, 10, 60, 70};
    auto build = [&](float dx, float dy) {
        DrawList list;
        list.clearColor = Color::White();
        list.commands.push_back(Quad({0, 0, 120, 90}, Color{0.8f, 0.8f, 0.8f, 1}, nullptr, 1));
        list.commands.push_back(Quad(viewport, Color{0.98f, 0.95f, 0.9f, 1}, nullptr, 2));
        list.commands.push_back(Quad({20, 30, 8, 8}, Color::White(), picture, 3));  // stays, under the list
        for (std::uint64_t i = 0; i < 10; ++i) {
            float y = 10 + 12.0f * static_cast<float>(i) + dy;
            DrawCommand row[] = {Quad({10 + dx, y, 60, 10}, Color{1, 1, 1, 0.8f}, nullptr, 10 + i),
                                 Quad({14 + dx, y + 1, 8, 8}, Color::White(), picture, 20 + i),      // copied one to one
                                 Quad({40 + dx, y + 1, 13, 9}, Color::White(), picture, 30 + i)};   // filtered, kept as a picture
            for (DrawCommand& c : row) {
                c.clip = viewport;
                list.commands.push_back(std::move(c));
            }
        }
        list.commands.push_back(Quad({50, 40, 40, 10}, Color{0, 0, 1, 0.5f}, nullptr, 4));  // stays, over the list
        return list;
    };
    SoftwareRenderer moving(120, 90);
    moving.threads(1);
    struct Step {
        float dx, dy;
        bool onlyEdges;  // whether less than the viewport is drawn again
    } steps[] = {{0, 0, false}, {0, 5, true}, {0, 17, true}, {0, 3, true}, {3, -4, true}, {-2, -4, true}, {0, 90, false}, {0, 0, false}};
    for (const Step& step : steps) {
        DrawList list = build(step.dx, step.dy);
        moving.Draw(list);
        SoftwareRenderer fresh(120, 90);
        fresh.Draw(list);
        EXPECT_EQ(moving.surface().ToBitmap().rgba, fresh.surface().ToBitmap().rgba) << step.dx << "," << step.dy;
        if (step.onlyEdges) {
            EXPECT_LT(moving.lastRedrawnArea(), viewport.width * viewport.height) << step.dy;
        }
    }
}

}  // namespace
}  // namespace engine
