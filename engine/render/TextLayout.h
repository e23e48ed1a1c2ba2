#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"
#include "engine/render/Fonts.h"
#include "engine/render/RichText.h"

namespace engine {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextOverflow { Overflow, Truncate, Ellipsis };

struct TextSettings {
    FontStyle font;
    float size = 15;          // canvas units
    float lineHeight = 0;     // canvas units from baseline to baseline; 0: the font's own line skip
    float lineSpacing = 1;    // multiplies the line height
    Color color = Color::Black();
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    bool richText = true;
    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// Finds the picture of an inline sprite (<sprite name="X">) at a pixel size; null leaves it out.
using InlineSpriteSource = std::function<const Glyph*(std::string_view name, int pixelSize)>;

// Text placed in a box, in pixels with the origin at the box's upper left and y growing downward
// (the order the label's picture is written in).
struct TextLayout {
    struct Placed {
        const Glyph* glyph = nullptr;
        int x = 0, y = 0;  // the bitmap's upper left
        Color color;
    };
    struct Bar {
        int x = 0, y = 0, width = 0, height = 0;
        Color color;
    };
    std::vector<Placed> glyphs;
    std::vector<Bar> bars;  // underlines and strike-throughs
    // Extent of everything drawn, which may reach outside the box when text overflows.
    int left = 0, top = 0, right = 0, bottom = 0;
    int contentWidth = 0, contentHeight = 0;  // the widest line and the lines' total height
    int lineCount = 0;
    int characterCount = 0;    // characters and sprites in the text
    int charactersPlaced = 0;  // of those, the ones the box shows
    bool truncated = false;
};

// Lays text out in a box of `boxWidth` × `boxHeight` canvas units drawn at `scale` pixels per unit.
// A width of 0 or less means no limit (no wrapping), a height of 0 or less likewise.
TextLayout LayoutText(const std::vector<RichSpan>& spans, const TextSettings& settings, float scale, float boxWidth,
                      float boxHeight, const InlineSpriteSource& sprites = {});

// The label's picture: `layout`'s extent as straight-alpha RGBA, transparent where nothing is drawn
// (at most 4096 pixels a side, measured from the upper left).
Bitmap RasteriseText(const TextLayout& layout);

// Icons and engine sprites for inline use: "icon:NAME" from the icon font, others from the sprite list.
const Glyph* DefaultInlineSprite(std::string_view name, int pixelSize);

}  // namespace engine
