#pragma once

#include <memory>
#include <string>

#include "app/video/GraphicsFade.h"
#include "app/video/InteractiveVideoData.h"
#include "engine/loop/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace ovf {

class VideoOverlay;
using AnimationEvent = engine::Event<VideoOverlay*>;

// What the button, image and text overlays share: the whole overlay is one button, its graphics fade
// in (0.5 s) when its node enters and out (0.3 s) when it exits, and a tap follows the node's link.
class VideoOverlay : public engine::Component {
  public:
    static constexpr float SHOW_ANIMATION_DURATION_ = 0.5f;
    static constexpr float HIDE_ANIMATION_DURATION_ = 0.3f;

    void Show(bool animateIn);
    void Hide(bool animateIn);
    // Called when the overlay is removed.
    virtual void HandleHideAnimationCompleted() {}
    // The node shown, whatever its kind.
    virtual const NodeData* node() const = 0;

    AnimationEvent OnShowAnimationCompleted;
    AnimationEvent OnHideAnimationCompleted;

  protected:
    // Finds the overlay's own elements once and records the faded graphics' alphas.
    void InitOnce_();
    virtual void FindElements_() = 0;
    virtual void OnShow_() {}
    // Taps: nothing without a link, the platform's opener for an address, else the linked video
    // (remembering the current one when `storeInHistory`).
    void FollowLink_(const LinkData* link, bool storeInHistory);
    // The button accepts taps exactly when the link leads somewhere.
    void SetTappable_(const LinkData* link);

    engine::Handle<engine::Button> button_;
    GraphicsFade fade_;
    bool initialized_ = false;
};

class VideoButton : public VideoOverlay {
  public:
    static constexpr const char* TEMPLATE_VIDEO = "UI/InteractiveVideo/VideoButtonVideo";
    static constexpr const char* TEMPLATE_URL = "UI/InteractiveVideo/VideoButtonURL";
    static const char* TemplateFor(const ButtonNodeData& node);

    void PrepareForShow(const std::shared_ptr<ButtonNodeData>& node);
    void HandleVideoButtonClicked();
    const std::shared_ptr<ButtonNodeData>& buttonNodeData() const { return buttonNodeData_; }
    const NodeData* node() const override { return buttonNodeData_.get(); }

  private:
    void FindElements_() override;
    std::shared_ptr<ButtonNodeData> buttonNodeData_;
    engine::Handle<engine::Image> backgroundImage_;
    engine::Handle<engine::Text> text_;
};

class VideoTextPanel : public VideoOverlay {
  public:
    static constexpr const char* TEMPLATE = "UI/InteractiveVideo/VideoTextPanel";

    void PrepareForShow(const std::shared_ptr<TextNodeData>& node);
    void HandleVideoTextPanelClicked();
    const std::shared_ptr<TextNodeData>& textNodeData() const { return textNodeData_; }
    const NodeData* node() const override { return textNodeData_.get(); }

  private:
    void FindElements_() override;
    std::shared_ptr<TextNodeData> textNodeData_;
    engine::Handle<engine::Image> backgroundImage_;
    engine::Handle<engine::Text> headerText_, subheaderText_, messageText_;
};

// Shows nothing until its picture has arrived through the content client's image cache, then the
// picture at half its pixel size.
class VideoImage : public VideoOverlay {
  public:
    static constexpr const char* TEMPLATE = "UI/InteractiveVideo/VideoImage";

    void PrepareForShow(const std::shared_ptr<ImageNodeData>& node);
    void HandleVideoImageClicked();
    void HandleHideAnimationCompleted() override;
    const std::shared_ptr<ImageNodeData>& imageNodeData() const { return imageNodeData_; }
    const NodeData* node() const override { return imageNodeData_.get(); }
    void OnDestroy() override;

  private:
    void FindElements_() override;
    void OnShow_() override;
    void HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);
    void StopListening_();
    std::shared_ptr<ImageNodeData> imageNodeData_;
    std::string imageUrl_;
    engine::Handle<engine::Image> image_;
    engine::Handle<engine::RectTransform> rectTransform_;
    std::shared_ptr<engine::Sprite> defaultSprite_;
};

// Shows while a video node of another perspective is active; a tap switches tracks.
class VideoPerspectiveButton : public engine::Component {
  public:
    void Init();
    void PrepareForShow();
    void Show() {}
    void Hide();
    void HandleHideAnimationCompleted() {}
    void HandleVideoPerspectiveButtonClicked();
    void OnDestroy() override { Hide(); }

  private:
    void HandleVideoNodeEntered_(const std::shared_ptr<VideoNodeData>& node);
    void HandleVideoNodeExited_(const std::shared_ptr<VideoNodeData>& node);
    bool initialized_ = false;
};

// Whether an image that arrived is the one an image node asked for: its own full address, and only
// for a node that names a picture.
bool IsImageOfNode(const std::string& receivedId, const std::string& folderUrl, const ImageNodeData& node);

}  // namespace ovf
