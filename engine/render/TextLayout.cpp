/*
 * Turns styled spans into positioned glyphs and bars, then paints them into an RGBA bitmap.
 * LayoutText flattens the spans into items with fonts and advances resolved, breaks them into
 * lines, measures these, drops or cuts what does not fit the box, and places the rest.
 * RasteriseText works from that result alone. Positions are whole pixels with y growing downwards
 * from the top of the layout box. The layout refers to glyphs by pointer, so they must still exist
 * when it is rasterised.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/TextCase.h"

namespace engine {

namespace {

constexpr char32_t kEllipsis = 0x2026;
constexpr int kMaxPixelSize = 400;
constexpr int kMaxPictureSide = 4096;  // a label's picture is cut off beyond this

// One character or sprite with everything the line breaker and the placer need.
struct Item {
    char32_t codepoint = 0;  // 0 for a sprite, '\n' for a break
    const Glyph* glyph = nullptr;
    int face = -1;
    int pixelSize = 0;
    int advance = 0;
    int kerning = 0;  // added before this item
    int indent = 0;   // pixels from the line start where lines in this run begin
    Color color;
    bool underline = false, strike = false;
    bool counts = true;  // a character the viewer reads
    // A no-break space (U+00A0) is not in this list, so it neither offers a place to wrap nor is
    // trimmed at a line's end.
    bool Space() const { return codepoint == ' ' || codepoint == '\t' || codepoint == 0x3000; }
    bool Break() const { return codepoint == '\n'; }
};

// A run of items on one line, in pixels. LayoutText may move `end` back to make the line fit; the
// ellipsis is not an item, so its advance is added to `width` separately.
struct Line {
    std::size_t begin = 0, end = 0;  // item range, trailing spaces included
    int width = 0;                   // without trailing spaces
    int ascent = 0, descent = 0, advance = 0;
    bool ellipsis = false;
};

// Resolves spans into items. It holds references to the settings and the sprite source, so it must
// not outlive them.
struct Builder {
    const TextSettings& settings;
    float scale;
    const InlineSpriteSource& sprites;
    Fonts& fonts = Fonts::Get();

    // Sizes from outside text (<size=N>) stay within what a glyph cache and a label's picture can hold.
    int Pixels(float units) const { return std::clamp(static_cast<int>(std::lround(units * scale)), 1, kMaxPixelSize); }

    std::vector<Item> Items(const std::vector<RichSpan>& spans) {
        std::vector<Item> items;
        const int baseSize = Pixels(settings.size);
        for (const RichSpan& span : spans) {
            Item base;
            base.pixelSize = span.style.size ? Pixels(*span.style.size) : baseSize;
            base.color = span.style.color ? *span.style.color : settings.color;
            base.underline = span.style.underline;
            base.strike = span.style.strikethrough;
            // Measured in the text's base size, not the span's own, so runs of different sizes
            // line up: 1.5 em at a base of 20 pixels is 30 pixels.
            base.indent = static_cast<int>(std::lround(span.style.indentEm * baseSize));
            FontStyle style = settings.font;
            style.bold = style.bold || span.style.bold;
            style.italic = style.italic || span.style.italic;
            base.face = fonts.Face(style);
            // A family that cannot be found falls back to Roboto, keeping bold and italic.
            if (base.face < 0) base.face = fonts.Face({"Roboto", style.bold, style.italic});
            switch (span.kind) {
            case RichSpan::Kind::LineBreak: {
                Item item = base;
                item.codepoint = '\n';
                item.counts = false;
                items.push_back(item);
                break;
            }
            case RichSpan::Kind::Sprite: {
                Item item = base;
                item.glyph = sprites ? sprites(span.text, base.pixelSize) : nullptr;
                // A sprite without a picture leaves no item at all: it takes no room and is not
                // counted as a character.
                if (!item.glyph) break;
                item.advance = item.glyph->advance;
                items.push_back(item);
                break;
            }
            case RichSpan::Kind::Text:
                for (char32_t c : DecodeUtf8(span.text)) {
                    Item item = base;
                    item.codepoint = c == '\t' ? U' ' : c;
                    item.glyph = fonts.GlyphFor(item.face, item.pixelSize, item.codepoint);
                    // A character without a glyph stays in the list with no width, so it still
                    // counts.
                    item.advance = item.glyph ? item.glyph->advance : 0;
                    // Kerning needs both characters in the same face and size. The test on the
                    // previous code point rules out sprites (0), breaks and spaces; the pair may
                    // lie across two spans.
                    if (!items.empty() && items.back().face == item.face && items.back().pixelSize == item.pixelSize &&
                        items.back().codepoint > ' ')
                        item.kerning = fonts.Kerning(item.face, item.pixelSize, items.back().codepoint, item.codepoint);
                    items.push_back(item);
                }
                break;
            }
        }
        return items;
    }
};

// Follows the same steps as the pen in LayoutText's placing loop (kerning, indent, advance). The
// two must change together, or alignment and cutting no longer match what is drawn.
int LineWidth(const std::vector<Item>& items, std::size_t begin, std::size_t end) {
    // Trailing spaces take no room at the end of a line.
    while (end > begin && (items[end - 1].Space() || items[end - 1].Break())) --end;
    if (begin == end) return 0;
    int x = items[begin].indent;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) x += items[i].kerning;
        // The indent is a minimum position, not an addition: after a bullet 8 pixels wide, a run
        // with indent 30 starts at 30, not 38.
        if (items[i].indent > x) x = items[i].indent;
        x += items[i].advance;
    }
    return x;
}

// Whether nothing but one inline picture (and blanks) follows from `from` to the end of the text: a
// picture that ends a text, such as the arrow after a teaser, stays on the line of the last word
// instead of wrapping alone onto a line of its own.
bool OnlyAPictureFollows(const std::vector<Item>& items, std::size_t from) {
    std::size_t i = from;
    while (i < items.size() && items[i].Space()) ++i;
    // Code point 0 marks a sprite. A line break is not a space, so a picture followed by one does
    // not qualify.
    if (i >= items.size() || items[i].codepoint != 0 || items[i].glyph == nullptr) return false;
    for (++i; i < items.size(); ++i)
        if (!items[i].Space()) return false;
    return true;
}

// Greedy breaking: a line takes items until one would pass `maxWidth`, then goes back to the last
// place it may end. With 10-pixel characters and a width of 50, "abc def" overflows at "e" (60),
// returns to just after the space, and gives "abc " and "def". A `maxWidth` of 0 leaves only the
// hard breaks.
std::vector<Line> BreakLines(const std::vector<Item>& items, int maxWidth) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    // The comparison includes the size itself so that an empty text still yields one empty line.
    while (begin <= items.size()) {
        std::size_t i = begin;
        std::size_t lastBreak = SIZE_MAX;  // index after a space where the line may end
        int x = begin < items.size() ? items[begin].indent : 0;
        bool hardBreak = false;
        for (; i < items.size(); ++i) {
            const Item& item = items[i];
            if (item.Break()) {
                hardBreak = true;
                break;
            }
            int next = std::max(x + (i > begin ? item.kerning : 0), item.indent) + item.advance;
            // Spaces may hang over the edge without causing a wrap. Requiring `i > begin` puts at
            // least one item on each wrapped line, so an item wider than the box cannot stall the
            // loop.
            if (maxWidth > 0 && next > maxWidth && !item.Space() && i > begin) {
                // With no earlier place to break, the word is split right before the item that
                // does not fit.
                if (lastBreak != SIZE_MAX) i = lastBreak;
                break;
            }
            x = next;
            if (item.Space()) {
                // Passing over this space makes the wrap fall at an earlier one, so the last word
                // moves down together with the picture.
                if (!OnlyAPictureFollows(items, i + 1)) lastBreak = i + 1;
            } else if (item.codepoint == '-' || item.codepoint == 0x2014) lastBreak = i + 1;
        }
        Line line;
        line.begin = begin;
        line.end = i;
        lines.push_back(line);
        if (hardBreak) {
            begin = i + 1;
            if (begin == items.size()) {  // a text ending in a break still has an empty last line
                lines.push_back({begin, begin});
                break;
            }
            continue;
        }
        if (i >= items.size()) break;
        begin = i;
        while (begin < items.size() && items[begin].Space()) ++begin;  // wrapped lines do not start with spaces
        if (begin >= items.size()) break;
    }
    return lines;
}

}  // namespace

TextLayout LayoutText(const std::vector<RichSpan>& spans, const TextSettings& settings, float scale, float boxWidth,
                      float boxHeight, const InlineSpriteSource& sprites) {
    TextLayout out;
    Builder builder{settings, scale, sprites};
    Fonts& fonts = Fonts::Get();
    std::vector<Item> items = builder.Items(spans);
    for (const Item& item : items) out.characterCount += item.counts ? 1 : 0;

    // The small addition keeps a product such as 99.995 from losing a pixel to float rounding: it
    // becomes 100, not 99. A result of 0 means no limit.
    const int boxW = boxWidth > 0 ? static_cast<int>(std::floor(boxWidth * scale + 0.01f)) : 0;
    const int boxH = boxHeight > 0 ? static_cast<int>(std::floor(boxHeight * scale + 0.01f)) : 0;
    const int baseSize = builder.Pixels(settings.size);
    const int baseFace = fonts.Face(settings.font) >= 0 ? fonts.Face(settings.font) : fonts.Face({});
    const FontMetrics baseMetrics = fonts.Metrics(baseFace, baseSize);
    const float spacing = settings.lineSpacing > 0 ? settings.lineSpacing : 1.0f;
    // A set line height replaces the font's own line skip, and the spacing multiplies either:
    // height 24 at scale 1.5 and spacing 1.1 is 39.6, so 40 pixels.
    const int baseAdvance = static_cast<int>(std::lround(
        (settings.lineHeight > 0 ? settings.lineHeight * scale : static_cast<float>(baseMetrics.lineSkip)) * spacing));

    std::vector<Line> lines = BreakLines(items, settings.wrap ? boxW : 0);
    for (Line& line : lines) {
        line.width = LineWidth(items, line.begin, line.end);
        // Starting from the base font gives an empty line its normal height.
        line.ascent = baseMetrics.ascent;
        line.descent = baseMetrics.descent;
        line.advance = baseAdvance;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            // Plain glyphs of the base size keep the base metrics, even in another face, so a bold
            // word does not change the line's height.
            if (items[i].pixelSize == baseSize && items[i].glyph && !items[i].glyph->color) continue;
            FontMetrics m = fonts.Metrics(items[i].face, items[i].pixelSize);
            // A picture reaching higher than its font's ascent pushes the baseline down instead of
            // running into the line above.
            if (items[i].glyph && items[i].glyph->color) m.ascent = std::max(m.ascent, items[i].glyph->top);
            line.ascent = std::max(line.ascent, m.ascent);
            line.descent = std::max(line.descent, m.descent);
            line.advance = std::max(line.advance, static_cast<int>(std::lround(m.lineSkip * spacing)));
        }
    }
    // Taken before lines are dropped or cut, so the content size describes the whole text, not the
    // part shown.
    for (const Line& line : lines) {
        out.contentWidth = std::max(out.contentWidth, line.width);
        out.contentHeight += line.advance;
    }

    // Lines that do not fit the box's height are dropped unless the text may overflow.
    std::size_t shown = lines.size();
    if (boxH > 0 && settings.overflow != TextOverflow::Overflow) {
        int y = 0;
        shown = 0;
        for (const Line& line : lines) {
            // Fitting is judged by the bottom of the letters, not the full advance, with one pixel
            // of slack. With advance 30, ascent 20 and descent 6, the second line's ink ends at 30
            // + 2 + 26 = 58, so a box of 58 holds two lines although their advances add up to 60.
            int inkBottom = y + (line.advance - line.ascent - line.descent) / 2 + line.ascent + line.descent;
            if (inkBottom > boxH + 1) break;
            y += line.advance;
            ++shown;
        }
    }
    const bool droppedLines = shown < lines.size();
    lines.resize(shown);
    out.truncated = droppedLines;

    // Without wrapping, a line wider than the box is cut at the box's edge unless it may overflow.
    const int ellipsisFace = baseFace;
    const Glyph* ellipsis = fonts.GlyphFor(ellipsisFace, baseSize, kEllipsis);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        Line& line = lines[n];
        bool tooWide = boxW > 0 && line.width > boxW;
        // The last line shown also gets an ellipsis when lines after it were dropped, even if it
        // fits the width itself.
        bool wantsEllipsis = settings.overflow == TextOverflow::Ellipsis && (tooWide || (droppedLines && n + 1 == lines.size()));
        if (settings.overflow == TextOverflow::Overflow || (!tooWide && !wantsEllipsis)) continue;
        int room = boxW > 0 ? boxW : INT_MAX;
        // The ellipsis is paid for first: in a box of 100 with an ellipsis of 12, a line of
        // 10-pixel characters is cut to 8 of them and ends up 92 wide.
        if (wantsEllipsis && ellipsis) room -= ellipsis->advance;
        while (line.end > line.begin && LineWidth(items, line.begin, line.end) > room) --line.end;
        if (wantsEllipsis) {
            while (line.end > line.begin && items[line.end - 1].Space()) --line.end;
            line.ellipsis = ellipsis != nullptr;
        }
        line.width = LineWidth(items, line.begin, line.end) + (line.ellipsis ? ellipsis->advance : 0);
        out.truncated = true;
    }

    const int layoutW = boxW > 0 ? boxW : out.contentWidth;
    int shownHeight = 0;
    for (const Line& line : lines) shownHeight += line.advance;
    const int layoutH = boxH > 0 ? boxH : out.contentHeight;
    // The alignment value is read as a three by three grid, row by row from the top left: 5 is
    // column 2, row 1, so right and middle.
    const int column = static_cast<int>(settings.align) % 3, row = static_cast<int>(settings.align) / 3;
    // Text taller than the box gives a negative start when centred or at the bottom: 80 pixels in
    // a box of 50, centred, start at -15.
    int y = row == 0 ? 0 : row == 1 ? (layoutH - shownHeight) / 2 : layoutH - shownHeight;

    // The bounds begin as the layout box and grow wherever ink goes outside it, so `left` and
    // `top` are 0 or negative.
    out.left = 0;
    out.top = 0;
    out.right = layoutW;
    out.bottom = layoutH;
    auto extend = [&](int x0, int y0, int x1, int y1) {
        out.left = std::min(out.left, x0);
        out.top = std::min(out.top, y0);
        out.right = std::max(out.right, x1);
        out.bottom = std::max(out.bottom, y1);
    };
    for (const Line& line : lines) {
        // The advance left over beyond ascent and descent is split above and below the letters:
        // with 30, 20 and 6 the baseline lies 22 below the line's top.
        int baseline = y + (line.advance - line.ascent - line.descent) / 2 + line.ascent;
        int x = column == 0 ? 0 : column == 1 ? (layoutW - line.width) / 2 : layoutW - line.width;
        int pen = x + (line.begin < line.end ? items[line.begin].indent : 0);
        auto place = [&](const Glyph* glyph, int penX, Color color) {
            if (!glyph || glyph->width == 0) return;
            TextLayout::Placed p{glyph, penX + glyph->left, baseline - glyph->top, color};
            extend(p.x, p.y, p.x + glyph->width, p.y + glyph->height);
            out.glyphs.push_back(p);
        };
        // Trailing spaces still move the pen and count as characters, but are not underlined or
        // struck through.
        std::size_t visibleEnd = line.end;
        while (visibleEnd > line.begin && items[visibleEnd - 1].Space()) --visibleEnd;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            if (item.Break()) continue;
            if (i > line.begin) pen += item.kerning;
            pen = std::max(pen, x + item.indent);
            place(item.glyph, pen, item.color);
            if (i < visibleEnd && (item.underline || item.strike)) {
                // Bars scale with the item's size and are at least one pixel thick: at 28 pixels
                // they are 2 thick, the underline 2 below the baseline and the strike 8 above it.
                int thickness = std::max(1, item.pixelSize / 14);
                if (item.underline)
                    out.bars.push_back({pen, baseline + std::max(1, item.pixelSize / 10), item.advance, thickness, item.color});
                if (item.strike)
                    out.bars.push_back({pen, baseline - item.pixelSize * 3 / 10, item.advance, thickness, item.color});
            }
            pen += item.advance;
            if (item.counts) ++out.charactersPlaced;
        }
        if (line.ellipsis) {
            // The ellipsis takes the colour of the last item kept, so a cut inside a coloured run
            // looks continuous.
            Color color = line.end > line.begin ? items[line.end - 1].color : settings.color;
            place(ellipsis, pen, color);
        }
        y += line.advance;
    }
    for (const TextLayout::Bar& bar : out.bars) extend(bar.x, bar.y, bar.x + bar.width, bar.y + bar.height);
    out.lineCount = static_cast<int>(lines.size());
    return out;
}

// Paints the layout with its `left`, `top` corner at pixel (0, 0). The result has straight alpha,
// top row first, and is an empty bitmap when there is nothing to draw.
Bitmap RasteriseText(const TextLayout& layout) {
    Bitmap bitmap;
    bitmap.width = std::min(layout.right - layout.left, kMaxPictureSide);
    bitmap.height = std::min(layout.bottom - layout.top, kMaxPictureSide);
    if (bitmap.width <= 0 || bitmap.height <= 0 || (layout.glyphs.empty() && layout.bars.empty())) return Bitmap{};
    bitmap.rgba.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4, 0);
    auto blend = [&](int x, int y, float r, float g, float b, float a) {
        // Drops pixels beyond the size cap. Refusing zero alpha also keeps `oa` above zero for the
        // division in `mix`.
        if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height || a <= 0) return;
        std::uint8_t* d = &bitmap.rgba[(static_cast<std::size_t>(y) * bitmap.width + x) * 4];
        float da = d[3] / 255.0f;
        float oa = a + da * (1 - a);
        auto mix = [&](std::uint8_t& channel, float src) {
            // Source-over for colours not multiplied by alpha, hence the division by the resulting
            // alpha: red at 0.5 over opaque blue gives red 128, blue 128 and alpha 255.
            channel = static_cast<std::uint8_t>(std::clamp((src * a + channel / 255.0f * da * (1 - a)) / oa * 255.0f + 0.5f, 0.0f, 255.0f));
        };
        mix(d[0], r);
        mix(d[1], g);
        mix(d[2], b);
        d[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f + 0.5f, 0.0f, 255.0f));
    };
    for (const TextLayout::Placed& p : layout.glyphs) {
        const Glyph& g = *p.glyph;
        int ox = p.x - layout.left, oy = p.y - layout.top;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * g.width + x;
                // Colour glyphs hold four bytes a pixel and keep their own colours, taking just
                // the alpha of the text colour. Others hold one byte of coverage, tinted with the
                // text colour.
                if (g.color) {
                    const std::uint8_t* s = &g.pixels[i * 4];
                    if (s[3]) blend(ox + x, oy + y, s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f * p.color.a);
                } else if (g.pixels[i]) {
                    blend(ox + x, oy + y, p.color.r, p.color.g, p.color.b, g.pixels[i] / 255.0f * p.color.a);
                }
            }
    }
    // Bars are painted after the glyphs, so a strike lies over the letters.
    for (const TextLayout::Bar& bar : layout.bars)
        for (int y = 0; y < bar.height; ++y)
            for (int x = 0; x < bar.width; ++x)
                blend(bar.x - layout.left + x, bar.y - layout.top + y, bar.color.r, bar.color.g, bar.color.b, bar.color.a);
    return bitmap;
}

}  // namespace engine
