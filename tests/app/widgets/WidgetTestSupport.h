#pragma once

#include <string>

#include "app/launch/AppRuntime.h"
#include "engine/automation/Driver.h"
#include "engine/automation/HeadlessRuntime.h"
#include "tests/app/core/TempDataDir.h"

namespace ovf::test {

// A headless canvas of 414 × 736 units on the manual clock, with the app's components known and a
// driver that taps like a finger; the settings store lives in a folder of this test process.
class WidgetTest : public ::testing::Test {
  protected:
    WidgetTest() {
        ClearPrefs();
        RegisterAppComponents();
    }
    // A fixture layout of this folder, on the canvas.
    engine::Element* Load(const std::string& file) {
        engine::Element* root = runtime.Instantiate(std::string(OVF_SOURCE_DIR) + "/tests/app/widgets/" + file);
        runtime.loop().Step(1.0 / 60);
        return root;
    }
    void Frames(int count) { driver.Frames(count); }

    engine::HeadlessRuntime runtime;
    engine::Driver driver{runtime.loop(), runtime.input(), &runtime.renderer()};
};

}  // namespace ovf::test
