/*
 * Cuts a text that is too wide in two steps: the layout callback only parks the result in
 * updatedText_, and the following Update sets it as the text.
 */
#include "app/widgets/TextTruncatedReplace.h"

namespace ovf {

namespace {

// The first `count` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
    std::size_t end = 0;
    for (int seen = 0; end < text.size(); ++end) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so no character is split.
        const bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (startsCharacter && seen++ == count) break;
    }
    return text.substr(0, end);
}

}  // namespace

void TextTruncatedReplace::OnTextLaidOut(const engine::TextLayout& layout) {
    if (rectTransform() == nullptr || rectTransform()->rect().width >= preferredWidth()) return;
    // With 20 placed, 16 stay and the dots make 19.
    const int kept = layout.charactersPlaced - KEPT_BACK_CHARACTERS_;
    if (kept < 0) return;
    updatedText_ = FirstCharacters(text(), kept) + ELLIPSIS_;
}

void TextTruncatedReplace::Update() {
    if (!updatedText_) return;
    std::string shortened = std::move(*updatedText_);
    updatedText_.reset();
    text(std::move(shortened));
}

}  // namespace ovf
