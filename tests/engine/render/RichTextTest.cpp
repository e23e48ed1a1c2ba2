/*
 * Checks how marked-up text becomes styled spans or plain text, along with the Unicode casing, hex
 * colours and icon names tested beside it. Parsed spans are mostly compared through a short
 * textual description, which lets one table cover valid tags and malformed ones; colour values,
 * which that description leaves out, are compared directly.
 */
#include <gtest/gtest.h>

#include "engine/render/Color.h"
#include "engine/render/Fonts.h"
#include "engine/render/RichText.h"
#include "engine/render/TextCase.h"

namespace engine {
namespace {

using Kind = RichSpan::Kind;

// A compact picture of the spans: text in brackets with its style letters, sprites and breaks.
std::string Describe(const std::vector<RichSpan>& spans) {
    std::string out;
    for (const RichSpan& s : spans) {
        if (s.kind == Kind::LineBreak) {
            out += "|";
            continue;
        }
        // The letters come in this fixed order whatever the nesting of the tags, so expected
        // strings must follow it. Colour and indent show only that they are set; size also shows
        // its value, cut to a whole number: 20 gives z20.
        std::string flags;
        if (s.style.bold) flags += "b";
        if (s.style.italic) flags += "i";
        if (s.style.underline) flags += "u";
        if (s.style.strikethrough) flags += "s";
        if (s.style.color) flags += "c";
        if (s.style.size) flags += "z" + std::to_string(static_cast<int>(*s.style.size));
        if (s.style.indentEm > 0) flags += "n";
        out += (s.kind == Kind::Sprite ? "@" : "") + std::string("[") + s.text + "]" + flags;
    }
    return out;
}

TEST(RichText, ParsesEveryTagAndShowsMalformedInputAsText) {
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"plain", "[plain]"},
        {"a <b>b</b> c", "[a ][b]b[ c]"},
        {"<i><u>x</u></i><s>y</s>", "[x]iu[y]s"},
        {"<color=#C8385A>rood</color>", "[rood]c"},
        {"<color=#C8385A80>half</color>", "[half]c"},
        {"<size=20>groot</size>", "[groot]z20"},
        {"• <indent=1em>lang</indent>", "[• ][lang]n"},
        {"<sprite name=\"icon:timer\"> 5 min", "@[icon:timer][ 5 min]"},
        {"een<br>twee", "[een]|[twee]"},
        {"een\ntwee", "[een]|[twee]"},
        {"<b>open", "[open]b"},
        // Malformed or unknown tags stay visible.
        {"<bogus>x", "[<bogus>x]"},
        {"a < b", "[a < b]"},
        {"<b", "[<b]"},
        {"</b>x", "[</b>x]"},
        {"<color=#zz>x</color>", "[<color=#zz>x</color>]"},
        {"<size=-3>x", "[<size=-3>x]"},
        {"<size=abc>x", "[<size=abc>x]"},
        {"<indent=2px>x", "[<indent=2px>x]"},
        {"<sprite>x", "[<sprite>x]"},
        {"<<b>x</b>", "[<][x]b"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.input)), c.expected) << c.input;
}

TEST(RichText, ColourValueAndNesting) {
    // Closing the inner colour brings back the outer one, so c has the colour of a. Six digits
    // mean opaque, eight end with the alpha.
    auto spans = ParseRichText("<color=#102030>a<color=#FFFFFF80>b</color>c</color>");
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(*spans[0].style.color, Color::Bytes(0x10, 0x20, 0x30));
    EXPECT_EQ(*spans[1].style.color, Color::Bytes(255, 255, 255, 0x80));
    EXPECT_EQ(*spans[2].style.color, Color::Bytes(0x10, 0x20, 0x30));
    // When stripped, a sprite leaves nothing and a line break becomes a newline.
    EXPECT_EQ(StripRichText("<b>Bak</b> de <sprite name=\"x\">taart<br>af"), "Bak de taart\naf");
    // With false as second argument tags are not interpreted, and the whole input is one plain
    // span.
    EXPECT_EQ(Describe(ParseRichText("<b>x</b>", false)), "[<b>x</b>]");
}

TEST(RichText, UnclosedTagsAreScannedOnce) {
    // Two million '<' with no '>' before the last tag: each '<' used to search the rest of the text.
    std::string text(2'000'000, '<');
    text += "<b>x</b>";
    auto spans = ParseRichText(text);
    // The unmatched signs must be joined into one span, not one each.
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text, std::string(2'000'000, '<'));
    EXPECT_EQ(spans[1].text, "x");
    EXPECT_TRUE(spans[1].style.bold);
    // A '<' that meets another '<' before any '>' is plain text, so "<b " stays while the <i> pair
    // inside it is still removed.
    EXPECT_EQ(StripRichText("a <b <i>c</i> d>"), "a <b c d>");
}

TEST(TextCase, UnicodeCasingAndLengths) {
    EXPECT_EQ(ToUpper("ingrediënten"), "INGREDIËNTEN");
    EXPECT_EQ(ToUpper("crème brûlée"), "CRÈME BRÛLÉE");
    EXPECT_EQ(ToLower("ÉÉN KOPJE"), "één kopje");
    // Lengths count code points, not bytes: 2 + 4 + 1 bytes here make 3. The prefix below likewise
    // keeps 8 code points in 9 bytes.
    EXPECT_EQ(Utf8Length("ë🍰a"), 3u);
    EXPECT_EQ(Utf8Prefix("ingrediënten", 8), "ingredië");
    // The literals are split because a hex escape takes every hex digit that follows: "\xBDB"
    // would read the B as part of the number.
    EXPECT_EQ(ToUpper(std::string("a\xff") + "b"), "A\xEF\xBF\xBD" "B");  // a broken byte becomes U+FFFD
}

TEST(Color, HexForms) {
    EXPECT_EQ(Color::FromHex("#FBF4EA"), Color::Bytes(0xFB, 0xF4, 0xEA));
    EXPECT_EQ(Color::FromHex("#00000080"), Color::Bytes(0, 0, 0, 0x80));
    // Only '#' with six or eight hex digits passes; these lack the sign, have 0, 5 or 7 digits, or
    // use letters beyond F.
    for (const char* bad : {"FBF4EA", "#FBF4E", "#GGGGGG", "#FBF4EA0", "", "#"}) EXPECT_FALSE(Color::FromHex(bad)) << bad;
}

TEST(Icons, NamesFromTheIconFont) {
    EXPECT_EQ(IconCodepoint("timer"), char32_t{0xF51B});
    EXPECT_EQ(IconCodepoint("heart-outline"), char32_t{0xF2D5});
    EXPECT_FALSE(IconCodepoint("no-such-icon"));
}

}  // namespace
}  // namespace engine
