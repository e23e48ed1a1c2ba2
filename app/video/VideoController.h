#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/video/InteractiveVideoPanel.h"
#include "app/video/MediaPlayer.h"
#include "app/video/VideoControllerBase.h"
#include "engine/render/Geometry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace ovf {

// The player's screen: the picture, the control bar (play and pause, the progress slider with both
// times, ten-second jumps, the play-rate choice, full screen, close), the buffering indicator and the
// interactive overlay panel. The video engine moves it between the portrait container and the
// full-screen video canvas, scales it to its container, binds it to the player when a video's first
// file is ready and turns its controls on and off at segment starts and ends.
//
// Its parts are found by name below its element when it is initialised (see the scene); missing
// optional parts are simply not used.
class VideoController : public VideoControllerBase {
  public:
    static constexpr float FORWARD_BACKWARD_AMOUNT_ = 10.0f;
    static constexpr float HIDE_BUFFER_AFTER_ = 0.5f;

    // Called by the engine.
    void Init() override;
    void Prepare(MediaPlayer& mediaPlayer) override;
    void SetTotalDuration(float duration) override;
    void SetVideoControlsEnabled(bool enabled) override;
    void SetScale() override;
    void Stop() override;
    void SetRegularVideoPanelEnabled(bool enabled) override;

    // Engine events.
    void OnInteractiveVideoPreparing();
    void OnInteractiveVideoPrepared();

    // Bound to the controls.
    void HandleOnSliderDown();
    void HandleOnSliderUp();
    void HandleProgressSliderValueChanged(float value);
    void HandleInteractionOverlayButton();
    void HandlePlayPauseOverlayButton();
    void HandlePlayPauseButton();
    void HandleFullScreenButton();
    void HandleSettingsButton();
    void HandlePlayRateToggled(bool enabled);
    void HandleSecondsBackButtonClicked();
    void HandleSecondsForwardButtonClicked();
    void HandleCloseButtonClicked();

    // Player notifications.
    void Buffering(float percentage);
    void Playing();
    void Paused();
    void PositionChanged(float position);

    void HandleControlsInteraction();
    void HideControllers();
    void HideInteractiveVideoPanel();
    // 75 reads "01:15", 3725 reads "01:02:05".
    static std::string FormatTime(int seconds);

    // Authored values.
    void hideControls(bool value) { hideControls_ = value; }
    void secondsToHideScreen(int seconds) { secondsToHideScreen_ = seconds; }
    void referenceResolution(engine::Vector2 size) { referenceResolution_ = size; }

    // Read by tests and the tour.
    bool controlsShown() const;
    bool bufferOverlayShown() const;
    bool videoControlsEnabled() const { return videoControlsEnabled_; }
    bool isBound() const { return mediaPlayer_.alive(); }
    float totalDuration() const { return totalDuration_; }
    engine::Slider* progressSlider() const { return progressSlider_.get(); }
    engine::Text* currentTimeString() const { return currentTimeString_.get(); }
    engine::Text* totalTimeString() const { return totalTimeString_.get(); }
    engine::RawImage* picture() const { return picture_.get(); }
    InteractiveVideoPanel* interactiveVideoPanel() const { return interactiveVideoPanel_.get(); }

    void Update() override;
    void OnDestroy() override;

  private:
    void HandleSegmentEnded_(const std::shared_ptr<class SegmentNodeData>& segment);
    void HandleVideoEnded_();
    void Unbind_();
    void ShowFullScreenSprite_();
    void FitPicture_();

    bool hideControls_ = true;
    int secondsToHideScreen_ = 3;
    engine::Vector2 referenceResolution_{768, 432};
    engine::Handle<engine::Element> mainControllerUi_;
    engine::Handle<engine::Slider> progressSlider_;
    engine::Handle<engine::Element> playImage_, pauseImage_;
    engine::Handle<engine::Element> overlayPlayImage_, overlayPauseImage_;  // on the large button
    engine::Handle<engine::Element> playPauseOverlay_;
    engine::Handle<engine::Element> interactionOverlay_;
    engine::Handle<engine::Text> currentTimeString_, totalTimeString_;
    engine::Handle<engine::Element> bufferOverlay_;
    engine::Handle<engine::Image> fullScreenButton_;
    std::shared_ptr<engine::Sprite> maximizeSprite_, minimizeSprite_;
    engine::Handle<engine::Element> settingsHolder_;
    engine::Handle<engine::ToggleGroup> playRateToggleGroup_;
    engine::Handle<engine::Toggle> defaultPlayRateToggle_;
    engine::Handle<engine::Element> regularVideoPanel_;
    engine::Handle<InteractiveVideoPanel> interactiveVideoPanel_;
    std::vector<engine::Handle<engine::Selectable>> videoControls_;
    engine::Handle<engine::RectTransform> rectTransform_;
    engine::Handle<engine::Button> secondsBackButton_, secondsForwardButton_;
    engine::Handle<engine::RawImage> picture_;
    engine::Handle<MediaPlayer> mediaPlayer_;
    float hideScreenTime_ = 0.0f;
    bool isScrubbing_ = false;
    double lastBufferTime_ = 0.0;
    bool videoControlsEnabled_ = true;
    float totalDuration_ = 0.0f;
    bool stepping_ = false;
    bool initialized_ = false;
    const void* fittedTexture_ = nullptr;
    engine::Vector2 fittedSize_{0, 0};
    engine::Vector2 fittedPicture_{0, 0};  // the picture size the fit was made for
    float scaledForWidth_ = -1.0f;
};

}  // namespace ovf
