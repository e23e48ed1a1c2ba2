/*
 * Drives the playback controls around a video. Init finds the parts by path and subscribes to
 * VideoManager for the life of the component, while Prepare binds to one media player per video
 * and Stop lets it go. Player events flow in to the slider, time texts, play and pause images and
 * buffer overlay; taps flow out, mostly through VideoManager, which does the seeking, pausing and
 * full-screen switching. Update runs the timers that hide the controls and the buffer overlay, and
 * keeps the scale and picture fitted.
 */
#include "app/video/VideoController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/video/EngineMediaPlayer.h"
#include "app/video/FindPart.h"
#include "app/video/InteractiveVideoPanel.h"
#include "app/video/MediaPlayer.h"
#include "app/video/VideoManager.h"
#include "engine/loop/Time.h"

namespace ovf {

namespace {

// The selectables below an element, for the list of controls a segment end disables.
void CollectSelectables(engine::Element* root, const engine::Element* except1, const engine::Element* except2,
                        std::vector<engine::Handle<engine::Selectable>>& out) {
    // A layout without the control bar simply adds nothing to the list.
    if (root == nullptr) return;
    for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>(true)) {
        const engine::Element* e = &s->element();
        bool excluded = false;
        // Walks from the control up towards the root, so a control is left out when it is an
        // excepted element or lies anywhere below one. An exception that wasn't found is null and
        // matches nothing, since x is never null inside the loop.
        for (const engine::Element* x = e; x != nullptr && x != root; x = x->parent()) {
            if (x == except1 || x == except2) excluded = true;
        }
        if (!excluded) out.emplace_back(s);
    }
}

}  // namespace

void VideoController::Init() {
    // A second run would bind the click handlers again, and a play-pause tap would then toggle
    // twice and change nothing.
    if (initialized_) return;
    initialized_ = true;
    // Parts missing from the layout leave empty handles, which is why the methods below test each
    // part before using it.
    rectTransform_ = GetComponent<engine::RectTransform>();
    mainControllerUi_ = element().Find("MainControllerUi");
    progressSlider_ = FindPart<engine::Slider>(element(), "MainControllerUi/ProgressSlider");
    playImage_ = element().Find("MainControllerUi/PlayPauseButton/PlayImage");
    pauseImage_ = element().Find("MainControllerUi/PlayPauseButton/PauseImage");
    playPauseOverlay_ = element().Find("PlayPauseOverlay");
    overlayPlayImage_ = element().Find("PlayPauseOverlay/PlayImage");
    overlayPauseImage_ = element().Find("PlayPauseOverlay/PauseImage");
    interactionOverlay_ = element().Find("InteractionOverlay");
    currentTimeString_ = FindPart<engine::Text>(element(), "MainControllerUi/CurrentTime");
    totalTimeString_ = FindPart<engine::Text>(element(), "MainControllerUi/TotalTime");
    bufferOverlay_ = element().Find("BufferOverlay");
    fullScreenButton_ = FindPart<engine::Image>(element(), "MainControllerUi/FullScreenButton/Icon");
    maximizeSprite_ = engine::Sprites::Find("icon:fullscreen");
    minimizeSprite_ = engine::Sprites::Find("icon:fullscreen-exit");
    settingsHolder_ = element().Find("SettingsHolder");
    playRateToggleGroup_ = FindPart<engine::ToggleGroup>(element(), "SettingsHolder/PlayRates");
    defaultPlayRateToggle_ = FindPart<engine::Toggle>(element(), "SettingsHolder/PlayRates/Rate100");
    regularVideoPanel_ = element().Find("RegularVideoPanel");
    interactiveVideoPanel_ = FindPart<InteractiveVideoPanel>(element(), "InteractiveVideoPanel");
    picture_ = FindPart<engine::RawImage>(element(), "Picture");
    secondsBackButton_ = FindPart<engine::Button>(element(), "MainControllerUi/SecondsBackButton");
    secondsForwardButton_ = FindPart<engine::Button>(element(), "MainControllerUi/SecondsForwardButton");

    // The controls a segment end disables: everything on the bar but full screen and close, and the
    // large play-pause button.
    CollectSelectables(mainControllerUi_.get(), element().Find("MainControllerUi/FullScreenButton"),
                       element().Find("MainControllerUi/CloseButton"), videoControls_);
    if (auto* overlayButton = FindPart<engine::Button>(element(), "PlayPauseOverlay")) videoControls_.emplace_back(overlayButton);

    auto bind = [this](const char* path, void (VideoController::*handler)()) {
        if (auto* button = FindPart<engine::Button>(element(), path)) button->onClick.Add(this, handler);
    };
    bind("InteractionOverlay", &VideoController::HandleInteractionOverlayButton);
    bind("PlayPauseOverlay", &VideoController::HandlePlayPauseOverlayButton);
    bind("MainControllerUi/PlayPauseButton", &VideoController::HandlePlayPauseButton);
    bind("MainControllerUi/SecondsBackButton", &VideoController::HandleSecondsBackButtonClicked);
    bind("MainControllerUi/SecondsForwardButton", &VideoController::HandleSecondsForwardButtonClicked);
    bind("MainControllerUi/SettingsButton", &VideoController::HandleSettingsButton);
    bind("MainControllerUi/FullScreenButton", &VideoController::HandleFullScreenButton);
    bind("MainControllerUi/CloseButton", &VideoController::HandleCloseButtonClicked);
    if (engine::Slider* slider = progressSlider_.get()) {
        slider->onValueChanged.Add(this, &VideoController::HandleProgressSliderValueChanged);
        slider->onPointerDown.Add(this, &VideoController::HandleOnSliderDown);
        slider->onPointerUp.Add(this, &VideoController::HandleOnSliderUp);
    }
    // The rate toggles share one handler, which asks the group which of them is on.
    if (engine::ToggleGroup* group = playRateToggleGroup_.get()) {
        for (engine::Toggle* toggle : group->element().GetComponentsInChildren<engine::Toggle>(true)) {
            toggle->onValueChanged.Add(this, &VideoController::HandlePlayRateToggled);
        }
    }
    if (engine::Element* settings = settingsHolder_.get()) settings->SetActive(false);

    if (engine::Element* regular = regularVideoPanel_.get()) regular->SetActive(false);
    if (InteractiveVideoPanel* panel = interactiveVideoPanel_.get()) {
        panel->Init();
        panel->element().SetActive(false);
    }
    HideControllers();
    // These subscriptions last until OnDestroy, unlike the player's events, which Prepare and
    // Unbind_ renew for each video.
    VideoManager* manager = VideoManager::Instance();
    manager->OnInteractiveVideoPreparing.Add(this, &VideoController::OnInteractiveVideoPreparing);
    manager->OnInteractiveVideoPrepared.Add(this, &VideoController::OnInteractiveVideoPrepared);
    manager->OnSegmentEnded.Add(this, &VideoController::HandleSegmentEnded_);
    manager->OnVideoEnded.Add(this, &VideoController::HandleVideoEnded_);
}

void VideoController::OnDestroy() {
    // The player can outlive this component, so its handlers have to go as well as the manager's.
    Unbind_();
    if (VideoManager::Exists()) {
        VideoManager* manager = VideoManager::Instance();
        manager->OnInteractiveVideoPreparing.RemoveAll(this);
        manager->OnInteractiveVideoPrepared.RemoveAll(this);
        manager->OnSegmentEnded.RemoveAll(this);
        manager->OnVideoEnded.RemoveAll(this);
    }
}

void VideoController::OnInteractiveVideoPreparing() {
    // Puts the previous video's overlays away before the next one is prepared;
    // OnInteractiveVideoPrepared brings the panel back with the new data.
    HideInteractiveVideoPanel();
}

void VideoController::OnInteractiveVideoPrepared() {
    if (InteractiveVideoPanel* panel = interactiveVideoPanel_.get()) {
        panel->PrepareForShow();
        panel->Show();
    }
}

void VideoController::HandleSegmentEnded_(const std::shared_ptr<SegmentNodeData>&) {
    HideControllers();
}

void VideoController::HandleVideoEnded_() {
    // The video has nothing more to show (its end without history, a failure, leaving full screen
    // without a place in the views): the views come back.
    VideoManager::Instance()->StopVideo();
}

void VideoController::Prepare(MediaPlayer& mediaPlayer) {
    // Once per video: whatever was bound before lets go first, so handlers never pile up.
    Unbind_();
    mediaPlayer_ = &mediaPlayer;
    mediaPlayer.OnBuffering.Add(this, &VideoController::Buffering);
    mediaPlayer.OnPlaying.Add(this, &VideoController::Playing);
    mediaPlayer.OnPaused.Add(this, &VideoController::Paused);
    mediaPlayer.OnPositionChanged.Add(this, &VideoController::PositionChanged);
    mediaPlayer.PlayRate(1.0f);
    // Set without notifying, because HandlePlayRateToggled would bring up the controls and set the
    // rate a second time.
    if (engine::Toggle* normal = defaultPlayRateToggle_.get()) normal->SetIsOnWithoutNotify(true);
    if (engine::Element* buffer = bufferOverlay_.get()) buffer->SetActive(false);
    // Starts the buffer timer afresh, so that Update doesn't measure from an event of the previous
    // video.
    lastBufferTime_ = engine::Time::time();
    // From here Update runs its timers; Stop clears the flag again.
    stepping_ = true;
    ShowFullScreenSprite_();
    // The desktop player draws into the picture from now on.
    if (auto* enginePlayer = dynamic_cast<EngineMediaPlayer*>(&mediaPlayer)) {
        if (engine::RawImage* picture = picture_.get()) {
            // The list is extended, not replaced, so other images keep receiving the picture. The
            // search keeps this one from being listed twice when the same player is prepared
            // again.
            auto images = enginePlayer->renderingImages();
            const engine::Handle<engine::RawImage> mine(picture);
            if (std::find(images.begin(), images.end(), mine) == images.end()) {
                images.push_back(mine);
                enginePlayer->renderingImages(std::move(images));
            }
            // A texture already on the picture is kept.
            if (!picture->texture()) picture->texture(enginePlayer->texture());
        }
    }
}

void VideoController::Unbind_() {
    // The handlers must be removed while the handle still leads to the player; after the reset
    // there is no way to reach it. With no player bound this does nothing, so it can be called at
    // any time.
    if (MediaPlayer* player = mediaPlayer_.get()) {
        player->OnBuffering.RemoveAll(this);
        player->OnPlaying.RemoveAll(this);
        player->OnPaused.RemoveAll(this);
        player->OnPositionChanged.RemoveAll(this);
    }
    mediaPlayer_.reset();
}

void VideoController::Stop() {
    if (stepping_) Unbind_();
    // Reset without notifying, so HandleProgressSliderValueChanged doesn't run for a change that
    // isn't playback.
    if (engine::Slider* slider = progressSlider_.get()) slider->SetValueWithoutNotify(0.0f);
    if (engine::Text* current = currentTimeString_.get()) current->text("00:00:00");
    if (engine::Text* total = totalTimeString_.get()) total->text("00:00:00");
    // The buffer overlay covers the time until the next video: with stepping_ false Update won't
    // time it out, and Prepare turns it off.
    if (engine::Element* buffer = bufferOverlay_.get()) buffer->SetActive(true);
    HideControllers();
    HideInteractiveVideoPanel();
    if (engine::Element* settings = settingsHolder_.get()) settings->SetActive(false);
    stepping_ = false;
    isScrubbing_ = false;
    Unbind_();
}

void VideoController::Update() {
    // The container changes size when the canvas is fitted or the screen turns: the scale follows.
    if (engine::Element* parent = element().parent()) {
        // SetScale records the width it worked with, so the scaling is redone when the width
        // differs and not on every frame. This and the picture fit run even when no video is
        // prepared.
        if (auto* container = parent->GetComponent<engine::RectTransform>();
            container != nullptr && container->rect().width != scaledForWidth_)
            SetScale();
    }
    FitPicture_();
    if (!stepping_) return;
    // Each Buffering event renews lastBufferTime_. When the events stop coming without a final 100
    // percent, the overlay would stay up for good if this timeout didn't take it down.
    if (engine::Time::time() > lastBufferTime_ + HIDE_BUFFER_AFTER_) {
        if (engine::Element* buffer = bufferOverlay_.get(); buffer != nullptr && buffer->activeSelf())
            buffer->SetActive(false);
    }
    if (hideControls_ && controlsShown()) {
        // While the slider is held the count starts over each frame, so the bar can't vanish under
        // the finger.
        if (isScrubbing_) hideScreenTime_ = 0.0f;
        hideScreenTime_ += engine::Time::deltaTime();
        // The count is the time since the last interaction, as HandleControlsInteraction sets it
        // back to zero.
        if (hideScreenTime_ >= static_cast<float>(secondsToHideScreen_)) HideControllers();
    }
}

void VideoController::FitPicture_() {
    engine::RawImage* picture = picture_.get();
    engine::RectTransform* own = rectTransform_.get();
    if (picture == nullptr || own == nullptr) return;
    const auto texture = picture->texture();
    const engine::Vector2 size = own->rect().size();
    // The picture keeps the file's own aspect; its frames may be rendered at the size it is drawn at.
    MediaPlayer* player = mediaPlayer_.get();
    // Both sides must be known before the player's picture size is used; otherwise the texture's
    // size stands in for it.
    const bool ownSize = player != nullptr && player->PictureWidth() > 0 && player->PictureHeight() > 0;
    const engine::Vector2 picturePixels =
        !texture ? engine::Vector2{0, 0}
        : ownSize ? engine::Vector2{static_cast<float>(player->PictureWidth()), static_cast<float>(player->PictureHeight())}
                  : engine::Vector2{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Nothing is redone while texture, controller size and aspect are unchanged. The aspects are
    // compared by cross-multiplying, which avoids a division: 1920x1080 and 1280x720 match because
    // 1920 * 720 equals 1280 * 1080. A new picture size of the same aspect therefore causes no
    // refit.
    if (texture.get() == fittedTexture_ && size.x == fittedSize_.x && size.y == fittedSize_.y &&
        (!ownSize || picturePixels.x * fittedPicture_.y == picturePixels.y * fittedPicture_.x))
        return;
    fittedTexture_ = texture.get();
    fittedSize_ = size;
    fittedPicture_ = picturePixels;
    // Without a picture the black background shows, not the image's plain white.
    picture->enabled(texture != nullptr);
    engine::RectTransform* rect = picture->rectTransform();
    if (rect == nullptr) return;
    // With no usable size the image fills the controller, and the divisions below never see a
    // zero.
    if (!texture || picturePixels.x <= 0 || picturePixels.y <= 0 || size.x <= 0 || size.y <= 0) {
        rect->sizeDelta(size);
        return;
    }
    // The whole picture, as large as fits, in its own aspect.
    const float w = picturePixels.x;
    const float h = picturePixels.y;
    // The smaller ratio wins, so neither side overflows: a 1920x1080 picture in 800x600 gives
    // min(0.417, 0.556) and is drawn at 800x450, with bands above and below.
    const float scale = std::min(size.x / w, size.y / h);
    rect->sizeDelta({w * scale, h * scale});
}

// ---- Showing and hiding the controls ----

bool VideoController::controlsShown() const {
    // The bar's own active flag is the state; there is no separate variable to keep in step with
    // it.
    engine::Element* bar = mainControllerUi_.get();
    return bar != nullptr && bar->activeSelf();
}

bool VideoController::bufferOverlayShown() const {
    engine::Element* buffer = bufferOverlay_.get();
    return buffer != nullptr && buffer->activeSelf();
}

void VideoController::HandleControlsInteraction() {
    // Every control handler that comes through here restarts the hide countdown, so the bar stays
    // up while it is being used.
    hideScreenTime_ = 0.0f;
    if (engine::Element* bar = mainControllerUi_.get()) bar->SetActive(true);
    if (engine::Element* overlay = playPauseOverlay_.get()) overlay->SetActive(true);
}

void VideoController::HideControllers() {
    if (engine::Element* bar = mainControllerUi_.get()) bar->SetActive(false);
    if (engine::Element* overlay = playPauseOverlay_.get()) overlay->SetActive(false);
}

void VideoController::HandleInteractionOverlayButton() {
    // A tap on the free area switches the controls: shown ones go at once, without waiting for the
    // countdown.
    if (controlsShown()) {
        HideControllers();
    } else {
        HandleControlsInteraction();
    }
}

// ---- Time ----

std::string VideoController::FormatTime(int seconds) {
    // 3725 seconds give 1, 2 and 5 and print as 01:02:05; 125 seconds have no hours and print as
    // 02:05.
    const int h = seconds / 3600;
    const int m = (seconds % 3600) / 60;
    const int s = (seconds % 3600) % 60;
    char text[32];
    if (h != 0) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    }
    return text;
}

void VideoController::SetTotalDuration(float duration) {
    // Kept in seconds. The current-time text and the two skip buttons calculate with it, so it has
    // to match the span the slider covers.
    totalDuration_ = duration;
    if (engine::Text* total = totalTimeString_.get())
        total->text(FormatTime(static_cast<int>(std::lround(duration))));
}

void VideoController::PositionChanged(float position) {
    // During a drag the finger owns the slider; playback would otherwise pull it back at each
    // event.
    if (isScrubbing_) return;
    engine::Slider* slider = progressSlider_.get();
    if (slider == nullptr) return;
    VideoManager* manager = VideoManager::Instance();
    // An interactive video shows progress through its segment, while the player reports its
    // position within the current node, so the position is converted. Other videos pass it through
    // unchanged.
    if (manager->InteractiveVideoData()) {
        const auto& node = manager->CurrentVideoNodeData();
        const auto& segment = manager->CurrentVideoSegment();
        MediaPlayer* player = mediaPlayer_.get();
        if (!node || !segment || player == nullptr) return;
        const float duration = segment->Duration();
        if (duration <= 0.0f) {
            slider->value(0.0f);  // a segment of no length has no progress to show
            return;
        }
        const float length = static_cast<float>(player->Length());
        // Length is in milliseconds and the node and segment times are in seconds. A node starting
        // at 30 with a length of 20000, at position 0.5, is at 40; in a segment that starts at 20
        // and lasts 40 that puts the slider at 0.5.
        const float time = node->StartTime + length * position / 1000.0f;
        slider->value(std::clamp((time - segment->StartTime) / duration, 0.0f, 1.0f));
    } else {
        slider->value(position);
    }
}

void VideoController::HandleProgressSliderValueChanged(float value) {
    // Runs for playback and for dragging alike, so the text previews the target time before the
    // seek: 0.25 of a 120 second total reads 00:30.
    if (engine::Text* current = currentTimeString_.get())
        current->text(FormatTime(static_cast<int>(std::lround(totalDuration_ * value))));
}

void VideoController::HandleOnSliderDown() {
    isScrubbing_ = true;
}

void VideoController::HandleOnSliderUp() {
    HandleControlsInteraction();
    // Cleared before the checks below, so a seek that is refused still lets playback move the
    // slider again.
    isScrubbing_ = false;
    engine::Slider* slider = progressSlider_.get();
    // The seek happens once, on release, and not while the slider is moving.
    if (videoControlsEnabled_ && mediaPlayer_ && slider != nullptr)
        VideoManager::Instance()->SetNormalizedSegmentPosition(slider->value());
}

void VideoController::HandleSecondsBackButtonClicked() {
    HandleControlsInteraction();
    if (!videoControlsEnabled_ || !mediaPlayer_) return;
    VideoManager* manager = VideoManager::Instance();
    const float t = manager->CurrentInteractiveSegmentTime() - FORWARD_BACKWARD_AMOUNT_;
    // The manager takes a fraction of the segment, so the time is divided by the total. A step
    // that lands before the start is held at 0, and without a known total the step goes to the
    // start.
    manager->SetNormalizedSegmentPosition(totalDuration_ > 0.0f ? std::max(0.0f, t / totalDuration_) : 0.0f);
}

void VideoController::HandleSecondsForwardButtonClicked() {
    HandleControlsInteraction();
    if (!videoControlsEnabled_ || !mediaPlayer_) return;
    VideoManager* manager = VideoManager::Instance();
    const float t = manager->CurrentInteractiveSegmentTime() + FORWARD_BACKWARD_AMOUNT_;
    // The mirror of the step back: a target past the end is held at 1, and without a known total
    // the step goes to the end.
    manager->SetNormalizedSegmentPosition(totalDuration_ > 0.0f ? std::min(1.0f, t / totalDuration_) : 1.0f);
}

// ---- Pause, full screen, settings, close ----

void VideoController::HandlePlayPauseButton() {
    HandleControlsInteraction();
    VideoManager::Instance()->TogglePause();
}

void VideoController::HandlePlayPauseOverlayButton() {
    HandleControlsInteraction();
    // With the settings open, a tap on the large button keeps the controls up but doesn't pause.
    if (engine::Element* settings = settingsHolder_.get(); settings != nullptr && settings->activeSelf()) return;
    VideoManager::Instance()->TogglePause();
}

void VideoController::Playing() {
    // The images show what a tap would do next, so a playing video shows the pause image. They
    // follow the player's events and not the taps, and so also stay right when something else
    // pauses it.
    for (const auto* play : {&playImage_, &overlayPlayImage_})
        if (engine::Element* e = play->get()) e->SetActive(false);
    for (const auto* pause : {&pauseImage_, &overlayPauseImage_})
        if (engine::Element* e = pause->get()) e->SetActive(true);
}

void VideoController::Paused() {
    for (const auto* play : {&playImage_, &overlayPlayImage_})
        if (engine::Element* e = play->get()) e->SetActive(true);
    for (const auto* pause : {&pauseImage_, &overlayPauseImage_})
        if (engine::Element* e = pause->get()) e->SetActive(false);
}

void VideoController::HandleFullScreenButton() {
    HandleControlsInteraction();
    VideoManager* manager = VideoManager::Instance();
    manager->SetFullScreen(!manager->IsFullScreen());
    // The state is asked for again after the switch, so the icon shows what the manager reports
    // and not what was requested.
    ShowFullScreenSprite_();
}

void VideoController::ShowFullScreenSprite_() {
    if (engine::Image* icon = fullScreenButton_.get())
        icon->sprite(VideoManager::Instance()->IsFullScreen() ? minimizeSprite_ : maximizeSprite_);
}

void VideoController::HandleSettingsButton() {
    HandleControlsInteraction();
    engine::Element* settings = settingsHolder_.get();
    if (settings == nullptr) return;
    // Open settings can be closed at any time, but opening them needs a player that is ready.
    if (settings->activeSelf()) {
        settings->SetActive(false);
    } else if (MediaPlayer* player = mediaPlayer_.get(); player != nullptr && player->IsReady()) {
        settings->SetActive(true);
    }
}

void VideoController::HandlePlayRateToggled(bool enabled) {
    HandleControlsInteraction();
    engine::ToggleGroup* group = playRateToggleGroup_.get();
    // A change of rate also reports the toggle that goes off; that call is ignored, and the one
    // for the toggle going on sets the rate.
    if (group == nullptr || !enabled) return;
    engine::Toggle* chosen = group->GetFirstActiveToggle();
    MediaPlayer* player = mediaPlayer_.get();
    if (chosen == nullptr || player == nullptr) return;
    // The rate comes from the toggle's place among its siblings, in steps of a quarter: the first
    // gives 0.25, the fourth 1.0, the eighth 2.0. Reordering the toggles in the layout, or putting
    // another element before them, changes the rates.
    player->PlayRate(static_cast<float>(chosen->element().GetSiblingIndex() + 1) * 0.25f);
}

void VideoController::HandleCloseButtonClicked() {
    VideoManager::Instance()->CloseCurrentVideo();
}

// ---- Buffering, enabling, panels, scale ----

void VideoController::Buffering(float percentage) {
    // The overlay is up for anything below 100 percent, and the time is noted for the timeout in
    // Update.
    if (engine::Element* buffer = bufferOverlay_.get()) buffer->SetActive(percentage < 100.0f);
    lastBufferTime_ = engine::Time::time();
}

void VideoController::SetVideoControlsEnabled(bool enabled) {
    // The slider and skip handlers test this flag themselves, besides the controls being made
    // non-interactable. Full screen and close were left out of the list in Init, so they go on
    // working.
    videoControlsEnabled_ = enabled;
    for (const auto& control : videoControls_) {
        if (engine::Selectable* selectable = control.get()) selectable->interactable(enabled);
    }
    // The settings button is among the disabled controls, so an open settings panel couldn't be
    // closed with it any more.
    if (!enabled) {
        if (engine::Element* settings = settingsHolder_.get(); settings != nullptr && settings->activeSelf())
            settings->SetActive(false);
    }
}

void VideoController::SetRegularVideoPanelEnabled(bool enabled) {
    if (engine::Element* regular = regularVideoPanel_.get()) regular->SetActive(enabled);
}

void VideoController::HideInteractiveVideoPanel() {
    InteractiveVideoPanel* panel = interactiveVideoPanel_.get();
    // An inactive panel is already put away, so repeated calls from Stop and from a new video do
    // nothing.
    if (panel == nullptr || !panel->element().activeSelf()) return;
    panel->Hide();
    // The completion step is called directly, so the panel's cleanup is done when this returns and
    // doesn't depend on an animation ending.
    panel->HandleHideAnimationCompleted();
}

void VideoController::SetScale() {
    // Can be called before Init has filled the handle, so the component is looked up here if
    // needed.
    engine::RectTransform* rect = rectTransform_ ? rectTransform_.get() : GetComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    rectTransform_ = rect;
    engine::Element* parent = element().parent();
    auto* container = parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (container == nullptr) return;
    const float width = container->rect().width;
    // Noted before scaling so that Update sees this width as handled.
    scaledForWidth_ = width;
    // A container or a design of no width keeps the controller unscaled instead of dividing by zero.
    const float a = (width > 0.0f && referenceResolution_.x > 0.0f) ? width / referenceResolution_.x : 1.0f;
    // The anchors are widened by k on each side to undo the scale, so the controls are laid out at
    // the design width yet fill the container. For a container of 540 and a design of 1080, a is
    // 0.5 and k is 0.5: the anchors run from -0.5 to 1.5, which is 1080 wide, and at half scale
    // that is 540 again.
    const float k = (1.0f / a - 1.0f) / 2.0f;
    rect->localScale({a, a, a});
    rect->anchorMin({-k, -k});
    rect->anchorMax({1.0f + k, 1.0f + k});
    // The centred pivot makes the scale shrink or grow evenly about the middle, and the zero
    // offset and size leave the rect exactly on its anchors.
    rect->pivot({0.5f, 0.5f});
    rect->anchoredPosition({0.0f, 0.0f});
    rect->sizeDelta({0.0f, 0.0f});
}

}  // namespace ovf
