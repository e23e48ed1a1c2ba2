/*
 * Builds a recipe's card from its shopping list text and runs its opening and closing. Opening
 * measures the content, grows the bottom panel and then fades the overlay out; closing fades the
 * overlay in first and then shrinks the panel. Each step starts the next from its completion
 * callback, and the top panel's button stays off from the tap until the last step. expanded_
 * decides which way a tap goes, while resizeRequired_ decides whether LateUpdate keeps the panel
 * as tall as its content. SetContent has to come before the other calls, as it looks up the
 * elements they work on.
 */
#include "app/screens/ShoppingListItem.h"

#include "app/core/LanguageTextIDs.h"
#include "app/core/Settings.h"
#include "app/personal/ShoppingListManager.h"
#include "app/screens/DetailsItems.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/Pictures.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenPartners.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

// Each round cuts off the text up to the next separator; in the last round find gives npos and
// substr takes the rest. "leek\r\n\r\nsalt" gives "leek", "" and "salt", and an empty text gives
// one empty line. A "\n" on its own does not split.
std::vector<std::string> ShoppingListItem::Lines(std::string_view shoppingList) {
    std::vector<std::string> lines;
    const std::string_view separator = LINE_SEPARATOR;
    for (;;) {
        const std::size_t at = shoppingList.find(separator);
        lines.emplace_back(shoppingList.substr(0, at));
        if (at == std::string_view::npos) break;
        shoppingList.remove_prefix(at + separator.size());
    }
    return lines;
}

bool ShoppingListItem::IsShownLine(std::string_view line) { return !line.empty() && line != " "; }

// For a recipe "Soup" with the list "leek\r\n \r\nsalt" the body is "- leek" and "- salt": the
// blank line is dropped, and no index appears in the text.
std::string ShoppingListItem::ShareText(const Recipe& recipe) {
    std::string text = recipe.name + "\r\n\r\n";
    for (const std::string& line : Lines(recipe.shoppingList))
        if (IsShownLine(line)) text += "- " + line + "\r\n";
    return text + "\r\n" + Settings::SHARE_APP_URL();
}

void ShoppingListItem::Init_() {
    // SetContent calls this every time; the guard keeps the lookups and the reset of the state
    // below to the first call.
    if (initialized_) return;
    initialized_ = true;
    engine::Element& root = element();
    button_ = FindComponent<engine::Button>(root, "TopPanel");
    panelImage_ = FindComponent<engine::Image>(root, "TopPanel");
    recipeImage_ = FindComponent<engine::Image>(root, "TopPanel/Mask/Image");
    recipeNameText_ = FindComponent<engine::Text>(root, "TopPanel/RecipeNameText");
    bottomPanel_ = FindComponent<engine::LayoutElement>(root, "BottomPanel");
    bottomContentPanel_ = engine::Handle<engine::Element>(root.Find("BottomPanel/ContentPanel"));
    bottomHeaderPanel_ = engine::Handle<engine::Element>(root.Find("BottomPanel/ContentPanel/HeaderPanel"));
    bottomHeaderText_ = FindComponent<engine::Text>(root, "BottomPanel/ContentPanel/HeaderPanel/HeaderText");
    bottomFadeOverlay_ = FindComponent<engine::Image>(root, "BottomPanel/FadeOverlay");
    shareButtonPanel_ = engine::Handle<engine::Element>(root.Find("BottomPanel/ContentPanel/ShareButtonPanel"));
    shoppingIngredientItems_.clear();
    expanded_ = false;
    resizeRequired_ = false;
    // Taken before any fade has changed the alpha, because FadeOverlay_ scales this colour and
    // puts it back at the end.
    if (engine::Image* overlay = bottomFadeOverlay_.get()) defaultFadeOverlayColor_ = overlay->color();
}

// Lines are added to those already held, so filling a card again needs
// HandleHideAnimationCompleted in between to release the old ones.
void ShoppingListItem::SetContent(Ref<Recipe> recipe) {
    Init_();
    recipe_ = std::move(recipe);
    // Without a recipe the texts, lines and open state are left as they are; Show and the share
    // button then do nothing either.
    if (!recipe_) return;
    if (engine::Text* header = bottomHeaderText_.get()) header->text(ScreenTexts::Get(LanguageTextIDs::SHOPPINGLIST_HEADER_TEXT));
    if (engine::Text* name = recipeNameText_.get()) name->text(recipe_->name);

    if (engine::Element* content = bottomContentPanel_.get()) {
        const std::vector<std::string> lines = Lines(recipe_->shoppingList);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Skipped lines still use up their index: "leek\r\n\r\nsalt" gives the elements ending
            // in _0 and _2. Numbering only the shown lines would attach stored ticks to the wrong
            // ingredient.
            if (!IsShownLine(lines[i])) continue;
            auto* line = details_items::Add<ShoppingIngredientItem>(ShoppingIngredientItem::TEMPLATE, *content);
            if (line == nullptr) continue;
            // Named by its index, so that a script or a test can tap a given line.
            line->element().name(std::string(LINE_NAME_PREFIX) + std::to_string(i));
            line->SetContent(lines[i], recipe_->uid, static_cast<int>(i));
            shoppingIngredientItems_.emplace_back(line);
        }
    }
    // The share and remove buttons come below the lines.
    if (engine::Element* share = shareButtonPanel_.get()) share->SetAsLastSibling();

    // This counts the saved recipes at the time of filling. Deleting other cards later does not
    // open the one that remains.
    if (ShoppingListManager::Instance()->GetSavedRecipes().size() == 1)
        SnapExpanded_();
    else
        SnapCollapsed_();
}

// The height and fade tweens are both started with this card as their owner, so one call stops
// either kind.
void ShoppingListItem::StopAnimations_() { engine::Tweens::Stop(this); }

void ShoppingListItem::SetInteractable_(bool interactable) {
    if (engine::Button* button = button_.get()) button->interactable(interactable);
}

void ShoppingListItem::SnapExpanded_() {
    expanded_ = true;
    StopAnimations_();
    if (engine::Element* content = bottomContentPanel_.get()) content->SetActive(true);
    if (engine::Image* overlay = bottomFadeOverlay_.get()) overlay->element().SetActive(false);
    // No height is set here; LateUpdate takes it from the content once this flag is on.
    resizeRequired_ = true;
}

void ShoppingListItem::SnapCollapsed_() {
    expanded_ = false;
    StopAnimations_();
    if (engine::Element* content = bottomContentPanel_.get()) content->SetActive(false);
    if (engine::Image* overlay = bottomFadeOverlay_.get()) overlay->element().SetActive(false);
    // The height is set by hand, which holds only because resizeRequired_ is cleared below;
    // otherwise LateUpdate would go on copying the content's height over the 0.
    if (engine::LayoutElement* bottom = bottomPanel_.get()) bottom->preferredHeight(0);
    resizeRequired_ = false;
}

// Copies the content's height to the panel on every call while the flag is on, and does not clear
// the flag itself. Expand_ and Collapse_ clear it before they animate, since the tween writes the
// same preferredHeight.
void ShoppingListItem::LateUpdate() {
    if (!resizeRequired_) return;
    engine::LayoutElement* bottom = bottomPanel_.get();
    engine::Element* content = bottomContentPanel_.get();
    if (bottom == nullptr || content == nullptr) return;
    if (auto* rect = content->GetComponent<engine::RectTransform>()) bottom->preferredHeight(rect->size().y);
}

void ShoppingListItem::Show() {
    const std::string url = FirstImageUrl_();
    if (!url.empty()) pictures::Request(this, &ShoppingListItem::HandleImageReceived_, url, recipeImage_.get());
}

std::string ShoppingListItem::FirstImageUrl_() const { return recipe_ ? pictures::FirstImageUrl(*recipe_) : std::string(); }

void ShoppingListItem::HandleImageReceived_(const std::string& id, const std::shared_ptr<engine::Sprite>& sprite) {
    // The answer's id is compared with the address of the current recipe's picture, so an answer
    // for another picture is passed over.
    if (id == FirstImageUrl_()) pictures::Show(recipeImage_.get(), sprite);
}

void ShoppingListItem::FlipColor(bool flip) {
    if (engine::Image* panel = panelImage_.get()) panel->color(flip ? alternativePanelColor : alternativePanelColor2);
}

// The button goes off here and comes back on in HandleOverlayFadedOut_ after opening, or in
// HandleCollapsed_ after closing. A new step in either chain must still lead there, or the card
// stops reacting to taps. While the closing fade runs, expanded_ is still true; Collapse_ clears
// it.
void ShoppingListItem::HandleButtonClicked() {
    ScreenNavigation::LogButton("ShoppingListItem");
    SetInteractable_(false);
    if (expanded_)
        StartOverlayFadeIn_();
    else
        Expand_();
}

// Finds the target height before anything moves. The content is switched on just for the forced
// layout pass, its height is read, and it goes off again in the same call, so it stays hidden
// while the panel grows. HandleExpanded_ then brings it back.
void ShoppingListItem::Expand_() {
    expanded_ = true;
    resizeRequired_ = false;
    StopAnimations_();
    engine::Element* content = bottomContentPanel_.get();
    if (content != nullptr) {
        content->SetActive(true);
        if (auto* rect = content->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
            bottomContentHeight_ = rect->size().y;
        }
        content->SetActive(false);
    }
    AnimateHeight_(0, bottomContentHeight_, &ShoppingListItem::HandleExpanded_);
}

void ShoppingListItem::HandleExpanded_() {
    if (engine::Element* content = bottomContentPanel_.get()) content->SetActive(true);
    // From here on the open card follows its content, as one opened at once does: turned sideways or
    // back upright, the lines wrap anew, and a height measured before would clip the buttons or leave
    // a gap below them.
    resizeRequired_ = true;
    // The fade starts in the same call that shows the content, with the overlay at its full alpha,
    // so the lines come into view gradually.
    StartOverlayFadeOut_();
}

// Runs when the closing fade ends. The overlay has just been hidden, so the content is switched
// off in the same callback and does not show uncovered. If a card was measured at 400 on opening
// and LateUpdate has since brought it to 320, it shrinks from 320.
void ShoppingListItem::Collapse_() {
    expanded_ = false;
    StopAnimations_();
    // An open card keeps its height by the content; collapsing starts from the height it has now.
    if (resizeRequired_)
        if (engine::LayoutElement* bottom = bottomPanel_.get()) bottomContentHeight_ = bottom->preferredHeight();
    // Cleared after the test above has used it and before the tween starts, or LateUpdate would
    // overwrite the tween's heights.
    resizeRequired_ = false;
    if (engine::Element* content = bottomContentPanel_.get()) content->SetActive(false);
    AnimateHeight_(bottomContentHeight_, 0, &ShoppingListItem::HandleCollapsed_);
}

void ShoppingListItem::HandleCollapsed_() {
    if (engine::Element* content = bottomContentPanel_.get()) content->SetActive(false);
    SetInteractable_(true);
}

// Callers stop running tweens first; this method does not. The callbacks hold a Handle instead of
// this, so if the card goes away during the animation, get() gives null and neither the height nor
// done is touched.
void ShoppingListItem::AnimateHeight_(float from, float to, void (ShoppingListItem::*done)()) {
    engine::Handle<ShoppingListItem> self(this);
    auto apply = [self](float height) {
        if (ShoppingListItem* item = self.get())
            if (engine::LayoutElement* bottom = item->bottomPanel_.get()) bottom->preferredHeight(height);
    };
    engine::Tweens::Value(this, from, to, ANIMATION_DURATION_, apply)
        .ease(engine::Ease::InOutQuad)
        .onComplete([self, apply, to, done] {
            // Sets the exact end height, whatever value the last tween step gave, before the next
            // step of the chain builds on it.
            apply(to);
            if (ShoppingListItem* item = self.get()) (item->*done)();
        });
}

void ShoppingListItem::StartOverlayFadeOut_() { FadeOverlay_(1, 0, engine::Ease::OutQuad, &ShoppingListItem::HandleOverlayFadedOut_); }

void ShoppingListItem::HandleOverlayFadedOut_() { SetInteractable_(true); }

void ShoppingListItem::StartOverlayFadeIn_() { FadeOverlay_(0, 1, engine::Ease::InQuad, &ShoppingListItem::Collapse_); }

// from and to are shares of the overlay's own alpha, not alphas themselves: with a template alpha
// of 0.8, the value 0.5 halfway through shows as 0.4. This way a half-transparent overlay does not
// become opaque.
void ShoppingListItem::FadeOverlay_(float from, float to, engine::Ease ease, void (ShoppingListItem::*done)()) {
    StopAnimations_();
    engine::Image* overlay = bottomFadeOverlay_.get();
    // Without an overlay the next step runs at once, so the card still opens or closes and the
    // button comes back on.
    if (overlay == nullptr) {
        (this->*done)();
        return;
    }
    overlay->element().SetActive(true);
    // The previous fade left the overlay at its full alpha. Setting the start value now keeps a
    // fade-in from 0 from showing that colour before the first tween step.
    overlay->color(defaultFadeOverlayColor_.WithAlpha(from * defaultFadeOverlayColor_.a));
    engine::Handle<ShoppingListItem> self(this);
    auto apply = [self](float alpha) {
        if (ShoppingListItem* item = self.get())
            if (engine::Image* image = item->bottomFadeOverlay_.get())
                image->color(item->defaultFadeOverlayColor_.WithAlpha(alpha * item->defaultFadeOverlayColor_.a));
    };
    engine::Tweens::Value(this, from, to, ANIMATION_DURATION_, apply)
        .ease(ease)
        .onComplete([self, done] {
            ShoppingListItem* item = self.get();
            if (item == nullptr) return;
            // The overlay goes when its fade ends, back in its own colour for the next one.
            if (engine::Image* image = item->bottomFadeOverlay_.get()) {
                image->color(item->defaultFadeOverlayColor_);
                image->element().SetActive(false);
            }
            (item->*done)();
        });
}

void ShoppingListItem::HandleShareButtonClicked() {
    ScreenNavigation::LogButton("ShareShoppingListButton");
    if (recipe_) ScreenPartners::Current().ShareText(ScreenTexts::Get(LanguageTextIDs::SHARE_TITLE), ShareText(*recipe_));
}

void ShoppingListItem::HandleRemoveButtonClicked() {
    ScreenNavigation::LogButton("RemoveShoppingListButton");
    auto* popup = PopupsManager::Instance()->GetPopupInstance<ConfirmPopup>(ResourcePaths::CONFIRM_POPUP);
    if (popup == nullptr) return;
    popup->SetConfirmPopupContent(ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::DELETE_SHOPPINGLIST_POPUP_TITLE)),
                                  ScreenTexts::Get(LanguageTextIDs::DELETE_SHOPPINGLIST_POPUP_MESSAGE),
                                  ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::CANCEL)),
                                  ScreenTexts::Upper(ScreenTexts::Get(LanguageTextIDs::CONFIRM)));
    // Both events are subscribed to before the popup opens, and either answer removes both
    // subscriptions.
    popup->OnCancelled.Add(this, &ShoppingListItem::HandlePopupCancelled_);
    popup->OnConfirmed.Add(this, &ShoppingListItem::HandlePopupConfirmed_);
    popup->Open(false);
}

// Serves the confirmed case too, as its clean-up. Were one of the handlers left behind, a later
// answer from the same popup instance would still reach this card.
void ShoppingListItem::HandlePopupCancelled_(Popup* popup) {
    if (auto* confirm = dynamic_cast<ConfirmPopup*>(popup)) {
        confirm->OnCancelled.Remove(this, &ShoppingListItem::HandlePopupCancelled_);
        confirm->OnConfirmed.Remove(this, &ShoppingListItem::HandlePopupConfirmed_);
    }
}

// The recipe leaves the stored list before the event is raised, so listeners find it already gone.
// Raising comes last because ShoppingListsView answers by giving this card's element back.
void ShoppingListItem::HandlePopupConfirmed_(Popup* popup) {
    HandlePopupCancelled_(popup);
    if (recipe_) ShoppingListManager::Instance()->RemoveRecipe(*recipe_);
    OnItemDeleted.Raise(this);
}

// ShoppingListsView also calls this when a single card is deleted, without a hide animation.
// Clearing the flag stops LateUpdate from following content whose lines have been released.
void ShoppingListItem::HandleHideAnimationCompleted() {
    pictures::StopListening(this, &ShoppingListItem::HandleImageReceived_);
    details_items::Release(shoppingIngredientItems_);
    resizeRequired_ = false;
}

// Covers a card destroyed without HandleHideAnimationCompleted, so that a picture arriving late
// does not call into it.
void ShoppingListItem::OnDestroy() { pictures::StopListening(this, &ShoppingListItem::HandleImageReceived_); }

}  // namespace ovf
