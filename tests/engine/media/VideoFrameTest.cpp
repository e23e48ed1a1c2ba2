/*
 * Checks VideoFrame's life cycle without a decoder: Resize gives it memory, Paint stands in for
 * the renderer, FinishRgba settles the alpha bytes, and HandTo swaps the result into a Texture.
 * Pointer comparisons show that the same memory travels through these steps. The order matters,
 * since target is null until a Resize with two non-zero sides.
 */
#include "engine/media/VideoFrame.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Writes pixel (x, y) as (x, y, x + y, 7) the way the renderer does, row by row at the frame's stride.
void Paint(VideoFrame& frame) {
    auto* base = static_cast<std::uint8_t*>(frame.target());
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            std::uint8_t* pixel = base + static_cast<std::size_t>(y) * frame.stride() + static_cast<std::size_t>(x) * 4;
            pixel[0] = static_cast<std::uint8_t>(x);
            pixel[1] = static_cast<std::uint8_t>(y);
            pixel[2] = static_cast<std::uint8_t>(x + y);
            pixel[3] = 7;
        }
    }
}

TEST(VideoFrameTest, FinishedPixelsArePackedRgbaWithTheRightAlpha) {
    struct Case {
        int width;
        int height;
        bool alphaWritten;
    };
    // The row sizes are 40, 64, 132 and 4 bytes, so rows that fill a 64-byte block exactly are
    // tried beside rows that don't. Only the 33 x 5 case claims its alpha was written and so must
    // keep Paint's 7; the others must come out as 0xFF.
    for (const Case c : {Case{10, 3, false}, Case{16, 4, false}, Case{33, 5, true}, Case{1, 1, false}}) {
        VideoFrame frame;
        frame.Resize(c.width, c.height);
        ASSERT_EQ(frame.stride(), static_cast<std::size_t>(c.width) * 4);
        Paint(frame);
        const std::uint8_t* rgba = frame.FinishRgba(c.alphaWritten);
        ASSERT_EQ(rgba, frame.rgba());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* pixel = rgba + (static_cast<std::size_t>(y) * c.width + x) * 4;
                // Paint's byte casts lose nothing at these sizes: the largest sum is 32 + 4 = 36.
                ASSERT_EQ(pixel[0], x) << c.width << " " << x << "," << y;
                ASSERT_EQ(pixel[1], y);
                ASSERT_EQ(pixel[2], x + y);
                ASSERT_EQ(pixel[3], c.alphaWritten ? 7 : 0xFF);
            }
        }
    }
}

TEST(VideoFrameTest, EmptyFramesGiveNothing) {
    VideoFrame frame;
    EXPECT_TRUE(frame.empty());
    EXPECT_EQ(frame.target(), nullptr);
    EXPECT_EQ(frame.FinishRgba(), nullptr);
    frame.Resize(4, 4);
    EXPECT_FALSE(frame.empty());
    // One zero side is enough to make the frame empty again, even after it had a real size.
    frame.Resize(0, 4);
    EXPECT_TRUE(frame.empty());
    EXPECT_FALSE(frame.FirstPixelOpaque());
}

TEST(VideoFrameTest, HandingToATextureExchangesMemoryWithoutACopy) {
    VideoFrame frame;
    frame.Resize(5, 3);
    Paint(frame);
    const std::uint8_t* rgba = frame.FinishRgba();
    auto texture = Texture::Create(2, 2);
    // The address and revision are taken before the handover, because afterwards the texture holds
    // the frame's memory and a higher revision.
    const std::uint8_t* before = TextureAccess::Pixels(*texture).data();
    const std::uint64_t revision = texture->revision();
    ASSERT_TRUE(frame.HandTo(*texture));
    EXPECT_EQ(texture->width(), 5);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_GT(texture->revision(), revision);
    EXPECT_EQ(TextureAccess::Pixels(*texture).data(), rgba);  // the very memory mpv wrote
    EXPECT_EQ(TextureAccess::Pixels(*texture)[4 * 4], 4);     // pixel (4, 0): red is x
    // The frame took the texture's old memory and is rendered into again at its own size.
    EXPECT_EQ(frame.rgba(), before);
    // The memory received belonged to a 2 x 2 texture, 16 bytes, while 5 x 3 pixels need 60.
    // Resize therefore has to come before Paint writes.
    frame.Resize(5, 3);
    Paint(frame);
    frame.FinishRgba();
    EXPECT_EQ(frame.width(), 5);
    // Paint left 7 in the alpha byte, so an opaque first pixel shows that FinishRgba without an
    // argument fills the alpha in.
    EXPECT_TRUE(frame.FirstPixelOpaque());

    VideoFrame empty;
    // An empty frame refuses the handover and leaves the texture at the width it had.
    EXPECT_FALSE(empty.HandTo(*texture));
    EXPECT_EQ(texture->width(), 5);
}

}  // namespace
}  // namespace engine
