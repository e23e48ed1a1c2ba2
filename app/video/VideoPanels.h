#pragma once

#include <memory>
#include <string>

#include "app/ui/LoadingOverlay.h"
#include "app/video/FindPart.h"
#include "app/video/GraphicsFade.h"
#include "app/video/InteractiveVideoData.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace ovf {

// What the segment end, video end and still panels share: opening fades their graphics in over 0.5 s,
// closing fades them out over 0.3 s and deactivates the panel; input to the views is blocked while
// either runs. The panels listen to the engine only between PrepareForShow and Hide.
class FadingVideoPanel : public engine::Component {
  public:
    static constexpr float OPEN_ANIMATION_DURATION_ = 0.5f;
    static constexpr float CLOSE_ANIMATION_DURATION_ = 0.3f;

    virtual void Init() = 0;
    virtual void PrepareForShow() = 0;
    void Show() {}
    virtual void Hide() = 0;
    // Stops the panel's running animations.
    virtual void HandleHideAnimationCompleted();
    void Open();
    void Close();
    bool isOpen() const { return element().activeSelf(); }

  protected:
    virtual void OpenCompleted_() {}
    virtual void CloseCompleted_() {}
    // Binds the button at path (below the panel) to a handler of the panel.
    template <class P>
    void Bind_(P* self, const char* path, void (P::*handler)()) {
        if (auto* button = Find_<engine::Button>(path)) button->onClick.Add(self, handler);
    }
    template <class T>
    T* Find_(const char* path) const {
        return FindPart<T>(element(), path);
    }
    // A repeat, continue or countdown: input waits, the panel's animations stop, the segment plays.
    void PlaySegment_(std::shared_ptr<SegmentNodeData> segment);
    void SetLabel_(const char* path, const std::string& text) const;

    GraphicsFade fade_;
    bool initialized_ = false;
};

// At the end of every segment but the last: repeat it, or go on to the next one, which happens by
// itself after five seconds.
class SegmentEndPanel : public FadingVideoPanel {
  public:
    static constexpr float CONTINUE_DELAY_ = 5.0f;
    static constexpr const char* TIMER_TWEEN_ID_ = "ContinueToNextSegmentTimerTween";

    void Init() override;
    void PrepareForShow() override;
    void Hide() override;
    void HandleRepeatButtonClicked();
    void HandleContinuebuttonClicked();
    void OnDestroy() override { Hide(); }
    engine::Image* timerFillImage() const { return timerFillImage_.get(); }

  private:
    void OpenCompleted_() override;
    void StartContinueTimer_();
    void HandleTimerAnimationCompleted_();
    void HandleSegmentStarted_(const std::shared_ptr<SegmentNodeData>& segment);
    void HandleSegmentEnded_(const std::shared_ptr<SegmentNodeData>& segment);
    engine::Handle<engine::Image> timerFillImage_;
};

// At the end of the last segment: repeat it, and by how the video was reached end the tutorial, go
// back to the earlier video, or leave for the programme's social page or more recipes.
class VideoEndPanel : public FadingVideoPanel {
  public:
    void Init() override;
    void PrepareForShow() override;
    void Hide() override;
    void HandleRepeatButtonClicked();
    void HandleEndTutorialButtonClicked();
    void HandleBackButtonClicked();
    void HandleShareButtonClicked();
    void HandleMoreRecipesButtonClicked();
    void OnDestroy() override { Hide(); }

  private:
    void HandleSegmentStarted_(const std::shared_ptr<SegmentNodeData>& segment);
    void HandleSegmentEnded_(const std::shared_ptr<SegmentNodeData>& segment);
};

// A still image node pauses the video behind a full-size picture until the viewer continues. A
// picture that cannot be fetched skips the still.
class VideoStillPanel : public FadingVideoPanel {
  public:
    void Init() override;
    void PrepareForShow() override;
    void Hide() override;
    void OpenWithImage(const std::shared_ptr<ImageNodeData>& node);
    void HandleContinuebuttonClicked();
    // The still node exits: closes the panel if it shows.
    void HandleStillExited(const std::shared_ptr<ImageNodeData>& node);
    const std::shared_ptr<ImageNodeData>& imageNodeData() const { return imageNodeData_; }
    bool awaitingImage() const { return imageNodeData_ && !isOpen(); }
    void OnDestroy() override { Hide(); }

  private:
    void CloseCompleted_() override;
    void HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);
    void HandleOnImageFailed_(const std::string& id);
    void Skip_();
    // The loading overlay of the canvas the panel is drawn on: the video canvas's own in full
    // screen, the views canvas's while the video plays in its portrait container.
    LoadingOverlay* CanvasLoadingOverlay_() const;
    void HideLoading_();
    std::shared_ptr<ImageNodeData> imageNodeData_;
    std::string imageUrl_;
    std::string defaultContinueText_;
    engine::Handle<engine::Image> image_;
};

}  // namespace ovf
