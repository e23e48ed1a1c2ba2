// Buttons, toggles in a group, sliders and dropdowns, operated through the input system.
#include <gtest/gtest.h>

#include "../input/UiFixture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace engine {
namespace {

using testing::UiFixture;

// UiFixture supplies the canvas and the input helpers, and gtest's Test is a separate base beside
// it. Bases are constructed in the order listed, so the interface stands before a test body runs.
struct Widgets : UiFixture, ::testing::Test {};

TEST_F(Widgets, AButtonClicksOnlyWhenItCanBeUsed) {
    Element* e = Box(canvas(), "Button", 0, 0, 100, 50);
    auto* button = e->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Frame();
    Tap({50, 25});
    EXPECT_EQ(clicks, 1);
    button->interactable(false);
    Tap({50, 25});
    EXPECT_EQ(clicks, 1);
    button->interactable(true);
    // The group sits on the canvas, above the button. The button's own flag is on again by now, so
    // a tap that does nothing shows that a closed group overrides it.
    auto* group = canvas()->AddComponent<CanvasGroup>();
    group->interactable(false);
    Tap({50, 25});
    EXPECT_EQ(clicks, 1);
    group->interactable(true);
    Down({50, 25});
    Up({300, 300});  // released away from it
    EXPECT_EQ(clicks, 1);
    // The press that ended outside must leave nothing behind: this tap counts exactly once, taking
    // clicks from 1 to 2.
    Tap({50, 25});
    EXPECT_EQ(clicks, 2);
}

// Nothing asks the groups every frame: a group turned off or on above, one removed, and a move under
// another group each show at once in the state.
TEST_F(Widgets, ChangesOfTheGroupsAboveShowInTheState) {
    Element* panel = Box(canvas(), "Panel", 0, 0, 200, 200, false);
    Element* other = Box(canvas(), "Other", 200, 0, 200, 200, false);
    auto* button = Box(panel, "Button", 0, 0, 100, 50)->AddComponent<Button>();
    Frame();
    auto* group = panel->AddComponent<CanvasGroup>();
    // The state is read with no frame in between, because it has to follow a group change at once.
    // The colour fades towards its tint, so the colour checks below first run fifteen frames.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    group->interactable(false);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    Frame(15);
    EXPECT_NEAR(button->targetGraphic()->color().a, ColorBlock{}.disabledColor.a, 1e-3f);
    group->interactable(true);
    Frame(15);
    EXPECT_NEAR(button->targetGraphic()->color().a, 1.0f, 1e-3f);

    // A closed group set on an element above, then the button moved out from under it and back.
    auto* outer = canvas()->AddComponent<CanvasGroup>();
    outer->interactable(false);
    Frame(15);
    EXPECT_NEAR(button->targetGraphic()->color().a, ColorBlock{}.disabledColor.a, 1e-3f);
    group->ignoreParentGroups(true);  // the panel's own group decides alone
    Frame(15);
    EXPECT_NEAR(button->targetGraphic()->color().a, 1.0f, 1e-3f);
    // The other panel has no group of its own, so leaving the first panel also leaves the group
    // that ignored its parents. The closed group on the canvas reaches the button again.
    button->element().SetParent(other);
    Frame(15);
    EXPECT_NEAR(button->targetGraphic()->color().a, ColorBlock{}.disabledColor.a, 1e-3f);

    // A group destroyed lets go of what it held back.
    Destroy(outer);
    // The button still sits under the other panel, so its return to normal can come only from the
    // canvas group being gone.
    Frame(15);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    EXPECT_NEAR(button->targetGraphic()->color().a, 1.0f, 1e-3f);
}

// The tint multiplies the image's own colour instead of replacing it. Pressed at 0.5 turns the
// bytes 200 and 100 into 100 and 50, and disabled halves the alpha from 1 to 0.5.
TEST_F(Widgets, StatesTintTheTargetsOwnColour) {
    Element* e = Box(canvas(), "Button", 0, 0, 100, 50);
    auto* image = e->GetComponent<Image>();
    image->color(Color::Bytes(200, 100, 50));
    auto* button = e->AddComponent<Button>();
    ColorBlock block;
    block.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    block.disabledColor = Color{1, 1, 1, 0.5f};
    block.fadeDuration = 0.2f;
    button->colors(block);
    Frame();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    Down({50, 25});
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    Time::timeScale(0);  // the fade ignores the time scale
    Frame(15);
    // The time scale is global, so it is put back before the release and the remaining fades, and
    // for the tests that run later.
    Time::timeScale(1);
    EXPECT_NEAR(image->color().r, 100 / 255.0f, 1e-3f);
    EXPECT_NEAR(image->color().g, 50 / 255.0f, 1e-3f);
    Up({50, 25});
    Frame(15);
    EXPECT_NEAR(image->color().r, 200 / 255.0f, 1e-3f);
    button->interactable(false);
    Frame(15);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-3f);
    // A colour the code sets becomes the new base of the tint.
    image->color(Color::Bytes(0, 0, 255));
    // The blue was set while the disabled tint was showing. Alpha returning to 1 proves that the
    // half alpha was not absorbed into the new base colour.
    button->interactable(true);
    Frame(15);
    EXPECT_NEAR(image->color().b, 1.0f, 1e-3f);
    EXPECT_NEAR(image->color().a, 1.0f, 1e-3f);
}

TEST_F(Widgets, SpriteSwapShowsEachStatesSprite) {
    Element* e = Box(canvas(), "Button", 0, 0, 100, 50);
    auto* image = e->GetComponent<Image>();
    auto normal = Sprites::Find("ui:button"), pressed = Sprites::Find("ui:circle"),
         disabled = Sprites::Find("ui:round8");
    image->sprite(normal);
    auto* button = e->AddComponent<Button>();
    SpriteState sprites;
    // The highlighted sprite is left unset on purpose of the check after the release, where the
    // pointer is still over the button.
    sprites.pressedSprite = pressed;
    sprites.disabledSprite = disabled;
    button->spriteState(sprites);
    button->transition(Selectable::Transition::SpriteSwap);
    Frame();
    Down({50, 25});
    EXPECT_EQ(image->sprite(), pressed);
    Up({50, 25});
    EXPECT_EQ(image->sprite(), normal);  // no highlighted sprite: the normal one stays
    button->interactable(false);
    EXPECT_EQ(image->sprite(), disabled);
}

TEST_F(Widgets, SubclassesDriveSeveralGraphics) {
    class TwoTone : public Button {
      public:
        std::vector<SelectionState> shown;
        Handle<Graphic> extra;

      protected:
        // The base call handles the button's own target, then the extra graphic gets the tint of
        // the same state. Its duration of 0 makes the colour arrive at once, which is why the test
        // can check the icon right after the press without waiting for a fade.
        void DoStateTransition(SelectionState state, bool instant) override {
            Button::DoStateTransition(state, instant);
            CrossFadeColor(extra.get(), TintFor(state), 0, true, true);
            shown.push_back(state);
        }
    };
    Element* e = Box(canvas(), "Button", 0, 0, 100, 50);
    Element* icon = Box(e, "Icon", 10, 10, 20, 20);
    auto* button = e->AddComponent<TwoTone>();
    // The handle is filled after AddComponent returns, so a transition that runs during creation
    // finds it empty.
    button->extra = Handle<Graphic>(icon->GetComponent<Image>());
    ColorBlock block;
    block.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    button->colors(block);
    Frame();
    Down({50, 25});
    EXPECT_NEAR(icon->GetComponent<Image>()->color().r, 0.5f, 1e-3f);
    EXPECT_EQ(button->shown.back(), SelectionState::Pressed);
}

TEST_F(Widgets, ToggleGroupKeepsOneOnAndReportsTheFirst) {
    Element* row = Box(canvas(), "Row", 0, 0, 300, 50, false);
    auto* group = row->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::string events;
    for (int i = 0; i < 3; ++i) {
        auto* t = Box(row, "T" + std::to_string(i), i * 100.0f, 0, 100, 50)->AddComponent<Toggle>();
        // The starting state is set before the toggle joins the group and before the listener is
        // added, so the event log starts empty with the first toggle on.
        t->SetIsOnWithoutNotify(i == 0);
        t->group(group);
        // The index is captured by value because the loop variable changes and ends with each
        // pass, while the log is shared by reference. Each entry is the toggle's index with + for
        // on or - for off.
        t->onValueChanged.Add(
            [&events, i](bool on) { events += std::to_string(i) + (on ? "+" : "-") + " "; });
        toggles.push_back(t);
    }
    Frame();
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[0]);
    Tap({150, 25});
    // The tap at x 150 falls on the second toggle, which spans 100 to 200. The order matters: the
    // old choice reports off before the new one reports on.
    EXPECT_EQ(events, "0- 1+ ");
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
    Tap({150, 25});  // the chosen one stays on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(events, "0- 1+ ");
    // With switching off allowed, the same tap that was ignored above now clears the last active
    // toggle and leaves the group with none on.
    group->allowSwitchOff(true);
    Tap({150, 25});
    EXPECT_EQ(events, "0- 1+ 1- ");
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(events, "0- 1+ 1- ");
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);
}

TEST_F(Widgets, SliderFollowsThePointerAndSetsWithoutNotifying) {
    Element* e = Box(canvas(), "Slider", 0, 0, 200, 20);
    Element* fillArea = Box(e, "FillArea", 0, 0, 200, 20, false);
    Element* fill = Box(fillArea, "Fill", 0, 0, 0, 0);
    // The fill starts with no width and full height. The slider then moves the right anchor to the
    // value's share of the range, so 7.5 out of 10 gives 0.75.
    fill->GetComponent<RectTransform>()->anchorMax({0, 1});
    auto* slider = e->AddComponent<Slider>();
    slider->fillRect(fill->GetComponent<RectTransform>());
    slider->maxValue(10);
    std::string events;
    // Values are logged in tenths as whole numbers, so 7.5 appears as 75 and the expected text
    // needs no decimals.
    slider->onValueChanged.Add([&](float v) { events += std::to_string(static_cast<int>(v * 10)) + " "; });
    slider->onPointerDown.Add([&] { events += "down "; });
    slider->onPointerUp.Add([&] { events += "up "; });
    Frame();
    // The track is 200 units wide for a range of 10, so x 150 gives 150 / 200 * 10 = 7.5. The log
    // shows the pointer event ahead of the value change.
    Down({150, 10});
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 0.75f);
    // These give 8, 9 and, past the right end, a value held at the maximum of 10 rather than 12.5.
    for (float x : {160.0f, 180.0f, 250.0f}) Move({x, 10});
    Up({250, 10});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_EQ(events, "down 75 80 90 100 up ");
    slider->SetValueWithoutNotify(2);
    slider->wholeNumbers(true);
    // The silent set to 2 leaves no entry. This one is rounded from 3.4 to 3 before listeners hear
    // it, hence 30 in the log and not 34.
    slider->value(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->direction(Slider::Direction::RightToLeft);
    // Measured from the right, x 150 is 50 / 200 * 10 = 2.5, which rounds to 3. The slider already
    // holds 3, so no value is logged between down and up.
    Tap({150, 10});
    EXPECT_FLOAT_EQ(slider->value(), 3);  // a quarter from the right end
    EXPECT_EQ(events, "down 75 80 90 100 up 30 down up ");
}

TEST_F(Widgets, DropdownShowsItsListOverTheCanvasAndChooses) {
    Element* e = Box(canvas(), "Dropdown", 20, 600, 200, 44);
    Element* label = Box(e, "Label", 0, 0, 200, 44, false);
    label->AddComponent<Text>();
    auto* dropdown = e->AddComponent<Dropdown>();
    dropdown->options({"Makkelijk", "Gemiddeld", "Moeilijk"});
    dropdown->captionText(label->GetComponent<Text>());
    // No option has index -1, so a later 2 can come only from the listener.
    int chosen = -1;
    dropdown->onValueChanged.Add([&](int v) { chosen = v; });
    Frame();
    EXPECT_EQ(label->GetComponent<Text>()->text(), "Makkelijk");
    Tap({100, 622});
    // An assertion that stops the test, since the lines below use the open list.
    ASSERT_TRUE(dropdown->expanded());
    EXPECT_EQ(dropdown->list()->parent(), canvas());
    // Items are numbered from 0, so Item 2 is the third option, Moeilijk.
    Element* item = dropdown->list()->Find("Panel/Item 2");
    ASSERT_NE(item, nullptr);
    // The tap point is taken from the item's own rectangle, so the test does not depend on where
    // the dropdown places its list.
    Tap(item->GetComponent<RectTransform>()->worldRect().center());
    Frame();
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(label->GetComponent<Text>()->text(), "Moeilijk");
    // A tap beside the open list closes it without choosing.
    Tap({100, 622});
    Tap({400, 20});
    Frame();
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->value(), 2);
}

}  // namespace
}  // namespace engine
