#include "engine/widgets/InputField.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/loop/Time.h"
#include "engine/render/RichText.h"
#include "engine/render/TextCase.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

int Units(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}

std::size_t Units(const std::u32string& s) {
    std::size_t n = 0;
    for (char32_t c : s) n += Units(c);
    return n;
}

std::string& MemoryClipboard() {
    static std::string text;
    return text;
}

Image* MakeOverlay(Element& parent, const char* name, Color color) {
    Element* e = parent.CreateChild(name);
    e->AddComponent<RectTransform>();
    auto* image = e->AddComponent<Image>();
    image->color(color);
    image->raycastTarget(false);
    e->SetActive(false);
    return image;
}

void Place(Image* image, const Rect& parentRect, const Rect& r) {
    if (!image) return;
    RectTransform* rt = image->rectTransform();
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->pivot({0, 0});
    rt->anchoredPosition({r.x - parentRect.x, r.y - parentRect.y});
    rt->sizeDelta({r.width, r.height});
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
    return Units(DecodeUtf8(utf8));
}

std::string InputField::clipboard() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
    return MemoryClipboard();
}

void InputField::clipboard(const std::string& text) {
    MemoryClipboard() = text;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

std::string InputField::text() const {
    return EncodeUtf8(chars_);
}

void InputField::textComponent(Text* t) {
    if (text_.get() == t && caretImage_) return Refresh();
    // The caret and selection live under the label; a new label takes them along.
    if (Image* old = caretImage_.get()) Destroy(&old->element());
    if (Image* old = selectionImage_.get()) Destroy(&old->element());
    caretImage_ = Handle<Image>();
    selectionImage_ = Handle<Image>();
    text_ = Handle<Text>(t);
    if (t) {
        t->richText(false);  // what the viewer types is shown as typed, tags and all
        t->raycastTarget(false);
        caretImage_ = Handle<Image>(MakeOverlay(t->element(), "Caret", Color::Bytes(0x3A, 0x2A, 0x22)));
        selectionImage_ =
            Handle<Image>(MakeOverlay(t->element(), "Selection", Color::Bytes(0xC8, 0x38, 0x5A, 0x50)));
    }
    Refresh();
}

void InputField::placeholder(Graphic* g) {
    placeholder_ = Handle<Graphic>(g);
    if (g) g->raycastTarget(false);
    Refresh();
}

void InputField::characterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    SetText(text(), true);
}

void InputField::Start() {
    // Layout files set the label after the component wakes, so the guess waits until the first frame.
    if (!text_) {
        // Without a text set, the first label below that is not the placeholder shows the text.
        for (Text* t : GetComponentsInChildren<Text>(true))
            if (&t->element() != &element() &&
                (!placeholder_ || static_cast<Graphic*>(t) != placeholder_.get())) {
                textComponent(t);
                break;
            }
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::SetText(const std::string& value, bool notify) {
    std::u32string next = DecodeUtf8(value);
    if (characterLimit_ > 0) {
        std::u32string cut;
        std::size_t units = 0;
        for (char32_t c : next) {
            if (units + Units(c) > static_cast<std::size_t>(characterLimit_)) break;
            units += Units(c);
            cut.push_back(c);
        }
        next = std::move(cut);
    }
    bool changed = next != chars_;
    chars_ = std::move(next);
    caret_ = std::min<int>(caret_, static_cast<int>(chars_.size()));
    anchor_ = std::min<int>(anchor_, static_cast<int>(chars_.size()));
    Refresh();
    if (changed && notify) onValueChanged.Raise(text());
}

void InputField::caretPosition(int position) {
    caret_ = anchor_ = std::clamp(position, 0, static_cast<int>(chars_.size()));
    Refresh();
}

void InputField::SelectAll() {
    anchor_ = 0;
    caret_ = static_cast<int>(chars_.size());
    Refresh();
}

std::string InputField::selectedText() const {
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    return EncodeUtf8(chars_.substr(a, b - a));
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (InputSystem* input = InputSystem::current(); input && input->selected() != &element())
        input->SetSelected(&element());
    else if (!InputSystem::current())
        OnSelect();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    if (InputSystem* input = InputSystem::current(); input && input->selected() == &element())
        input->SetSelected(nullptr);
    else
        OnDeselect();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (focused_) return;
    focused_ = true;
    blinkStart_ = Time::unscaledTime();
    Refresh();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    if (!focused_) return;
    focused_ = false;
    composition_.clear();
    anchor_ = caret_;
    Refresh();
    onEndEdit.Raise(text());
}

void InputField::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    bool wasFocused = focused_;
    Selectable::OnPointerDown(data);
    int at = CaretFromPoint(data.position);
    if (wasFocused && Input::GetKey(Key::Shift))
        caret_ = at;
    else
        caret_ = anchor_ = at;
    blinkStart_ = Time::unscaledTime();
    Refresh();
}

void InputField::DeleteSelection() {
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    chars_.erase(a, b - a);
    caret_ = anchor_ = a;
}

void InputField::Insert(std::u32string piece) {
    if (readOnly_) return;
    if (!multiLine()) std::erase_if(piece, [](char32_t c) { return c == U'\n' || c == U'\r'; });
    if (HasSelection()) DeleteSelection();
    if (characterLimit_ > 0) {
        std::size_t room =
            static_cast<std::size_t>(characterLimit_) - std::min<std::size_t>(characterLimit_, Units(chars_));
        std::u32string fits;
        for (char32_t c : piece) {
            if (static_cast<std::size_t>(Units(c)) > room) break;
            room -= Units(c);
            fits.push_back(c);
        }
        piece = std::move(fits);
    }
    if (piece.empty()) return Refresh();
    chars_.insert(static_cast<std::size_t>(caret_), piece);
    caret_ = anchor_ = caret_ + static_cast<int>(piece.size());
    Changed();
}

void InputField::Changed() {
    blinkStart_ = Time::unscaledTime();
    Refresh();
    onValueChanged.Raise(text());
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    composition_.clear();
    Insert(DecodeUtf8(utf8));
}

void InputField::OnComposition(const std::string& utf8, int) {
    if (!focused_ || readOnly_) return;
    composition_ = utf8;
    Refresh();
}

void InputField::OnKeyDown(const KeyEventData& key) {
    if (!focused_) return;
    const int size = static_cast<int>(chars_.size());
    auto move = [&](int to) {
        caret_ = std::clamp(to, 0, size);
        if (!key.shift()) anchor_ = caret_;
        blinkStart_ = Time::unscaledTime();
        Refresh();
    };
    switch (key.key) {
        case Key::Left:
            if (HasSelection() && !key.shift())
                move(std::min(caret_, anchor_));
            else
                move(caret_ - 1);
            break;
        case Key::Right:
            if (HasSelection() && !key.shift())
                move(std::max(caret_, anchor_));
            else
                move(caret_ + 1);
            break;
        case Key::Home: {
            int start = caret_;
            while (multiLine() && start > 0 && chars_[start - 1] != U'\n') --start;
            move(multiLine() ? start : 0);
            break;
        }
        case Key::End: {
            int end = caret_;
            while (multiLine() && end < size && chars_[end] != U'\n') ++end;
            move(multiLine() ? end : size);
            break;
        }
        case Key::Backspace:
            if (readOnly_) break;
            if (HasSelection())
                DeleteSelection();
            else if (caret_ > 0) {
                chars_.erase(static_cast<std::size_t>(caret_ - 1), 1);
                caret_ = anchor_ = caret_ - 1;
            } else
                break;
            Changed();
            break;
        case Key::Delete:
            if (readOnly_) break;
            if (HasSelection())
                DeleteSelection();
            else if (caret_ < size)
                chars_.erase(static_cast<std::size_t>(caret_), 1);
            else
                break;
            Changed();
            break;
        case Key::A:
            if (key.control()) SelectAll();
            break;
        case Key::C:
            if (key.control() && HasSelection()) clipboard(selectedText());
            break;
        case Key::X:
            if (key.control() && HasSelection() && !readOnly_) {
                clipboard(selectedText());
                DeleteSelection();
                Changed();
            }
            break;
        case Key::V:
            if (key.control()) Insert(DecodeUtf8(clipboard()));
            break;
        case Key::Enter:
            if (lineType_ == LineType::MultiLineNewline && !key.control()) {
                Insert(U"\n");
            } else {
                onSubmit.Raise(text());
                DeactivateInputField();
            }
            break;
        default:
            break;
    }
}

// --- showing

void InputField::Refresh() {
    Text* label = text_.get();
    std::u32string shown = chars_;
    if (!composition_.empty()) shown.insert(static_cast<std::size_t>(caret_), DecodeUtf8(composition_));
    if (label) label->text(EncodeUtf8(shown));
    if (Graphic* p = placeholder_.get()) p->enabled(shown.empty());
    UpdateCaret();
}

float InputField::PrefixWidth(int count) const {
    Text* label = text_.get();
    if (!label || count <= 0) return 0;
    std::u32string prefix = chars_.substr(0, static_cast<std::size_t>(count));
    if (auto nl = prefix.find_last_of(U'\n'); nl != std::u32string::npos) prefix = prefix.substr(nl + 1);
    if (prefix.empty()) return 0;
    // Spaces at the end draw nothing, so the prefix is measured with a mark after it, less the mark.
    auto width = [&](const std::string& t) {
        return static_cast<float>(
            LayoutText(ParseRichText(t, false), label->settings(), 1.0f, 0, 0).contentWidth);
    };
    return width(EncodeUtf8(prefix) + "|") - width("|");
}

int InputField::CaretFromPoint(Vector2 screen) const {
    Text* label = text_.get();
    if (!label) return static_cast<int>(chars_.size());
    RectTransform* rt = label->rectTransform();
    Vector2 local = rt->InverseTransformPoint(screen);
    Rect r = rt->rect();
    const int column = static_cast<int>(label->alignment()) % 3;
    float full = PrefixWidth(static_cast<int>(chars_.size()));
    float start = r.x + (column == 1 ? (r.width - full) / 2 : column == 2 ? r.width - full : 0);
    int best = 0;
    float bestDistance = 1e30f;
    for (int i = 0; i <= static_cast<int>(chars_.size()); ++i) {
        float d = std::fabs(start + PrefixWidth(i) - local.x);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return multiLine() ? static_cast<int>(chars_.size()) : best;  // several lines: the caret goes to the end
}

void InputField::UpdateCaret() {
    Text* label = text_.get();
    Image* caret = caretImage_.get();
    Image* selection = selectionImage_.get();
    if (!label || !caret || !selection) return;
    bool show = focused_ && isActiveAndEnabled();
    bool blinkOn = std::fmod(Time::unscaledTime() - blinkStart_, 1.06) < 0.53;
    const TextSettings& s = label->settings();
    float lineHeight = s.lineHeight > 0 ? s.lineHeight : s.size * 1.3f;
    RectTransform* rt = label->rectTransform();
    Rect r = rt->rect();
    auto lineOf = [&](int count) {
        return static_cast<int>(std::count(
            chars_.begin(), chars_.begin() + std::min<int>(count, static_cast<int>(chars_.size())), U'\n'));
    };
    int lines = lineOf(static_cast<int>(chars_.size())) + 1;
    const int row = static_cast<int>(s.align) / 3, column = static_cast<int>(s.align) % 3;
    float top = row == 0   ? r.yMax()
                : row == 1 ? r.center().y + lines * lineHeight / 2
                           : r.y + lines * lineHeight;
    auto lineWidth = [&](int line) {
        int begin = 0, index = 0;
        for (int i = 0; i < static_cast<int>(chars_.size()) && index < line; ++i)
            if (chars_[i] == U'\n') {
                ++index;
                begin = i + 1;
            }
        int end = begin;
        while (end < static_cast<int>(chars_.size()) && chars_[end] != U'\n') ++end;
        return PrefixWidth(end);
    };
    auto xAt = [&](int count) {
        int line = lineOf(count);
        float width = lineWidth(line);
        float start = r.x + (column == 1 ? (r.width - width) / 2 : column == 2 ? r.width - width : 0);
        return start + PrefixWidth(count);
    };
    int line = lineOf(caret_);
    float x = xAt(caret_);
    if (!composition_.empty()) {
        // The composed text sits at the caret; the caret follows it.
        TextLayout l = LayoutText(ParseRichText(composition_, false), s, 1.0f, 0, 0);
        x += static_cast<float>(l.contentWidth);
    }
    Place(caret, r, {x, top - (line + 1) * lineHeight, 2, lineHeight});
    caret->element().SetActive(show && blinkOn && !HasSelection());
    if (show && HasSelection() && lineOf(anchor_) == lineOf(caret_)) {
        float a = xAt(std::min(anchor_, caret_)), b = xAt(std::max(anchor_, caret_));
        Place(selection, r, {a, top - (line + 1) * lineHeight, b - a, lineHeight});
        selection->element().SetActive(true);
    } else {
        selection->element().SetActive(false);
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (focused_) UpdateCaret();
}

}  // namespace engine
