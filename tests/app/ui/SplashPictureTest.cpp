// The splash shows the app's own picture of a pie, not a glyph of the emoji font.
#include <gtest/gtest.h>

#include "app/launch/AppRuntime.h"
#include "app/ui/SplashPicture.h"
#include "engine/automation/HeadlessRuntime.h"
#include "engine/render/TextCase.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ovf::test {
namespace {

TEST(SplashPicture, TheSplashShowsTheAppsOwnPieAndNoEmoji) {
    RegisterAppComponents();
    engine::HeadlessRuntime runtime;
    engine::Element* splash = runtime.Instantiate("UI/SplashScreen");
    ASSERT_NE(splash, nullptr);
    auto* pie = splash->Find("SplashscreenImage/Plate/Pie")->GetComponent<engine::Image>();
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->sprite()->name, SPLASH_PICTURE_SPRITE);
    // Only the wordmark and the tagline are text, in the programme's fonts.
    for (auto* text : splash->GetComponentsInChildren<engine::Text>(true))
        for (char c : text->text()) EXPECT_LT(static_cast<unsigned char>(c), 0xF0) << text->text();
}

// Sampled where the picture's parts lie: clear corners, steam above, the raspberry, the caramel
// crust and the raspberry dish.
TEST(SplashPicture, IsDrawnSmoothAndInThePalette) {
    auto sprite = DrawSplashPicture(2, true);
    ASSERT_TRUE(sprite && sprite->texture);
    const int size = sprite->texture->width();
    ASSERT_EQ(size, static_cast<int>(SPLASH_PICTURE_UNITS * 2));
    const auto pixels = sprite->texture->pixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size) * size * 4);
    auto at = [&](float x, float y) {  // units from the top left
        const std::size_t i = (static_cast<std::size_t>(y * 2) * size + static_cast<std::size_t>(x * 2)) * 4;
        return std::array<int, 4>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    };
    EXPECT_EQ(at(2, 2)[3], 0);
    EXPECT_EQ(at(126, 126)[3], 0);
    const auto crust = at(64 - 30, 80);
    EXPECT_EQ(crust, (std::array<int, 4>{0xF2, 0xA5, 0x41, 255}));
    const auto dish = at(64, 100);
    EXPECT_EQ(dish, (std::array<int, 4>{0x9E, 0x24, 0x43, 255}));
    EXPECT_EQ(at(64 + 3, 60)[0], 0xC8);  // the raspberry
    // Steam: partly covered, never solid.
    int steam = 0;
    for (float y = 12; y < 42; y += 0.5f) {
        const auto p = at(64, y);
        if (p[3] > 0) {
            ++steam;
            EXPECT_LT(p[3], 200);
        }
    }
    EXPECT_GT(steam, 4);
    // Edges are smoothed: somewhere along the dish's side lies a pixel neither clear nor solid.
    bool smooth = false;
    for (float x = 16; x < 28 && !smooth; x += 0.5f) smooth = at(x, 96)[3] > 0 && at(x, 96)[3] < 255;
    EXPECT_TRUE(smooth);
}

// The picture the splash registers is painted on a worker; it is the same picture as one drawn at once.
TEST(SplashPicture, PaintedInTheBackgroundIsTheSamePicture) {
    auto now = DrawSplashPicture(3, true);
    auto later = DrawSplashPictureInBackground(3, true);
    EXPECT_EQ(later->name, SPLASH_PICTURE_SPRITE);
    EXPECT_EQ(later->texture->width(), now->texture->width());
    EXPECT_EQ(later->pixelsPerUnit, now->pixelsPerUnit);
    const auto a = now->texture->pixels(), b = later->texture->pixels();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

}  // namespace
}  // namespace ovf::test
