#pragma once

#include <memory>
#include <string>

#include "engine/loop/Event.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
struct Sprite;
}

namespace ovf {

// The picker button of one photo frame (UI/PhotoFrames/Buttons/FrameButton_<id>): a preview of the
// frame with a border that shows whether the frame is the chosen one.
class PhotoFrameButton : public engine::Component {
  public:
    using PhotoFrameButtonEvent = engine::Event<std::string>;

    static constexpr engine::Color selectedColor_ = engine::Color::Bytes(250, 141, 63, 255);
    static constexpr engine::Color defaultColor_ = engine::Color::Bytes(255, 255, 255, 255);

    PhotoFrameButtonEvent OnPhotoFrameButtonClicked;

    void Init_();
    // Initialises if needed and keeps the frame's id.
    void SetContent(const std::string& frameIDIn);
    void DisplaySelected();
    void DisplayDefault();
    // The photo the frame will go around, as the preview's backdrop; none shows the plain backdrop.
    void ShowPicture(std::shared_ptr<engine::Sprite> picture, float aspectRatio);
    // Bound to the button: logs the click and raises OnPhotoFrameButtonClicked with the frame's id.
    void HandleFrameButtonClicked();

    const std::string& frameID() const { return frameID_; }
    bool initialized() const { return initialized_; }

  private:
    engine::Handle<engine::Image> selectionImage_;
    std::string frameID_;
    bool initialized_ = false;
};

}  // namespace ovf
