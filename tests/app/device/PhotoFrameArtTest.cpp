/*
 * Checks the drawn photo frames pixel by pixel through their alpha values. Each design is drawn at
 * three sizes, and every pixel is sorted into the middle, the edge band or neither; the middle
 * must be fully transparent and the edges sufficiently covered. When an environment variable names
 * a folder, the largest size is also laid over a photo and saved there for viewing.
 */
#include "app/device/PhotoFrameArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/ImageFile.h"
#include "server/ContentServer.h"

namespace ovf {
namespace {

std::uint8_t AlphaAt(const engine::Bitmap& frame, int x, int y) {
    // Rows follow each other with four bytes a pixel, alpha last. At width 212, pixel (2, 1) has
    // its alpha at (212 + 2) * 4 + 3 = 859.
    return frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4 + 3];
}

// Lays the frame over a photo of a bake, envelope-fitted, for looking at.
void SaveOverPhoto(const engine::Bitmap& frame, const std::string& file) {
    const engine::Bitmap photo = engine::LoadImageFile((server::DefaultMediaDir() / "pictures/recipes/kerststol.jpg").string());
    if (photo.empty()) return;
    engine::Bitmap out = frame;
    // The larger of the two ratios makes the photo cover the frame in both directions; what sticks
    // out is cut off evenly on both sides by the centring below.
    const float scale = std::max(static_cast<float>(frame.width) / photo.width, static_cast<float>(frame.height) / photo.height);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            // Maps a frame pixel back to the photo. The clamps here and at the lookup keep
            // rounding at the borders inside the photo.
            const int px = std::min(photo.width - 1, static_cast<int>((x - (frame.width - photo.width * scale) / 2) / scale));
            const int py = std::min(photo.height - 1, static_cast<int>((y - (frame.height - photo.height * scale) / 2) / scale));
            const std::uint8_t* under = &photo.rgba[(static_cast<std::size_t>(std::max(0, py)) * photo.width + std::max(0, px)) * 4];
            std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            const float a = p[3] / 255.0f;
            // Mixes by the frame's alpha; the 0.5 rounds to the nearest value where the cast alone
            // would cut off.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] * a + under[c] * (1 - a) + 0.5f);
            p[3] = 255;
        }
    engine::SavePng(out, file);
}

// Every design decorates the edges and leaves the middle of the photo clear, at the sizes of both
// landscape screens and of the picker's previews; an id without a design draws nothing.
TEST(PhotoFrameArtTest, EveryDesignDecoratesTheEdgesAndLeavesTheMiddleClear) {
    const char* keep = std::getenv("OVF_TEST_SCREENSHOTS");
    for (int number = 1; number <= PHOTO_FRAME_DESIGNS; ++number) {
        // Ids have two digits, so design 3 is asked for as "03".
        const std::string id = (number < 10 ? "0" : "") + std::to_string(number);
        for (auto [width, height] : {std::pair{1792, 828}, std::pair{736, 414}, std::pair{212, 116}}) {
            SCOPED_TRACE(id + " at " + std::to_string(width) + "x" + std::to_string(height));
            const engine::Bitmap frame = DrawPhotoFrame(id, width, height);
            ASSERT_EQ(frame.width, width);
            ASSERT_EQ(frame.height, height);
            int clearInMiddle = 0, middle = 0, coveredAtEdges = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool inMiddle = x > width * 0.3 && x < width * 0.7 && y > height * 0.3 && y < height * 0.7;
                    // The band is 12% of the height on all four sides. At 736x414 that is 49.68,
                    // so columns 0 to 49 belong to the left edge.
                    const bool atEdge = x < height * 0.12 || x >= width - height * 0.12 || y < height * 0.12 || y >= height * 0.88;
                    if (inMiddle) {
                        ++middle;
                        clearInMiddle += AlphaAt(frame, x, y) == 0;
                    }
                    if (atEdge) coveredAtEdges += AlphaAt(frame, x, y) > 128;
                }
            EXPECT_EQ(clearInMiddle, middle);
            // Asks for more than one pixel in 400 of the whole frame: over 61 at 212x116.
            EXPECT_GT(coveredAtEdges, width * height / 400);
            if (keep && *keep && width == 1792) SaveOverPhoto(frame, std::string(keep) + "/frame-" + id + ".png");
        }
    }
    const engine::Bitmap none = DrawPhotoFrame("99", 64, 32);
    for (std::size_t i = 3; i < none.rgba.size(); i += 4) EXPECT_EQ(none.rgba[i], 0);
}

}  // namespace
}  // namespace ovf
