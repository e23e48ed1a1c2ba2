#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

// How a stretch of rich text is set, as its tags left it.
struct RunStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::optional<Color> color;  // none: the label's colour
    std::optional<float> size;   // none: the label's size
    float indentEm = 0;          // hanging indent in em of the label's size
    friend bool operator==(const RunStyle&, const RunStyle&) = default;
};

struct RichSpan {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string text;    // Text: the characters; Sprite: the sprite's name
    RunStyle style;
    friend bool operator==(const RichSpan&, const RichSpan&) = default;
};

// Splits marked-up text into styled spans. Understood tags: <b> <i> <u> <s> <color=#RRGGBB[AA]>
// <size=N> <indent=Nem> (with their closing tags), <sprite name="X"> and <br>. Anything else that
// looks like a tag, a tag with a bad value, and a closing tag that closes nothing are shown as text.
// With richText off the whole text is one plain span (line feeds still break lines).
std::vector<RichSpan> ParseRichText(std::string_view text, bool richText = true);

// The text without its tags, as the viewer reads it: sprites left out, line breaks as line feeds.
std::string StripRichText(std::string_view text);

}  // namespace engine
