#include "app/core/ScreenOrientationControl.h"

#include <utility>

namespace ovf {

namespace {

std::shared_ptr<ScreenOrientationControl>& Installed() {
    static std::shared_ptr<ScreenOrientationControl> control =
        std::make_shared<InMemoryScreenOrientationControl>();
    return control;
}

}  // namespace

ScreenOrientationControl& ScreenOrientationControl::Current() {
    return *Installed();
}

void ScreenOrientationControl::SetCurrent(std::shared_ptr<ScreenOrientationControl> control) {
    Installed() = control ? std::move(control) : std::make_shared<InMemoryScreenOrientationControl>();
}

InMemoryScreenOrientationControl::InMemoryScreenOrientationControl(int width, int height,
                                                                   DeviceOrientation device)
    : device_(device), width_(width), height_(height) {}

void InMemoryScreenOrientationControl::orientation(ScreenOrientation orientation) {
    orientation_ = orientation;
    orientationsSet.push_back(orientation);
    // A fixed orientation turns the picture; automatic rotation leaves it as it is until the device
    // moves, which a screen in memory never does by itself.
    const bool wantsPortrait =
        orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
    const bool wantsLandscape =
        orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
    if ((wantsPortrait && width_ > height_) || (wantsLandscape && height_ > width_))
        std::swap(width_, height_);
}

}  // namespace ovf
