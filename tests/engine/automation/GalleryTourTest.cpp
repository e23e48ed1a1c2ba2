// A scripted tour of the engine galleries, headless on the manual clock: taps, typing and the dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/automation/Driver.h"
#include "engine/automation/HeadlessRuntime.h"
#include "engine/automation/Script.h"
#include "engine/layout/Assets.h"
#include "tests/engine/io/TempFolder.h"

namespace engine {
namespace {

// Two gallery prefabs are loaded into a headless runtime and operated through a Driver, and the
// effects are then read back as text. In the first test RunScript performs the steps in order and
// leaves pictures and a JSON dump in the output folder, where ReadFile fetches the dump for
// substring checks. The second test skips the script and the folder, and takes its JSON straight
// from the Driver. The runtime comes before the Driver in both, because the Driver works on its
// loop, input and renderer.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Screenshots go to OVF_TEST_SCREENSHOTS when it is set (to look at them), else to a temporary folder
// that goes with the test.
std::string OutFolder(const TempFolder& temporary) {
    if (const char* keep = std::getenv("OVF_TEST_SCREENSHOTS")) return keep;
    return temporary.root().string();
}

TEST(GalleryTour, TapTypeAndDumpShowTheirEffects) {
    HeadlessRuntime runtime;
    ASSERT_NE(runtime.Instantiate("Dev/GalleryInteractive"), nullptr);
    Driver driver(runtime.loop(), runtime.input(), &runtime.renderer());
    TempFolder temporary;
    driver.outputFolder(OutFolder(temporary));
    // Paths in the script that start with "./" are looked up below this element, so
    // ./Buttons/Counter means Canvas/GalleryInteractive/Buttons/Counter.
    driver.currentViewResolver([&] { return runtime.scene().Find("Canvas/GalleryInteractive"); });

    // Backspace has to take away the whole cake, a character of several bytes, and leave the space
    // before it; the quotes in the later expect-text keep that trailing space. The two shift+left
    // steps give the "editing" picture a selection, and End comes before Enter so that the
    // selected text is not what Enter acts on. The dropdown list hangs directly under Canvas, so
    // its item needs a full path.
    ScriptResult result = RunScript(driver, R"(
        # the button counts, the disabled one is drawn but does nothing
        frames 2
        tap ./Buttons/TapButton
        tap ./Buttons/TapButton
        expect-text ./Buttons/Counter "2 keer getikt"
        tap ./Buttons/DisabledButton
        tap ./Toggles/Uitdaging
        tap ./SearchField
        type Appeltaart met kaneel 🍰
        key Backspace
        key shift+left
        key shift+left
        screenshot editing
        key End
        key Enter
        expect-text ./SearchField "Appeltaart met kaneel "
        drag ./Carousel -300 0
        wait 0.5
        screenshot tour
        dump tour
        tap ./Difficulty
        screenshot dropdown
        tap "Canvas/DropdownList/Panel/Item 1"
        expect-text ./Difficulty Gemiddeld
    )");
    ASSERT_TRUE(result.ok) << "line " << result.line << ": " << result.message;

    // The dump was written before the dropdown was opened, so it shows the counter at 2 and the
    // search text, but not the later choice of Gemiddeld.
    std::string dump = ReadFile(driver.outputFolder() + "/tour.json");
    EXPECT_NE(dump.find(R"("path": "Canvas/GalleryInteractive/Buttons/Counter", "rect": [)"),
              std::string::npos);
    EXPECT_NE(dump.find(R"("text": "2 keer getikt")"), std::string::npos);
    EXPECT_NE(dump.find(R"("path": "Canvas/GalleryInteractive/SearchField")"), std::string::npos);
    EXPECT_NE(dump.find(R"("text": "Appeltaart met kaneel ", "interactable": true)"), std::string::npos);
    EXPECT_NE(dump.find(R"(DisabledButton", "rect": )"), std::string::npos);
    EXPECT_NE(dump.find(R"("interactable": false)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::file_size(driver.outputFolder() + "/tour.png") > 1000);

    // The choice came after the dump, so it is read from the live element.
    Element* gallery = runtime.scene().Find("Canvas/GalleryInteractive");
    EXPECT_EQ(Driver::TextOf(*gallery->Find("Difficulty")), "Gemiddeld");
}

TEST(GalleryTour, TheDrawingGalleryLoadsAndDumpsItsTexts) {
    HeadlessRuntime runtime;
    ASSERT_NE(runtime.Instantiate("Dev/Gallery"), nullptr);
    Driver driver(runtime.loop(), runtime.input(), &runtime.renderer());
    driver.Frames(2);
    std::string dump = driver.DumpJson();
    EXPECT_NE(dump.find(R"("text": "Engine-galerij")"), std::string::npos);
    // Nothing in it takes a tap: the header is a label, not a button.
    EXPECT_THROW(driver.Tap("Canvas/Gallery/Header/Nope"), DriverError);
}

}  // namespace
}  // namespace engine
