#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// A texel tinted and laid over a pixel, one pixel at a time, as the renderer defines it.
std::uint32_t ReferenceBlend(std::uint32_t under, const std::uint8_t* texel, Color tint) {
    auto scale = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); };
    const std::uint32_t t[4] = {scale(tint.r), scale(tint.g), scale(tint.b), scale(tint.a)};
    const std::uint32_t a = (texel[3] * t[3]) >> 8;
    if (a == 0) return under;
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t c = (texel[k] * t[k]) >> 8, d = (under >> (8 * k)) & 0xFF;
        out |= (a >= 255 ? c : (c * a + d * (255 - a) + 127) / 255) << (8 * k);
    }
    const std::uint32_t da = under >> 24;
    return out | ((a >= 255 ? 255 : a + (da * (255 - a) + 127) / 255) << 24);
}

// A picture of texels of every kind: transparent, opaque and translucent ones.
Bitmap MixedPicture(int width, int height) {
    Bitmap picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i)
        for (int k = 0; k < 4; ++k)
            picture.rgba.push_back(static_cast<std::uint8_t>(k == 3 ? (i % 5 == 0 ? 0 : i % 3 == 0 ? 255 : i * 37 % 256) : i * 53 + k * 71));
    return picture;
}

// A surface whose every pixel differs, alpha included.
Surface Patterned(int width, int height) {
    Surface s(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            s.Clear(Color::Bytes(x * 12 % 256, 255 - x * 9 % 256, y * 40 % 256, 128 + x * 6 % 128), Rect{static_cast<float>(x), static_cast<float>(y), 1, 1});
    return s;
}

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

// Copying a kept picture in and drawing a command over it gives the same pixels whether done in one
// pass (a translucent colour) or two: colours inside the copy, crossing its edge, clipped, faded,
// opaque, pictures and rotated quads, inside a limit smaller than the copy.
TEST(Surface, CopyAndDrawIsTheCopyWithTheCommandDrawnOverIt) {
    const Surface layer = Patterned(30, 21);
    std::shared_ptr<const Texture> picture = Texture::FromBitmap(MixedPicture(5, 4));
    DrawCommand clipped = Quad({0, 0, 40, 30}, Color{0.3f, 0.5f, 0.7f, 0.6f});
    clipped.clip = Rect{9, 7, 13, 11};
    DrawCommand faded = Quad({6, 5, 27, 19}, Color{0.9f, 0.2f, 0.1f, 1});
    faded.opacity = 0.35f;
    DrawCommand rotated = Quad({10, 8, 10, 10}, Color{0.2f, 0.8f, 0.4f, 0.5f});
    rotated.vertices[1].position.x += 3;
    const DrawCommand commands[] = {Quad({7, 6, 23, 17}, Color{0.1f, 0.2f, 0.9f, 0.5f}),  // inside the copy
                                    Quad({2.4f, 1.6f, 36, 26}, Color{1, 1, 0.5f, 0.3f}),  // across its edges
                                    Quad({7, 6, 31, 12}, Color{0.4f, 0.1f, 0.6f, 0.7f}),  // across the right edge
                                    clipped, faded, rotated, Quad({8, 8, 9, 9}, Color{0.5f, 0.5f, 0.5f, 1}),
                                    Quad({8, 7, 17, 12}, Color::White(), picture)};
    for (const Rect limit : {Rect{5, 4, 30, 21}, Rect{0, 0, 40, 30}, Rect{9, 6, 15, 13}}) {
        int i = 0;
        for (const DrawCommand& command : commands) {
            Surface oneGo = Patterned(40, 30);
            Surface twoSteps = oneGo;
            oneGo.CopyAndDraw(layer, 5, 4, limit, command);
            twoSteps.Copy(layer, 5, 4, limit);
            twoSteps.Draw(command, limit);
            ASSERT_EQ(oneGo.ToBitmap().rgba, twoSteps.ToBitmap().rgba) << "command " << i << " limit " << limit.x << "," << limit.y;
            ++i;
        }
    }
    // The copy itself puts the layer's lower-left pixel at (x, y).
    Surface target(40, 30);
    target.Copy(layer, 5, 4, Rect{0, 0, 40, 30});
    EXPECT_EQ(target.PixelAt(5, 4), layer.PixelAt(0, 0));
    EXPECT_EQ(target.PixelAt(34, 24), layer.PixelAt(29, 20));
    EXPECT_EQ(target.PixelAt(4, 4), 0u);
}

// The largest difference of any channel of any pixel between two pictures of the same size.
int LargestDifference(const Bitmap& a, const Bitmap& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
    return a.rgba.size() == b.rgba.size() ? largest : 256;
}

// A stretched picture cut in three side by side, as a nine-slice's middle row is.
DrawCommand Sliced(Rect r, std::shared_ptr<const Texture> texture, Color c) {
    DrawCommand d;
    d.texture = std::move(texture);
    d.key = 7;
    const float xs[4] = {r.x, r.x + 3, r.xMax() - 3, r.xMax()}, us[4] = {0, 0.3f, 0.7f, 1};
    for (int i = 0; i < 3; ++i)
        for (const auto& [x, u, y, v] : {std::array{xs[i], us[i], r.y, 0.0f}, {xs[i], us[i], r.yMax(), 1.0f},
                                         {xs[i + 1], us[i + 1], r.yMax(), 1.0f}, {xs[i + 1], us[i + 1], r.y, 0.0f}})
            d.vertices.push_back({{x, y}, {u, v}, c});
    return d;
}

// Costly commands made of separate rectangles (a scaled picture, a mirrored one, a picture cut in
// slices) are drawn straight onto the frame at full opacity: inside clips on and off the pixel grid
// they cover the very pixels that laying a picture of them drawn on transparency over covers, to
// within a level of rounding.
TEST(Surface, SeparateRectanglesDrawnStraightLookLikeTheirPictureLaidOver) {
    std::shared_ptr<const Texture> picture = Texture::FromBitmap(MixedPicture(9, 7));
    DrawCommand mirrored = Quad({12, 3, 31, 26}, Color::White(), picture);
    for (Vertex& v : mirrored.vertices) v.uv.x = 1 - v.uv.x;
    const DrawCommand commands[] = {Quad({6.5f, 4, 37, 23}, Color{1, 0.9f, 0.8f, 0.85f}, picture), mirrored,
                                    Sliced({5, 6.25f, 40, 19}, picture, Color{0.9f, 1, 1, 0.7f})};
    const std::optional<Rect> clips[] = {std::nullopt, Rect{8.3f, 5.7f, 30.4f, 18.2f}, Rect{7.5f, 6.5f, 20, 10}, Rect{10, 8, 25, 15}};
    for (std::size_t k = 0; k < std::size(commands); ++k)
        for (const std::optional<Rect>& clip : clips) {
            DrawCommand command = commands[k];
            command.clip = clip;
            ASSERT_TRUE(Surface::IsSeparateRectangles(command)) << k;
            Surface straight = Patterned(50, 32);
            straight.Draw(command, std::nullopt, Surface::ClipEdges::Outward);
            // The picture as the renderer keeps it: drawn on transparency from a whole-pixel origin
            // below and left of the command, then laid over inside the clip.
            const int ox = 3, oy = 1;
            Surface layer(46, 30);
            DrawCommand local = command;
            local.clip.reset();
            for (Vertex& v : local.vertices) v.position = {v.position.x - ox, v.position.y - oy};
            layer.Draw(local);
            Surface laid = Patterned(50, 32);
            laid.Composite(layer, ox, oy, clip.value_or(Rect{0, 0, 50, 32}));
            EXPECT_LE(LargestDifference(straight.ToBitmap(), laid.ToBitmap()), 1) << k;
            EXPECT_NE(straight.ToBitmap().rgba, Patterned(50, 32).ToBitmap().rgba) << k;
        }
    DrawCommand overlapping = Quad({0, 0, 10, 10}, Color::White(), picture);
    const DrawCommand over = Quad({9, 0, 10, 10}, Color::White(), picture);
    overlapping.vertices.insert(overlapping.vertices.end(), over.vertices.begin(), over.vertices.end());
    EXPECT_FALSE(Surface::IsSeparateRectangles(overlapping));
    DrawCommand turned = Quad({0, 0, 10, 10}, Color::White(), picture);
    turned.vertices[1].position.x = 2;
    EXPECT_FALSE(Surface::IsSeparateRectangles(turned));
}

// A colour laid over another with some alpha lands within one level of the exact blend,
// (colour * a + under * (255 - a)) / 255 rounded, for a table of colours and alphas.
TEST(Surface, TranslucentColoursBlendWithinOneLevelOfTheExactResult) {
    const Color unders[] = {Color::White(), Color::Bytes(251, 244, 234), Color::Bytes(58, 42, 34), Color::Black()};
    const Color overs[] = {Color::Bytes(200, 56, 90), Color::Bytes(0, 0, 0), Color::Bytes(255, 255, 255), Color::Bytes(94, 156, 118)};
    for (const Color& under : unders)
        for (Color over : overs)
            for (int level : {1, 17, 64, 127, 128, 200, 254}) {
                over.a = static_cast<float>(level) / 255.0f;
                Surface s(9, 3);
                s.Clear(under);
                s.Draw(Quad({0, 0, 9, 3}, over));
                const std::uint32_t got = s.PixelAt(4, 1);
                const std::uint32_t u = under.ToRgba8();
                const std::uint32_t a = (static_cast<std::uint32_t>(std::lround(over.a * 256.0f)) * 255) >> 8;
                const std::uint32_t o = Color{over.r, over.g, over.b, 1}.ToRgba8();
                for (int shift : {0, 8, 16}) {
                    const int exact = static_cast<int>((((o >> shift) & 0xFF) * a + ((u >> shift) & 0xFF) * (255 - a) + 127) / 255);
                    EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), exact, 1) << level << " channel " << shift / 8;
                }
                EXPECT_EQ(got >> 24, 255u);
            }
}

// Every pixel of a run under a translucent colour, whichever way the run is split up (eight, four
// or one pixel at a time), gets the same rounding: the colour premultiplied, plus each channel of
// the pixel under it (alpha included) times 255 - a, as ((v * (255 - a) + 128) * 257) >> 16.
TEST(Surface, TranslucentColoursRoundAlikeOnEveryPixelOfARun) {
    for (const int level : {1, 90, 128, 254}) {
        const Color over{0.8f, 0.3f, 0.55f, static_cast<float>(level) / 255.0f};
        for (const int width : {1, 7, 13, 24}) {
            Surface s = Patterned(24, 2);
            const Surface under = s;
            s.Draw(Quad({0, 0, static_cast<float>(width), 2}, over));
            // Channels in 256ths, as tints are kept, then 0..255.
            auto level255 = [](float v) { return (static_cast<std::uint32_t>(std::lround(v * 256.0f)) * 255) >> 8; };
            const std::uint32_t a = level255(over.a);
            const std::uint32_t o = level255(over.r) | level255(over.g) << 8 | level255(over.b) << 16;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 24; ++x) {
                    const std::uint32_t u = under.PixelAt(x, y);
                    std::uint32_t expected = u;
                    if (x < width) {
                        expected = 0;
                        for (int shift : {0, 8, 16, 24}) {
                            const std::uint32_t colour = shift == 24 ? a : (((o >> shift) & 0xFF) * a + 127) / 255;
                            const std::uint32_t kept = ((((u >> shift) & 0xFF) * (255 - a) + 128) * 257) >> 16;
                            expected |= std::min<std::uint32_t>(255, colour + kept) << shift;
                        }
                    }
                    ASSERT_EQ(s.PixelAt(x, y), expected) << "level " << level << " width " << width << " at " << x << "," << y;
                }
        }
    }
}

// A picture copied one to one with a tint lands exactly on the blend of each texel, whatever the run
// of pixels (several at a time and one by one are the same) and at the picture's edges, where a
// quad wider than the picture repeats the edge texels.
TEST(Surface, PicturesCopiedOneToOneBlendEveryTexelExactly) {
    Bitmap picture;
    picture.width = 13;
    picture.height = 3;
    for (int i = 0; i < 13 * 3; ++i)
        for (int k = 0; k < 4; ++k)
            picture.rgba.push_back(static_cast<std::uint8_t>(k == 3 ? (i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : i * 37 % 256) : i * 53 + k * 71));
    auto texture = Texture::FromBitmap(picture);
    const auto blend = ReferenceBlend;
    const Color tint{0.9f, 0.6f, 1.0f, 0.8f};
    for (float left : {0.0f, 3.0f}) {
        for (float width : {1.0f, 4.0f, 7.0f, 13.0f, 17.0f}) {
            Surface s(20, 3);
            for (int x = 0; x < 20; ++x)
                for (int y = 0; y < 3; ++y) s.Clear(Color::Bytes(x * 12, 255 - x * 9, y * 80, 128 + x * 6), Rect{static_cast<float>(x), static_cast<float>(y), 1, 1});
            const Surface under = s;
            DrawCommand d = Quad({left, 0, width, 3}, tint, texture);
            for (Vertex& v : d.vertices) v.uv.x *= width / 13.0f;  // one texel a pixel, from the picture's left
            s.Draw(d);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 20; ++x) {
                    const bool covered = x >= left && x < left + width;
                    const std::uint8_t* texel = picture.rgba.data() + (static_cast<std::size_t>(2 - y) * 13 + static_cast<std::size_t>(std::clamp(x - static_cast<int>(left), 0, 12))) * 4;
                    EXPECT_EQ(s.PixelAt(x, y), covered ? blend(under.PixelAt(x, y), texel, tint) : under.PixelAt(x, y)) << x << "," << y << " w " << width;
                }
        }
    }
}

// A picture drawn larger or smaller than it is samples its texels bilinearly in fixed point (weights
// of 1/256, edges repeated), to these very values whichever way the renderer computes them: also a
// picture whose middle rows are alike (a nine-slice's edge stretched tall), whose sampled rows the
// renderer may reuse, one whose rows alike differ in a single texel, and pairs of rows alike but
// unlike each other, drawn small so that one destination row reads each pair.
TEST(Surface, ScaledPicturesSampleBilinearlyToTheFixedPointValues) {
    const Bitmap mixed = MixedPicture(7, 5);
    Bitmap banded = mixed;  // rows 1 to 3 alike
    for (int row = 2; row <= 3; ++row) std::copy_n(banded.rgba.begin() + 7 * 4, 7 * 4, banded.rgba.begin() + row * 7 * 4);
    Bitmap almost = banded;  // the same but for the last texel of row 3
    almost.rgba[(3 * 7 + 6) * 4 + 1] ^= 0x40;
    Bitmap striped = mixed;  // rows 0 and 1 alike, and rows 3 and 4, unlike the first two
    std::copy_n(striped.rgba.begin(), 7 * 4, striped.rgba.begin() + 7 * 4);
    std::copy_n(striped.rgba.begin() + 3 * 7 * 4, 7 * 4, striped.rgba.begin() + 4 * 7 * 4);
    struct Case { const Bitmap* picture; float width, height; Color tint; };
    constexpr int kHeight = 40;
    for (const Case c : {Case{&mixed, 19, 11, Color::White()}, Case{&mixed, 23, 4, Color{0.9f, 0.6f, 1.0f, 0.8f}},
                         Case{&mixed, 4, 3, Color::White()}, Case{&banded, 19, 40, Color::White()},
                         Case{&banded, 5, 37, Color{0.9f, 0.6f, 1.0f, 0.8f}}, Case{&almost, 19, 40, Color::White()},
                         Case{&striped, 9, 2, Color::White()}}) {
        const Bitmap& picture = *c.picture;
        auto texture = Texture::FromBitmap(picture);
        Surface s = Patterned(24, kHeight);
        const Surface under = s;
        s.Draw(Quad({0, 0, c.width, c.height}, c.tint, texture));
        const float du = 7.0f / c.width, dv = 5.0f / c.height;
        auto at = [&](int column, int row) { return picture.rgba.data() + (static_cast<std::size_t>(std::clamp(row, 0, 4)) * 7 + static_cast<std::size_t>(std::clamp(column, 0, 6))) * 4; };
        for (int row = kHeight - static_cast<int>(c.height); row < kHeight; ++row)
            for (int x = 0; x < static_cast<int>(c.width); ++x) {
                const float fx = ((static_cast<float>(x) + 0.5f) - 0.0f) * du - 0.5f;
                const float fy = ((static_cast<float>(row) + 0.5f) - (static_cast<float>(kHeight) - c.height)) * dv - 0.5f;
                const int i0 = static_cast<int>(std::floor(fx)), r0 = static_cast<int>(std::floor(fy));
                const auto w = static_cast<std::uint32_t>((fx - static_cast<float>(i0)) * 256.0f);
                const auto wy = static_cast<std::uint32_t>((fy - static_cast<float>(r0)) * 256.0f);
                std::uint8_t texel[4];
                for (int k = 0; k < 4; ++k) {
                    const std::uint32_t upper = at(i0, r0)[k] * (256 - w) + at(i0 + 1, r0)[k] * w;
                    const std::uint32_t lower = at(i0, r0 + 1)[k] * (256 - w) + at(i0 + 1, r0 + 1)[k] * w;
                    texel[k] = static_cast<std::uint8_t>((upper * (256 - wy) + lower * wy) >> 16);
                }
                const int y = kHeight - 1 - row;
                ASSERT_EQ(s.PixelAt(x, y), ReferenceBlend(under.PixelAt(x, y), texel, c.tint)) << x << "," << y << " of " << c.width << " x " << c.height;
            }
    }
}

// A quad a fraction of a pixel wider or narrower than its picture (a video frame rendered at the size
// the picture is drawn at) covers as many whole pixels as the picture has texels: it is a copy from
// its rounded edge, not a blur, and not worth a kept picture.
TEST(Surface, APictureWhoseWholePixelsMatchItsTexelsIsCopied) {
    const Bitmap picture = MixedPicture(13, 3);
    auto texture = Texture::FromBitmap(picture);
    for (const float width : {12.6f, 13.0f, 13.4f}) {
        Surface s = Patterned(20, 3);
        const Surface under = s;
        const DrawCommand d = Quad({2, 0, width, 3}, Color::White(), texture);
        EXPECT_TRUE(Surface::IsCheap(d)) << width;
        s.Draw(d);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool covered = x >= 2 && x < 15;
                const std::uint8_t* texel = picture.rgba.data() + (static_cast<std::size_t>(2 - y) * 13 + static_cast<std::size_t>(std::clamp(x - 2, 0, 12))) * 4;
                ASSERT_EQ(s.PixelAt(x, y), covered ? ReferenceBlend(under.PixelAt(x, y), texel, Color::White()) : under.PixelAt(x, y)) << x << "," << y << " w " << width;
            }
    }
    EXPECT_FALSE(Surface::IsCheap(Quad({2, 0, 14, 3}, Color::White(), texture)));
}

// While one graphic fades over a stack that stays, frames start from the pixels under it kept from
// an earlier frame: every frame is exactly the one a fresh renderer draws, through changes under the
// fading graphic mid-fade (a card's alpha, a picture that arrives, a badge that goes, the background
// turning translucent so that the clear shows, another clear colour, a pause), the fading graphic going at the
// end, a smaller fade off the screen's corner after it, a change elsewhere beside it, and with the
// area painted in bands on several threads.
TEST(SoftwareRenderer, FramesStartedFromTheKeptBackdropLookAsIfDrawnAfresh) {
    const Bitmap mixed = MixedPicture(9, 7);
    std::shared_ptr<const Texture> picture = Texture::FromBitmap(mixed);
    std::shared_ptr<Texture> arriving = Texture::FromBitmap(MixedPicture(5, 4));
    struct Frame {
        float fade = 1;  // the splash and its logo; below 0: gone
        float card = 0.9f;
        bool badge = true;
        bool newPicture = false;  // the arriving picture is replaced before this frame
        float ground = 1;  // the background's alpha
        Color clear = Color::Bytes(251, 244, 234);
        float second = 1;  // a panel fading in a part of the screen
    };
    std::vector<Frame> frames;
    Frame next;
    auto add = [&](auto change) {
        change(next);
        frames.push_back(next);
        next.newPicture = false;
    };
    for (float fade : {1.0f, 0.9f, 0.8f, 0.7f}) add([&](Frame& x) { x.fade = fade; });
    add([](Frame& x) { x.fade = 0.65f; x.card = 0.5f; });
    for (float fade : {0.6f, 0.55f, 0.5f}) add([&](Frame& x) { x.fade = fade; });
    add([](Frame& x) { x.fade = 0.45f; x.newPicture = true; });
    for (float fade : {0.4f, 0.35f, 0.3f}) add([&](Frame& x) { x.fade = fade; });
    add([](Frame& x) { x.fade = 0.25f; x.badge = false; });
    for (float fade : {0.2f, 0.18f, 0.16f}) add([&](Frame& x) { x.fade = fade; });
    add([](Frame& x) { x.fade = 0.14f; x.ground = 0.6f; });
    for (float fade : {0.12f, 0.1f, 0.08f}) add([&](Frame& x) { x.fade = fade; });
    add([](Frame& x) { x.fade = 0.06f; x.clear = Color::Bytes(40, 60, 80); });
    for (float fade : {0.04f, 0.03f}) add([&](Frame& x) { x.fade = fade; });
    add([](Frame&) {});  // the fade pauses, then goes on with a change under it
    add([](Frame& x) { x.fade = 0.02f; x.card = 0.6f; });
    for (float fade : {0.01f, 0.0f}) add([&](Frame& x) { x.fade = fade; });
    add([](Frame& x) { x.fade = -1; });
    for (float second : {0.8f, 0.6f, 0.5f, 0.4f}) add([&](Frame& x) { x.second = second; });
    add([](Frame& x) { x.second = 0.3f; x.card = 0.7f; });
    for (float second : {0.2f, 0.1f, 0.05f}) add([&](Frame& x) { x.second = second; });

    auto build = [&](const Frame& f) {
        DrawList list;
        list.clearColor = f.clear;
        list.commands.push_back(Quad({0, 0, 640, 420}, Color{0.98f, 0.96f, 0.92f, f.ground}, nullptr, 1));
        list.commands.push_back(Quad({20, 20, 300, 200}, Color{1, 1, 1, f.card}, nullptr, 2));
        list.commands.push_back(Quad({30, 30, 170, 130}, Color::White(), picture, 3));  // filtered: kept picture
        list.commands.push_back(Quad({250, 60, 9, 7}, Color{1, 0.8f, 0.6f, 0.9f}, picture, 4));  // one to one
        list.commands.push_back(Quad({400, 80, 120, 90}, Color::White(), arriving, 5));
        if (f.badge) list.commands.push_back(Quad({100, 300, 40, 20}, Color{0.78f, 0.22f, 0.35f, 0.8f}, nullptr, 6));
        DrawCommand second = Quad({130, 250, 301, 97}, Color{0.2f, 0.15f, 0.1f, 0.9f}, nullptr, 7);
        second.opacity = f.second;
        list.commands.push_back(std::move(second));
        if (f.fade >= 0) {
            DrawCommand fading = Quad({0, 0, 640, 420}, Color{0.95f, 0.95f, 0.95f, 1}, nullptr, 8);
            fading.opacity = f.fade;
            list.commands.push_back(std::move(fading));
            DrawCommand logo = Quad({200, 150, 230, 170}, Color::White(), picture, 9);
            logo.opacity = f.fade;
            list.commands.push_back(std::move(logo));
        }
        return list;
    };
    for (const int threads : {1, 3}) {
        arriving->Update(MixedPicture(5, 4).rgba.data(), 5, 4);
        SoftwareRenderer incremental(640, 420);
        incremental.threads(threads);
        int startedFromKept = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (frames[i].newPicture) arriving->Update(MixedPicture(4, 6).rgba.data(), 4, 6);
            const DrawList list = build(frames[i]);
            incremental.Draw(list);
            startedFromKept += incremental.lastFrameStartedFromKept();
            SoftwareRenderer fresh(640, 420);
            fresh.Draw(list);
            ASSERT_EQ(LargestDifference(incremental.surface().ToBitmap(), fresh.surface().ToBitmap()), 0)
                << "frame " << i << ", threads " << threads;
        }
        // Most frames of a fade start from the kept pixels: a small change under the fading graphic
        // (a card's alpha, a picture arriving, a badge going) is painted into them where it is; a
        // change over much of the area (the ground turning see-through) or of the clear keeps them
        // anew for the frames after; only the first frame of each fade and those do not.
        EXPECT_GE(startedFromKept, 28) << "threads " << threads;
    }
}

// A picture that changes frame after frame over nothing but an opaque fill (a video over its black
// ground) is drawn over the fill painted again: a copy of the fill kept would cost more than it.
TEST(SoftwareRenderer, APictureChangingOverAPlainFillKeepsNoCopyOfTheFill) {
    std::shared_ptr<Texture> frame = Texture::FromBitmap(MixedPicture(40, 30));
    SoftwareRenderer renderer(64, 48);
    for (int i = 0; i < 4; ++i) {
        frame->Update(MixedPicture(40 - i, 30).rgba.data(), 40 - i, 30);
        DrawList list;
        list.commands.push_back(Quad({0, 0, 64, 48}, Color::Black(), nullptr, 1));
        list.commands.push_back(Quad({12, 9, 40, 30}, Color::White(), frame, 2));
        list.commands.push_back(Quad({14, 12, 20, 6}, Color{1, 1, 1, 0.5f}, nullptr, 3));  // a control over it
        renderer.Draw(list);
        EXPECT_FALSE(renderer.lastFrameStartedFromKept()) << i;
        SoftwareRenderer fresh(64, 48);
        fresh.Draw(list);
        ASSERT_EQ(renderer.surface().ToBitmap().rgba, fresh.surface().ToBitmap().rgba) << i;
    }
}

// A fading graphic is drawn from the renderer's kept picture of it, laid over with its opacity: the
// frame stays close to drawing every graphic afresh with its alpha multiplied in, for filtered
// pictures, pictures copied one to one, rotated quads and plain colours. Plain colours and pictures
// copied one to one are drawn afresh and stay within one level; a kept picture is rounded once when
// kept and once when laid over with the opacity, which may make two.
TEST(SoftwareRenderer, FadingGraphicsLookAsIfDrawnWithTheirAlphaMultipliedIn) {
    Bitmap pattern;
    pattern.width = pattern.height = 8;
    for (int i = 0; i < 64; ++i)
        for (int k = 0; k < 4; ++k) pattern.rgba.push_back(static_cast<std::uint8_t>(k == 3 ? 255 - i * 3 : i * 4 + k * 50));
    std::shared_ptr<const Texture> picture = Texture::FromBitmap(pattern);
    auto build = [&](float opacity, bool multiplied) {
        DrawList list;
        list.clearColor = Color::Bytes(251, 244, 234);
        std::vector<DrawCommand> commands{Quad({0, 0, 120, 90}, Color::Bytes(200, 56, 90), nullptr, 1),
                                          Quad({10, 10, 50, 37}, Color::White(), picture, 2),     // filtered: kept
                                          Quad({30, 20, 8, 8}, Color{1, 0.8f, 0.6f, 0.9f}, picture, 3),  // one to one
                                          Quad({40, 40, 60, 30}, Color{0.2f, 0.3f, 0.9f, 0.6f}, nullptr, 4)};
        DrawCommand diamond;
        diamond.key = 5;
        diamond.texture = picture;
        Color tint{1, 1, 1, 0.8f};
        diamond.vertices = {{{80, 5}, {0, 0}, tint}, {{65, 25}, {0, 1}, tint}, {{80, 45}, {1, 1}, tint}, {{95, 25}, {1, 0}, tint}};
        commands.push_back(std::move(diamond));
        for (DrawCommand& c : commands) {
            if (multiplied)
                for (Vertex& v : c.vertices) v.color.a *= opacity;
            else
                c.opacity = opacity;
            list.commands.push_back(std::move(c));
        }
        return list;
    };
    SoftwareRenderer fading(120, 90);
    fading.threads(1);
    for (float opacity : {1.0f, 0.9f, 0.75f, 0.5f, 0.31f, 0.1f, 0.02f, 1.0f}) {
        fading.Draw(build(opacity, false));
        SoftwareRenderer fresh(120, 90);
        fresh.Draw(build(opacity, true));
        EXPECT_LE(LargestDifference(fading.surface().ToBitmap(), fresh.surface().ToBitmap()), 2) << opacity;
    }
}

// A splash over a feed: the feed's content arriving under the splash's opaque ground changes no
// pixel and paints none; an overlay laid on top starts from the pixels as they stand, and its fade
// from the pixels kept under it; once the splash is gone, the overlay's next change keeps the pixels
// under it again, the overlay gone leaves those pixels, and a badge laid on top of the standing feed
// starts from its pixels. Each frame is the one a fresh renderer draws.
TEST(SoftwareRenderer, ChangesUnderACoverPaintNothingAndANewTopStartsFromThePixelsShown) {
    std::shared_ptr<const Texture> picture = Texture::FromBitmap(MixedPicture(9, 7));
    struct Frame {
        bool feed, splash;
        float overlay;  // below 0: none
        bool badge;
        bool paints, startsFromKept;
    } frames[] = {{false, true, -1, false, true, false}, {true, true, -1, false, false, false}, {true, true, 0.1f, false, true, true},
                  {true, true, 0.3f, false, true, true},   {true, false, 0.3f, false, true, false}, {true, false, 0.5f, false, true, false},
                  {true, false, 0.7f, false, true, true},  {true, false, -1, false, true, true},   {true, false, -1, true, true, true}};
    SoftwareRenderer renderer(90, 70);
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        DrawList list;
        list.clearColor = Color::Bytes(40, 60, 80);
        list.commands.push_back(Quad({0, 0, 90, 70}, Color{0.98f, 0.96f, 0.92f, 0.9f}, nullptr, 1));  // the clear shows through
        if (f.feed) {
            list.commands.push_back(Sliced({5, 30, 80, 35}, picture, Color::White()));
            list.commands.push_back(Quad({10, 5.5f, 43, 21}, Color{1, 1, 1, 0.9f}, picture, 2));
        }
        if (f.splash) {
            list.commands.push_back(Quad({0, 0, 90, 70}, Color::Bytes(200, 56, 90), nullptr, 3));
            list.commands.push_back(Quad({20, 15, 50, 40}, Color::White(), picture, 4));
        }
        if (f.overlay >= 0) list.commands.push_back(Quad({0, 0, 90, 70}, Color{1, 1, 1, f.overlay}, nullptr, 5));
        if (f.badge) list.commands.push_back(Quad({30, 20, 25, 12}, Color{0.78f, 0.22f, 0.35f, 0.8f}, nullptr, 6));
        renderer.Draw(list);
        EXPECT_EQ(renderer.lastRedrawnArea() > 0, f.paints) << i;
        EXPECT_EQ(renderer.lastFrameStartedFromKept(), f.startsFromKept) << i;
        SoftwareRenderer fresh(90, 70);
        fresh.Draw(list);
        ASSERT_EQ(renderer.surface().ToBitmap().rgba, fresh.surface().ToBitmap().rgba) << i;
    }
}

// A costly picture keeps a picture of itself only while it fades: standing at full opacity it is
// drawn straight, so a screen of scaled pictures and nine-slice cards keeps nothing beside the
// frame, and once its fade is over what it kept is let go; a rotated one keeps its picture, its
// triangles' shared edges being blended once through it. Every frame is the one a fresh renderer draws.
TEST(SoftwareRenderer, PicturesAreKeptOnlyWhileTheyFade) {
    std::shared_ptr<const Texture> picture = Texture::FromBitmap(MixedPicture(9, 7));
    auto build = [&](float opacity, bool turned) {
        DrawList list;
        list.commands.push_back(Quad({0, 0, 80, 60}, Color::Bytes(251, 244, 234), nullptr, 1));
        list.commands.push_back(Sliced({4, 30, 70, 26}, picture, Color::White()));
        DrawCommand fading = Quad({10, 5.5f, 43, 21}, Color::White(), picture, 2);
        fading.clip = Rect{12.4f, 6.6f, 40, 17.5f};
        fading.opacity = opacity;
        list.commands.push_back(std::move(fading));
        if (turned) {
            DrawCommand diamond = Quad({60, 10, 12, 12}, Color::White(), picture, 3);
            diamond.vertices[0].position = {66, 8};
            diamond.vertices[2].position = {66, 26};
            list.commands.push_back(std::move(diamond));
        }
        return list;
    };
    struct Frame {
        float opacity;
        bool turned;
        bool keeps;
    } frames[] = {{1, false, false}, {0.8f, false, true}, {0.5f, false, true}, {1, false, false}, {1, true, true}, {1, false, false}};
    SoftwareRenderer renderer(80, 60);
    for (const Frame& f : frames) {
        const DrawList list = build(f.opacity, f.turned);
        renderer.Draw(list);
        EXPECT_EQ(renderer.keptPictureBytes() > 0, f.keeps) << f.opacity << (f.turned ? " turned" : "");
        SoftwareRenderer fresh(80, 60);
        fresh.Draw(list);
        ASSERT_EQ(renderer.surface().ToBitmap().rgba, fresh.surface().ToBitmap().rgba) << f.opacity;
    }
}

}  // namespace
}  // namespace engine
