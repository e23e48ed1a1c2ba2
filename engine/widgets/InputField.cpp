/*
 * Edits text kept as code points in chars_, with caret_ and anchor_ as indices into it; the span
 * between the two is the selection, empty when they are equal. Typing, keys, the pointer and the
 * clipboard change these three and then Refresh, which writes the label, switches the placeholder
 * and lets UpdateCaret place the caret and selection images. The other way round, MapCarets lays
 * the label's text out again to tie each index to a place in the label. Keys and typed text count
 * only while focused_ is set.
 */
#include "engine/widgets/InputField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/input/EventRouting.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Time.h"
#include "engine/render/RichText.h"
#include "engine/render/TextCase.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Counts UTF-16 units: a character beyond U+FFFF, such as U+1F600, takes two, and so uses up two
// of the character limit.
int Units(char32_t c) {
    return c >= 0x10000 ? 2 : 1;
}

std::size_t Units(const std::u32string& s) {
    std::size_t n = 0;
    for (char32_t c : s) n += Units(c);
    return n;
}

// Serves copy and paste within the program when SDL's video is not running or its clipboard holds
// no text.
std::string& MemoryClipboard() {
    static std::string text;
    return text;
}

// Overlays start hidden, and UpdateCaret decides when they show. They take no ray-casts, so they
// do not get in the way of taps on the field.
Image* MakeOverlay(Element& parent, const char* name, Color color) {
    Element* e = parent.CreateChild(name);
    e->AddComponent<RectTransform>();
    auto* image = e->AddComponent<Image>();
    image->color(color);
    image->raycastTarget(false);
    e->SetActive(false);
    return image;
}

// Anchors and pivot all sit at the lower left, so the parent's corner is subtracted to get from
// its own space to an anchored position: with the parent's x at -100, an r.x of -80 becomes 20.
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
        // SDL allocates the string for the caller, who must release it with SDL_free once it is
        // copied.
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

Text* InputField::textComponent() const { return text_.get(); }

void InputField::textComponent(Text* t) {
    // The same label with its overlays in place only needs a refresh; if the caret image is
    // missing, the overlays are built again.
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

Graphic* InputField::placeholder() const { return placeholder_.get(); }

void InputField::placeholder(Graphic* g) {
    placeholder_ = Handle<Graphic>(g);
    if (g) g->raycastTarget(false);
    Refresh();
}

void InputField::characterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // Setting the text again cuts what is already too long, and tells the listeners if that
    // changed it. A limit of 0 means none.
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
            // Stops before the character that would pass the limit, so a two-unit character is
            // never halved: with a limit of 3, two emoji of two units each are cut to one.
            if (units + Units(c) > static_cast<std::size_t>(characterLimit_)) break;
            units += Units(c);
            cut.push_back(c);
        }
        next = std::move(cut);
    }
    bool changed = next != chars_;
    chars_ = std::move(next);
    // A shorter text could leave both indices past its end, so they are pulled back before Refresh
    // uses them.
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
    // With an input system, focus is taken by becoming its selected element, which keeps the two
    // in agreement; without one the field focuses itself.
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
    // Restarting the blink shows the caret at once instead of somewhere in its dark half.
    blinkStart_ = Time::unscaledTime();
    Refresh();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    if (!focused_) return;
    // Cleared before onEndEdit is raised, so a listener that deactivates the field again returns
    // early. Unfinished composed text is dropped, not inserted, and the selection collapses to the
    // caret.
    focused_ = false;
    composition_.clear();
    anchor_ = caret_;
    Refresh();
    onEndEdit.Raise(text());
}

void InputField::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    // Taken before the base class handles the press, so that focus gained by this very press does
    // not count as editing already.
    bool wasFocused = focused_;
    Selectable::OnPointerDown(data);
    int at = CaretFromPoint(data.position);
    if (wasFocused && Input::GetKey(Key::Shift))
        caret_ = at;
    else
        caret_ = anchor_ = at;
    // The mouse always selects by dragging; a finger only once the field is being edited, so that a
    // swipe over a form's fields still scrolls the form.
    dragSelects_ = wasFocused || data.pointerId < 0;
    blinkStart_ = Time::unscaledTime();
    Refresh();
}

namespace {

template <typename H, typename F>
void HandToParent(Element& self, F&& call) {
    // The search starts at the parent, so that the field does not find its own handler and call
    // itself again.
    if (Element* parent = self.parent())
        if (Element* target = events::HandlerUp<H>(parent)) events::Execute<H>(target, call);
}

}  // namespace

void InputField::OnInitializePotentialDrag(PointerEventData& data) {
    // A scroll view above may yet take this drag, so it hears of the press as it would without the field.
    HandToParent<InitializePotentialDragHandler>(element(), [&](auto& h) { h.OnInitializePotentialDrag(data); });
}

void InputField::OnBeginDrag(PointerEventData& data) {
    if (!dragSelects_ || !focused_) {
        // Settled here for the whole drag: with the flag false, the later drag and end events go
        // to the parent too, which thus gets a complete sequence.
        dragSelects_ = false;
        return HandToParent<BeginDragHandler>(element(), [&](auto& h) { h.OnBeginDrag(data); });
    }
    OnDrag(data);
}

void InputField::OnDrag(PointerEventData& data) {
    if (!dragSelects_) return HandToParent<DragHandler>(element(), [&](auto& h) { h.OnDrag(data); });
    // Focus lost in the middle of a selecting drag stops the selecting, but the rest is not handed
    // on, as the parent was not told of the beginning.
    if (!focused_) return;
    caret_ = CaretFromPoint(data.position);
    blinkStart_ = Time::unscaledTime();
    Refresh();
}

void InputField::OnEndDrag(PointerEventData& data) {
    if (!dragSelects_) return HandToParent<EndDragHandler>(element(), [&](auto& h) { h.OnEndDrag(data); });
    dragSelects_ = false;
}

// Edits the fields only and leaves showing and notifying to the caller. With the anchor at 5 and
// the caret at 2, three characters go and both end at 2.
void InputField::DeleteSelection() {
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    chars_.erase(a, b - a);
    caret_ = anchor_ = a;
}

void InputField::Insert(std::u32string piece) {
    if (readOnly_) return;
    // A single-line field joins pasted lines: "a", a line break and "b" become "ab".
    if (!multiLine()) std::erase_if(piece, [](char32_t c) { return c == U'\n' || c == U'\r'; });
    // The selection goes first, so that the units it frees count as room for the new text.
    if (HasSelection()) DeleteSelection();
    if (characterLimit_ > 0) {
        // The min keeps the unsigned subtraction from wrapping around when the text is at or over
        // the limit. With 8 of 10 units used, two letters or one emoji still fit.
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
    // Raised last, so that listeners find the label and the caret already up to date.
    onValueChanged.Raise(text());
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    // The committed text takes the place of the composed one, which would otherwise be shown
    // beside it.
    composition_.clear();
    Insert(DecodeUtf8(utf8));
}

// The composed text stays apart from chars_: it is shown at the caret, but text(), the limit and
// onValueChanged do not see it until it is committed.
void InputField::OnComposition(const std::string& utf8, int) {
    if (!focused_ || readOnly_) return;
    composition_ = utf8;
    Refresh();
}

void InputField::OnKeyDown(const KeyEventData& key) {
    if (!focused_) return;
    const int size = static_cast<int>(chars_.size());
    // The keys that move the caret end here. Clamping makes a step past either end harmless, and
    // Shift leaves the anchor in place, which extends the selection.
    auto move = [&](int to) {
        caret_ = std::clamp(to, 0, size);
        if (!key.shift()) anchor_ = caret_;
        blinkStart_ = Time::unscaledTime();
        Refresh();
    };
    switch (key.key) {
        case Key::Left:
            // A plain arrow collapses the selection to the side it points to: with 2 to 5
            // selected, Left goes to 2 and Right to 5.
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
        case Key::Up:
        case Key::Down:
            if (multiLine()) move(CaretOnNextLine(key.key == Key::Up ? -1 : 1));
            break;
        case Key::Home: {
            // Goes back to just after the previous newline: in "ab", newline, "cd", the caret at 5
            // moves to 3. Home and End follow newlines, whereas Up and Down follow the lines as
            // drawn.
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
            // With nothing to erase, the inner break leaves the switch before Changed, so no edit
            // is reported.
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
                // Must come before the deletion, which collapses the indices that selectedText
                // reads.
                clipboard(selectedText());
                DeleteSelection();
                Changed();
            }
            break;
        case Key::V:
            if (key.control()) Insert(DecodeUtf8(clipboard()));
            break;
        case Key::Enter:
            // Enter makes a new line only in this line type; in the others, or with Control held,
            // it submits and then gives up the focus.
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
    // The composed text goes into a copy, so chars_ stays as committed. The placeholder is tested
    // against this copy too and hides as soon as composing begins.
    if (!composition_.empty()) shown.insert(static_cast<std::size_t>(caret_), DecodeUtf8(composition_));
    if (label) label->text(EncodeUtf8(shown));
    if (Graphic* p = placeholder_.get()) p->enabled(shown.empty());
    UpdateCaret();
}

namespace {

// Where the label placed each character: for every caret stop (before character i, and the end) its
// line from the top and its x in canvas units from the label's left. The stops come from the glyphs
// the layout placed, so wrapped lines are followed as drawn.
struct CaretMap {
    std::vector<int> line;
    std::vector<float> x;
    int lines = 1;
    float firstTop = 0;    // canvas units below the label's top where the first line starts
    float lineHeight = 1;  // canvas units
};

// Computes the same scale as Text::MeasureScale. The two must stay alike, or lines could wrap
// differently here than where the label measures itself.
float LabelScale(const RectTransform& rt) {
    Affine m = rt.localToWorld();
    float s = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    if (!(s > 0.01f)) return 1;
    float own = 1;
    for (const RectTransform* r = &rt; r && !RootCanvas::Drives(*r); r = r->parentRect()) {
        Vector3 scale = r->localScale();
        own *= std::sqrt(std::fabs(scale.x * scale.y));
    }
    return PicturePixelScale(s, own);
}

// Lays the text out afresh and walks its characters alongside the placed glyphs. A character whose
// glyph is the next one placed takes that position, and a new baseline within a line means that
// the text wrapped there. Other characters move a pen on by their measured width. For n characters
// there are n + 1 stops, the last being the end of the text; they are gathered in pixels and
// divided by the scale at the end.
CaretMap MapCarets(Text& label, const std::u32string& shown) {
    const TextSettings& s = label.settings();
    RectTransform* rt = label.rectTransform();
    Rect r = rt->rect();
    const float scale = LabelScale(*rt);
    TextLayout layout = LayoutText(ParseRichText(EncodeUtf8(shown), false), s, scale, r.width, r.height);
    // A character that draws nothing (a space, a joiner) has no placed glyph; its width is measured.
    std::map<char32_t, std::pair<const Glyph*, int>> alone;
    // Measures each distinct character once. The returned references stay valid while more are
    // added, because std::map does not move its elements.
    auto lookUp = [&](char32_t c) -> const std::pair<const Glyph*, int>& {
        auto it = alone.find(c);
        if (it != alone.end()) return it->second;
        TextLayout one = LayoutText(ParseRichText(EncodeUtf8(std::u32string(1, c)), false), s, scale, 0, 0);
        // The walk below compares glyphs by address, so it relies on separate layouts giving the
        // same Glyph object for the same character and style.
        const Glyph* g = one.glyphs.size() == 1 ? one.glyphs[0].glyph : nullptr;
        int width = 0;
        if (!g && c != U'\n') {
            auto measure = [&](const std::u32string& t) {
                return LayoutText(ParseRichText(EncodeUtf8(t), false), s, scale, 0, 0).contentWidth;
            };
            // The bar keeps the character from standing at the end of the line. If both take 9
            // pixels and the bar alone 4, the width is 5.
            width = measure(std::u32string(1, c) + U"|") - measure(U"|");
        }
        return alone.emplace(c, std::make_pair(g, width)).first->second;
    };
    // The small addition absorbs rounding: a product of 299.9999 gives 300 instead of 299.
    const int boxW = r.width > 0 ? static_cast<int>(std::floor(r.width * scale + 0.01f)) : 0;
    const int boxH = r.height > 0 ? static_cast<int>(std::floor(r.height * scale + 0.01f)) : 0;
    const int layoutW = boxW > 0 ? boxW : layout.contentWidth;
    // The alignment's value is read as three rows of three columns: 5 is column 2, the right, in
    // row 1, the middle.
    const int column = static_cast<int>(s.align) % 3, row = static_cast<int>(s.align) / 3;
    // A line without glyphs has no position to copy, so it starts where the alignment would put a
    // line of no width.
    const int emptyLineX = column == 0 ? 0 : column == 1 ? layoutW / 2 : layoutW;

    const std::size_t n = shown.size();
    CaretMap map;
    map.line.assign(n + 1, 0);
    std::vector<int> px(n + 1, 0);
    int line = 0, pen = 0;
    bool lineHasGlyph = false;
    int baseline = 0;
    std::vector<std::size_t> leading;  // characters drawing nothing before the line's first glyph
    std::size_t glyph = 0;
    // Blanks at a line's start can be placed only once its first glyph is known, and then
    // backwards from it: before a glyph at 30, two spaces of 5 get 25 for the second and 20 for
    // the first.
    auto placeLeading = [&](int endX) {
        for (auto it = leading.rbegin(); it != leading.rend(); ++it) {
            endX -= lookUp(shown[*it]).second;
            px[*it] = endX;
            map.line[*it] = line;
        }
        leading.clear();
    };
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = shown[i];
        const Glyph* g = c == U'\n' ? nullptr : lookUp(c == U'\t' ? U' ' : c).first;
        if (g && glyph < layout.glyphs.size() && layout.glyphs[glyph].glyph == g) {
            const TextLayout::Placed& p = layout.glyphs[glyph++];
            // Undoing the glyph's own offsets gives the pen position and the baseline. Letters of
            // different height share a baseline, so comparing it detects a wrap where comparing
            // tops would not.
            int at = p.x - g->left, base = p.y + g->top;
            if (lineHasGlyph && base != baseline) ++line;  // the text wrapped before this character
            if (!lineHasGlyph) placeLeading(at);
            lineHasGlyph = true;
            baseline = base;
            px[i] = at;
            map.line[i] = line;
            pen = at + g->advance;
            continue;
        }
        if (!lineHasGlyph) {
            leading.push_back(i);
            if (c != U'\n') continue;
            // The newline closes a line that has no glyph to count back from, so its blanks run
            // from the aligned start. Since placeLeading works from the end, their total width is
            // added first; the newline itself adds 0.
            int width = 0;
            for (std::size_t k : leading) width += lookUp(shown[k]).second;
            placeLeading(emptyLineX + width);
            pen = emptyLineX + width;
        }
        px[i] = pen;
        map.line[i] = line;
        if (c == U'\n') {
            ++line;
            lineHasGlyph = false;
        } else {
            pen += lookUp(c).second;
        }
    }
    // The last line may lack glyphs too, after a closing newline or in an empty text, where the
    // single stop then lies at the aligned start.
    if (!lineHasGlyph) {
        int width = 0;
        for (std::size_t k : leading) width += lookUp(shown[k]).second;
        placeLeading(emptyLineX + width);
        pen = emptyLineX + width;
    }
    px[n] = pen;
    map.line[n] = line;
    map.lines = line + 1;
    map.x.resize(n + 1);
    for (std::size_t i = 0; i <= n; ++i) map.x[i] = static_cast<float>(px[i]) / scale;

    // With no lines to average, the height comes from the settings: without a set line height, a
    // size of 20 at a scale of 2 gives 52 pixels.
    const float advance = layout.lineCount > 0 ? static_cast<float>(layout.contentHeight) / layout.lineCount
                                               : (s.lineHeight > 0 ? s.lineHeight : s.size * 1.3f) * scale;
    const int height = static_cast<int>(std::lround(advance * map.lines));
    const int layoutH = boxH > 0 ? boxH : height;
    // In a box 100 pixels high, lines totalling 40 start at 0, 30 or 60 for top, middle and
    // bottom.
    const int top = row == 0 ? 0 : row == 1 ? (layoutH - height) / 2 : layoutH - height;
    map.firstTop = static_cast<float>(top) / scale;
    map.lineHeight = advance / scale;
    return map;
}

// The stop on `line` nearest to `x`; the line's last stop when `x` is past it.
int NearestOnLine(const CaretMap& map, int line, float x) {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(map.x.size()); ++i) {
        if (map.line[i] != line) continue;
        float d = std::fabs(map.x[i] - x);
        // The strict comparison lets the earlier stop win a tie. A line without stops yields 0, a
        // valid index even in an empty text.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return std::max(best, 0);
}

}  // namespace

int InputField::CaretFromPoint(Vector2 screen) const {
    Text* label = text_.get();
    if (!label) return static_cast<int>(chars_.size());
    RectTransform* rt = label->rectTransform();
    Vector2 local = rt->InverseTransformPoint(screen);
    Rect r = rt->rect();
    // Maps chars_ without any composed text, so the stop found is directly an index into chars_.
    CaretMap map = MapCarets(*label, chars_);
    int line = 0;
    if (multiLine()) {
        float below = r.yMax() - local.y - map.firstTop;
        line = std::clamp(static_cast<int>(std::floor(below / map.lineHeight)), 0, map.lines - 1);
    }
    return NearestOnLine(map, line, local.x - r.x);
}

int InputField::CaretOnNextLine(int direction) const {
    Text* label = text_.get();
    const int size = static_cast<int>(chars_.size());
    if (!label) return direction < 0 ? 0 : size;
    CaretMap map = MapCarets(*label, chars_);
    int line = map.line[caret_] + direction;
    // Up from the first line goes to the start of the text, and Down from the last to its end. The
    // x is taken from the caret's present stop each time, so crossing a short line does not
    // remember the earlier column.
    if (line < 0) return 0;
    if (line >= map.lines) return size;
    return NearestOnLine(map, line, map.x[caret_]);
}

void InputField::UpdateCaret() {
    Text* label = text_.get();
    Image* caret = caretImage_.get();
    Image* selection = selectionImage_.get();
    if (!label || !caret || !selection) return;
    bool show = focused_ && isActiveAndEnabled();
    // The caret blinks with a period of 1.06 seconds and is lit for the first half, counted from
    // the last edit, move or focus.
    bool blinkOn = std::fmod(Time::unscaledTime() - blinkStart_, 1.06) < 0.53;
    RectTransform* rt = label->rectTransform();
    Rect r = rt->rect();
    // The map follows what the label shows, the composed text at the caret included.
    std::u32string shown = chars_;
    const int composed = static_cast<int>(DecodeUtf8(composition_).size());
    if (composed > 0) shown.insert(static_cast<std::size_t>(caret_), DecodeUtf8(composition_));
    CaretMap map = MapCarets(*label, shown);
    // Translates an index in chars_ to one in the shown text. With the caret at 3 and two composed
    // characters, 2 stays 2 and 3 becomes 5, so the caret stands behind the composed text.
    auto shownIndex = [&](int i) { return i < caret_ ? i : i + composed; };
    auto lineRect = [&](int line, float x0, float x1) {
        // A rectangle starts at its lower edge and y grows upward, hence line + 1: the first
        // line's lower edge is one line height below its top.
        return Rect{r.x + x0, r.yMax() - map.firstTop - (line + 1) * map.lineHeight, x1 - x0, map.lineHeight};
    };
    int at = shownIndex(caret_);
    Place(caret, r, lineRect(map.line[at], map.x[at], map.x[at] + 2));
    caret->element().SetActive(show && blinkOn && !HasSelection());
    int a = shownIndex(std::min(anchor_, caret_)), b = shownIndex(std::max(anchor_, caret_));
    if (show && HasSelection() && map.line[a] == map.line[b]) {
        Place(selection, r, lineRect(map.line[a], map.x[a], map.x[b]));
        selection->element().SetActive(true);
    } else {
        selection->element().SetActive(false);
    }
}

void InputField::LateUpdate() {
    // Runs each frame because the blink depends on time, and the label may move or be resized
    // without an edit that would call Refresh.
    if (focused_) UpdateCaret();
}

}  // namespace engine
