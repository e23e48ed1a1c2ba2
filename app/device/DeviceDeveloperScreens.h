#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Dropdown;
class Image;
class InputField;
class RawImage;
class Text;
class Texture;
class VideoPlayer;
}  // namespace engine

namespace ovf {

// The developer screens of the device bridge's gallery, share sheet and permissions. None is a
// registered view: each is shown on its own, over the developer view. At creation each makes sure its
// manager is bound (start-up normally has done so).

// The gallery and camera: four buttons for a photo or a video, from the camera or the gallery; a
// photo is shown whole in "Content/ImageContainer/Image" (cleared when none came), a video plays in
// "Content/VideoContainer/Video".
class GalleryView : public engine::Component {
  public:
    static constexpr const char* RESOURCE_PATH = "UI/Dev/GalleryView";

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void HandleTakePictureButtonClicked();
    void HandleChoosePictureButtonClicked();
    void HandleTakeVideoButtonClicked();
    void HandleChooseVideoButtonClicked();

    const std::shared_ptr<engine::Texture>& picture() const { return picture_; }
    engine::VideoPlayer* videoPlayer() const;

  private:
    void HandleImageReceived_(std::shared_ptr<engine::Texture> texture);
    void HandleVideoReceived_(std::string path);

    engine::Handle<engine::Image> image_;
    engine::Handle<engine::RawImage> video_;
    engine::Handle<engine::VideoPlayer> videoPlayer_;
    std::shared_ptr<engine::Texture> picture_;
};

// The share sheet: the typed chooser title and text shared as text, or with a 256 x 256 picture of
// random colours written as the shared picture.
class NativeSharingView : public engine::Component {
  public:
    static constexpr const char* RESOURCE_PATH = "UI/Dev/NativeSharingView";
    static constexpr int IMAGE_SIZE = 256;

    void Awake() override;

    void HandleShareTextButtonClicked();
    void HandleShareImageButtonClicked();

  private:
    std::string Field_(const engine::Handle<engine::InputField>& field) const;

    engine::Handle<engine::InputField> chooserTitleInputField_, textInputField_;
};

// The permissions: the dropdown names them in order ("Gallery", "Camera", "Location"), the text shows
// "True" or "False" for the chosen one (asked at once, or the answer to a request).
class PermissionView : public engine::Component {
  public:
    static constexpr const char* RESOURCE_PATH = "UI/Dev/PermissionView";

    void Awake() override;
    void OnDestroy() override;

    void HandleHasPermissionButtonClicked();
    void HandleRequestPermissionButtonClicked();

  private:
    void ShowAnswer_(bool granted);
    void HandlePermissionChanged_(bool granted);
    void HandleDropdownChanged_(int value);

    engine::Handle<engine::Dropdown> dropdown_;
    engine::Handle<engine::Text> hasPermissionText_;
};

}  // namespace ovf
