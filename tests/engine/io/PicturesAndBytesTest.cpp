/*
 * Checks that pictures survive being written and read back, and that Base64 text converts both
 * ways. Gradient computes a picture from pixel coordinates, which the picture tests compare byte
 * by byte or, for lossy JPEG, through MaxDifference. The first test needs a process in which no
 * picture has been written yet, since it expects the writers' library to be absent at its start.
 */
#include <gtest/gtest.h>

#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/Base64.h"
#include "engine/io/HttpClient.h"
#include "engine/io/ImageEncoding.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureWriters.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Red and green grow with x and y, blue is x^y, which jumps between neighbours, and alpha
// alternates 255 and 128 by column. At width 64 the last column gets red 63 * 255 / 64 = 251.
Bitmap Gradient(int width, int height) {
    Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bitmap.rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            p[3] = static_cast<std::uint8_t>(x % 2 ? 128 : 255);
        }
    return bitmap;
}

// Without alpha, every fourth byte (i % 4 == 3) is skipped. Only a's size bounds the loop, so b
// must hold at least as many bytes.
int MaxDifference(const Bitmap& a, const Bitmap& b, bool withAlpha) {
    int most = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (withAlpha || i % 4 != 3) most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return most;
}

// Whether a shared object whose name contains `part` is loaded in this process.
bool Loaded(const char* part) {
    // The walk stops at the first non-zero callback result and returns it, so one match is enough.
    return dl_iterate_phdr([](dl_phdr_info* info, std::size_t, void* data) -> int {
        return info->dlpi_name && std::string(info->dlpi_name).find(static_cast<const char*>(data)) != std::string::npos;
    }, const_cast<char*>(part)) != 0;
}

// Starting the HTTP client (whose decoding workers read pictures) leaves the writers' library
// unopened; the first picture written opens it, and a PNG file written through it reads back as it
// was.
TEST(ImageEncodingTest, TheWritersOpenWithTheFirstPictureWritten) {
    HttpClient::Instance();
    EXPECT_FALSE(PictureWriters::loaded());
    EXPECT_FALSE(Loaded("libSDL2_image"));
    const Bitmap original = Gradient(24, 16);
    // The process id keeps test processes running side by side off each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("ovf-writers-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(SavePng(original, file.string()));
    EXPECT_TRUE(PictureWriters::loaded());
    EXPECT_TRUE(Loaded("libSDL2_image"));
    EXPECT_EQ(LoadImageFile(file.string()).rgba, original.rgba);
    std::filesystem::remove(file);
}

TEST(ImageEncodingTest, PngKeepsEveryPixelAndJpegComesClose) {
    Bitmap original = Gradient(64, 48);
    auto png = EncodePng(original);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Bitmap fromPng = DecodeImage(png);
    ASSERT_EQ(fromPng.width, 64);
    EXPECT_EQ(fromPng.rgba, original.rgba);

    auto jpeg = EncodeJpeg(original);
    ASSERT_GT(jpeg.size(), 3u);
    // A JPEG stream opens with the two-byte start marker FF D8.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    Bitmap fromJpeg = DecodeImage(jpeg);
    ASSERT_EQ(fromJpeg.width, 64);
    ASSERT_EQ(fromJpeg.height, 48);
    EXPECT_LT(MaxDifference(original, fromJpeg, false), 80);  // the x^y channel is JPEG's worst case
    EXPECT_EQ(fromJpeg.rgba[3], 255);                          // JPEG has no transparency

    EXPECT_LT(EncodeJpeg(original, 10).size(), EncodeJpeg(original, 95).size());
    auto readable = Texture::FromBitmap(original, true);
    EXPECT_EQ(DecodeImage(EncodePng(*readable)).rgba, original.rgba);
    EXPECT_FALSE(EncodeJpeg(*readable).empty());
    EXPECT_TRUE(EncodeJpeg(*Texture::FromBitmap(original, false)).empty());  // its pixels are not kept
    // An empty result is how the encoders report a picture they cannot use. The one below claims 4
    // x 4 pixels, 64 bytes, but holds none.
    EXPECT_TRUE(EncodeJpeg(Bitmap{}).empty());
    EXPECT_TRUE(EncodePng(Bitmap{4, 4, {}}).empty());  // pixels missing for the size
}

// Lengths 0 to 6 cover each padding case: one byte left over gives "==", two give "=", none gives
// no padding. The last row has a zero byte and reaches both '/' and '+'.
TEST(Base64Test, KnownTextsEncodeAndDecode) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        auto decoded = Base64Decode(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes);
    }
}

TEST(Base64Test, LooseButValidFormsDecodeAndBrokenOnesFail) {
    auto unpadded = Base64Decode("Zm9vYg");
    ASSERT_TRUE(unpadded);
    EXPECT_EQ(std::string(unpadded->begin(), unpadded->end()), "foob");
    auto wrapped = Base64Decode("Zm9v\r\nYmFy\n");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(std::string(wrapped->begin(), wrapped->end()), "foobar");
    // In turn: a lone character carries only 6 bits, also after a full group; padding in the
    // middle, too much and too little; a character outside the alphabet; and the URL-safe
    // variant's characters.
    for (const char* broken : {"Z", "Zm9vY", "Zm=9v", "Zm9v====", "Zg=", "Zm9v!A==", "Zm-_"})
        EXPECT_FALSE(Base64Decode(broken)) << broken;
}

}  // namespace
}  // namespace engine
