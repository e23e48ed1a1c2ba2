/*
 * Fills a page's card with its texts, picture and play mark, and plays its video inside the card
 * or through the web video. A showing runs through PrepareForShow, SetContent, Show, Hide and
 * HandleHideAnimationCompleted, after which Show can take effect again. The play, end and hide
 * handlers share videoPlaying_ with SetSizes, so the flag has to be right before sizes are
 * applied.
 */
#include "app/screens/PageBasicsItem.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/SpriteTags.h"
#include "app/core/TextProcessingUtil.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/NewIndicationManager.h"
#include "app/screens/PageDetailsView.h"
#include "app/screens/PageVideoPlayback.h"
#include "app/screens/Pictures.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenPartners.h"
#include "app/ui/View.h"
#include "engine/scene/Element.h"

namespace ovf {

namespace {
// Trailing blanks and line breaks go, so that the arrow follows the last word.
std::string TrimEnd(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t'))
        text.pop_back();
    return text;
}
}  // namespace

// A regular video wins over an interactive one: with both, only the video face shows. With
// neither, the button is switched off and its faces are left as they were. The playable flag
// doesn't hide anything; it only decides whether the button takes taps.
void ShowPlayFace(engine::Element* playButton, engine::Element* videoFace, engine::Element* interactiveFace, bool regular,
                  bool interactive, bool playable) {
    SetActive(playButton, regular || interactive);
    if (!regular && !interactive) return;
    SetActive(videoFace, regular);
    SetActive(interactiveFace, !regular);
    if (playButton == nullptr) return;
    // A face that takes no taps lets them through to the card under it.
    if (auto* plate = playButton->GetComponent<engine::Image>()) plate->raycastTarget(playable);
    if (auto* button = playButton->GetComponent<engine::Button>()) button->interactable(playable);
}

void PageBasicsItem::Init_() {
    if (initialized_) return;
    engine::Element& root = element();
    if (engine::Element* top = root.Find("TopPanel")) topPanelLayoutElement_ = top->GetComponent<engine::LayoutElement>();
    videoScreenParentTransform_ = root.Find("TopPanel/CenterPanel");
    topCenterPanel_ = FindComponent<engine::RectTransform>(root, "TopPanel/CenterPanel");
    imageHolder_ = root.Find("TopPanel/CenterPanel/ImageHolder");
    if (engine::Element* holder = imageHolder_.get()) {
        image_ = FindComponent<engine::Image>(*holder, "Image");
        playButton_ = holder->Find("PlayButton");
        playButtonVideoImage_ = holder->Find("PlayButton/VideoImage");
        playButtonInteractiveVideoImage_ = holder->Find("PlayButton/InteractiveVideoImage");
        newIndicator_ = holder->Find("NewIndicator");
    }
    title_ = FindComponent<engine::Text>(root, "BottomPanel/HeaderText");
    description_ = FindComponent<engine::Text>(root, "BottomPanel/DescriptionTextPro");
    panelImage_ = FindComponent<engine::Image>(root, "BottomPanel");
    button_ = root.GetComponent<engine::Button>();
    // A sprite that is already set is kept; the placeholder only fills the gap.
    if (!defaultSprite) defaultSprite = pictures::PlaceholderSprite();
    initialized_ = true;
}

void PageBasicsItem::PrepareForShow() {
    Init_();
    // Paired with the Unsubscribe in Hide.
    refit_.Subscribe(this);
}

void PageBasicsItem::SetContent(Ref<Page> pageIn, bool videoIsPlayable, bool useNewIndicator, bool addMoreIndicator) {
    Init_();
    page_ = std::move(pageIn);
    if (!page_) return;
    const Page& page = *page_;
    imageUrl_ = pictures::ImageUrl(page.image);
    if (engine::Text* title = title_.get()) title->text(page.title);
    if (engine::Text* description = description_.get()) {
        std::string text = TextProcessingUtil::ProcessText(page.description);
        // A description ending in "oven.\n" becomes "oven.", one blank and the arrow; untrimmed,
        // the arrow would land on a line of its own.
        if (addMoreIndicator) text = TrimEnd(std::move(text)) + " " + SpriteTags::MORE_ARROW;
        description->text(text);
        // The page's own description decides, because the built text is never empty once the arrow
        // has been added.
        SetActive(&description->element(), !page.description.empty());
    }
    videoPlaying_ = false;
    const bool regular = !page.video.empty() || !page.video_url.empty();
    ShowPlayFace(playButton_.get(), playButtonVideoImage_.get(), playButtonInteractiveVideoImage_.get(), regular,
                 !page.interactive_video_id.empty(), videoIsPlayable);
    SetActive(newIndicator_.get(), useNewIndicator && NewIndicationManager::Instance()->IsNewPage(page));
}

void PageBasicsItem::ChangeColor(int colorIndex) { card_sizes::TintPanel(panelImage_.get(), panelColors, colorIndex); }

void PageBasicsItem::Show() {
    // A repeated Show does nothing until HandleHideAnimationCompleted clears shown_, so the
    // picture is requested once per showing.
    if (shown_ || !page_) return;
    shown_ = true;
    // On the details views the card is the page itself: it opens nothing.
    if (engine::Button* card = button_.get()) card->interactable(GetComponentInParent<PageDetailsView>() == nullptr);
    // Fits the sprite the image holds now; the page's own picture may arrive only later, through
    // HandleOnImageReceived_.
    SetAspectRatio_();
    if (!imageUrl_.empty()) pictures::Request(this, &PageBasicsItem::HandleOnImageReceived_, imageUrl_, image_.get());
}

void PageBasicsItem::HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    pictures::TakeIfOwn(image_.get(), imageUrl_, id, sprite);
}

void PageBasicsItem::SetAspectRatio_() {
    if (engine::Image* image = image_.get()) pictures::Show(image, image->sprite());
}

void PageBasicsItem::SetSizes() {
    Init_();
    // The sizes depend on videoPlaying_, so this has to run again after each change of that flag
    // while the card is shown.
    card_sizes::Apply(topPanelLayoutElement_.get(), topCenterPanel_.get(), videoPlaying_);
}

void PageBasicsItem::Hide() {
    refit_.Unsubscribe(this);
    // From here on a picture still under way no longer reaches the card, even while the hide
    // animation runs.
    pictures::StopListening(this, &PageBasicsItem::HandleOnImageReceived_);
}

void PageBasicsItem::HandleHideAnimationCompleted() {
    shown_ = false;
    if (videoPlaying_) StopVideo_();
    // Called whatever videoPlaying_ says, because a broadcast video started from this card never
    // sets that flag.
    ScreenPartners::Current().StopAndCleanupWebVideo();
    pictures::StopListening(this, &PageBasicsItem::HandleOnImageReceived_);
    // Puts the default back, so a card used again doesn't begin with the former page's picture.
    if (engine::Image* image = image_.get()) image->sprite(defaultSprite);
}

void PageBasicsItem::HandlePageBasicsItemClicked() {
    ScreenNavigation::LogButton("PageItem");
    if (!page_) return;
    // The page is handed over through WWWManager before the view opens, since OpenView is told
    // only which view to show.
    WWWManager::Instance()->currentPage(page_);
    ScreenNavigation::OpenView(page_->type == Page::TYPE_ARTICLE ? View::ARTICLE_DETAILS_VIEW : View::VIDEO_DETAILS_VIEW);
}

void PageBasicsItem::HandlePlayButtonClicked() {
    ScreenNavigation::LogButton("PlayVideoButton");
    if (!page_) return;
    const Page& page = *page_;
    if (!page.video.empty()) {
        // A broadcast video: the platform's player opens in the web video, never in the card.
        WWWManager::Instance()->GetVideoURL(page.video);
        // Leaves before videoPlaying_ is set, so the card keeps its picture and its sizes.
        return;
    }
    // A video address comes before an interactive id: with both set this is false and the click is
    // tracked as "youtube_play".
    const bool interactive = page.video_url.empty();
    AnalyticsManager::TrackClick(page.title, "", "", interactive ? "interactive_play" : "youtube_play");
    // Other cards' videos are stopped before this one starts, and this card is left out of that.
    PageDetailsView::StopVideosOtherThan(this);
    videoPlaying_ = true;
    page_video::Play(this, imageHolder_.get(), videoScreenParentTransform_.get(), page.video_url, page.interactive_video_id);
    SetSizes();
}

void PageBasicsItem::HandleOnVideoEnded_() {
    // Clears videoPlaying_ first, so that SetSizes below lays the card out for its picture again.
    StopVideo_();
    page_video::LeaveFullScreen();
    SetSizes();
}

void PageBasicsItem::StopVideo_() {
    videoPlaying_ = false;
    page_video::Stop(this, imageHolder_.get());
}

}  // namespace ovf
