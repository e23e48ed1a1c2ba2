#pragma once

#include <string>

#include "engine/loop/Event.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class Text;
class Image;

// Editable text. A press gives it the keyboard's focus (or ActivateInputField from code); it shows the
// placeholder while empty, a caret and a selection, and takes typed text, input-method composition,
// the editing keys (arrows with Shift, Home, End, Backspace, Delete, Ctrl+A/C/X/V) and the clipboard.
// The character limit counts UTF-16 code units, so a character outside the basic plane takes two; text
// that does not fit is cut at a whole character. Editing ends when the focus goes elsewhere or the
// viewer confirms (Enter on a single line, which also submits).
// A press places the caret and dragging from it selects up to the character under the pointer; Up and
// Down in several lines go to the nearest character on the line above or below, wrapped lines included.
// A finger's drag on a field that was not being edited scrolls the view above it instead.
class InputField : public Selectable,
                   public PointerClickHandler,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public KeyboardHandler {
  public:
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    std::string text() const;
    void text(const std::string& value) { SetText(value, true); }
    void SetTextWithoutNotify(const std::string& value) { SetText(value, false); }

    Text* textComponent() const;
    void textComponent(Text* t);
    Graphic* placeholder() const;
    void placeholder(Graphic* g);
    int characterLimit() const { return characterLimit_; }
    void characterLimit(int limit);
    LineType lineType() const { return lineType_; }
    void lineType(LineType t) { lineType_ = t; }
    bool multiLine() const { return lineType_ != LineType::SingleLine; }
    bool readOnly() const { return readOnly_; }
    void readOnly(bool v) { readOnly_ = v; }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Caret and selection, in characters (code points) from the start.
    int caretPosition() const { return caret_; }
    void caretPosition(int position);
    int selectionAnchorPosition() const { return anchor_; }
    void SelectAll();
    std::string selectedText() const;
    const std::string& compositionString() const { return composition_; }

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    Event<const std::string&> onSubmit;

    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnKeyDown(const KeyEventData&) override;
    void OnTextInput(const std::string& utf8) override;
    void OnComposition(const std::string& utf8, int cursor) override;

    // The clipboard the fields share: the system's when a window is open, else one in memory.
    static std::string clipboard();
    static void clipboard(const std::string& text);

  protected:
    bool selectsOnPress() const override { return true; }

  private:
    void SetText(const std::string& value, bool notify);
    void Insert(std::u32string piece);
    void DeleteSelection();
    void Changed();
    void Refresh();
    void UpdateCaret();
    int CaretFromPoint(Vector2 screen) const;
    int CaretOnNextLine(int direction) const;  // -1 up, +1 down
    bool HasSelection() const { return anchor_ != caret_; }

    std::u32string chars_;
    std::string composition_;
    int caret_ = 0, anchor_ = 0;
    int characterLimit_ = 0;
    LineType lineType_ = LineType::SingleLine;
    bool readOnly_ = false;
    bool focused_ = false;
    bool dragSelects_ = false;  // the current drag selects text rather than going to the view above
    double blinkStart_ = 0;
    Handle<Text> text_;
    Handle<Graphic> placeholder_;
    Handle<Image> caretImage_, selectionImage_;
};

// UTF-16 code units of a UTF-8 text.
std::size_t Utf16Length(std::string_view utf8);

}  // namespace engine
