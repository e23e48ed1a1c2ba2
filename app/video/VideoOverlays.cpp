/*
 * Draws the tappable items laid over a playing interactive video: link buttons, text panels and
 * pictures, plus a button that switches between the main and the secondary track. An item is first
 * prepared with its node, which finds its elements once and fills them, and is then shown and
 * hidden with fades that raise a completion event. A tap hands the node's link to one shared
 * method, which opens an address or asks the video manager for another video. Pictures arrive
 * later through the image manager's event and are matched by address. The track button has no
 * fades and follows the manager's video node events.
 */
#include "app/video/VideoOverlays.h"

#include "app/backend/www/WWWManager.h"
#include "app/ui/ViewsManager.h"
#include "app/video/FindPart.h"
#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/VideoManager.h"
#include "engine/io/Log.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Tween.h"

namespace ovf {

namespace {

std::string LoadedFolder() {
    const auto& data = VideoManager::Instance()->InteractiveVideoData();
    return data ? data->Path : std::string();
}

}  // namespace

bool IsImageOfNode(const std::string& receivedId, const std::string& folderUrl, const ImageNodeData& node) {
    return !node.ImagePath.empty() && receivedId == ImageFileUrl(folderUrl, node);
}

// ---- The family ----

void VideoOverlay::InitOnce_() {
    // PrepareForShow calls this each time, so an overlay can be reused. Without the flag,
    // FindElements_ would add the click handler again and one tap would act twice.
    if (initialized_) return;
    initialized_ = true;
    button_ = GetComponent<engine::Button>();
    FindElements_();
}

void VideoOverlay::Show(bool animateIn) {
    // The subclass hook runs even without animation, because VideoImage requests its picture
    // there.
    OnShow_();
    if (!animateIn) return;
    // A fade still under way is stopped first, so that two fades do not drive the same alphas. The
    // callback holds a handle rather than this, since the overlay may be gone when the fade ends.
    engine::Tweens::Stop(this);
    engine::Handle<VideoOverlay> self(this);
    fade_.FadeIn(this, SHOW_ANIMATION_DURATION_, [self] {
        if (VideoOverlay* overlay = self.get()) overlay->OnShowAnimationCompleted.Raise(overlay);
    });
}

void VideoOverlay::Hide(bool animateIn) {
    // Without animation there is no fade and no completion event either, so a caller must not wait
    // for one.
    if (!animateIn) return;
    engine::Tweens::Stop(this);
    engine::Handle<VideoOverlay> self(this);
    fade_.FadeOut(this, HIDE_ANIMATION_DURATION_, [self] {
        if (VideoOverlay* overlay = self.get()) overlay->OnHideAnimationCompleted.Raise(overlay);
    });
}

void VideoOverlay::SetTappable_(const LinkData* link) {
    // The same conditions as in FollowLink_: a link with neither an address nor a video leaves the
    // button dead.
    const bool tappable = link != nullptr && (!link->Url.empty() || link->InteractiveVideoLinkData);
    if (engine::Button* button = button_.get()) button->interactable(tappable);
}

void VideoOverlay::FollowLink_(const LinkData* link, bool storeInHistory) {
    if (link == nullptr) return;
    // The address wins when a link carries both an address and a video.
    if (!link->Url.empty()) {
        engine::Platform::OpenURL(link->Url);
        return;
    }
    if (!link->InteractiveVideoLinkData) return;
    // Switched off before loading starts, so that a further tap does not start a second load.
    ViewsManager::Instance()->DisableInteraction();
    VideoManager::Instance()->PlayInteractiveVideo(InteractiveVideoFolderUrl(*link->InteractiveVideoLinkData),
                                                   link->InteractiveVideoLinkData->StartSegment, nullptr,
                                                   std::nullopt, storeInHistory);
}

// ---- Buttons ----

const char* VideoButton::TemplateFor(const ButtonNodeData& node) {
    // A node without a link also gets the video template.
    return node.LinkData && !node.LinkData->Url.empty() ? TEMPLATE_URL : TEMPLATE_VIDEO;
}

void VideoButton::FindElements_() {
    backgroundImage_ = GetComponent<engine::Image>();
    text_ = FindPart<engine::Text>(element(), "Text");
    fade_.Collect({backgroundImage_.get(), text_.get()});
    if (engine::Button* button = button_.get()) button->onClick.Add(this, &VideoButton::HandleVideoButtonClicked);
}

void VideoButton::PrepareForShow(const std::shared_ptr<ButtonNodeData>& node) {
    InitOnce_();
    buttonNodeData_ = node;
    if (engine::Text* text = text_.get()) text->text(node ? node->Text : std::string());
    SetTappable_(node ? node->LinkData.get() : nullptr);
}

void VideoButton::HandleVideoButtonClicked() {
    // The link is dereferenced below, before FollowLink_ could make its own null check.
    if (!buttonNodeData_ || !buttonNodeData_->LinkData) return;
    const auto& link = buttonNodeData_->LinkData;
    // A link to another video's start remembers this one; a link into its middle does not.
    const bool store = link->InteractiveVideoLinkData && link->InteractiveVideoLinkData->StartSegment == 0;
    // StartSegment 0 gives store = true, StartSegment 2 gives false. For an address the flag has
    // no effect, as FollowLink_ returns before using it.
    FollowLink_(link.get(), store);
}

// ---- Text panels ----

void VideoTextPanel::FindElements_() {
    backgroundImage_ = GetComponent<engine::Image>();
    headerText_ = FindPart<engine::Text>(element(), "HeaderText");
    subheaderText_ = FindPart<engine::Text>(element(), "SubheaderText");
    messageText_ = FindPart<engine::Text>(element(), "MessageText");
    fade_.Collect({backgroundImage_.get(), headerText_.get(), subheaderText_.get(), messageText_.get()});
    if (engine::Button* button = button_.get())
        button->onClick.Add(this, &VideoTextPanel::HandleVideoTextPanelClicked);
}

void VideoTextPanel::PrepareForShow(const std::shared_ptr<TextNodeData>& node) {
    InitOnce_();
    textNodeData_ = node;
    // A null node blanks the lines, so a reused panel does not keep the text of its previous node.
    if (engine::Text* t = headerText_.get()) t->text(node ? node->Title : std::string());
    if (engine::Text* t = subheaderText_.get()) t->text(node ? node->Subtitle : std::string());
    if (engine::Text* t = messageText_.get()) t->text(node ? node->Text : std::string());
    // Empty lines take no room.
    if (engine::Text* t = subheaderText_.get()) t->element().SetActive(node && !node->Subtitle.empty());
    if (engine::Text* t = messageText_.get()) t->element().SetActive(node && !node->Text.empty());
    SetTappable_(node ? node->LinkData.get() : nullptr);
}

void VideoTextPanel::HandleVideoTextPanelClicked() {
    if (textNodeData_) FollowLink_(textNodeData_->LinkData.get(), true);
}

// ---- Images ----

void VideoImage::FindElements_() {
    image_ = GetComponent<engine::Image>();
    rectTransform_ = GetComponent<engine::RectTransform>();
    // Taken before any picture has replaced it; later uses and the end of hiding restore this
    // sprite.
    if (engine::Image* image = image_.get()) defaultSprite_ = image->sprite();
    fade_.Collect({image_.get()});
    if (engine::Button* button = button_.get()) button->onClick.Add(this, &VideoImage::HandleVideoImageClicked);
}

void VideoImage::PrepareForShow(const std::shared_ptr<ImageNodeData>& node) {
    InitOnce_();
    imageNodeData_ = node;
    if (engine::Image* image = image_.get()) image->sprite(defaultSprite_);
    // The size stays zero until HandleOnImageReceived_ sets it from the picture, so a reused
    // overlay does not show the previous picture's size.
    if (engine::RectTransform* rect = rectTransform_.get()) rect->sizeDelta({0, 0});
    SetTappable_(node ? node->LinkData.get() : nullptr);
}

void VideoImage::OnShow_() {
    if (!imageNodeData_ || imageNodeData_->ImagePath.empty()) return;
    WWWManager* www = WWWManager::Instance();
    // Removing first keeps a repeated Show from registering the handler twice.
    www->OnImageReceived.RemoveAll(this);
    www->OnImageReceived.Add(this, &VideoImage::HandleOnImageReceived_);
    // The address is stored before the request because the handler compares arriving ids with it.
    imageUrl_ = ImageFileUrl(LoadedFolder(), *imageNodeData_);
    www->GetImage(imageUrl_, false, false);
}

void VideoImage::HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    // The event also reports pictures that others asked for, so anything but this overlay's own
    // address is ignored.
    if (!imageNodeData_ || imageNodeData_->ImagePath.empty() || id != imageUrl_ || !sprite) return;
    if (engine::Image* image = image_.get()) image->sprite(sprite);
    // A 400 x 300 sprite is laid out at 200 x 150.
    if (engine::RectTransform* rect = rectTransform_.get())
        rect->sizeDelta({sprite->rect.width * 0.5f, sprite->rect.height * 0.5f});
}

void VideoImage::HandleVideoImageClicked() {
    if (imageNodeData_) FollowLink_(imageNodeData_->LinkData.get(), true);
}

void VideoImage::StopListening_() {
    // Exists is asked first because this also runs from OnDestroy, when the image manager may
    // already be gone.
    if (WWWManager::Exists()) WWWManager::Instance()->OnImageReceived.RemoveAll(this);
}

void VideoImage::HandleHideAnimationCompleted() {
    // Unsubscribing comes first, so a late picture cannot undo the reset below.
    StopListening_();
    if (engine::Image* image = image_.get()) image->sprite(defaultSprite_);
    if (engine::RectTransform* rect = rectTransform_.get()) rect->sizeDelta({0, 0});
}

void VideoImage::OnDestroy() {
    StopListening_();
}

// ---- The perspective button ----

void VideoPerspectiveButton::Init() {
    if (initialized_) return;
    initialized_ = true;
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add(this, &VideoPerspectiveButton::HandleVideoPerspectiveButtonClicked);
}

void VideoPerspectiveButton::PrepareForShow() {
    // Starts inactive; entering a node off the main track is what makes it appear.
    element().SetActive(false);
    VideoManager* manager = VideoManager::Instance();
    // Drops earlier subscriptions, so that preparing twice does not register the handlers twice.
    Hide();
    manager->OnVideoNodeEntered.Add(this, &VideoPerspectiveButton::HandleVideoNodeEntered_);
    manager->OnVideoNodeExited.Add(this, &VideoPerspectiveButton::HandleVideoNodeExited_);
}

void VideoPerspectiveButton::Hide() {
    // Only unsubscribes and leaves the element's active state alone. OnDestroy comes here too,
    // hence the check that the manager still exists.
    if (!VideoManager::Exists()) return;
    VideoManager* manager = VideoManager::Instance();
    manager->OnVideoNodeEntered.RemoveAll(this);
    manager->OnVideoNodeExited.RemoveAll(this);
}

void VideoPerspectiveButton::HandleVideoNodeEntered_(const std::shared_ptr<VideoNodeData>& node) {
    // Main track nodes are ignored both here and on exit, so a change of file on the main track
    // does not affect the button.
    if (node && node->TrackType != TrackType::MainVideo) element().SetActive(true);
}

void VideoPerspectiveButton::HandleVideoNodeExited_(const std::shared_ptr<VideoNodeData>& node) {
    if (node && node->TrackType != TrackType::MainVideo) element().SetActive(false);
}

void VideoPerspectiveButton::HandleVideoPerspectiveButtonClicked() {
    VideoManager* manager = VideoManager::Instance();
    // The target is read from the manager at each tap, so the button keeps no track state that
    // could fall out of step.
    manager->SetActiveTrack(manager->IsOnSecondaryTrack() ? TrackType::MainVideo : TrackType::SecondaryVideo);
}

}  // namespace ovf
