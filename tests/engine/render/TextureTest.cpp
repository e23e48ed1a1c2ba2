#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAccess.h"

namespace engine {
namespace {

TEST(Texture, ReadabilityRevisionsAndBadInput) {
    Bitmap b{2, 2, std::vector<std::uint8_t>(16, 7)};
    auto readable = Texture::FromBitmap(b, true);
    auto hidden = Texture::FromBitmap(b, false);
    EXPECT_EQ(readable->pixels().size(), 16u);
    EXPECT_TRUE(hidden->pixels().empty());
    EXPECT_EQ(TextureAccess::Pixels(*hidden).size(), 16u);  // still drawable
    EXPECT_NE(readable->id(), hidden->id());

    auto before = readable->revision();
    std::vector<std::uint8_t> frame(3 * 1 * 4, 9);
    readable->Update(frame.data(), 3, 1);
    EXPECT_GT(readable->revision(), before);
    EXPECT_EQ(readable->width(), 3);
    EXPECT_EQ(readable->pixels()[0], 9);

    Bitmap lying{100, 100, std::vector<std::uint8_t>(4, 0)};  // a size its buffer does not hold
    EXPECT_EQ(Texture::FromBitmap(lying)->width(), 0);
    EXPECT_EQ(Texture::Create(4, 3, true)->pixels().size(), 48u);
}

TEST(ImageFile, RoundTripAndGarbage) {
    Bitmap b{3, 2, {}};
    for (int i = 0; i < 6; ++i) b.rgba.insert(b.rgba.end(), {static_cast<std::uint8_t>(i * 40), 10, 20, 255});
    std::string path = ::testing::TempDir() + "/ovf-render-roundtrip-" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(SavePng(b, path));
    Bitmap back = LoadImageFile(path);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.rgba, b.rgba);
    auto texture = LoadTexture(path, true);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_FALSE(LoadTexture("/nonexistent/picture.png"));
    std::remove(path.c_str());
    std::vector<std::uint8_t> junk(100, 0x42);
    EXPECT_TRUE(DecodeImage(junk).empty());
    EXPECT_TRUE(LoadImageFile("/nonexistent/picture.png").empty());
}

TEST(Sprites, EngineShapesAndIcons) {
    auto card = Sprites::Find("ui:card");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->hasBorder());
    EXPECT_GT(card->outset.left, 0);  // room for the shadow
    auto icon = Sprites::Find("icon:timer");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon, char32_t{0xF51B});
    EXPECT_FALSE(Sprites::Find("icon:nope"));
    EXPECT_FALSE(Sprites::Find("ui:nope"));
    auto texture = Sprites::IconTexture(0xF51B, 48);
    EXPECT_EQ(texture->width(), 48);
    int inked = 0;
    auto px = TextureAccess::Pixels(*texture);
    for (std::size_t i = 3; i < px.size(); i += 4) inked += px[i] > 128;
    EXPECT_GT(inked, 200);
}

}  // namespace
}  // namespace engine
