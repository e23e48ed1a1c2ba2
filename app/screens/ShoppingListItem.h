#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/backend/records/Records.h"
#include "app/core/ResourcePaths.h"
#include "app/screens/ShoppingIngredientItem.h"
#include "engine/loop/Event.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace ovf {

class Popup;

// One recipe on the shopping lists view (template "UI/ShoppingLists/ShoppingListItem"): the top panel
// with the recipe's picture and name opens and closes the card; below it, the recipe's shopping list
// line by line, then the buttons that share the list as text and take the recipe off the list. A
// card is open from the start when its recipe is the only one listed.
class ShoppingListItem : public engine::Component {
  public:
    using ShoppingListItemEvent = engine::Event<ShoppingListItem*>;

    static constexpr const char* TEMPLATE = ResourcePaths::SHOPPING_LIST_ITEM;
    static constexpr float ANIMATION_DURATION_ = 0.3f;
    static constexpr const char* LINE_SEPARATOR = "\r\n";
    // A line's element is named this and its index ("ShoppingIngredientItem_3").
    static constexpr const char* LINE_NAME_PREFIX = "ShoppingIngredientItem_";

    // The two colours of the top panel, set in the template.
    engine::Color alternativePanelColor{0.99f, 0.94f, 0.87f, 1};
    engine::Color alternativePanelColor2 = engine::Color::White();

    // Raised after the viewer confirmed taking the recipe off the list.
    ShoppingListItemEvent OnItemDeleted;

    void SetContent(Ref<Recipe> recipe);
    // Asks for the recipe's first picture.
    void Show();
    void FlipColor(bool flip);
    void HandleHideAnimationCompleted();
    void HandleButtonClicked();
    void HandleRemoveButtonClicked();
    void HandleShareButtonClicked();
    void LateUpdate() override;
    void OnDestroy() override;

    // The recipe's shopping list split at every line break, empty pieces kept: a line's index is its
    // place here.
    static std::vector<std::string> Lines(std::string_view shoppingList);
    // Empty lines and lines of one blank are not shown (their indexes stay taken).
    static bool IsShownLine(std::string_view line);
    // The list as shared: the name, a blank line, "- " and each shown line, a blank line, the app's
    // promotion address. Ticks are not part of it.
    static std::string ShareText(const Recipe& recipe);

    const Ref<Recipe>& recipe() const { return recipe_; }
    const std::vector<engine::Handle<ShoppingIngredientItem>>& shoppingIngredientItems() const { return shoppingIngredientItems_; }
    bool expanded() const { return expanded_; }
    engine::Image* panelImage() const { return panelImage_.get(); }
    engine::LayoutElement* bottomPanel() const { return bottomPanel_.get(); }

  private:
    void Init_();
    void SnapExpanded_();
    void SnapCollapsed_();
    void Expand_();
    void HandleExpanded_();
    void Collapse_();
    void HandleCollapsed_();
    // The bottom panel's height from..to, then done.
    void AnimateHeight_(float from, float to, void (ShoppingListItem::*done)());
    void StartOverlayFadeOut_();
    void HandleOverlayFadedOut_();
    void StartOverlayFadeIn_();
    // The overlay's alpha from..to (of its own colour's), then the overlay hides and done runs.
    void FadeOverlay_(float from, float to, engine::Ease ease, void (ShoppingListItem::*done)());
    void StopAnimations_();
    void SetInteractable_(bool interactable);
    void HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite);
    void HandlePopupCancelled_(Popup* popup);
    void HandlePopupConfirmed_(Popup* popup);
    std::string FirstImageUrl_() const;

    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Image> panelImage_;
    engine::Handle<engine::Image> recipeImage_;
    engine::Handle<engine::Text> recipeNameText_;
    engine::Handle<engine::LayoutElement> bottomPanel_;
    engine::Handle<engine::Element> bottomContentPanel_;
    engine::Handle<engine::Element> bottomHeaderPanel_;
    engine::Handle<engine::Text> bottomHeaderText_;
    engine::Handle<engine::Image> bottomFadeOverlay_;
    engine::Handle<engine::Element> shareButtonPanel_;
    Ref<Recipe> recipe_;
    std::vector<engine::Handle<ShoppingIngredientItem>> shoppingIngredientItems_;
    bool expanded_ = false;
    bool resizeRequired_ = false;
    float bottomContentHeight_ = 0;
    engine::Color defaultFadeOverlayColor_;
    bool initialized_ = false;
};

}  // namespace ovf
