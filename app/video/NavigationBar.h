#pragma once

#include <memory>
#include <vector>

#include "app/video/InteractiveVideoData.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// One chapter of the chapter bar: the segment's name, marked while it is the current one; a tap
// jumps to it.
class NavigationButton : public engine::Component {
  public:
    static constexpr const char* TEMPLATE = "UI/InteractiveVideo/NavigationButton";

    void PrepareForShow(const std::shared_ptr<SegmentNodeData>& segment);
    void Show() {}
    void Hide() {}
    void HandleHideAnimationCompleted() {}
    void DisplayAsSelected();
    void DisplayAsDefault();
    void HandleNavigationButtonClicked();
    const std::shared_ptr<SegmentNodeData>& segment() const { return segment_; }

    // Authored colours of the chosen chapter.
    void selectedBackgroundColor(engine::Color c) { selectedBackgroundColor_ = c; }
    void selectedTextColor(engine::Color c) { selectedTextColor_ = c; }

  private:
    engine::Color defaultBackgroundColor_, defaultTextColor_;
    engine::Color selectedBackgroundColor_{0.95f, 0.55f, 0.15f, 1.0f};
    engine::Color selectedTextColor_ = engine::Color::White();
    engine::Handle<engine::Image> backgroundImage_;
    engine::Handle<engine::Text> text_;
    std::shared_ptr<SegmentNodeData> segment_;
    bool initialized_ = false;
};

// The chapter bar over the video: the segments as buttons with the current one marked and kept in
// view, and the back or close button.
class NavigationBar : public engine::Component {
  public:
    static constexpr float ADDITIONAL_OFFSET_ = 20.0f;

    void Init();
    void PrepareForShow();
    void Show();
    void Hide();
    void HandleHideAnimationCompleted();
    void HandleBackButtonClicked();
    void HandleCloseButtonClicked();
    const std::vector<engine::Handle<NavigationButton>>& navigationButtons() const { return navigationButtons_; }
    engine::ScrollRect* scrollRect() const { return scrollRect_.get(); }
    void OnDestroy() override { Hide(); }

    // The scroll position (0..1) that puts the chapter before the current one at the left edge: b is 0
    // for the first chapters, else that chapter's x within the content minus the spacing and 20; the
    // position is b / (content width - viewport width), 0 when the content fits.
    static float ScrollPositionFor(float previousButtonX, bool atStart, float spacing, float contentWidth,
                                   float viewportWidth);

  private:
    void ScrollToCurrentVideoButton_();
    void HandleSegmentStarted_(const std::shared_ptr<SegmentNodeData>& segment);

    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<engine::RectTransform> scrollRectTransform_;
    engine::Handle<engine::HorizontalLayoutGroup> scrollContentLayoutGroup_;
    engine::Handle<engine::RectTransform> scrollContentRectTransform_;
    std::vector<engine::Handle<NavigationButton>> navigationButtons_;
    engine::Handle<engine::Element> backButton_, closeButton_;
    bool initialized_ = false;
};

}  // namespace ovf
