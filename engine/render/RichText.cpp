/*
 * Splits text with inline tags into a flat list of spans: text runs, line breaks and sprites, each
 * carrying the style in force where it stands. Parser::Run scans once from left to right; Tag
 * changes the open-tag state or adds a span, and Current turns that state into a style. Markup
 * that Tag refuses stays in the output as ordinary text. With rich text off, the parser is
 * bypassed and the text is only split at newlines.
 */
#include "engine/render/RichText.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // The size check keeps a lone quote character from counting as both its opening and its
    // closing quote.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) return s.substr(1, s.size() - 2);
    return s;
}

// Accepts a number only if it fills the whole trimmed string, so "12px" gives nothing.
std::optional<float> Number(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // Written as a negated range so that NaN, which from_chars can parse and which fails every
    // comparison, is refused too.
    if (!(value >= 0 && value < 10000)) return std::nullopt;
    return value;
}

// Serves one Run: the spans are moved out at its end and the open-tag state is not reset.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::vector<RichSpan> Run() {
        std::size_t i = 0;
        while (i < text_.size()) {
            char c = text_[i];
            if (c == '<') {
                // A tag ends at the first '>' unless another '<' comes first; stopping at whichever
                // comes first keeps the scan linear in text full of unclosed '<'.
                std::size_t close = text_.find_first_of("<>", i + 1);
                if (close != std::string_view::npos && text_[close] == '>' && Tag(text_.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
                // Only the '<' is taken as text, and scanning resumes right after it. In "a<x>b"
                // the pieces "a", "<" and "x>b" share one style, so Append joins them into a
                // single span.
                Append("<");
                ++i;
                continue;
            }
            if (c == '\n') {
                Break();
                ++i;
                continue;
            }
            if (c == '\r') {
                ++i;
                continue;
            }
            // The character at i is none of these three, so the run holds at least one character
            // and the loop moves on.
            std::size_t end = text_.find_first_of("<\n\r", i);
            if (end == std::string_view::npos) end = text_.size();
            Append(text_.substr(i, end - i));
            i = end;
        }
        return std::move(spans_);
    }

private:
    // The innermost open color, size and indent win, being last on their stacks; with none open,
    // the field keeps RunStyle's default.
    RunStyle Current() const {
        RunStyle s;
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        s.underline = underline_ > 0;
        s.strikethrough = strike_ > 0;
        if (!colors_.empty()) s.color = colors_.back();
        if (!sizes_.empty()) s.size = sizes_.back();
        if (!indents_.empty()) s.indentEm = indents_.back();
        return s;
    }

    // Extends the last span when it is text of the same style, so tags that change nothing in
    // effect, such as a nested second bold, do not split a run.
    void Append(std::string_view chars) {
        RunStyle style = Current();
        if (!spans_.empty() && spans_.back().kind == RichSpan::Kind::Text && spans_.back().style == style) {
            spans_.back().text.append(chars);
            return;
        }
        spans_.push_back({RichSpan::Kind::Text, std::string(chars), style});
    }
    void Break() { spans_.push_back({RichSpan::Kind::LineBreak, {}, Current()}); }

    // False when nothing of that kind is open, which makes Run show the stray closing tag as text.
    // Each kind is tracked apart, so tags may overlap: after "<b><i></b>" the text is italic only.
    static bool Pop(int& counter) {
        if (counter == 0) return false;
        --counter;
        return true;
    }
    template <typename T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    // Applies one tag's contents (between < and >); false when it is not a tag this text knows.
    bool Tag(std::string_view body) {
        if (body.empty()) return false;
        // Dropping the slash lets "br/" and "br /" match the same test as "br", and keeps it out
        // of a sprite's name.
        bool selfClosing = body.back() == '/';
        if (selfClosing) body.remove_suffix(1);
        if (body == "b") return ++bold_, true;
        if (body == "i") return ++italic_, true;
        if (body == "u") return ++underline_, true;
        if (body == "s") return ++strike_, true;
        if (body == "/b") return Pop(bold_);
        if (body == "/i") return Pop(italic_);
        if (body == "/u") return Pop(underline_);
        if (body == "/s") return Pop(strike_);
        if (body == "/color") return Pop(colors_);
        if (body == "/size") return Pop(sizes_);
        if (body == "/indent") return Pop(indents_);
        if (Trim(body) == "br") return Break(), true;
        if (body.starts_with("color=")) {
            // The value is checked before the push, so a refused tag leaves the stack as it was;
            // size and indent follow the same order.
            auto color = Color::FromHex(Unquote(body.substr(6)));
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (body.starts_with("size=")) {
            auto size = Number(Unquote(body.substr(5)));
            if (!size || *size <= 0) return false;
            sizes_.push_back(*size);
            return true;
        }
        if (body.starts_with("indent=")) {
            std::string_view value = Unquote(body.substr(7));
            // The unit is required: "1.5em" gives 1.5, while a bare "1.5" is refused. Unlike a
            // size, an indent may be zero.
            if (!value.ends_with("em")) return false;
            auto em = Number(value.substr(0, value.size() - 2));
            if (!em) return false;
            indents_.push_back(*em);
            return true;
        }
        if (body.starts_with("sprite ")) {
            std::string_view rest = Trim(body.substr(7));
            if (!rest.starts_with("name=")) return false;
            std::string_view name = Unquote(rest.substr(5));
            // Quotes or spaces left after unquoting mean more than a single name, as in name="a"
            // x="b", and the tag is refused.
            if (name.empty() || name.find_first_of("\"' ") != std::string_view::npos) return false;
            spans_.push_back({RichSpan::Kind::Sprite, std::string(name), Current()});
            return true;
        }
        return false;
    }

    // A view, so the caller's text must live until Run returns; the spans hold their own copies.
    std::string_view text_;
    std::vector<RichSpan> spans_;
    // On/off styles need just a nesting depth, while the valued ones below keep a stack so that
    // closing a tag restores the enclosing value.
    int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0;
    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<float> indents_;
};

}  // namespace

std::vector<RichSpan> ParseRichText(std::string_view text, bool richText) {
    if (richText) return Parser(text).Run();
    std::vector<RichSpan> spans;
    std::size_t start = 0;
    // The bound includes text.size() so that a start just past a final newline is still valid.
    // "a\n\nb" gives text, two breaks and text: an empty line adds no text span.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty()) spans.push_back({RichSpan::Kind::Text, std::string(line), {}});
        if (end == std::string_view::npos) break;
        spans.push_back({RichSpan::Kind::LineBreak, {}, {}});
        start = end + 1;
    }
    return spans;
}

// Sprites add nothing to the result, while markup the parser refused is part of the text spans and
// stays.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichSpan& span : ParseRichText(text))
        if (span.kind == RichSpan::Kind::Text) out += span.text;
        else if (span.kind == RichSpan::Kind::LineBreak) out += '\n';
    return out;
}

}  // namespace engine
