#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/render/Color.h"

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

// A texture painted on a worker has its size at once and, to every reader, exactly the painted
// pixels; a painting that fails or gives another size leaves it transparent at the size it promised.
TEST(Texture, PaintedOnAWorkerReadsAsThePaintedPicture) {
    auto paint = [] {
        Bitmap b{3, 2, {}};
        for (int i = 0; i < 6; ++i) b.rgba.insert(b.rgba.end(), {static_cast<std::uint8_t>(i * 40), 10, 20, 255});
        return b;
    };
    auto readable = Texture::Painted(3, 2, paint, true);
    EXPECT_EQ(readable->width(), 3);
    EXPECT_EQ(readable->height(), 2);
    const auto revision = readable->revision();
    ASSERT_EQ(readable->pixels().size(), 24u);
    EXPECT_TRUE(std::equal(readable->pixels().begin(), readable->pixels().end(), paint().rgba.begin()));
    EXPECT_EQ(readable->revision(), revision);  // the picture was the texture's from the start

    // Several readers at once (a renderer's bands) all get the picture.
    auto hidden = Texture::Painted(3, 2, paint);
    EXPECT_TRUE(hidden->pixels().empty());
    std::vector<std::thread> readers;
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 4; ++i) readers.emplace_back([&, i] { seen[static_cast<std::size_t>(i)] = TextureAccess::Pixels(*hidden)[4]; });
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(seen, std::vector<int>(4, 40));

    // Changing it after the painting replaces the painted picture.
    auto updated = Texture::Painted(3, 2, paint, true);
    std::vector<std::uint8_t> frame(2 * 2 * 4, 9);
    updated->Update(frame.data(), 2, 2);
    EXPECT_EQ(updated->width(), 2);
    EXPECT_EQ(updated->pixels()[0], 9);

    auto failed = Texture::Painted(4, 4, []() -> Bitmap { throw std::runtime_error("out of memory"); }, true);
    auto wrongSize = Texture::Painted(4, 4, paint, true);
    for (const auto& texture : {failed, wrongSize}) {
        ASSERT_EQ(texture->pixels().size(), 64u);
        EXPECT_TRUE(std::all_of(texture->pixels().begin(), texture->pixels().end(), [](std::uint8_t v) { return v == 0; }));
        EXPECT_EQ(texture->width(), 4);
    }
}

// Drawn pictures round their channels without the library call, to std::lround's values: at every
// half step and its neighbours, and over a sweep of the whole range.
TEST(Color, RoundChannelRoundsAsLround) {
    auto check = [](float v) { ASSERT_EQ(RoundChannel(v), static_cast<std::uint8_t>(std::lround(v))) << v; };
    for (int k = 0; k < 256; ++k) {
        const float half = static_cast<float>(k) + 0.5f;
        for (float v : {static_cast<float>(k), half, std::nextafter(half, 0.0f), std::nextafter(half, 256.0f)})
            if (v <= 255.0f) check(v);
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(0.0f, 255.0f);
    for (int i = 0; i < 200000; ++i) check(any(random));
}

// The engine's rounded pictures painted in the background are the pictures painted at once.
TEST(Sprite, RoundedRectanglesPaintedInTheBackgroundAreTheSame) {
    for (const RoundedRectStyle& style : {RoundedRectStyle{12, 0, 10, 2, 0.10f, 3}, RoundedRectStyle{22, 2, 0, 0, 0, 3},
                                          RoundedRectStyle{24, 0, 8, 3, 0.22f, 2}}) {
        auto now = MakeRoundedRectSprite(style);
        auto later = MakeRoundedRectSprite(style, true);
        EXPECT_EQ(later->texture->width(), now->texture->width());
        EXPECT_EQ(later->border.left, now->border.left);
        EXPECT_EQ(later->outset.left, now->outset.left);
        const auto a = TextureAccess::Pixels(*now->texture), b = TextureAccess::Pixels(*later->texture);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
    }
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
