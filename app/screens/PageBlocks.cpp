/*
 * Runs the text, picture and video blocks of a page, each taken through the same round: prepare,
 * fill with content, show, hide, then release once the hide animation is over. Preparing
 * subscribes a block to canvas refits and hiding ends that, so a refit reaches it only in between.
 * Filling a picture or video block just stores its picture's address; the request goes out when
 * the block is shown. A video block adds a playing flag, which its sizing reads and which decides
 * whether a video has to be stopped on release.
 */
#include "app/screens/PageBlocks.h"

#include "app/core/TextProcessingUtil.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/PageBasicsItem.h"
#include "app/screens/PageDetailsView.h"
#include "app/screens/PageVideoPlayback.h"
#include "app/screens/Pictures.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenPartners.h"
#include "app/ui/View.h"
#include "app/video/VideoManager.h"

namespace ovf {

void PageTextItem::Init_() {
    if (initialized_) return;
    title_ = FindComponent<engine::Text>(element(), "HeaderText");
    description_ = FindComponent<engine::Text>(element(), "DescriptionTextPro");
    measure_ = GetComponent<ReadingMeasure>();
    initialized_ = true;
}

void PageTextItem::PrepareForShow() {
    Init_();
    refit_.Subscribe(this);
}

void PageTextItem::SetSizes() {
    Init_();
    if (ReadingMeasure* measure = measure_.get()) measure->Apply();
}

void PageTextItem::Hide() { refit_.Unsubscribe(this); }

void PageTextItem::SetContent(const std::string& title, const std::string& description) {
    Init_();
    if (engine::Text* label = title_.get()) {
        label->text(title);
        // Set on every fill, so an instance that had no heading before gets it back when the next
        // title isn't empty.
        SetActive(&label->element(), !title.empty());
    }
    if (engine::Text* label = description_.get()) label->text(TextProcessingUtil::ProcessText(description));
    SetSizes();
}

void PagePictureBlock::Init_() {
    if (initialized_) return;
    engine::Element& root = element();
    layoutElement_ = GetComponent<engine::LayoutElement>();
    centerPanelElement_ = root.Find("CenterPanel");
    centerPanel_ = FindComponent<engine::RectTransform>(root, "CenterPanel");
    imageHolder_ = root.Find("CenterPanel/ImageHolder");
    if (engine::Element* holder = imageHolder_.get()) image_ = FindComponent<engine::Image>(*holder, "Image");
    // A sprite authored in the template wins; the shared placeholder only fills the gap.
    if (!defaultSprite) defaultSprite = pictures::PlaceholderSprite();
    initialized_ = true;
}

void PagePictureBlock::PrepareForShow() {
    Init_();
    refit_.Subscribe(this);
}

void PagePictureBlock::Show() {
    if (shown_) return;
    shown_ = true;
    SetAspectRatio_();
    if (!imageUrl_.empty()) pictures::Request(this, &PagePictureBlock::HandleOnImageReceived_, imageUrl_);
}

void PagePictureBlock::HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    pictures::TakeIfOwn(image_.get(), imageUrl_, id, sprite);
}

void PagePictureBlock::SetAspectRatio_() {
    if (engine::Image* image = image_.get()) pictures::Show(image, image->sprite());
}

void PagePictureBlock::SetSizes() {
    Init_();
    // The frame depends on the playing flag, so code that changes the flag has to call SetSizes
    // again afterwards.
    card_sizes::Apply(layoutElement_.get(), centerPanel_.get(), VideoPlaying_());
}

void PagePictureBlock::Hide() { refit_.Unsubscribe(this); }

void PagePictureBlock::HandleHideAnimationCompleted() {
    shown_ = false;
    ReleaseVideo_();
    // With the listener gone, a picture that arrives late can't replace the placeholder set below.
    pictures::StopListening(this, &PagePictureBlock::HandleOnImageReceived_);
    if (engine::Image* image = image_.get()) image->sprite(defaultSprite);
}

void PageImageItem::SetContent(Ref<ImageData> imageDataIn) {
    Init_();
    imageData_ = std::move(imageDataIn);
    imageUrl_ = pictures::ImageUrl(imageData_);
}

void PageImageItem::HandleThemeBasicsItemClicked() {
    if (ScreenNavigation::CurrentViewName() == View::RECIPE_DETAILS_VIEW) return;
    ScreenNavigation::LogButton("ThemeBasicsItem");
}

void PageVideoItem::SetContent(const std::string& videoUrlIn, const std::string& interactiveVideoIdIn,
                               const std::string& imageUrlIn) {
    Init_();
    videoUrl_ = videoUrlIn;
    interactiveVideoId_ = interactiveVideoIdIn;
    imageUrl_ = imageUrlIn;
    videoPlaying_ = false;
    if (engine::Element* holder = imageHolder_.get()) {
        playButton_ = holder->Find("PlayButton");
        // Each address sets its own flag: an empty videoUrl_ with an interactive id passes false
        // and true, which asks for the interactive face.
        ShowPlayFace(playButton_.get(), holder->Find("PlayButton/VideoImage"), holder->Find("PlayButton/InteractiveVideoImage"),
                     !videoUrl_.empty(), !interactiveVideoId_.empty(), true);
    }
}

void PageVideoItem::HandlePlayButtonClicked() {
    ScreenNavigation::LogButton("PlayVideoButton");
    if (videoUrl_.empty() && interactiveVideoId_.empty()) return;
    // The order matters: the other blocks and the player are stopped first, then the flag goes up
    // and the new video starts, and SetSizes comes last because it reads that flag.
    PageDetailsView::StopVideosOtherThan(this);
    VideoManager::Instance()->StopVideo();
    videoPlaying_ = true;
    page_video::Play(this, imageHolder_.get(), centerPanelElement_.get(), videoUrl_, interactiveVideoId_);
    SetSizes();
}

void PageVideoItem::HandleOnVideoEnded_() {
    StopVideo_();
    page_video::LeaveFullScreen();
    SetSizes();
}

// Leaves the frame's size alone. Callers that keep the block on screen follow with SetSizes;
// ReleaseVideo_ doesn't, since the block is going away.
void PageVideoItem::StopVideo_() {
    videoPlaying_ = false;
    page_video::Stop(this, imageHolder_.get());
}

void PageVideoItem::ReleaseVideo_() {
    if (videoPlaying_) StopVideo_();
    ScreenPartners::Current().StopAndCleanupWebVideo();
}

}  // namespace ovf
