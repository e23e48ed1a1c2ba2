#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/ui/AnimatedView.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Handle.h"
#include "app/device/PhotoFrameButton.h"
#include "app/device/SharedPicture.h"

namespace engine {
class AspectRatioFitter;
class Button;
class Element;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Texture;
}  // namespace engine

namespace ovf {

// The landscape view that puts a programme frame around a photo of a bake and shares the result:
// picking (take or choose a photo) -> waiting for the picker -> picture shown (frames to choose, the
// share button) -> sharing (the controls hidden for one frame, the framed picture written as
// "share.jpg" and handed to the share sheet) -> picture shown. Back with a picture returns to picking.
class PhotoView : public AnimatedView {
  public:
    using PermissionEvent = std::function<void(bool success)>;

    static constexpr float ANIMATION_DURATION_ = 0.2f;
    static constexpr const char* SEPARATION_CHARACTER_ = "_";

    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void GoBack() override;
    void HandleHideAnimationCompleted_() override;

    void HandleOnTakePhotoButtonClicked();
    void HandleOnChoosePhotoButtonClicked();
    void HandleShareButtonClicked();

    // What tests and the benchmark look at.
    bool pictureSelected() const { return pictureSelected_; }
    const std::map<std::string, engine::Handle<engine::Element>>& frames() const { return frames_; }
    const std::map<std::string, engine::Handle<PhotoFrameButton>>& frameButtons() const { return frameButtons_; }
    const std::shared_ptr<engine::Texture>& pictureTexture() const { return pictureTexture_; }
    bool sharing() const { return sharing_; }

  private:
    void DeselectFrames_();
    void RetrievePicture_(bool fromGallery);
    engine::Routine ShareImage_();
    void HandleCameraImagePicked_(std::shared_ptr<engine::Texture> result);
    void HandleGalleryImagePicked_(std::shared_ptr<engine::Texture> result);
    void HandleImagePicked_(std::shared_ptr<engine::Texture> result);
    void HandleFrameButtonsHolderAnimationCompleted_();
    void HandlePermissionsReceived_(bool granted);
    void HandleRetrievePicturePermission_(bool success);
    void HandlePhotoFrameIDsReceived_();
    void HandlePhotoFrameButtonClicked_(std::string frameID);

    // The picture and its texture off the screen.
    void ReleasePicture_();
    // Shows or hides the controls that stay out of the shared picture.
    void ToggleShareControls_(bool display);
    void Grow_(engine::RectTransform* rect, std::function<void()> done = nullptr);
    void Shrink_(engine::RectTransform* rect);
    void SetPickButtons_(bool interactable);

    engine::Handle<engine::Text> filterPickerText_;
    engine::Handle<engine::Button> takePhotoButton_, choosePhotoButton_, shareButton_;
    engine::Handle<engine::Element> picturePanel_;
    engine::Handle<engine::Image> picture_;
    engine::Handle<engine::AspectRatioFitter> pictureAspectRatioFitter_;
    engine::Handle<engine::Element> framesHolder_, frameButtonsHolder_;
    engine::Handle<engine::ScrollRect> frameButtonsScrollRect_;
    engine::Handle<engine::Element> frameButtonsScrollContent_;

    bool pictureSelected_ = false;
    bool sharing_ = false;
    SharedPicture::Job shareJob_;  // the framed picture on its way into the file
    std::shared_ptr<engine::Texture> pictureTexture_;
    std::map<std::string, engine::Handle<engine::Element>> frames_;
    std::map<std::string, engine::Handle<PhotoFrameButton>> frameButtons_;
    PermissionEvent OnPermissionReceived;
};

}  // namespace ovf
