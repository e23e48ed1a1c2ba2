// Editing text: focus, typing, keys, the limit in UTF-16 units, composition, clipboard, end of editing.
#include <gtest/gtest.h>

#include "../input/UiFixture.h"
#include "engine/render/TextCase.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "engine/widgets/InputField.h"

namespace engine {
namespace {

using testing::UiFixture;

struct Field : UiFixture, ::testing::Test {
    InputField* field;
    Text* label;
    Text* placeholder;
    std::string log;
    Field() {
        Element* e = Box(canvas(), "Field", 0, 0, 300, 44);
        Element* p = Box(e, "Placeholder", 10, 0, 280, 44, false);
        placeholder = p->AddComponent<Text>();
        placeholder->text("Zoek je ovenfeest recept");
        Element* t = Box(e, "Text", 10, 0, 280, 44, false);
        label = t->AddComponent<Text>();
        field = e->AddComponent<InputField>();
        field->textComponent(label);
        field->placeholder(placeholder);
        field->onValueChanged.Add([this](const std::string& v) { log += "change(" + v + ") "; });
        field->onEndEdit.Add([this](const std::string& v) { log += "end(" + v + ") "; });
        field->onSubmit.Add([this](const std::string& v) { log += "submit(" + v + ") "; });
        Frame();
    }
    // The field's end of editing as the scene goes must not reach the log after it is gone.
    ~Field() override { field->DeactivateInputField(); }
    void Focus() { Tap({150, 22}); }
};

TEST_F(Field, ATapFocusesTypingEditsAndEnterSubmits) {
    EXPECT_TRUE(placeholder->enabled());
    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(runtime.input().wantsTextInput());
    Type("taart");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(label->text(), "taart");
    Key(Key::Left);
    Key(Key::Left);
    Type("xx");
    Key(Key::Backspace);
    Key(Key::Delete);
    EXPECT_EQ(field->text(), "taaxt");
    Key(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log, "change(taart) change(taaxxrt) change(taaxrt) change(taaxt) submit(taaxt) end(taaxt) ");
}

TEST_F(Field, FocusFromCodeAndLosingFocusEndsTheEdit) {
    field->ActivateInputField();
    Frame();
    EXPECT_TRUE(field->isFocused());
    Type("boter");
    Tap({400, 700});  // somewhere else
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(log, "change(boter) end(boter) ");
    Type("meer");  // no longer focused: ignored
    EXPECT_EQ(field->text(), "boter");
}

TEST_F(Field, TheLimitCountsUtf16UnitsAndNeverSplitsACharacter) {
    struct Case {
        int limit;
        const char* start;
        const char* typed;
        const char* expected;
    } cases[] = {
        {5, "abcd", "🍰", "abcd"},  // the cake needs two units; one is left
        {5, "abc", "🍰", "abc🍰"},   // exactly fits
        {5, "abc", "🍰x", "abc🍰"},
        {3, "", "ëéè€", "ëéè"},  // accented letters take one unit each, whatever their bytes
        {0, "", "🍰🍰🍰", "🍰🍰🍰"},   // no limit
    };
    for (const Case& c : cases) {
        field->characterLimit(c.limit);
        field->SetTextWithoutNotify(c.start);
        field->ActivateInputField();
        Frame();
        field->caretPosition(1000);
        Type(c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.limit << " " << c.typed;
        EXPECT_LE(c.limit == 0 ? 0u : Utf16Length(field->text()), static_cast<std::size_t>(c.limit));
        field->DeactivateInputField();
    }
    field->characterLimit(2);
    field->SetTextWithoutNotify("a🍰");  // set from code, cut to the limit too
    EXPECT_EQ(field->text(), "a");
}

TEST_F(Field, CompositionShowsUntilCommittedAndIsNotTheValue) {
    Focus();
    Type("ab");
    Key(Key::Left);
    Compose("ka");
    EXPECT_EQ(label->text(), "akab");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(Input::compositionString(), "ka");
    Type("か");
    EXPECT_EQ(field->text(), "aかb");
    EXPECT_EQ(label->text(), "aかb");
    EXPECT_EQ(Input::compositionString(), "");
}

TEST_F(Field, SelectionClipboardAndMultiLine) {
    Focus();
    Type("appel peer");
    Key(Key::A, kModControl);
    EXPECT_EQ(field->selectedText(), "appel peer");
    Key(Key::C, kModControl);
    Type("kers");
    EXPECT_EQ(field->text(), "kers");
    Key(Key::Home);
    Key(Key::V, kModControl);
    EXPECT_EQ(field->text(), "appel peerkers");
    Key(Key::End);
    Key(Key::Left, kModShift);
    Key(Key::Left, kModShift);
    Key(Key::X, kModControl);
    EXPECT_EQ(field->text(), "appel peerke");
    EXPECT_EQ(InputField::clipboard(), "rs");
    Type("\nnieuw");  // one line: line breaks are left out
    EXPECT_EQ(field->text(), "appel peerkenieuw");

    field->lineType(InputField::LineType::MultiLineNewline);
    field->SetTextWithoutNotify("");
    Type("regel");
    Key(Key::Enter);
    Type("twee");
    EXPECT_EQ(field->text(), "regel\ntwee");
    EXPECT_TRUE(field->isFocused());
}

// Pointer and line movement: dragging selects, taps and Up/Down follow the lines as the label wrapped them.
struct Lines : Field {
    static constexpr float kTop = 200;
    float lineHeight = 0;
    Lines() {
        field->element().GetComponent<RectTransform>()->sizeDelta({300, kTop});
        label->rectTransform()->sizeDelta({60, kTop});  // narrow: each word gets a line of its own
        field->lineType(InputField::LineType::MultiLineNewline);
        field->SetTextWithoutNotify("appel peer kers taart");
        Frame();
        const TextLayout& layout = label->layout();
        lineHeight = static_cast<float>(layout.contentHeight) / static_cast<float>(layout.lineCount);
    }
    // A point on the label's `line` (from the top), `x` units from its left.
    Vector2 At(int line, float x) const { return {10 + x, kTop - (static_cast<float>(line) + 0.5f) * lineHeight}; }
};

TEST_F(Lines, ATapOnAWrappedLineLandsOnTheCharacterUnderIt) {
    ASSERT_EQ(label->layout().lineCount, 4);
    struct Case {
        int line;
        float x;
        int caret;
    } cases[] = {
        {0, 0, 0}, {1, 0, 6}, {2, 0, 11}, {3, 0, 16},
        {0, 59, 5},   // past the end of a wrapped line: before the space the line ends in
        {3, 59, 21},  // past the end of the last line: the end
        {9, 0, 16},   // below the text: the last line
    };
    for (const Case& c : cases) {
        Tap(At(c.line, c.x));
        EXPECT_TRUE(field->isFocused());
        EXPECT_EQ(field->caretPosition(), c.caret) << c.line << " " << c.x;
        EXPECT_EQ(field->selectionAnchorPosition(), c.caret);
        // The caret is drawn on the line it was placed on, from the label's bottom.
        auto* caret = label->element().Find("Caret")->GetComponent<RectTransform>();
        EXPECT_NEAR(caret->anchoredPosition().y, kTop - static_cast<float>(std::min(c.line, 3) + 1) * lineHeight, 1.0f)
            << c.line;
    }
}

TEST_F(Lines, UpAndDownGoToTheNearestCharacterOnTheWrappedLineAboveOrBelow) {
    Focus();
    struct Case {
        int from;
        engine::Key key;
        int caret;
    } cases[] = {
        {0, Key::Down, 6},  {6, Key::Down, 11},  {11, Key::Down, 16}, {16, Key::Down, 21},  // last line: the end
        {16, Key::Up, 11},  {11, Key::Up, 6},    {6, Key::Up, 0},     {2, Key::Up, 0},      // first line: the start
        {5, Key::Down, 10},  // the end of "appel" is past the end of "peer"
        {10, Key::Up, 4},   // and back: the nearest stop in "appel"
    };
    for (const Case& c : cases) {
        field->caretPosition(c.from);
        Key(c.key);
        EXPECT_EQ(field->caretPosition(), c.caret) << c.from << (c.key == Key::Up ? " up" : " down");
        EXPECT_EQ(field->selectionAnchorPosition(), c.caret);
    }
    field->caretPosition(1);
    Key(Key::Down, kModShift);
    Key(Key::Down, kModShift);
    EXPECT_EQ(field->selectionAnchorPosition(), 1);
    EXPECT_EQ(field->selectedText().substr(0, 6), "ppel p");

    field->lineType(InputField::LineType::SingleLine);  // one line: Up and Down leave the caret
    field->caretPosition(3);
    Key(Key::Down);
    EXPECT_EQ(field->caretPosition(), 3);
}

TEST_F(Lines, DraggingSelectsAcrossLinesFromWhereThePressWas) {
    Focus();
    DragFromTo(At(0, 0), At(2, 59));
    EXPECT_EQ(field->selectionAnchorPosition(), 0);
    EXPECT_EQ(field->selectedText(), "appel peer kers");
    DragFromTo(At(3, 59), At(1, 0));  // backwards
    EXPECT_EQ(field->selectedText(), "peer kers taart");
    EXPECT_EQ(field->caretPosition(), 6);
}

TEST_F(Field, DraggingSelectsWholeCharactersAndNeverSplitsAnEmoji) {
    const std::u32string chars = U"ab🍰cd🍰";
    field->SetTextWithoutNotify(EncodeUtf8(chars));
    Focus();
    int last = 0;
    bool sawCake = false;
    for (float x = 10; x <= 120; x += 3) {
        DragFromTo({10, 22}, {x, 22});
        const int caret = field->caretPosition();
        EXPECT_EQ(field->selectionAnchorPosition(), 0);
        EXPECT_GE(caret, last) << x;  // further right never selects less
        EXPECT_EQ(field->selectedText(), EncodeUtf8(chars.substr(0, static_cast<std::size_t>(caret)))) << x;
        sawCake = sawCake || caret == 3;
        last = caret;
    }
    EXPECT_TRUE(sawCake);
    EXPECT_EQ(field->selectedText(), EncodeUtf8(chars));
    Key(Key::C, kModControl);
    EXPECT_EQ(InputField::clipboard(), "ab🍰cd🍰");
}

TEST_F(Field, AFingerDragOnAFieldNotBeingEditedSelectsNothing) {
    field->SetTextWithoutNotify("appel peer");
    DragFromTo({12, 22}, {200, 22});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(field->selectedText(), "");
}

}  // namespace
}  // namespace engine
