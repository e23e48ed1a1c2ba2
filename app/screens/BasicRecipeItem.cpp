/*
 * Runs one recipe card, which shows a single picture, a carousel or a video in the same top area.
 * SetContent fills it, Show starts the picture requests and listens for saved recipes, Hide stops
 * listening, and HandleHideAnimationCompleted resets the card for its next use. The name of the
 * current view decides whether the card can be clicked and whether it offers sharing.
 * videoPlaying_ ties the video to the sizes, so it has to be set before SetSizes runs. Carousel
 * holders and dots are borrowed from the resources manager and go back when hiding is complete.
 */
#include "app/screens/BasicRecipeItem.h"

#include <cmath>

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcesManager.h"
#include "app/core/StringExtensions.h"
#include "app/core/TextProcessingUtil.h"
#include "app/device/AnalyticsManager.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/screens/CardSizes.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/Pictures.h"
#include "app/screens/RatingItem.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenPartners.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/View.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "app/video/InteractiveVideoAddresses.h"
#include "app/video/VideoManager.h"
#include "engine/scene/Element.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/SnapScroll.h"

namespace ovf {

namespace {
using card_sizes::CurrentCanvasFitter;

bool CurrentViewIs(const char* name) { return ScreenNavigation::CurrentViewName() == name; }
}  // namespace

float BasicRecipeItem::TopPanelHeight(float canvasWidth, bool landscape, bool videoPlaying) {
    return card_sizes::TopPanelHeight(canvasWidth, landscape, videoPlaying);
}

float BasicRecipeItem::LandscapeInset(float canvasWidth) { return card_sizes::LandscapeInset(canvasWidth); }

void BasicRecipeItem::Init_() {
    // PrepareForShow, SetContent and SetSizes each call this, so whichever comes first binds the
    // children and the others pass through. A child that is absent leaves its handle empty.
    if (initialized_) return;
    engine::Element& root = element();
    if (engine::Element* top = root.Find("TopPanel")) topPanelLayoutElement_ = top->GetComponent<engine::LayoutElement>();
    // The same panel is kept twice: as the element that a video is placed under, and below as the
    // rectangle that gets sized.
    videoScreenParentTransform_ = root.Find("TopPanel/CenterPanel");
    topCenterPanel_ = FindComponent<engine::RectTransform>(root, "TopPanel/CenterPanel");
    // The picture holder is a child of the centre panel, so it can be switched off for a video
    // while the panel stays on.
    basicRecipeImage_ = root.Find("TopPanel/CenterPanel/ImageHolder");
    if (engine::Element* holder = basicRecipeImage_.get()) {
        recipeImage_ = FindComponent<engine::Image>(*holder, "Image");
        difficultyText_ = FindComponent<engine::Text>(*holder, "DifficultyText");
        shareButton_ = FindComponent<engine::Button>(*holder, "ShareButton");
        saveRecipeButton_ = FindComponent<SaveRecipeButton>(*holder, "SaveRecipeButton");
        playButton_ = holder->Find("PlayButton");
        playButtonVideoImage_ = holder->Find("PlayButton/VideoImage");
        playButtonInteractiveVideoImage_ = holder->Find("PlayButton/InteractiveVideoImage");
        newIndicator_ = holder->Find("NewIndicator");
        glutenFreeIcon_ = holder->Find("GlutenFreeIcon");
        imagesScrollRect_ = holder->Find("ImagesScrollRect");
        if (engine::Element* carousel = imagesScrollRect_.get()) {
            imagesScrollSnap_ = carousel->GetComponent<engine::SnapScroll>();
            imagesScrollContent_ = carousel->Find("ScrollContent");
            if (engine::SnapScroll* snap = imagesScrollSnap_.get()) {
                // The carousel dies with the card, so the call-back never outlives it.
                engine::Handle<BasicRecipeItem> self(this);
                snap->onPageChanged.Add([self](int page) {
                    if (BasicRecipeItem* card = self.get()) card->ShowPage_(page);
                });
            }
        }
        imagesScrollRectControlsPanel_ = holder->Find("ImagesScrollRectControlsPanel");
        if (engine::Element* controls = imagesScrollRectControlsPanel_.get()) paginationPanel_ = controls->Find("PaginationPanel");
    }
    title_ = FindComponent<engine::Text>(root, "BottomPanel/HeaderText");
    description_ = FindComponent<engine::Text>(root, "BottomPanel/DescriptionTextPro");
    ratingItem_ = FindComponent<RatingItem>(root, "BottomPanel/RatingItem");
    panelImage_ = FindComponent<engine::Image>(root, "BottomPanel");
    button_ = root.GetComponent<engine::Button>();
    // This sprite goes back on the picture when the card is put away; one that is set already is
    // kept.
    if (!defaultSprite) defaultSprite = pictures::PlaceholderSprite();
    if (RatingItem* rating = ratingItem_.get()) rating->Init();
    recipeImageHolders_.clear();
    paginationToggles_.clear();
    initialized_ = true;
}

void BasicRecipeItem::PrepareForShow() {
    Init_();
    // A live fitter here means the card is subscribed already, so a second call without Hide does
    // not add the handler twice.
    if (refitFitter_.get() != nullptr) return;
    if (CanvasFitter* fitter = CurrentCanvasFitter()) {
        fitter->OnCanvasRefit.Add(this, &BasicRecipeItem::HandleCanvasRefit_);
        // Remembered so that Hide unsubscribes from this very fitter, even if another is current
        // by then.
        refitFitter_ = fitter;
    }
}

void BasicRecipeItem::SetContent(Ref<Recipe> recipeIn, bool hasVideo, bool hasMultipleImages) {
    Init_();
    videoPlaying_ = false;
    recipe_ = std::move(recipeIn);
    // Without a recipe the card is not filled, and Show later skips its set-up as well.
    if (!recipe_) return;
    SetActive(playButton_.get(), hasVideo);
    if (hasVideo) {
        // Both icons lie inside the play button, so they need a choice only when the button shows.
        const bool interactive = !recipe_->interactive_video_id.empty();
        SetActive(playButtonInteractiveVideoImage_.get(), interactive);
        SetActive(playButtonVideoImage_.get(), !interactive);
    }
    // Saved recipes are looked up and reported by the uid as text.
    recipeUid_ = std::to_string(recipe_->uid);
    if (engine::Text* title = title_.get()) title->text(recipe_->name);
    if (engine::Text* description = description_.get())
        description->text(TextProcessingUtil::ProcessText(recipe_->short_description));
    if (engine::Text* difficulty = difficultyText_.get()) difficulty->text(ScreenTexts::Difficulty(recipe_->difficulty));
    SetActive(newIndicator_.get(), recipe_->is_new);
    SetActive(glutenFreeIcon_.get(), recipe_->gluten_free);
    if (RatingItem* rating = ratingItem_.get()) rating->SetContent(recipe_);

    // A video wins over the carousel: three pictures and a video give the single picture with a
    // play button. A card without the scroll element also falls back to the single picture.
    const bool carousel = hasMultipleImages && !hasVideo && imagesScrollRect_.get() != nullptr;
    SetActive(imagesScrollRect_.get(), carousel);
    SetActive(imagesScrollRectControlsPanel_.get(), carousel);
    SetActive(recipeImage_ ? &recipeImage_->element() : nullptr, !carousel);
    if (carousel) FillCarousel_();
}

void BasicRecipeItem::FillCarousel_() {
    // The pictures come from the current recipe of WWWManager and not from recipe_; without one,
    // or without its image list, no holders are made.
    const Ref<Recipe>& current = WWWManager::Instance()->currentRecipe();
    engine::Element* content = imagesScrollContent_.get();
    if (!current || !current->images || content == nullptr) return;
    ResourcesManager& resources = *ResourcesManager::Instance();
    for (const auto& image : *current->images) {
        engine::Element* holderElement = resources.GetResourceInstance(RECIPE_IMAGE_HOLDER);
        auto* holder = holderElement ? holderElement->GetComponent<RecipeImageHolder>() : nullptr;
        // A picture that gets no holder gets no dot either, which keeps the dots in line with the
        // pages.
        if (holder == nullptr) continue;
        holder->SetContent(image);
        holderElement->SetParent(content);
        // The lists only grow here; HandleHideAnimationCompleted gives the instances back and
        // empties them.
        recipeImageHolders_.emplace_back(holder);
        if (engine::Element* dots = paginationPanel_.get())
            if (engine::Element* dot = resources.GetResourceInstance(PAGINATION_TOGGLE)) {
                dot->SetParent(dots);
                paginationToggles_.emplace_back(dot);
            }
    }
    // No page change has been reported yet, so the first dot is marked by hand.
    ShowPage_(0);
}

// The dot of the page shown is raspberry, the others white.
void BasicRecipeItem::ShowPage_(int page) {
    // The position of a dot is its page number: on page 1 of three, dots 0 and 2 are white.
    for (std::size_t i = 0; i < paginationToggles_.size(); ++i)
        if (engine::Element* dot = paginationToggles_[i].get())
            if (auto* image = dot->GetComponent<engine::Image>())
                image->color(static_cast<int>(i) == page ? engine::Color::Bytes(0xC8, 0x38, 0x5A) : engine::Color::White());
}

void BasicRecipeItem::ChangeColor(int colorIndex) { card_sizes::TintPanel(panelImage_.get(), panelColors, colorIndex); }

bool BasicRecipeItem::CarouselActive_() const {
    engine::Element* carousel = imagesScrollRect_.get();
    // Being active in the hierarchy also covers the parents, so the carousel does not count while
    // a video has its picture holder switched off.
    return carousel != nullptr && carousel->activeInHierarchy() && imagesScrollSnap_.get() != nullptr;
}

void BasicRecipeItem::Show() {
    // The set-up runs once until HandleHideAnimationCompleted clears shown_; a further Show only
    // brings the carousel back to its first page.
    if (!shown_ && recipe_) {
        shown_ = true;
        if (engine::Button* card = button_.get()) card->interactable(!CurrentViewIs(View::RECIPE_DETAILS_VIEW));
        if (engine::Button* share = shareButton_.get()) SetActive(&share->element(), !CurrentViewIs(View::MAIN_MENU_VIEW));
        SavedRecipesManager& saved = *SavedRecipesManager::Instance();
        // The heart is read once here; later changes arrive through HandleOnRecipeSaved_.
        if (SaveRecipeButton* heart = saveRecipeButton_.get()) heart->DisplayAsSelected(saved.IsRecipeSaved(recipeUid_));
        // Fits the sprite that is on the card now; the fit is repeated when the requested picture
        // arrives.
        SetAspectRatio_();
        saved.OnRecipeSaved.Add(this, &BasicRecipeItem::HandleOnRecipeSaved_);
        const std::string url = pictures::FirstImageUrl(*recipe_);
        if (!url.empty()) {
            if (recipe_->images->size() >= 2 && CarouselActive_()) {
                // Each picture of the carousel fetches its own.
                for (auto& handle : recipeImageHolders_)
                    if (RecipeImageHolder* holder = handle.get()) holder->Show();
            } else {
                pictures::Request(this, &BasicRecipeItem::HandleOnImageReceived_, url, recipeImage_.get());
            }
        }
    }
    if (CarouselActive_() && imagesScrollSnap_->notOnFirstPage()) imagesScrollSnap_->GoToPage(0);
}

void BasicRecipeItem::HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    // The card may have been given another recipe, or none, since the request, so only a picture
    // whose id is the present first address is taken.
    if (!recipe_) return;
    const std::string url = pictures::FirstImageUrl(*recipe_);
    if (url.empty() || id != url) return;
    if (engine::Image* image = recipeImage_.get()) image->sprite(sprite);
    SetAspectRatio_();
}

void BasicRecipeItem::SetAspectRatio_() {
    engine::Image* image = recipeImage_.get();
    if (image != nullptr) pictures::Show(image, image->sprite());
}

void BasicRecipeItem::SetSizes() {
    Init_();
    engine::Element& root = element();
    // Lays the card out at once, so that the sizing below does not start from an outdated layout.
    if (auto* rect = root.GetComponent<engine::RectTransform>()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // Landscape or a playing video takes the video proportions; only portrait without a video
    // takes those of a picture.
    const float aspect = card_sizes::Landscape() || videoPlaying_ ? ASPECT_VIDEO : ASPECT_PICTURE;
    for (auto& handle : recipeImageHolders_)
        if (RecipeImageHolder* holder = handle.get()) holder->SetSizes(aspect);
    // The scroll is updated after a short delay, when the new holder sizes have had time to reach
    // the layout.
    if (CarouselActive_()) Invoke(&BasicRecipeItem::UpdateScrollLayout_, 0.1);
    card_sizes::Apply(topPanelLayoutElement_.get(), topCenterPanel_.get(), videoPlaying_);
}

void BasicRecipeItem::UpdateScrollLayout_() {
    if (engine::SnapScroll* snap = imagesScrollSnap_.get()) snap->UpdateLayout();
}

void BasicRecipeItem::HandleCanvasRefit_() { SetSizes(); }

void BasicRecipeItem::HandleBasicRecipeItemClicked() {
    // Show already makes the card unclickable here, but it does so only once per showing; this
    // check looks at the view of the moment and returns before the click is logged.
    if (CurrentViewIs(View::RECIPE_DETAILS_VIEW)) return;
    ScreenNavigation::LogButton("RecipeItem");
    if (recipe_) ScreenNavigation::OpenRecipe(recipe_);
}

void BasicRecipeItem::HandlePlayButtonClicked() {
    ScreenNavigation::LogButton("PlayVideoButton");
    if (!recipe_) return;
    // The choice has three steps: a broadcast video first, then a regular video by its address,
    // and the interactive one when that address is empty.
    if (!recipe_->video.empty()) {
        // A broadcast video: the player service's address plays in the in-app web view.
        WWWManager::Instance()->GetVideoURL(recipe_->video);
        return;
    }
    // The current recipe goes first, and the card's own recipe serves when none is current.
    const Ref<Recipe>& current = WWWManager::Instance()->currentRecipe() ? WWWManager::Instance()->currentRecipe() : recipe_;
    const bool interactive = current->video_url.empty();
    AnalyticsManager::TrackClick(recipe_->name, "", "", interactive ? "interactive_play" : "youtube_play");
    // Makes room for the player, which goes under the centre panel around this holder.
    SetActive(basicRecipeImage_.get(), false);
    VideoManager& videos = *VideoManager::Instance();
    // Removing first keeps a single registration when play is pressed again before the video has
    // ended.
    videos.OnVideoEnded.Remove(this, &BasicRecipeItem::HandleOnVideoEnded_);
    videos.OnVideoEnded.Add(this, &BasicRecipeItem::HandleOnVideoEnded_);
    videoPlaying_ = true;
    if (interactive)
        videos.PlayInteractiveVideoTutorial(InteractiveVideoFolderUrl(current->interactive_video_id),
                                            videoScreenParentTransform_.get());
    else
        videos.PlayRegularVideo(current->video_url, videoScreenParentTransform_.get());
    // Comes after videoPlaying_ is set, since the sizes for a video depend on it.
    SetSizes();
}

void BasicRecipeItem::HandleOnVideoEnded_() {
    // Has to come before SetSizes: it clears videoPlaying_, and only then does the card get its
    // picture sizes back.
    StopVideo_();
    VideoManager::Instance()->SetFullScreen(false);
    SetSizes();
}

void BasicRecipeItem::StopVideo_() {
    videoPlaying_ = false;
    if (VideoManager::Exists()) {
        VideoManager& videos = *VideoManager::Instance();
        // The handler goes before the video is stopped, so an end reported by the stop itself
        // would not come back into this card.
        videos.OnVideoEnded.Remove(this, &BasicRecipeItem::HandleOnVideoEnded_);
        videos.StopVideo();
    }
    SetActive(basicRecipeImage_.get(), true);
}

void BasicRecipeItem::HandleOnSaveRecipeButtonClicked() {
    ScreenNavigation::LogButton("SaveRecipeButton");
    SavedRecipesManager& saved = *SavedRecipesManager::Instance();
    if (saved.IsRecipeSaved(recipeUid_)) {
        // The heart is not redrawn in this method; HandleOnRecipeSaved_ does that when the manager
        // reports the change.
        saved.RemoveIDFromSavedRecipes(recipeUid_);
    } else {
        // Only saving is tracked as a like; taking a recipe off the list is not.
        AnalyticsManager::TrackClick(recipe_ ? recipe_->name : std::string(), "", "", "like_hartje");
        saved.AddIDToSavedRecipes(recipeUid_);
    }
    // Raised for saving and for removing alike, after the change, so listeners that ask the
    // manager find the new state.
    OnSaveButtonClicked.Raise(this);
}

void BasicRecipeItem::HandleOnRecipeSaved_(const std::string& uid, bool isSaved) {
    // The event can concern any recipe, so a card reacts only to its own uid.
    if (uid != recipeUid_) return;
    if (SaveRecipeButton* heart = saveRecipeButton_.get()) heart->DisplayAsSelected(isSaved);
}

void BasicRecipeItem::HandleShareRecipeButtonClicked() {
    ScreenNavigation::LogButton("ShareRecipeButton");
    // Without a recipe the name and the address are empty texts, and the share call still goes
    // out.
    const std::string name = recipe_ ? recipe_->name : std::string();
    AnalyticsManager::TrackClick(name, "", "", "recept_delen");
    const std::string message =
        StringExtensions::Format(ScreenTexts::Get(LanguageTextIDs::RECIPE_SHARE_MESSAGE), recipe_ ? recipe_->url : std::string());
    ScreenPartners::Current().ShareText(ScreenTexts::Get(LanguageTextIDs::SHARE_TITLE), message);
}

void BasicRecipeItem::Hide() {
    if (RatingItem* rating = ratingItem_.get()) rating->Hide();
    // Asking Exists first lets the card be hidden when there is no manager to unsubscribe from.
    if (SavedRecipesManager::Exists())
        SavedRecipesManager::Instance()->OnRecipeSaved.Remove(this, &BasicRecipeItem::HandleOnRecipeSaved_);
    // Listening ends here, while the picture and the video stay until the hide animation is over.
    pictures::StopListening(this, &BasicRecipeItem::HandleOnImageReceived_);
    if (CanvasFitter* fitter = refitFitter_.get()) fitter->OnCanvasRefit.Remove(this, &BasicRecipeItem::HandleCanvasRefit_);
    // Emptied so that the next PrepareForShow subscribes again.
    refitFitter_ = nullptr;
}

void BasicRecipeItem::HandleHideAnimationCompleted() {
    shown_ = false;
    if (RatingItem* rating = ratingItem_.get()) rating->HandleHideAnimationCompleted();
    // StopVideo_ also switches the picture holder back on, which the next use of the card relies
    // on.
    if (videoPlaying_) StopVideo_();
    ScreenPartners::Current().StopAndCleanupWebVideo();
    // A reused card then starts with the default picture and not with that of the last recipe.
    if (engine::Image* image = recipeImage_.get()) image->sprite(defaultSprite);
    for (auto& dot : paginationToggles_)
        if (engine::Element* e = dot.get()) ResourcesManager::Instance()->RemoveResourceInstance(e, false);
    for (auto& handle : recipeImageHolders_)
        if (RecipeImageHolder* holder = handle.get()) {
            // The holder finishes its own hiding before its element goes back to the resources
            // manager.
            holder->HandleHideAnimationCompleted();
            ResourcesManager::Instance()->RemoveResourceInstance(&holder->element(), false);
        }
    // Without this the next carousel would be added behind handles of returned instances, and dot
    // positions would no longer match the pages.
    recipeImageHolders_.clear();
    paginationToggles_.clear();
}

}  // namespace ovf
