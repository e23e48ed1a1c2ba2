/*
 * Puts the app's orientation interface on engine::DeviceScreen by passing each call straight to
 * its static functions. The object holds no state, so separate instances read and change the same
 * screen. Screen orientations cross over as numbers, in both directions, while the device's
 * orientation is only read and is matched name by name.
 */
#include "app/launch/DeviceScreenControl.h"

#include "engine/platform/DeviceScreen.h"

namespace ovf {

namespace {
// Both enumerations list the four orientations in the same order.
engine::ScreenOrientation ToEngine(ScreenOrientation o) { return static_cast<engine::ScreenOrientation>(static_cast<int>(o)); }
// A value added or moved in just one enumeration would still compile here and turn the screen the
// wrong way.
ScreenOrientation FromEngine(engine::ScreenOrientation o) { return static_cast<ScreenOrientation>(static_cast<int>(o)); }
}  // namespace

// Matching by name leaves the two enumerations free to differ in order.
DeviceOrientation DeviceScreenControl::deviceOrientation() const {
    switch (engine::DeviceScreen::deviceOrientation()) {
        case engine::DeviceOrientation::Portrait: return DeviceOrientation::Portrait;
        case engine::DeviceOrientation::PortraitUpsideDown: return DeviceOrientation::PortraitUpsideDown;
        case engine::DeviceOrientation::LandscapeLeft: return DeviceOrientation::LandscapeLeft;
        case engine::DeviceOrientation::LandscapeRight: return DeviceOrientation::LandscapeRight;
    }
    // Reached when the engine reports none of the four poses above.
    return DeviceOrientation::Unknown;
}

ScreenOrientation DeviceScreenControl::orientation() const { return FromEngine(engine::DeviceScreen::orientation()); }
// In a headless run this can change width() and height(), and AppRuntime's listener then resizes
// the memory renderer.
void DeviceScreenControl::orientation(ScreenOrientation o) { engine::DeviceScreen::orientation(ToEngine(o)); }
void DeviceScreenControl::autorotateToPortrait(bool allowed) { engine::DeviceScreen::autorotateToPortrait(allowed); }
void DeviceScreenControl::autorotateToPortraitUpsideDown(bool allowed) { engine::DeviceScreen::autorotateToPortraitUpsideDown(allowed); }
void DeviceScreenControl::autorotateToLandscapeLeft(bool allowed) { engine::DeviceScreen::autorotateToLandscapeLeft(allowed); }
void DeviceScreenControl::autorotateToLandscapeRight(bool allowed) { engine::DeviceScreen::autorotateToLandscapeRight(allowed); }
int DeviceScreenControl::width() const { return engine::DeviceScreen::width(); }
int DeviceScreenControl::height() const { return engine::DeviceScreen::height(); }
bool DeviceScreenControl::fullScreen() const { return engine::DeviceScreen::fullScreen(); }
void DeviceScreenControl::fullScreen(bool on) { engine::DeviceScreen::fullScreen(on); }

}  // namespace ovf
