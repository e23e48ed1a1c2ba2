#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/backend/records/Records.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/InstructionsItem.h"
#include "app/screens/MoreFoodCategoryItem.h"
#include "app/screens/RecipeIngredientsListItem.h"
#include "app/ui/AnimatedView.h"
#include "app/ui/Popup.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Element.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// "RecipeDetailsView": the current recipe in full. The record handed over may hold only the uid: every
// showing fetches the whole recipe (unless the record says it is complete) and builds, under the recipe
// card, the basic facts, the baker or the book, the ingredients and the steps by recipe part with a
// timer for each duration a step names, the photo prompt and the suggested recipes. Two anchor buttons
// scroll to the ingredients and the instructions. While the view is on screen the display stays awake.
class RecipeDetailsView : public AnimatedView {
  public:
    static constexpr float ANCHOR_SCROLL_DURATION = 0.4f;
    static constexpr int SUGGESTIONS_COLOR_INDEX = 3;

    // "1 u 30 m" for 90 minutes; the panel shows only for more than 0.
    static std::string PrepTimeText(int32_t cooktime);
    // The normalised vertical scroll position (1 the top, 0 the bottom) that brings a point of the
    // content position units below its top (given as 0 or less, as the layout has it) to the top of the
    // view, kept within 0..1; nothing when the content is no taller than the view.
    static std::optional<float> AnchorTarget(float position, float contentHeight, float viewHeight);

    // The app going away with the view on screen lets the display go too.
    ~RecipeDetailsView() override;

    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;
    void HandleShowAnimationCompleted_() override;
    void HandleHideAnimationCompleted_() override;
    void OnApplicationPause(bool pause) override;

    void HandleRecipeDetailsReceived_();
    void HandlePhotoButtonClicked();
    void HandleAddToShoppingListButtonClicked();
    void HandleBookButtonClicked();
    void HandleNotesButtonClicked();
    void HandleAnchorButtonIngredientsClicked();
    void HandleAnchorButtonInstructionsClicked();

    void HandleBakerImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);
    void HandlePopupCancelled_(Popup* popup);
    void HandlePopupConfirmed_(Popup* popup);

    bool addedToShoppingList() const { return addedToShoppingList_; }
    float targetNormalizedScrollPosition() const { return targetNormalizedScrollPosition_; }
    bool filled() const { return filled_; }
    engine::ScrollRect* scrollRect() const { return scrollRect_.get(); }
    BasicRecipeItem* basicRecipeItem() const { return basicRecipeItem_.get(); }
    RecipeIngredientsListItem* recipeIngredientsListItem() const { return recipeIngredientsListItem_.get(); }
    InstructionsItem* instructionsItem() const { return instructionsItem_.get(); }
    MoreFoodCategoryItem* moreFoodCategoryItem() const { return moreFoodCategoryItem_.get(); }

  protected:
    bool EnablesInteractionWhenShown_() const override { return true; }

  private:
    void SetAddToShoppingListButton_();
    void SetNotesButton_();
    void SetPrepTime_(int32_t cooktime);
    void SetOrigin_(const Recipe& recipe);
    void NavigateToAnchorPosition_(float position);
    // The element's top edge below the scroll content's top, as 0 or less.
    float PositionInContent_(engine::Element* target) const;
    void HoldScreenAwake_(bool hold);
    void StopListening_();

    engine::Handle<engine::ScrollRect> scrollRect_;
    engine::Handle<engine::RectTransform> scrollRectRectTransform_;
    engine::Handle<engine::RectTransform> scrollContentRectTransform_;
    engine::Handle<engine::Element> bakerPanel_;
    engine::Handle<engine::Image> bakerImage_;
    engine::Handle<engine::Text> bakerName_;
    engine::Handle<engine::Text> recipeByText_;
    engine::Handle<engine::Element> bookPanel_;
    engine::Handle<engine::Text> recipeFromText_;
    engine::Handle<engine::Text> bookTitleText_;
    engine::Handle<engine::Text> bookPublisherText_;
    engine::Handle<engine::Element> bookButton_;
    engine::Handle<engine::Element> prepTimePanel_;
    engine::Handle<engine::Text> prepTimeText_;
    engine::Handle<engine::Element> glutenFreePanel_;
    engine::Handle<engine::Text> glutenFreeText_;
    engine::Handle<engine::Text> photoText_;
    engine::Handle<BasicRecipeItem> basicRecipeItem_;
    engine::Handle<RecipeIngredientsListItem> recipeIngredientsListItem_;
    engine::Handle<engine::Text> addToShoppingListButtonText_;
    engine::Handle<engine::Text> notesButtonText_;
    engine::Handle<InstructionsItem> instructionsItem_;
    engine::Handle<MoreFoodCategoryItem> moreFoodCategoryItem_;
    engine::Handle<engine::Text> anchorButtonIngredientsText_;
    engine::Handle<engine::Text> anchorButtonInstructionsText_;
    bool addedToShoppingList_ = false;
    std::string addToShoppinglistText_;
    std::string removeFromShoppinglistText_;
    std::shared_ptr<engine::Sprite> defaultBakerSprite_;
    float targetNormalizedScrollPosition_ = 1;
    bool filled_ = false;
    bool screenHeld_ = false;
};

}  // namespace ovf
