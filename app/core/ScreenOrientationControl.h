#pragma once

#include <memory>
#include <vector>

namespace ovf {

// How the phone is held.
enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

// What the screen shows; AutoRotation lets it follow the device within the allowed orientations.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The part of the screen that the app's orientation rules and the full-screen switch need: the
// device's orientation, the screen's orientation and the four automatic-rotation permissions, the
// screen's size in pixels and its full-screen flag. The engine's orientation layer implements it for the
// real window; InMemoryScreenOrientationControl stands in until then and in tests.
class ScreenOrientationControl {
  public:
    virtual ~ScreenOrientationControl() = default;

    virtual DeviceOrientation deviceOrientation() const = 0;

    virtual ScreenOrientation orientation() const = 0;
    virtual void orientation(ScreenOrientation orientation) = 0;

    virtual void autorotateToPortrait(bool allowed) = 0;
    virtual void autorotateToPortraitUpsideDown(bool allowed) = 0;
    virtual void autorotateToLandscapeLeft(bool allowed) = 0;
    virtual void autorotateToLandscapeRight(bool allowed) = 0;

    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual bool fullScreen() const = 0;
    virtual void fullScreen(bool fullScreen) = 0;

    // The control the app uses; an InMemoryScreenOrientationControl until someone installs another.
    static ScreenOrientationControl& Current();
    // Installs a control for the rest of the run (or until the next call); nullptr returns to a fresh
    // in-memory one.
    static void SetCurrent(std::shared_ptr<ScreenOrientationControl> control);
};

// A screen held in memory: a fixed device orientation that tests choose, a screen whose width and
// height swap when it is turned between portrait and landscape, and a record of every orientation
// that was set, in order.
class InMemoryScreenOrientationControl : public ScreenOrientationControl {
  public:
    InMemoryScreenOrientationControl(int width = 414, int height = 736,
                                     DeviceOrientation device = DeviceOrientation::Portrait);

    DeviceOrientation deviceOrientation() const override { return device_; }
    void deviceOrientation(DeviceOrientation device) { device_ = device; }

    ScreenOrientation orientation() const override { return orientation_; }
    void orientation(ScreenOrientation orientation) override;

    void autorotateToPortrait(bool allowed) override { autorotatePortrait = allowed; }
    void autorotateToPortraitUpsideDown(bool allowed) override { autorotatePortraitUpsideDown = allowed; }
    void autorotateToLandscapeLeft(bool allowed) override { autorotateLandscapeLeft = allowed; }
    void autorotateToLandscapeRight(bool allowed) override { autorotateLandscapeRight = allowed; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void size(int width, int height) {
        width_ = width;
        height_ = height;
    }

    bool fullScreen() const override { return fullScreen_; }
    void fullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }

    bool autorotatePortrait = true;
    bool autorotatePortraitUpsideDown = true;
    bool autorotateLandscapeLeft = true;
    bool autorotateLandscapeRight = true;
    std::vector<ScreenOrientation> orientationsSet;

  private:
    DeviceOrientation device_;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    int width_;
    int height_;
    bool fullScreen_ = false;
};

}  // namespace ovf
