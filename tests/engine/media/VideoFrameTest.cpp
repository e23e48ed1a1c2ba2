#include "engine/media/VideoFrame.h"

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
    for (const Case c : {Case{10, 3, false}, Case{16, 4, false}, Case{33, 5, true}, Case{1, 1, false}}) {
        VideoFrame frame;
        frame.Resize(c.width, c.height);
        ASSERT_GE(frame.stride(), static_cast<std::size_t>(c.width) * 4);
        EXPECT_EQ(frame.stride() % 64, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(frame.target()) % 64, 0u);
        Paint(frame);
        const std::uint8_t* rgba = frame.FinishRgba(c.alphaWritten);
        ASSERT_EQ(rgba, frame.rgba());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* pixel = rgba + (static_cast<std::size_t>(y) * c.width + x) * 4;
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
    frame.Resize(0, 4);
    EXPECT_TRUE(frame.empty());
    EXPECT_FALSE(frame.FirstPixelOpaque());
}

}  // namespace
}  // namespace engine
