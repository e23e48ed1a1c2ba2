// Pictures decoded no larger than the box they cover on screen: the size each one comes out at, and
// that a picture decoded small looks like the whole one shrunk (neither shifted nor blurred).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/io/ImageEncoding.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureShrink.h"

namespace engine {
namespace {

// Detail at every scale: a smooth gradient under a grid of sharp-edged squares of several sizes, so
// that blurring or shifting the picture changes many pixels by a lot.
Bitmap Detailed(int width, int height) {
    Bitmap b{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const int cell = 8 << ((x / 160 + y / 120) % 3);  // squares of 8, 16 and 32 pixels
            const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            p[0] = static_cast<std::uint8_t>(dark ? 40 : 230);
            p[1] = static_cast<std::uint8_t>(x * 255 / width);
            p[2] = static_cast<std::uint8_t>(dark ? 200 - y * 150 / height : 60);
            p[3] = 255;
        }
    return b;
}

Bitmap Solid(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Bitmap out{width, height, {}};
    for (int i = 0; i < width * height; ++i) out.rgba.insert(out.rgba.end(), {r, g, b, a});
    return out;
}

// The mean difference per channel of two pictures of the same size.
double MeanDifference(const Bitmap& a, const Bitmap& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(int{a.rgba[i]} - int{b.rgba[i]});
    return sum / static_cast<double>(a.rgba.size());
}

// How much neighbouring pixels differ, summed: what blurring takes away.
double EdgeEnergy(const Bitmap& b) {
    double sum = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 1; x < b.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t at = (static_cast<std::size_t>(y) * b.width + x) * 4 + c;
                sum += std::abs(int{b.rgba[at]} - int{b.rgba[at - 4]});
            }
    return sum;
}

TEST(PictureScaling, AJpegComesAtTheSmallestEighthThatCoversTheBoxAndNeverLarger) {
    const auto jpeg = EncodeJpeg(Detailed(800, 600), 90);
    struct Case {
        PictureSize wanted;
        int width, height;
    } cases[] = {
        {{}, 800, 600},            // whole unless asked otherwise
        {{0, 300}, 800, 600},      // a box without a width asks for the whole picture
        {{300, 224}, 300, 225},    // a feed tile at scale 2: 3/8
        {{300, 226}, 400, 300},    // one row more than 3/8 gives: 4/8
        {{100, 100}, 200, 150},    // the height decides
        {{1, 1}, 100, 75},         // never below 1/8
        {{764, 524}, 800, 600},    // 7/8 would be too narrow
        {{1600, 1200}, 800, 600},  // never enlarged
    };
    for (const Case& c : cases) {
        const Bitmap decoded = DecodeImage(jpeg, c.wanted);
        EXPECT_EQ(decoded.width, c.width) << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(decoded.height, c.height) << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(decoded.rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    }
}

TEST(PictureScaling, AJpegDecodedSmallLooksLikeTheWholePictureShrunk) {
    const Bitmap original = Detailed(800, 600);
    const auto jpeg = EncodeJpeg(original, 90);
    const Bitmap whole = DecodeImage(jpeg);
    for (int factor : {2, 4}) {
        SCOPED_TRACE(factor);
        const PictureSize box{800 / factor, 600 / factor};
        // What the picture should look like at that size: its own pixels averaged down, and the
        // whole decode averaged down, which is what drawing the whole picture small comes to at best.
        Bitmap ideal = original;
        ShrinkToCover(ideal, box);
        Bitmap wholeShrunk = whole;
        ShrinkToCover(wholeShrunk, box);
        const Bitmap small = DecodeImage(jpeg, box);
        ASSERT_EQ(small.width, ideal.width);
        ASSERT_EQ(small.height, ideal.height);
        // The same picture, in place and as faithful as the whole one: a shift of one pixel or a blur
        // over the squares' edges would differ by tens of levels there.
        EXPECT_LT(MeanDifference(small, ideal), 2.5);
        EXPECT_LE(MeanDifference(small, ideal), MeanDifference(wholeShrunk, ideal));
        // And as sharp as averaging the whole picture's pixels down.
        EXPECT_GT(EdgeEnergy(small), 0.95 * EdgeEnergy(wholeShrunk));
        EXPECT_GT(EdgeEnergy(small), 0.9 * EdgeEnergy(ideal));
    }
}

TEST(PictureScaling, ALargePngIsShrunkByAWholeFactorItsBlocksAveragedByCoverage) {
    // 9 x 5 blue, the top left pixel a transparent red: factor 2 gives 5 x 3, the last column and row
    // of blocks one pixel wide.
    Bitmap picture = Solid(9, 5, 0, 0, 255, 255);
    picture.rgba[0] = 255;
    picture.rgba[2] = 0;
    picture.rgba[3] = 0;
    picture.rgba[(4 * 9 + 8) * 4 + 1] = 255;  // the bottom right pixel cyan: a block of its own
    const Bitmap shrunk = DecodeImage(EncodePng(picture), {4, 2});
    ASSERT_EQ(shrunk.width, 5);
    ASSERT_EQ(shrunk.height, 3);
    const std::uint8_t* first = &shrunk.rgba[0];
    EXPECT_EQ(first[0], 0);  // the transparent red lends no colour
    EXPECT_EQ(first[2], 255);
    EXPECT_EQ(first[3], 191);  // three of four pixels opaque
    const std::uint8_t* last = &shrunk.rgba[shrunk.rgba.size() - 4];
    EXPECT_EQ(last[1], 255);
    EXPECT_EQ(last[3], 255);

    // A picture that halving would take below the box stays as it is, as does a fully transparent
    // block's colour (black, clear).
    EXPECT_EQ(DecodeImage(EncodePng(picture), {5, 3}).width, 9);
    Bitmap clear = Solid(4, 4, 255, 255, 255, 0);
    ShrinkToCover(clear, {2, 2});
    EXPECT_EQ(clear.rgba, (std::vector<std::uint8_t>(16, 0)));
}

}  // namespace
}  // namespace engine
