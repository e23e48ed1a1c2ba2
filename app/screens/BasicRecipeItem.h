#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "app/screens/RatingItem.h"
#include "app/widgets/RecipeImageHolder.h"
#include "app/widgets/SaveRecipeButton.h"
#include "app/widgets/ScrollRectItem.h"
#include "app/ui/CanvasFitter.h"
#include "engine/loop/Event.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/SnapScroll.h"

namespace ovf {

// The large card of one recipe: a picture area (one picture, a carousel of pictures with page dots,
// or, on the details view, the portrait video player) with the difficulty, gluten-free, new, play,
// heart and share marks, and below it the title, the short description and the rating. How it
// behaves depends on the view that is current: on the details view it cannot be tapped and plays
// video; on the home feed it has no share button.
//
// "TopPanel/CenterPanel" is the portrait video container: the video engine puts its player and the
// video controls there while a video plays in the card, and the picture holder beside it hides.
class BasicRecipeItem : public ScrollRectItem {
  public:
    using BasicRecipeItemEvent = engine::Event<BasicRecipeItem*>;

    static constexpr float ASPECT_VIDEO = 1.7777778f;    // 16:9
    static constexpr float ASPECT_PICTURE = 1.4545455f;  // 16:11
    static constexpr const char* RECIPE_IMAGE_HOLDER = "UI/_General/RecipeImageHolder";
    static constexpr const char* PAGINATION_TOGGLE = "UI/_General/PaginationToggle";

    // The top panel's height for a canvas width: 400 in landscape, otherwise the width over the
    // picture's or the playing video's aspect, to the nearest whole number with halves to the even one.
    static float TopPanelHeight(float canvasWidth, bool landscape, bool videoPlaying);
    // The centre panel's left and right inset in landscape.
    static float LandscapeInset(float canvasWidth);

    void Init_();
    void PrepareForShow();
    void SetContent(Ref<Recipe> recipeIn, bool hasVideo, bool hasMultipleImages);
    void ChangeColor(int colorIndex);
    // Runs once per showing; again it only returns the carousel to its first page.
    void Show() override;
    void SetSizes();
    void Hide();
    void HandleHideAnimationCompleted();

    void HandleBasicRecipeItemClicked();
    void HandlePlayButtonClicked();
    void HandleOnSaveRecipeButtonClicked();
    void HandleShareRecipeButtonClicked();

    void HandleOnImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);
    void HandleOnRecipeSaved_(const std::string& uid, bool isSaved);
    void HandleOnVideoEnded_();
    void HandleCanvasRefit_();

    // Authored in the template.
    std::shared_ptr<engine::Sprite> defaultSprite;
    std::vector<engine::Color> panelColors;

    BasicRecipeItemEvent OnSaveButtonClicked;

    const Ref<Recipe>& recipe() const { return recipe_; }
    const std::string& recipeUid() const { return recipeUid_; }
    bool shown() const { return shown_; }
    bool videoPlaying() const { return videoPlaying_; }
    engine::Image* recipeImage() const { return recipeImage_.get(); }
    engine::Element* videoScreenParentTransform() const { return videoScreenParentTransform_.get(); }
    engine::SnapScroll* imagesScrollSnap() const { return imagesScrollSnap_.get(); }
    std::size_t imageCount() const { return recipeImageHolders_.size(); }

  private:
    void SetAspectRatio_();
    void UpdateScrollLayout_();
    void StopVideo_();
    bool CarouselActive_() const;
    void FillCarousel_();
    void ShowPage_(int page);

    engine::Handle<engine::Button> shareButton_;
    engine::Handle<engine::LayoutElement> topPanelLayoutElement_;
    engine::Handle<engine::RectTransform> topCenterPanel_;
    engine::Handle<engine::Image> panelImage_;
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Image> recipeImage_;
    engine::Handle<engine::Text> difficultyText_;
    engine::Handle<engine::Text> title_;
    engine::Handle<engine::Text> description_;
    engine::Handle<SaveRecipeButton> saveRecipeButton_;
    engine::Handle<engine::Element> playButton_;
    engine::Handle<engine::Element> playButtonVideoImage_;
    engine::Handle<engine::Element> playButtonInteractiveVideoImage_;
    engine::Handle<engine::Element> basicRecipeImage_;
    engine::Handle<engine::Element> videoScreenParentTransform_;
    engine::Handle<engine::Element> newIndicator_;
    engine::Handle<engine::Element> glutenFreeIcon_;
    engine::Handle<RatingItem> ratingItem_;
    engine::Handle<engine::Element> imagesScrollRect_;
    engine::Handle<engine::SnapScroll> imagesScrollSnap_;
    engine::Handle<engine::Element> imagesScrollContent_;
    engine::Handle<engine::Element> imagesScrollRectControlsPanel_;
    engine::Handle<engine::Element> paginationPanel_;
    std::vector<engine::Handle<RecipeImageHolder>> recipeImageHolders_;
    std::vector<engine::Handle<engine::Element>> paginationToggles_;
    bool videoPlaying_ = false;
    Ref<Recipe> recipe_;
    std::string recipeUid_;
    bool initialized_ = false;
    bool shown_ = false;
    engine::Handle<CanvasFitter> refitFitter_;
};

}  // namespace ovf
