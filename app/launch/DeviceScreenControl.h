#pragma once

#include "app/core/ScreenOrientationControl.h"

namespace ovf {

// The app's orientation rules on the engine's simulated phone screen, so that the landscape view turns
// the window (or the headless screen) as it would turn a phone.
class DeviceScreenControl : public ScreenOrientationControl {
  public:
    DeviceOrientation deviceOrientation() const override;
    ScreenOrientation orientation() const override;
    void orientation(ScreenOrientation orientation) override;
    void autorotateToPortrait(bool allowed) override;
    void autorotateToPortraitUpsideDown(bool allowed) override;
    void autorotateToLandscapeLeft(bool allowed) override;
    void autorotateToLandscapeRight(bool allowed) override;
    int width() const override;
    int height() const override;
    bool fullScreen() const override;
    void fullScreen(bool fullScreen) override;
};

}  // namespace ovf
