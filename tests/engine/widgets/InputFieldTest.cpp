// Editing text: focus, typing, keys, the limit in UTF-16 units, composition, clipboard, end of editing.
#include <gtest/gtest.h>

#include "../input/UiFixture.h"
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

}  // namespace
}  // namespace engine
