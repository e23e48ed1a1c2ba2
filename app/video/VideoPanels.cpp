/*
 * Runs the panels that cover a video: one after a segment that has a successor, one after the last
 * segment, and a still picture that pauses playback. They share a base that switches interaction
 * off, fades, and switches it on again when the fade is done. The two end panels listen to the
 * video manager's segment events from PrepareForShow until Hide, and whether a next segment exists
 * decides which of them opens. The still panel opens once its picture arrives, and the video
 * resumes after it closes or when the picture fails. Init must come before a panel opens, since it
 * collects the graphics to fade and binds the buttons.
 */
#include "app/video/VideoPanels.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/Settings.h"
#include "app/ui/ViewsManager.h"
#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/VideoManager.h"
#include "app/video/VideoOverlays.h"
#include "engine/io/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"

namespace ovf {

namespace {

std::string Text(std::string_view id) { return LanguageManager::Instance()->GetLanguageText(id); }

// The tutorial is recognised by its folder path. With no data loaded the answer is false, so this
// is worth asking only after a load.
bool LoadedVideoIsTutorial() {
    const auto& data = VideoManager::Instance()->InteractiveVideoData();
    return data && data->Path == Settings::INTERACTIVE_VIDEO_TUTORIAL_VIDEO_ID();
}

// Null passes through, so callers can hand in the result of a Find that found nothing.
engine::Graphic* GraphicOf(engine::Element* element) {
    return element != nullptr ? element->GetComponent<engine::Graphic>() : nullptr;
}

}  // namespace

// ---- Opening and closing ----

void FadingVideoPanel::HandleHideAnimationCompleted() {
    engine::Tweens::Stop(this);
}

void FadingVideoPanel::Open() {
    // Interaction stays off for the length of the fade and comes back in the completion callback.
    // OpenCompleted_ runs before that, so a subclass has finished its own step before the first
    // tap can arrive.
    ViewsManager::Instance()->DisableInteraction();
    element().SetActive(true);
    engine::Tweens::Stop(this);
    engine::Handle<FadingVideoPanel> self(this);
    fade_.FadeIn(this, OPEN_ANIMATION_DURATION_, [self] {
        FadingVideoPanel* panel = self.get();
        if (panel == nullptr) return;
        panel->OpenCompleted_();
        ViewsManager::Instance()->EnableInteraction();
    });
}

void FadingVideoPanel::Close() {
    ViewsManager::Instance()->DisableInteraction();
    engine::Tweens::Stop(this);
    engine::Handle<FadingVideoPanel> self(this);
    fade_.FadeOut(this, CLOSE_ANIMATION_DURATION_, [self] {
        FadingVideoPanel* panel = self.get();
        if (panel == nullptr) return;
        // The element is deactivated only at the end, or the fade would not be seen; until then
        // activeSelf() remains true. CloseCompleted_ comes last, when the panel is gone and
        // interaction is back.
        panel->element().SetActive(false);
        ViewsManager::Instance()->EnableInteraction();
        panel->CloseCompleted_();
    });
}

// Shared by the buttons and the countdown. The segment is taken by value because callers pass a
// reference to the manager's own member; the copy keeps the segment alive if the manager changes
// that member while starting it. The panel is not closed here: the end panels close when
// OnSegmentStarted reaches them.
void FadingVideoPanel::PlaySegment_(std::shared_ptr<SegmentNodeData> segment) {
    ViewsManager::Instance()->DisableInteraction();
    engine::Tweens::Stop(this);
    VideoManager::Instance()->PlaySegment(segment, std::nullopt);
}

void FadingVideoPanel::SetLabel_(const char* path, const std::string& text) const {
    // A label missing from the scene is skipped silently.
    if (auto* label = Find_<engine::Text>(path)) label->text(text);
}

// ---- Segment end ----

void SegmentEndPanel::Init() {
    // A second pass would bind the buttons again, and one tap would then act twice.
    if (initialized_) return;
    initialized_ = true;
    timerFillImage_ = Find_<engine::Image>("ContinueButton/TimerPanel/FillImage");
    Bind_(this, "RepeatButton", &SegmentEndPanel::HandleRepeatButtonClicked);
    Bind_(this, "ContinueButton", &SegmentEndPanel::HandleContinuebuttonClicked);
    // Button graphics and their texts are listed separately, so a graphic added to this panel has
    // to be added here to fade with the rest.
    fade_.Collect({GetComponent<engine::Image>(), GraphicOf(element().Find("RepeatButton")),
                   Find_<engine::Text>("RepeatButton/Text"), Find_<engine::Text>("NextSectionText"),
                   GraphicOf(element().Find("ContinueButton")), Find_<engine::Text>("ContinueButton/Text"),
                   timerFillImage_.get()});
}

void SegmentEndPanel::PrepareForShow() {
    SetLabel_("RepeatButton/Text", Text(LanguageTextIDs::REPEAT_SEGMENT));
    SetLabel_("NextSectionText", Text(LanguageTextIDs::CONTINUE_TO_NEXT_SEGMENT));
    if (engine::Image* fill = timerFillImage_.get()) fill->fillAmount(0.0f);
    // Clears subscriptions and countdown left from an earlier use, so that each event is handled
    // once.
    Hide();
    VideoManager* manager = VideoManager::Instance();
    manager->OnSegmentStarted.Add(this, &SegmentEndPanel::HandleSegmentStarted_);
    manager->OnSegmentEnded.Add(this, &SegmentEndPanel::HandleSegmentEnded_);
    element().SetActive(false);
}

void SegmentEndPanel::Hide() {
    if (VideoManager::Exists()) {
        VideoManager* manager = VideoManager::Instance();
        manager->OnSegmentStarted.RemoveAll(this);
        manager->OnSegmentEnded.RemoveAll(this);
    }
    // A countdown left running would start the next segment from a panel that is no longer in use.
    engine::Tweens::Stop(TIMER_TWEEN_ID_);
}

void SegmentEndPanel::HandleSegmentEnded_(const std::shared_ptr<SegmentNodeData>&) {
    const auto& next = VideoManager::Instance()->NextVideoSegment();
    // After the last segment there is nothing to continue to; VideoEndPanel makes the opposite
    // test and opens instead.
    if (!next) return;
    SetLabel_("ContinueButton/Text", next->Name);
    if (engine::Image* fill = timerFillImage_.get()) fill->fillAmount(0.0f);
    Open();
}

void SegmentEndPanel::HandleSegmentStarted_(const std::shared_ptr<SegmentNodeData>&) {
    // Segments also start while this panel is closed; without the check, Close would switch
    // interaction off and fade a panel that is not showing.
    if (element().activeSelf()) Close();
}

void SegmentEndPanel::OpenCompleted_() {
    // The countdown waits for the fade to finish, so the viewer gets the whole delay with the
    // panel fully visible.
    StartContinueTimer_();
}

void SegmentEndPanel::StartContinueTimer_() {
    engine::Handle<SegmentEndPanel> self(this);
    // The value runs from 0 to 1 over CONTINUE_DELAY_ and is used directly as the fill, so a value
    // of 0.5 shows a half-filled image. Completion does the same as a tap on the continue button.
    // The id lets Hide stop this tween by itself.
    engine::Tweens::Value(this, 0.0f, 1.0f, CONTINUE_DELAY_,
                          [self](float v) {
                              if (SegmentEndPanel* panel = self.get())
                                  if (engine::Image* fill = panel->timerFillImage_.get()) fill->fillAmount(v);
                          })
        .id(TIMER_TWEEN_ID_)
        .onComplete([self] {
            if (SegmentEndPanel* panel = self.get()) panel->HandleTimerAnimationCompleted_();
        });
}

void SegmentEndPanel::HandleTimerAnimationCompleted_() {
    PlaySegment_(VideoManager::Instance()->NextVideoSegment());
}

void SegmentEndPanel::HandleRepeatButtonClicked() {
    PlaySegment_(VideoManager::Instance()->CurrentVideoSegment());
}

void SegmentEndPanel::HandleContinuebuttonClicked() {
    PlaySegment_(VideoManager::Instance()->NextVideoSegment());
}

// ---- Video end ----

void VideoEndPanel::Init() {
    if (initialized_) return;
    initialized_ = true;
    Bind_(this, "LeftPanel/RepeatButton", &VideoEndPanel::HandleRepeatButtonClicked);
    Bind_(this, "RightPanel/EndTutorialButton", &VideoEndPanel::HandleEndTutorialButtonClicked);
    Bind_(this, "RightPanel/BackButton", &VideoEndPanel::HandleBackButtonClicked);
    Bind_(this, "RightPanel/ShareButton", &VideoEndPanel::HandleShareButtonClicked);
    Bind_(this, "RightPanel/MoreRecipesButton", &VideoEndPanel::HandleMoreRecipesButtonClicked);
    // The list gets 11 entries: the background, then a graphic and a text for each of the five
    // buttons, with null standing in for what is not found.
    std::vector<engine::Graphic*> graphics{GetComponent<engine::Image>()};
    for (const char* button : {"LeftPanel/RepeatButton", "RightPanel/EndTutorialButton", "RightPanel/BackButton",
                               "RightPanel/ShareButton", "RightPanel/MoreRecipesButton"}) {
        engine::Element* found = element().Find(button);
        graphics.push_back(GraphicOf(found));
        graphics.push_back(found != nullptr ? GraphicOf(found->Find("Text")) : nullptr);
    }
    fade_.Collect(graphics);
}

void VideoEndPanel::PrepareForShow() {
    SetLabel_("LeftPanel/RepeatButton/Text", Text(LanguageTextIDs::REPEAT_SEGMENT));
    SetLabel_("RightPanel/EndTutorialButton/Text", Text(LanguageTextIDs::END_INTERACTIVE_VIDEO_TUTORIAL));
    SetLabel_("RightPanel/BackButton/Text", Text(LanguageTextIDs::BACK_TO_MAIN_VIDEO));
    // Both answers are read now and not when the panel opens, so the panel must be prepared after
    // the video's data and history are in place.
    const bool tutorial = LoadedVideoIsTutorial();
    const bool history = VideoManager::Instance()->hasVideoHistory();
    auto show = [this](const char* path, bool visible) {
        if (engine::Element* found = element().Find(path)) found->SetActive(visible);
    };
    // The three cases exclude each other. The tutorial shows only its end button, even with a
    // history; another video with a history shows only Back; one without shows Share and More
    // Recipes. RepeatButton is not touched by this choice.
    show("RightPanel/EndTutorialButton", tutorial);
    show("RightPanel/BackButton", !tutorial && history);
    show("RightPanel/ShareButton", !tutorial && !history);
    show("RightPanel/MoreRecipesButton", !tutorial && !history);
    Hide();
    VideoManager* manager = VideoManager::Instance();
    manager->OnSegmentStarted.Add(this, &VideoEndPanel::HandleSegmentStarted_);
    manager->OnSegmentEnded.Add(this, &VideoEndPanel::HandleSegmentEnded_);
    element().SetActive(false);
}

void VideoEndPanel::Hide() {
    if (!VideoManager::Exists()) return;
    VideoManager* manager = VideoManager::Instance();
    manager->OnSegmentStarted.RemoveAll(this);
    manager->OnSegmentEnded.RemoveAll(this);
}

void VideoEndPanel::HandleSegmentEnded_(const std::shared_ptr<SegmentNodeData>&) {
    // The complement of SegmentEndPanel's test, so the end of a segment opens one of the two
    // panels and not both.
    if (!VideoManager::Instance()->NextVideoSegment()) Open();
}

void VideoEndPanel::HandleSegmentStarted_(const std::shared_ptr<SegmentNodeData>&) {
    if (element().activeSelf()) Close();
}

void VideoEndPanel::HandleRepeatButtonClicked() {
    // Repeats the segment that has just ended, not the whole video.
    PlaySegment_(VideoManager::Instance()->CurrentVideoSegment());
}

void VideoEndPanel::HandleEndTutorialButtonClicked() {
    ViewsManager::Instance()->DisableInteraction();
    // Stops a fade still running on this panel before the manager moves on to another video.
    engine::Tweens::Stop(this);
    VideoManager::Instance()->PlaySavedInteractiveVideoAfterTutorial();
}

void VideoEndPanel::HandleBackButtonClicked() {
    ViewsManager::Instance()->DisableInteraction();
    engine::Tweens::Stop(this);
    VideoManager::Instance()->CloseCurrentVideo();
}

void VideoEndPanel::HandleShareButtonClicked() {
    engine::Platform::OpenURL(Settings::SHARE_APP_URL());
}

void VideoEndPanel::HandleMoreRecipesButtonClicked() {
    engine::Platform::OpenURL(Settings::WEBSITE_URL());
}

// ---- Still ----

void VideoStillPanel::Init() {
    if (initialized_) return;
    initialized_ = true;
    image_ = Find_<engine::Image>("Image");
    // A panel without an "Image" child shows the picture on its own image component.
    if (!image_) image_ = GetComponent<engine::Image>();
    Bind_(this, "ContinueButton", &VideoStillPanel::HandleContinuebuttonClicked);
    fade_.Collect({image_.get(), GraphicOf(element().Find("ContinueButton")), Find_<engine::Text>("ContinueButton/Text")});
}

void VideoStillPanel::PrepareForShow() {
    // A still left waiting from an earlier use may have its loading overlay up; it is taken down
    // before the node is forgotten.
    if (awaitingImage()) HideLoading_();
    element().SetActive(false);
    imageNodeData_.reset();
    SetLabel_("ContinueButton/Text", Text(LanguageTextIDs::CONTINUE));
    Hide();
    WWWManager* www = WWWManager::Instance();
    // These subscriptions last until Hide, not just for one still; the handlers ignore events
    // while imageNodeData_ is empty.
    www->OnImageReceived.Add(this, &VideoStillPanel::HandleOnImageReceived_);
    www->OnImageFailed.Add(this, &VideoStillPanel::HandleOnImageFailed_);
}

void VideoStillPanel::Hide() {
    if (awaitingImage()) HideLoading_();
    if (!WWWManager::Exists()) return;
    WWWManager::Instance()->OnImageReceived.RemoveAll(this);
    WWWManager::Instance()->OnImageFailed.RemoveAll(this);
}

// Pauses the video, switches interaction off, shows the loading overlay and requests the picture.
// The panel itself opens later, in HandleOnImageReceived_; a failure ends in Skip_ instead.
void VideoStillPanel::OpenWithImage(const std::shared_ptr<ImageNodeData>& node) {
    if (!node) return;
    imageNodeData_ = node;
    // The node's own button text takes precedence over the general one. The label is set in both
    // cases, since it may still hold the previous still's text.
    if (!node->ContinueButtonText.empty()) {
        SetLabel_("ContinueButton/Text", node->ContinueButtonText);
    } else {
        SetLabel_("ContinueButton/Text", Text(LanguageTextIDs::CONTINUE));
    }
    VideoManager* manager = VideoManager::Instance();
    manager->Pause();
    ViewsManager::Instance()->DisableInteraction(true);
    if (LoadingOverlay* loading = CanvasLoadingOverlay_()) loading->Show(false, false);
    const auto& data = manager->InteractiveVideoData();
    // Stored before the request, because HandleOnImageFailed_ compares ids with it.
    imageUrl_ = ImageFileUrl(data ? data->Path : std::string(), *node);
    // Checked after the pause and the loading overlay, which Skip_ then takes back.
    if (node->ImagePath.empty()) {
        Skip_();
        return;
    }
    WWWManager::Instance()->GetImage(imageUrl_, false, false);
}

void VideoStillPanel::HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    // Pictures are ignored while no still is wanted, or when one is already open.
    if (!imageNodeData_ || isOpen() || !sprite) return;
    const auto& data = VideoManager::Instance()->InteractiveVideoData();
    // The address is rebuilt from the folder loaded now, so a picture requested for a video that
    // has since been replaced does not match.
    if (!data || !IsImageOfNode(id, data->Path, *imageNodeData_)) return;
    if (engine::Image* image = image_.get()) image->sprite(sprite);
    HideLoading_();
    Open();
}

void VideoStillPanel::HandleOnImageFailed_(const std::string& id) {
    if (!imageNodeData_ || isOpen() || id != imageUrl_) return;
    // Logged before Skip_, which drops the node whose name is printed.
    engine::log::Warn("The still {} is skipped: its picture {} could not be fetched", imageNodeData_->Name, id);
    Skip_();
}

void VideoStillPanel::Skip_() {
    // Without its picture the still has nothing to show: the video goes on.
    imageNodeData_.reset();
    // Takes back what OpenWithImage did: the loading overlay, the interaction lock and the pause.
    HideLoading_();
    ViewsManager::Instance()->EnableInteraction();
    VideoManager::Instance()->Unpause();
}

LoadingOverlay* VideoStillPanel::CanvasLoadingOverlay_() const {
    // Climbs from the parent to the root and returns the first overlay found, so the nearest
    // ancestor wins. An element of that name without the component is passed over. The search is
    // repeated on each call and may return null, which callers check.
    for (engine::Element* above = element().parent(); above != nullptr; above = above->parent()) {
        if (engine::Element* loading = above->Find("LoadingOverlay"))
            if (auto* overlay = loading->GetComponent<LoadingOverlay>()) return overlay;
    }
    return nullptr;
}

void VideoStillPanel::HideLoading_() {
    if (LoadingOverlay* loading = CanvasLoadingOverlay_()) loading->Hide();
}

void VideoStillPanel::HandleContinuebuttonClicked() {
    // Only starts the fade; the video resumes in CloseCompleted_, once the still is gone.
    if (isOpen()) Close();
}

void VideoStillPanel::HandleStillExited(const std::shared_ptr<ImageNodeData>&) {
    if (isOpen()) Close();
}

void VideoStillPanel::CloseCompleted_() {
    // With the node dropped, a picture or failure that arrives late is ignored by the handlers'
    // first check.
    imageNodeData_.reset();
    VideoManager::Instance()->Unpause();
}

}  // namespace ovf
