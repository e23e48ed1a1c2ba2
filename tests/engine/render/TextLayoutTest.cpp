/*
 * Checks the engine's text layout, its rasteriser and its glyph cache against real fonts. The
 * layout tests share a fixture that parses rich text and lays it out in a given box, then compare
 * line counts, character counts and glyph positions with bounds worked out from the fixture's text
 * size and line height. Two tests carry the result on into a bitmap and look at its pixels or its
 * dimensions. The last test leaves layout aside and compares cached glyphs with pictures rendered
 * directly through SDL_ttf. All of them skip when the fonts are not installed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/Fonts.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so the tests below can rely on
        // the fonts being there.
        if (auto missing = Fonts::Get().CheckInstalled()) GTEST_SKIP() << *missing;
        // Expected values further down are derived from these two numbers: a box 44 high holds two
        // lines, and an indent of 1em is 15 pixels. Change them together with those checks.
        body.size = 15;
        body.lineHeight = 22;
    }
    // A width or height of 0 means no limit in that direction, which is how tests measure the
    // natural size of a text.
    TextLayout Lay(const std::string& text, float width, float height, TextSettings s) {
        return LayoutText(ParseRichText(text), s, 1, width, height, DefaultInlineSprite);
    }
    TextSettings body;
    const std::string sentence = "Bak de taart in 45 minuten goudbruin in het midden van de oven.";
};

TEST_F(TextLayoutTest, MeasuresAndWraps) {
    TextLayout one = Lay(sentence, 0, 0, body);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_EQ(one.contentHeight, 22);
    EXPECT_GT(one.contentWidth, 300);
    EXPECT_EQ(one.charactersPlaced, one.characterCount);

    TextLayout wrapped = Lay(sentence, 150, 0, body);
    EXPECT_GT(wrapped.lineCount, 2);
    EXPECT_EQ(wrapped.contentHeight, 22 * wrapped.lineCount);
    EXPECT_LE(wrapped.contentWidth, 150);
    // The extra pixel over the 150 limit allows for rounding and for ink that reaches slightly
    // past a glyph's advance.
    for (const auto& g : wrapped.glyphs) EXPECT_LE(g.x + g.glyph->width, 151);
    EXPECT_EQ(wrapped.charactersPlaced, wrapped.characterCount);

    // A longer text is wider on one line; a word longer than the box breaks inside.
    EXPECT_GT(Lay("abc def", 0, 0, body).contentWidth, Lay("abc", 0, 0, body).contentWidth);
    EXPECT_GT(Lay("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 60, 0, body).lineCount, 1);
    // The final newline opens a third, empty line, which is counted too.
    EXPECT_EQ(Lay("een\ntwee\n", 0, 0, body).lineCount, 3);
}

TEST_F(TextLayoutTest, OverflowModes) {
    TextSettings s = body;
    // Without wrapping, the 120 pixel width is what forces the cut, since the sentence needs more
    // than 300.
    s.wrap = false;
    s.overflow = TextOverflow::Ellipsis;
    TextLayout ellipsis = Lay(sentence, 120, 22, s);
    EXPECT_TRUE(ellipsis.truncated);
    EXPECT_LT(ellipsis.charactersPlaced, ellipsis.characterCount);
    EXPECT_GT(ellipsis.charactersPlaced, 5);
    ASSERT_FALSE(ellipsis.glyphs.empty());
    EXPECT_LE(ellipsis.glyphs.back().x + ellipsis.glyphs.back().glyph->width, 121);

    s.overflow = TextOverflow::Truncate;
    TextLayout truncated = Lay(sentence, 120, 22, s);
    // Both modes cut at the same width, so leaving out the ellipsis may make room for at most a
    // couple more characters.
    EXPECT_LE(truncated.charactersPlaced, ellipsis.charactersPlaced + 2);
    EXPECT_LT(truncated.charactersPlaced, truncated.characterCount);

    s.overflow = TextOverflow::Overflow;
    EXPECT_EQ(Lay(sentence, 120, 22, s).charactersPlaced, Lay(sentence, 120, 22, s).characterCount);

    // Wrapped text in a box two lines high keeps two lines and ends the second with an ellipsis.
    TextSettings wrap = body;
    wrap.overflow = TextOverflow::Ellipsis;
    TextLayout two = Lay(sentence, 150, 44, wrap);
    EXPECT_EQ(two.lineCount, 2);
    EXPECT_TRUE(two.truncated);
    EXPECT_LT(two.charactersPlaced, two.characterCount);
}

TEST_F(TextLayoutTest, AlignsInNinePositions) {
    for (int a = 0; a < 9; ++a) {
        TextSettings s = body;
        s.align = static_cast<TextAlign>(a);
        TextLayout l = Lay("Kaneel", 200, 100, s);
        ASSERT_FALSE(l.glyphs.empty());
        int left = l.glyphs.front().x, right = l.glyphs.back().x + l.glyphs.back().glyph->width;
        int top = l.glyphs.front().y;
        // The enum values run row by row through a three by three grid. For a = 5 the column is 2
        // and the row is 1, so the text must end near x = 200 and start about halfway down.
        int column = a % 3, row = a / 3;
        if (column == 0) { EXPECT_LT(left, 5) << a; }
        if (column == 1) { EXPECT_NEAR((left + right) / 2.0, 100, 4) << a; }
        if (column == 2) { EXPECT_GT(right, 194) << a; }
        if (row == 0) { EXPECT_LT(top, 12) << a; }
        if (row == 1) { EXPECT_NEAR(top, 50 - 8, 8) << a; }
        // A 22 pixel line at the bottom of a 100 pixel box begins at 78, and the ink starts below
        // that.
        if (row == 2) { EXPECT_GT(top, 78) << a; }
    }
}

TEST_F(TextLayoutTest, RichTextSizesIndentsAndSprites) {
    EXPECT_GT(Lay("<size=30>Groot</size>", 0, 0, body).contentHeight, 22);
    EXPECT_GT(Lay("<b>Kaneel</b>", 0, 0, body).contentWidth, Lay("Kaneel", 0, 0, body).contentWidth);
    // Wrapped lines of an indented run start at the indent.
    TextLayout hanging = Lay("• <indent=1em>een lange regel die zeker over meerdere regels loopt</indent>", 160, 0, body);
    ASSERT_GT(hanging.lineCount, 1);
    // The loop relies on glyphs coming in reading order. A top more than 10 pixels below the last
    // recorded one marks a new line, so the value left at the end is the x of the glyph that
    // opened the last line.
    int lastLineLeft = 1000;
    int lastTop = -1;
    for (const auto& g : hanging.glyphs)
        if (g.y > lastTop + 10) lastTop = g.y, lastLineLeft = g.x;
    // 1em is 15 pixels here; two are left for glyphs whose ink starts a little before the pen
    // position.
    EXPECT_GE(lastLineLeft, 13);
    // An inline icon takes room and counts as one character.
    TextLayout icon = Lay("<sprite name=\"icon:timer\"> 45", 0, 0, body);
    EXPECT_EQ(icon.characterCount, 4);
    EXPECT_GT(icon.contentWidth, Lay(" 45", 0, 0, body).contentWidth + 10);
    // A picture that ends the text wraps with the last word rather than alone; one inside the text
    // still lets the line break before it.
    const std::string arrow = "<sprite name=\"icon:chevron-right\">";
    // One pixel more than this fits the three words but not the space and arrow after them, so a
    // second line is needed.
    const float words = Lay("een twee drie", 0, 0, body).contentWidth;
    // Counts glyphs whose top lies within 10 pixels of the lowest top. Letters of one line differ
    // by less than that, while lines are 22 apart. The expected totals of 5 hold only because
    // spaces add nothing to the count.
    auto lastLineGlyphs = [](const TextLayout& layout) {
        int bottom = -1;
        for (const auto& g : layout.glyphs) bottom = std::max(bottom, g.y);
        std::size_t count = 0;
        for (const auto& g : layout.glyphs) count += g.y > bottom - 10 ? 1 : 0;
        return count;
    };
    TextLayout teaser = Lay("een twee drie " + arrow, words + 1, 0, body);
    ASSERT_EQ(teaser.lineCount, 2);
    EXPECT_EQ(lastLineGlyphs(teaser), 5u);  // "drie" and the arrow
    TextLayout inside = Lay("een twee drie " + arrow + " vier", words + 1, 0, body);
    ASSERT_EQ(inside.lineCount, 2);
    EXPECT_EQ(lastLineGlyphs(inside), 5u);  // the arrow and "vier"
    // Colour emoji come out in colour.
    TextLayout cake = Lay("🍰", 0, 0, body);
    ASSERT_EQ(cake.glyphs.size(), 1u);
    EXPECT_TRUE(cake.glyphs[0].glyph->color);
}

TEST_F(TextLayoutTest, RasterisesInTheRunColours) {
    TextSettings s = body;
    s.color = Color::Black();
    s.size = 40;
    s.lineHeight = 0;
    Bitmap b = RasteriseText(Lay("<color=#FF0000>III</color>", 0, 0, s));
    ASSERT_FALSE(b.empty());
    int red = 0, other = 0;
    // Steps through four bytes per pixel and looks only at nearly opaque ones, as antialiased
    // edges prove nothing about colour. The base colour is black, so a run that ignored its tag
    // would land in other.
    for (std::size_t i = 0; i < b.rgba.size(); i += 4)
        if (b.rgba[i + 3] > 200) (b.rgba[i] > 200 && b.rgba[i + 1] < 50 ? red : other)++;
    EXPECT_GT(red, 10);
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(TextLayoutTest, HostileTextStaysBounded) {
    std::string huge = "<size=9999>";
    for (int i = 0; i < 200; ++i) huge += "WWWWW ";
    TextLayout l = Lay(huge, 0, 0, body);
    Bitmap b = RasteriseText(l);
    EXPECT_LE(b.width, 4096);
    EXPECT_LE(b.height, 4096);
    // The first two bytes can never occur in UTF-8, and the tags are left open. Each \xc3 added
    // below starts a two-byte sequence that is never completed.
    std::string broken = "\xff\xfe<b><i><u><s><color=#FFFFFF><size=1>";
    for (int i = 0; i < 100; ++i) broken += "<indent=99em>\xc3";
    EXPECT_NO_THROW(RasteriseText(Lay(broken, 50, 20, body)));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A glyph's coverage is what SDL_ttf's blended rendering gives as alpha, to the pixel, whichever way
// the font cache has it rendered: the inked box of the line-high picture, its place and its advance.
TEST(Fonts, GlyphsAreTheInkedBoxOfTheBlendedRendering) {
    Fonts& fonts = Fonts::Get();
    // This is a plain TEST without the fixture, so it needs its own font check.
    if (auto missing = fonts.CheckInstalled()) GTEST_SKIP() << *missing;
    int checked = 0;
    for (const FontStyle& style : {FontStyle{"Roboto", false, false}, FontStyle{"Roboto Condensed", true, false}}) {
        const auto path = fonts.FacePath(style);
        ASSERT_TRUE(path);
        for (int size : {11, 15, 30, 52}) {
            TTF_Font* font = TTF_OpenFont(path->c_str(), size);
            ASSERT_NE(font, nullptr);
            // Hinting changes both the pixels and the advance, so the reference font must use the
            // same mode as the cache for an exact match.
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            for (char32_t c : U"Ovenfeest 0123456789 áëïöüé€…—gjpqy@&") {
                // Iterating over a string literal also visits its terminating zero.
                if (c == 0) continue;
                const Glyph* glyph = fonts.GlyphFor(fonts.Face(style), size, c);
                ASSERT_NE(glyph, nullptr);
                int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                TTF_GlyphMetrics32(font, c, &minx, &maxx, &miny, &maxy, &advance);
                EXPECT_EQ(glyph->advance, advance);
                SDL_Surface* blended = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
                ASSERT_NE(blended, nullptr);
                // RGBA32 fixes the byte order whatever the machine's endianness, so alpha is at
                // offset 3. Rows are stepped by pitch, which may be larger than four times the
                // width.
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(blended, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(blended);
                auto alpha = [&](int x, int y) { return static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
                // The glyph's top is measured upwards from the baseline, while picture rows count
                // down from the ascent. With an ascent of 14 and a top of 11, the box starts at
                // row 3.
                const int x0 = glyph->left, y0 = TTF_FontAscent(font) - glyph->top;
                for (int y = 0; y < rgba->h; ++y)
                    for (int x = 0; x < rgba->w; ++x) {
                        const bool inside = x >= x0 && x < x0 + glyph->width && y >= y0 && y < y0 + glyph->height;
                        // Cached coverage is one byte per pixel with no row padding. Outside the
                        // box the reference must be 0, which shows that cropping lost no ink.
                        const int want = inside ? glyph->pixels[static_cast<std::size_t>(y - y0) * glyph->width + (x - x0)] : 0;
                        ASSERT_EQ(alpha(x, y), want) << "U+" << std::hex << static_cast<int>(c) << " at " << std::dec << size;
                    }
                SDL_FreeSurface(rgba);
                ++checked;
            }
            TTF_CloseFont(font);
        }
    }
    // Two styles, four sizes and 37 characters give 296 comparisons; the bound catches a loop that
    // silently checked far fewer.
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace engine
