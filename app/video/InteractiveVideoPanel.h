#pragma once

#include <memory>
#include <vector>

#include "app/video/InteractiveVideoData.h"
#include "app/video/NavigationBar.h"
#include "app/video/VideoOverlays.h"
#include "app/video/VideoPanels.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace ovf {

// The layer over the picture that owns the node overlays (buttons, images, texts, made from their
// templates as their nodes enter and released when they have faded out) and the fixed panels: the
// chapter bar, the still, the segment end and video end panels, the perspective button and the
// tutorial's skip button. Prepared after each load, it listens to the engine until it is hidden.
class InteractiveVideoPanel : public engine::Component {
  public:
    static constexpr float OFFSET_TOP_ = -80.0f;
    static constexpr float OFFSET_BOTTOM_ = 50.0f;
    static constexpr float OFFSET_LEFT_ = 50.0f;
    static constexpr float OFFSET_RIGHT_ = -50.0f;

    void Init();
    void PrepareForShow();
    void Show();
    void Hide();
    void HandleHideAnimationCompleted();
    void HandleSkipButtonClicked();

    // Puts an overlay at one of the nine points of the panel, at the offsets above; other values leave
    // the template's own placement.
    static void AnchorRectTransform(engine::RectTransform* rect, Anchoring anchoring);

    const std::vector<engine::Handle<VideoButton>>& videoButtons() const { return videoButtons_; }
    const std::vector<engine::Handle<VideoTextPanel>>& videoTextPanels() const { return videoTextPanels_; }
    const std::vector<engine::Handle<VideoImage>>& videoImages() const { return videoImages_; }
    NavigationBar* navigationBar() const { return navigationBar_.get(); }
    VideoStillPanel* videoStillPanel() const { return videoStillPanel_.get(); }
    SegmentEndPanel* segmentEndPanel() const { return segmentEndPanel_.get(); }
    VideoEndPanel* videoEndPanel() const { return videoEndPanel_.get(); }
    VideoPerspectiveButton* videoPerspectiveButton() const { return videoPerspectiveButton_.get(); }
    engine::Element* skipButton() const { return skipButton_ ? &skipButton_->element() : nullptr; }

    void OnDestroy() override { StopListening_(); }

  private:
    void StopListening_();
    void HandleSegmentStarted_(const std::shared_ptr<SegmentNodeData>& segment);
    void HandleButtonNodeEntered_(const std::shared_ptr<ButtonNodeData>& node);
    void HandleButtonNodeExited_(const std::shared_ptr<ButtonNodeData>& node);
    void HandleTextNodeEntered_(const std::shared_ptr<TextNodeData>& node);
    void HandleTextNodeExited_(const std::shared_ptr<TextNodeData>& node);
    void HandleImageNodeEntered_(const std::shared_ptr<ImageNodeData>& node);
    void HandleImageNodeExited_(const std::shared_ptr<ImageNodeData>& node);
    void HandleOverlayHideAnimationCompleted_(VideoOverlay* overlay);
    // A new overlay from its template, placed as the panel's first child by the node's anchoring.
    template <class Overlay>
    Overlay* CreateOverlay_(const char* templatePath, Anchoring anchoring);
    template <class Overlay>
    void HideOverlayOf_(std::vector<engine::Handle<Overlay>>& list, const NodeData* node);
    void ReleaseOverlay_(VideoOverlay* overlay);
    bool LoadedVideoIsTutorial_() const;

    engine::Handle<NavigationBar> navigationBar_;
    engine::Handle<VideoStillPanel> videoStillPanel_;
    engine::Handle<SegmentEndPanel> segmentEndPanel_;
    engine::Handle<VideoEndPanel> videoEndPanel_;
    engine::Handle<VideoPerspectiveButton> videoPerspectiveButton_;
    engine::Handle<engine::Button> skipButton_;
    engine::Handle<engine::Text> skipButtonText_;
    std::vector<engine::Handle<VideoButton>> videoButtons_;
    std::vector<engine::Handle<VideoTextPanel>> videoTextPanels_;
    std::vector<engine::Handle<VideoImage>> videoImages_;
    bool initialized_ = false;
};

}  // namespace ovf
