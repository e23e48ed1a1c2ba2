/*
 * Builds PNG and JPEG streams in memory and checks what the header reader and the decoder make of
 * them: sizes read from a header alone, sizes refused by the limits, broken streams, and pixels
 * converted to RGBA. Byte-by-byte helpers serve tests that need an exact header or layout, while
 * the encoders, fed with a gradient, serve those that need a whole picture. The picture limits are
 * state shared between tests, so the test that changes them does so through a guard that restores
 * them.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "engine/io/ImageEncoding.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureHeader.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, the order PNG and JPEG both use: 20000 (0x4e20) is written as 00 00
// 4e 20.
void Put32(Bytes& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
void Put16(Bytes& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// A PNG that ends after its header: signature and IHDR of the given size, 8-bit RGBA.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Put32(out, 13);
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    Put32(out, width);
    Put32(out, height);
    out.insert(out.end(), {8, 6, 0, 0, 0});
    Put32(out, 0);  // CRC: never reached, the size is refused first
    return out;
}

// A JPEG's first segments as a camera writes them: SOI, APP0, a quantisation table, then the frame.
Bytes JpegHeaderOnly(int width, int height, std::uint8_t frameMarker = 0xc0) {
    Bytes out = {0xff, 0xd8, 0xff, 0xe0};
    // A JPEG segment length counts its own two bytes but not the marker: 2 + 14 bytes of data.
    Put16(out, 16);
    out.insert(out.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    out.insert(out.end(), {0xff, 0xff, 0xdb});  // a fill byte before the marker
    // 2 length bytes, 1 byte for precision and table number, and 64 table entries; the 65 ones
    // below fill the last two parts.
    Put16(out, 67);
    out.insert(out.end(), 65, 1);
    out.insert(out.end(), {0xff, frameMarker});
    Put16(out, 17);
    out.push_back(8);
    // A JPEG frame stores height before width, the reverse of a PNG header.
    Put16(out, height);
    Put16(out, width);
    out.insert(out.end(), {3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0});
    return out;
}

// Red grows with x and green with y, so a decoded pixel tells its place. The division rounds down
// and stays below 255: at width 200 the last column is 199 * 255 / 200 = 253.
Bitmap Gradient(int width, int height) {
    Bitmap b{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.rgba.insert(b.rgba.end(), {static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(y * 255 / height), 90, 255});
    return b;
}

// The member initialiser saves the current limits before the constructor body replaces them. The
// destructor puts them back even when a failed ASSERT leaves the test early, so later tests don't
// inherit the small limits.
struct LimitsGuard {
    explicit LimitsGuard(PictureLimits limits) : saved(CurrentPictureLimits()) { SetPictureLimits(limits); }
    ~LimitsGuard() { SetPictureLimits(saved); }
    PictureLimits saved;
};

TEST(PictureHeader, ReadsPngAndJpegSizesWithoutPixels) {
    auto png = ReadPictureHeader(PngHeaderOnly(20000, 20000));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->format, PictureFormat::Png);
    EXPECT_EQ(png->width, 20000);
    EXPECT_EQ(png->height, 20000);

    for (std::uint8_t marker : {0xc0, 0xc2}) {  // baseline and progressive
        auto jpeg = ReadPictureHeader(JpegHeaderOnly(65500, 30000, marker));
        ASSERT_TRUE(jpeg) << int{marker};
        EXPECT_EQ(jpeg->format, PictureFormat::Jpeg);
        EXPECT_EQ(jpeg->width, 65500);
        EXPECT_EQ(jpeg->height, 30000);
    }

    Bytes cut = JpegHeaderOnly(100, 100);
    // The last 12 bytes are the width (2) and the component data (10), so the stream stops right
    // after the height.
    cut.erase(cut.end() - 12, cut.end());  // ends inside the frame header
    Bytes zeroHeight = JpegHeaderOnly(100, 0);
    Bytes huffmanFirst = JpegHeaderOnly(100, 100, 0xc4);  // DHT shares the SOF range but is no frame
    // One more than a signed 32-bit integer holds; converted carelessly it would become a negative
    // width.
    Bytes pngTooWide = PngHeaderOnly(0x80000000u, 1);
    for (const Bytes& bad : {Bytes{}, Bytes{0xff, 0xd8}, cut, zeroHeight, huffmanFirst, pngTooWide, PngHeaderOnly(0, 5),
                             Bytes(40, 'x')})
        EXPECT_FALSE(ReadPictureHeader(bad));
}

TEST(PictureHeader, DefaultLimitsAre8192PerSideAnd40Megapixels) {
    PictureLimits limits;
    // The pairs straddle each limit: 8192 x 4882 is 39,993,344 pixels and 8192 x 4883 is
    // 40,001,536; 6324 squared is 39,992,976 and 6325 squared is 40,005,625. The 8193 cases have
    // few pixels, so only the side limit can refuse them.
    struct Case {
        int width, height;
        bool fits;
    } cases[] = {{8192, 4882, true}, {8192, 4883, false}, {8193, 1, false}, {1, 8193, false}, {6324, 6324, true}, {6325, 6325, false}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckPictureLimits({PictureFormat::Png, c.width, c.height}, limits).empty(), c.fits) << c.width << "x" << c.height;
}

TEST(DecodeImage, RefusesPictureBombsFromTheirHeaders) {
    // Whatever follows the header, a picture claiming these sizes is refused before it is decoded.
    for (const Bytes& bomb : {PngHeaderOnly(20000, 20000), JpegHeaderOnly(20000, 20000), JpegHeaderOnly(30000, 30000),
                              JpegHeaderOnly(65500, 65500, 0xc2)}) {
        Bitmap decoded = DecodeImage(bomb);
        EXPECT_TRUE(decoded.empty());
        EXPECT_TRUE(decoded.rgba.empty());
    }
}

TEST(DecodeImage, PicturesAtTheLimitDecodeAndOneMoreRowIsRefused) {
    // At most 200 pixels a side and 24,000 in all. Below, 200 x 121 breaks only the pixel limit
    // (24,200) and 201 x 10 only the side limit (2,010 pixels).
    LimitsGuard guard({200, 200 * 120});
    // The unary plus turns each lambda into a plain function pointer; two lambdas have different
    // types and could not share one initialiser list.
    for (auto encode : {+[](const Bitmap& b) { return EncodePng(b); }, +[](const Bitmap& b) { return EncodeJpeg(b, 90); }}) {
        Bytes atLimit = encode(Gradient(200, 120));
        Bitmap decoded = DecodeImage(atLimit);
        ASSERT_EQ(decoded.width, 200);
        ASSERT_EQ(decoded.height, 120);
        ASSERT_EQ(decoded.rgba.size(), 200u * 120 * 4);
        // Lower right corner: x and y gradients near their ends, opaque.
        const std::uint8_t* last = &decoded.rgba[decoded.rgba.size() - 4];
        // The source values are 253 and 252; the tolerance of 4 leaves room for JPEG loss.
        EXPECT_NEAR(last[0], 253, 4);
        EXPECT_NEAR(last[1], 252, 4);
        EXPECT_EQ(last[3], 255);

        EXPECT_TRUE(DecodeImage(encode(Gradient(200, 121))).empty());  // one row over the pixel limit
        EXPECT_TRUE(DecodeImage(encode(Gradient(201, 10))).empty());   // one column over the side limit
    }
}

TEST(DecodeImage, TruncatedAndDamagedStreamsAreUndecodable) {
    Bitmap picture = Gradient(64, 48);
    for (Bytes whole : {EncodePng(picture), EncodeJpeg(picture, 90)}) {
        ASSERT_FALSE(DecodeImage(whole).empty());
        Bytes half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
        EXPECT_TRUE(DecodeImage(half).empty());
        // In a PNG the signature and IHDR take 33 bytes, so 40 bytes keep a readable size but no
        // pixels.
        Bytes headerOnly(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(whole.size(), 40)));
        EXPECT_TRUE(DecodeImage(headerOnly).empty());
        Bytes damaged = whole;
        // XOR with a nonzero value changes every byte it touches. The loop has no bounds check of
        // its own and relies on the encoded picture being at least 48 bytes long.
        for (std::size_t i = damaged.size() / 3; i < damaged.size() / 3 + 32; ++i) damaged[i] ^= 0x5a;
        Bitmap fromDamaged = DecodeImage(damaged);  // a damaged JPEG may still decode; it never crashes
        if (!fromDamaged.empty()) {
            EXPECT_EQ(fromDamaged.rgba.size(), 64u * 48 * 4);
        }
    }
}

// A PNG written by hand, with its pixels in one stored (uncompressed) deflate block.
Bytes HandMadePng(int width, int height, std::uint8_t colourType, const Bytes& rows, const std::vector<Bytes>& extraChunks = {}) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, const Bytes& data) {
        Put32(out, static_cast<std::uint32_t>(data.size()));
        // The CRC covers the type and the data but not the length, so it starts here. An index is
        // kept because the inserts below may move the buffer.
        std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        Put32(out, static_cast<std::uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
    };
    Bytes ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(width));
    Put32(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
    chunk("IHDR", ihdr);
    // The first four bytes of an extra chunk are its type, so each must hold at least four. They
    // go between IHDR and IDAT, where a palette has to stand.
    for (const Bytes& extra : extraChunks) chunk(reinterpret_cast<const char*>(extra.data()), Bytes(extra.begin() + 4, extra.end()));
    Bytes idat = {0x78, 0x01, 0x01};
    // A stored block gives its length and then the complement, both 16-bit and low byte first: 6
    // bytes of rows give 06 00 f9 ff. Rows are thus limited to 65,535 bytes.
    idat.push_back(static_cast<std::uint8_t>(rows.size()));
    idat.push_back(static_cast<std::uint8_t>(rows.size() >> 8));
    idat.push_back(static_cast<std::uint8_t>(~rows.size()));
    idat.push_back(static_cast<std::uint8_t>(~rows.size() >> 8));
    idat.insert(idat.end(), rows.begin(), rows.end());
    // The zlib checksum is taken over the uncompressed rows and, unlike the block length, is
    // written high byte first.
    Put32(idat, static_cast<std::uint32_t>(adler32(1, rows.data(), static_cast<uInt>(rows.size()))));
    chunk("IDAT", idat);
    chunk("IEND", {});
    return out;
}

TEST(DecodeImage, GreyAndPalettePngsComeOutAsRgba) {
    // Two rows of two pixels, each row led by its filter byte (0, none).
    Bitmap grey = DecodeImage(HandMadePng(2, 2, 0, {0, 0, 255, 0, 128, 64}));
    ASSERT_EQ(grey.rgba.size(), 16u);
    EXPECT_EQ(grey.rgba, (Bytes{0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 64, 64, 64, 255}));

    Bytes palette = {'P', 'L', 'T', 'E', 200, 10, 20, 5, 6, 7};
    Bytes transparency = {'t', 'R', 'N', 'S', 0, 255};  // entry 0 clear, entry 1 opaque
    Bitmap paletted = DecodeImage(HandMadePng(2, 1, 3, {0, 1, 0}, {palette, transparency}));
    ASSERT_EQ(paletted.rgba.size(), 8u);
    // The indices 1, 0 pick the second palette entry first. The clear entry keeps its colour
    // beside alpha 0, so the result is not premultiplied.
    EXPECT_EQ(paletted.rgba, (Bytes{5, 6, 7, 255, 200, 10, 20, 0}));
}

}  // namespace
}  // namespace engine
