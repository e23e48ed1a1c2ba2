/*
 * Keeps the simulated phone's state in one shared record and works out from it which way up the
 * screen is shown. Changes to the device, the request or an allowed rotation go through Resolve,
 * which calls the listeners when the shown orientation changes. Size, full-screen and sleep
 * changes don't affect that choice and call Notify directly. Listeners get no arguments, so they
 * read the new values back through the getters; the state is written before they are called.
 */
#include "engine/platform/DeviceScreen.h"

#include <map>

namespace engine {

namespace {

struct State {
    DeviceOrientation device = DeviceOrientation::Portrait;
    ScreenOrientation requested = ScreenOrientation::Portrait;
    ScreenOrientation shown = ScreenOrientation::Portrait;
    bool allowed[4] = {true, true, true, true};  // in the order of DeviceOrientation
    int width = 414, height = 736;
    bool fullScreen = false;
    SleepTimeout sleep = SleepTimeout::SystemSetting;
    std::map<std::uint64_t, std::function<void()>> listeners;
    std::uint64_t nextId = 1;
};

// Built on first use, so it is ready even for a call made while other statics are being
// initialised.
State& S() {
    static State state;
    return state;
}

// The cast relies on both enums listing their first four orientations in the same order.
ScreenOrientation AsScreen(DeviceOrientation d) {
    return static_cast<ScreenOrientation>(static_cast<int>(d));
}

void Notify() {
    // The loop runs over a copy, so a listener added during a round is first called in the next
    // one, and one removed by an earlier listener still gets this call.
    auto listeners = S().listeners;  // a listener may remove itself
    for (auto& [id, call] : listeners) call();
}

// Decides what the screen shows from the request, the device and the allowed rotations.
void Resolve(bool notifyAlways = false) {
    State& s = S();
    ScreenOrientation before = s.shown;
    if (s.requested != ScreenOrientation::AutoRotation) {
        // A fixed request ignores the allowed flags; they count only under AutoRotation.
        s.shown = s.requested;
    } else if (s.allowed[static_cast<int>(s.device)]) {
        s.shown = AsScreen(s.device);
    } else if (!s.allowed[static_cast<int>(s.shown)]) {
        // Reached when neither the device's orientation nor the shown one is allowed. With only
        // the landscapes allowed and Portrait shown, i stops at 2, LandscapeLeft. With nothing
        // allowed, the shown orientation stays.
        for (int i = 0; i < 4; ++i)
            if (s.allowed[i]) {
                s.shown = static_cast<ScreenOrientation>(i);
                break;
            }
    }
    if (notifyAlways || before != s.shown) Notify();
}

void SetAllowed(DeviceOrientation o, bool allowed) {
    S().allowed[static_cast<int>(o)] = allowed;
    Resolve();
}

}  // namespace

DeviceOrientation DeviceScreen::deviceOrientation() {
    return S().device;
}
void DeviceScreen::deviceOrientation(DeviceOrientation o) {
    S().device = o;
    Resolve();
}

void DeviceScreen::RotateDevice() {
    // Indexed by the current orientation's enum value, not by turn order: entry 1 is
    // PortraitUpsideDown, which goes to LandscapeRight.
    static const DeviceOrientation next[4] = {
        DeviceOrientation::LandscapeLeft, DeviceOrientation::LandscapeRight,
        DeviceOrientation::PortraitUpsideDown, DeviceOrientation::Portrait};
    deviceOrientation(next[static_cast<int>(S().device)]);
}

ScreenOrientation DeviceScreen::orientation() {
    return S().requested;
}
void DeviceScreen::orientation(ScreenOrientation requested) {
    S().requested = requested;
    Resolve();
}
ScreenOrientation DeviceScreen::shownOrientation() {
    return S().shown;
}
bool DeviceScreen::isLandscape() {
    return S().shown == ScreenOrientation::LandscapeLeft || S().shown == ScreenOrientation::LandscapeRight;
}

bool DeviceScreen::autorotateToPortrait() {
    return S().allowed[0];
}
void DeviceScreen::autorotateToPortrait(bool a) {
    SetAllowed(DeviceOrientation::Portrait, a);
}
bool DeviceScreen::autorotateToPortraitUpsideDown() {
    return S().allowed[1];
}
void DeviceScreen::autorotateToPortraitUpsideDown(bool a) {
    SetAllowed(DeviceOrientation::PortraitUpsideDown, a);
}
bool DeviceScreen::autorotateToLandscapeLeft() {
    return S().allowed[2];
}
void DeviceScreen::autorotateToLandscapeLeft(bool a) {
    SetAllowed(DeviceOrientation::LandscapeLeft, a);
}
bool DeviceScreen::autorotateToLandscapeRight() {
    return S().allowed[3];
}
void DeviceScreen::autorotateToLandscapeRight(bool a) {
    SetAllowed(DeviceOrientation::LandscapeRight, a);
}

void DeviceScreen::portraitSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Kept upright whatever way round it was given.
    S().width = width < height ? width : height;
    // Given 800 x 600, this stores width 600 and height 800.
    S().height = width < height ? height : width;
    Notify();
}
int DeviceScreen::width() {
    return isLandscape() ? S().height : S().width;
}
int DeviceScreen::height() {
    return isLandscape() ? S().width : S().height;
}

bool DeviceScreen::fullScreen() {
    return S().fullScreen;
}
void DeviceScreen::fullScreen(bool on) {
    if (S().fullScreen == on) return;
    S().fullScreen = on;
    Notify();
}
SleepTimeout DeviceScreen::sleepTimeout() {
    return S().sleep;
}
void DeviceScreen::sleepTimeout(SleepTimeout t) {
    if (S().sleep == t) return;
    S().sleep = t;
    Notify();
}

std::uint64_t DeviceScreen::AddListener(std::function<void()> listener) {
    // Ids start at 1 and are not reused after a removal.
    std::uint64_t id = S().nextId++;
    S().listeners[id] = std::move(listener);
    return id;
}
void DeviceScreen::RemoveListener(std::uint64_t id) {
    S().listeners.erase(id);
}

void DeviceScreen::Reset() {
    auto listeners = std::move(S().listeners);
    // The counter outlives the reset along with the listeners; starting again at 1 would let a new
    // listener overwrite one still registered under that id.
    std::uint64_t next = S().nextId;
    S() = State{};
    S().listeners = std::move(listeners);
    S().nextId = next;
    Resolve(true);
}

}  // namespace engine
