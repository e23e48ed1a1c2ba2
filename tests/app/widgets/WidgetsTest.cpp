// The small widgets on one page: the slider toggle's slide, the context menu's outside tap, the
// button that tints several graphics and the label that shortens itself.
#include <gtest/gtest.h>

#include "app/widgets/ContextMenu.h"
#include "app/widgets/GraphicExtensionMethods.h"
#include "app/widgets/MultiTargetButton.h"
#include "app/widgets/SaveRecipeButton.h"
#include "app/widgets/SliderToggle.h"
#include "app/widgets/Spinner.h"
#include "app/widgets/TextTruncatedReplace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/Button.h"
#include "tests/app/widgets/WidgetTestSupport.h"

namespace ovf::test {
namespace {

// Loads a fresh page for each test, so a widget changed by one test does not carry over to the
// next.
class WidgetsTest : public WidgetTest {
  protected:
    void SetUp() override {
        page = Load("Widgets.xml");
        ASSERT_NE(page, nullptr);
        // Lets the driver resolve paths that begin with "./" from the loaded page, so "./Toggle"
        // is the element that page->Find("Toggle") returns.
        driver.currentViewResolver([this] { return page; });
    }
    // Reads the position anew on each call, so calls before and after a step can be compared. The
    // path must exist, as the result of Find is not checked.
    float X(const char* path) const { return page->Find(path)->GetComponent<engine::RectTransform>()->localPosition().x; }

    engine::Element* page = nullptr;
};

TEST_F(WidgetsTest, SliderToggleSlidesToItsStateInATenthOfASecondAndTakesNoSecondTapMeanwhile) {
    auto* toggle = page->Find("Toggle")->GetComponent<SliderToggle>();
    auto* button = page->Find("Toggle")->GetComponent<engine::Button>();
    toggle->Init();
    EXPECT_TRUE(toggle->isOn());
    // Taken while the toggle is on; the off positions below are these minus the move distances.
    const float fillOn = X("Toggle/ToggleField/Fill"), knobOn = X("Toggle/Knob");
    std::vector<bool> raised;
    toggle->OnSliderToggleToggled.Add([&](bool isOn) { raised.push_back(isOn); });

    // A frame after the tap the slide is under way, and a second tap within the 0.1 s does nothing.
    driver.Tap("./Toggle");
    // The event comes with the tap, carrying the new state, and does not wait for the slide to
    // end. The button is locked from the same moment.
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_FALSE(button->interactable());
    Frames(1);
    // Strictly between the two ends: a knob that jumped straight to its place or had not moved yet
    // would fail one of these checks.
    EXPECT_LT(X("Toggle/Knob"), knobOn);
    EXPECT_GT(X("Toggle/Knob"), knobOn - SliderToggle::KNOB_MOVE_DISTANCE_);
    driver.Tap("./Toggle");
    EXPECT_EQ(raised, std::vector<bool>{false});

    // Together with the frame already run this outlasts the slide. The positions are then compared
    // as equal floats, so the slide has to land on its end value, not just near it.
    driver.Wait(0.1);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(button->interactable());
    EXPECT_FLOAT_EQ(X("Toggle/ToggleField/Fill"), fillOn - SliderToggle::FILL_MOVE_DISTANCE_);
    EXPECT_FLOAT_EQ(X("Toggle/Knob"), knobOn - SliderToggle::KNOB_MOVE_DISTANCE_);

    driver.Tap("./Toggle");
    driver.Wait(0.2);
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    EXPECT_FLOAT_EQ(X("Toggle/ToggleField/Fill"), fillOn);
    EXPECT_FLOAT_EQ(X("Toggle/Knob"), knobOn);

    // Show sets the state at once and raises nothing.
    toggle->Show(false);
    // No frame runs between Show and this check, so a slide would be caught here.
    EXPECT_FLOAT_EQ(X("Toggle/Knob"), knobOn - SliderToggle::KNOB_MOVE_DISTANCE_);
    toggle->Show(true);
    EXPECT_FLOAT_EQ(X("Toggle/ToggleField/Fill"), fillOn);
    // Still the two entries from the taps, false and true.
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(WidgetsTest, ContextMenuClosesOnATapOutsideButNotOnItsOwnItems) {
    engine::Element* menu = page->Find("Menu");
    int opened = 0;
    page->Find("Opener")->GetComponent<engine::Button>()->onClick.Add([&] {
        ++opened;
        menu->SetActive(true);
    });
    // The tap that opens the menu is not an outside tap.
    driver.Tap("./Opener");
    // An ASSERT, because with an opener that missed its tap the checks below would say nothing
    // about the menu.
    ASSERT_EQ(opened, 1);
    EXPECT_TRUE(menu->activeSelf());
    int shared = 0;
    menu->Find("Share")->GetComponent<engine::Button>()->onClick.Add([&] { ++shared; });
    driver.Tap("./Menu/Share");
    // Delete has no handler in this test; the tap only shows that another item inside the menu
    // leaves it open too.
    driver.Tap("./Menu/Delete");
    EXPECT_EQ(shared, 1);
    EXPECT_TRUE(menu->activeSelf());

    // Fits is a plain label, so the outside tap need not land on a button.
    driver.Tap("./Fits");
    EXPECT_FALSE(menu->activeSelf());
    // The taps on Share and Delete were over the menu. The flag has to be false again after
    // closing, so that the next opening does not start from an old value.
    EXPECT_FALSE(menu->GetComponent<ContextMenu>()->pointerIsOver);

    // Opened again, a tap on another button outside closes it too.
    driver.Tap("./Opener");
    EXPECT_TRUE(menu->activeSelf());
    driver.Tap("./Plate");
    EXPECT_FALSE(menu->activeSelf());
}

TEST_F(WidgetsTest, MultiTargetButtonTintsItsOtherGraphicsWithTheState) {
    engine::Element* plate = page->Find("Plate");
    auto* button = plate->GetComponent<MultiTargetButton>();
    ASSERT_EQ(button->additionalTargetGraphics.size(), 2u);
    auto* icon = plate->Find("Icon")->GetComponent<engine::Graphic>();
    auto* label = plate->Find("Label")->GetComponent<engine::Graphic>();

    // The tint fades in over time, so the colours are read after a wait.
    button->interactable(false);
    driver.Wait(0.2);
    const engine::Color disabled = button->colors().disabledColor;
    // The plate's own graphic is in the list as well: the button must still tint its usual target
    // along with the additional ones.
    for (engine::Graphic* g : {icon, label, plate->GetComponent<engine::Graphic>()}) {
        EXPECT_NEAR(g->color().r, disabled.r, 0.01);
        EXPECT_NEAR(g->color().a, disabled.a, 0.01);
    }
    button->interactable(true);
    driver.Wait(0.2);
    EXPECT_NEAR(icon->color().a, 1, 0.01);
    EXPECT_NEAR(label->color().r, 1, 0.01);

    // Inactive, the button's own transition runs but the others are left alone.
    plate->SetActive(false);
    // The order matters: the plate is already inactive when the state changes.
    button->interactable(false);
    EXPECT_NEAR(icon->color().a, 1, 0.01);
}

TEST_F(WidgetsTest, TruncatedLabelShortensUntilItFitsAndLeavesAFittingTextAlone) {
    auto* shortened = page->Find("Short")->GetComponent<TextTruncatedReplace>();
    auto* fits = page->Find("Fits")->GetComponent<TextTruncatedReplace>();
    // Shortening takes place over frames, so the loop runs until the text fits in 120 units, and
    // gives up after 60 frames.
    for (int frame = 0; frame < 60 && shortened->preferredWidth() > 120; ++frame) Frames(1);
    EXPECT_LE(shortened->preferredWidth(), 120);
    EXPECT_TRUE(shortened->text().ends_with("...")) << shortened->text();
    // Cuts off the three dots and checks that the rest is the start of the full text: "Appeltaart
    // met..." would be compared as "Appeltaart met".
    EXPECT_TRUE(std::string("Appeltaart met kaneel en rozijnen").starts_with(shortened->text().substr(0, shortened->text().size() - 3)));
    // More than six characters means at least four of the text remain before the three dots, so a
    // label cut down to almost nothing fails.
    EXPECT_GT(shortened->text().size(), 6u) << shortened->text();
    const std::string settled = shortened->text();
    // Once it fits, further frames must not shorten it again.
    Frames(5);
    EXPECT_EQ(shortened->text(), settled);
    EXPECT_EQ(fits->text(), "Boterkoek");

    // Narrower than four characters: nothing is changed.
    shortened->rectTransform()->sizeDelta({8, 24});
    shortened->text("Appeltaart");
    Frames(5);
    EXPECT_EQ(shortened->text(), "Appeltaart");
}

TEST_F(WidgetsTest, SpinnerTurnsClockwiseEachFrameAndAlphaKeepsTheColour) {
    engine::Element* knob = page->Find("Toggle/Knob");
    auto* spinner = knob->AddComponent<Spinner>();
    spinner->spinningSpeed(6);
    const float before = knob->GetComponent<engine::RectTransform>()->rotation();
    Frames(10);
    // The speed is degrees per frame: 10 frames at 6 make 60, and clockwise lowers the angle. The
    // comparison expects an angle that is not wrapped, so from 0 it would be -60, not 300.
    EXPECT_NEAR(knob->GetComponent<engine::RectTransform>()->rotation(), before - 60, 0.01);

    auto* image = knob->GetComponent<engine::Image>();
    image->color(engine::Color::Bytes(200, 56, 90));
    GraphicExtensionMethods::ApplyAlpha(image, 0.25f);
    EXPECT_EQ(image->color(), engine::Color::Bytes(200, 56, 90).WithAlpha(0.25f));
    // A null graphic has to be accepted without effect; a crash here would end the test run.
    GraphicExtensionMethods::ApplyAlpha(nullptr, 1);
}

// The gallery page shows each widget in its states as the layout sets them.
TEST(WidgetsGalleryTest, ShowsEveryWidgetInItsStates) {
    // This test does not use the fixture, so it clears the settings and registers the components
    // itself, before the page that needs them is created.
    ClearPrefs();
    RegisterAppComponents();
    engine::HeadlessRuntime runtime(828, 1472, 414);
    engine::Element* page = runtime.Instantiate("Dev/WidgetsGallery");
    ASSERT_NE(page, nullptr);
    // The label shortens and the spinner turns only as frames run, so both need these steps before
    // they are checked.
    for (int i = 0; i < 3; ++i) runtime.loop().Step(1.0 / 60);
    auto knobX = [&](const char* toggle) {
        return page->Find(std::string("AppWidgets/Toggles/") + toggle + "/Knob")->GetComponent<engine::RectTransform>()->localPosition().x;
    };
    EXPECT_TRUE(page->Find("AppWidgets/Toggles/On")->GetComponent<SliderToggle>()->isOn());
    EXPECT_FALSE(page->Find("AppWidgets/Toggles/Off")->GetComponent<SliderToggle>()->isOn());
    // The positions are local to each toggle, so the difference between the two knobs is the slide
    // distance, wherever the toggles stand on the page.
    EXPECT_FLOAT_EQ(knobX("On") - knobX("Off"), SliderToggle::KNOB_MOVE_DISTANCE_);
    EXPECT_FALSE(page->Find("AppWidgets/Buttons/Disabled")->GetComponent<MultiTargetButton>()->interactable());
    EXPECT_TRUE(page->Find("AppWidgets/Truncated")->GetComponent<TextTruncatedReplace>()->text().ends_with("..."));
    EXPECT_TRUE(page->Find("AppWidgets/CardAndMenu/ImageHolder/Saved")->GetComponent<SaveRecipeButton>()->displayedAsSelected());
    EXPECT_FALSE(page->Find("AppWidgets/CardAndMenu/ImageHolder/NotSaved")->GetComponent<SaveRecipeButton>()->displayedAsSelected());
    // Checks the parents too: a menu that is active itself but lies under an inactive element
    // would fail.
    EXPECT_TRUE(page->Find("AppWidgets/CardAndMenu/ContextMenu")->activeInHierarchy());
    EXPECT_NE(page->Find("AppWidgets/CardAndMenu/Spinner")->GetComponent<engine::RectTransform>()->rotation(), 0);
    // Everything that takes a tap is at least 44 units each way.
    for (auto* selectable : page->GetComponentsInChildren<engine::Selectable>()) {
        const engine::Rect r = selectable->GetComponent<engine::RectTransform>()->rect();
        // EXPECT lets the loop go on, so one run reports every element that is too small, each
        // with its path.
        EXPECT_GE(r.width, 44) << selectable->element().path();
        EXPECT_GE(r.height, 44) << selectable->element().path();
    }
}

}  // namespace
}  // namespace ovf::test
