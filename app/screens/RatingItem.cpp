/*
 * Shows a recipe's average rating as stars and collects this device's own rating of it. Init binds
 * the stars once; SetContent fills them for a recipe, starts listening for submitted ratings and
 * decides whether the stars take taps. A tapped star sets selectedRating_ and reveals the submit
 * button, submitting sends that number, and HandleRatingSubmitted_ returns the card to the
 * average. While selectedRating_ is 0 nothing is chosen, and both submitting and the answer to it
 * do nothing.
 */
#include "app/screens/RatingItem.h"

#include <cmath>
#include <string>

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/RatingsManager.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ScreenTexts.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "engine/scene/Element.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"

namespace ovf {

int RatingItem::HalfStars(float rating) {
    // nearbyint rounds in the current mode, which is to nearest with halves to even: 4.25 gives 8.
    const double halves = std::nearbyint(static_cast<double>(rating) * 2.0);
    // Zero, negative ratings and NaN all end here, so the cast below sees a positive number under
    // ten.
    if (!(halves > 0)) return 0;
    return halves >= STARS * 2 ? STARS * 2 : static_cast<int>(halves);
}

void RatingItem::Init() {
    if (initialized_) return;
    initialized_ = true;
    if (engine::Element* panel = element().Find("StarsPanel")) {
        for (const auto& child : panel->children()) {
            engine::Element* star = child.get();
            // A star's rating is its place among the panel's children, counted from 1, so their
            // order in the template matters.
            const int rating = static_cast<int>(starImages_.size()) + 1;
            starImages_.emplace_back(FindComponent<engine::Image>(*star, "Image"));
            hitAreas_.emplace_back(star->GetComponent<engine::Image>());
            engine::Button* button = star->GetComponent<engine::Button>();
            // Stored even when the star has no button, so the three lists keep the same length and
            // SetContent can walk them with one index.
            starButtons_.emplace_back(button);
            if (button == nullptr) continue;
            engine::Handle<RatingItem> self(this);
            button->onClick.Add([self, rating] {
                if (RatingItem* item = self.get()) item->HandleStarButtonClicked(rating);
            });
        }
    }
    messageText_ = FindComponent<engine::Text>(element(), "MessageText");
    submitButton_ = element().Find("SubmitButton");
    submitButtonText_ = FindComponent<engine::Text>(element(), "SubmitButton/Text");
}

void RatingItem::SetContent(const Ref<Recipe>& recipeIn) {
    Init();
    recipe_ = recipeIn;
    selectedRating_ = 0;
    DisplayOverallRating_();
    // A message still fading for the previous recipe would otherwise run on under the new one.
    engine::Tweens::Stop(this);
    if (engine::Text* message = messageText_.get()) SetActive(&message->element(), false);
    SetActive(submitButton_.get(), false);
    if (engine::Text* label = submitButtonText_.get()) label->text(ScreenTexts::Get(LanguageTextIDs::SUBMIT_RATING));
    // The stars take taps on the recipe's own page only; elsewhere a tap goes to the card. The page
    // may fill its card before it has become the current view, so the view holding the card decides.
    const View* holder = GetComponentInParent<View>();
    const bool rateable = holder != nullptr && holder->viewName() == View::RECIPE_DETAILS_VIEW;
    for (std::size_t i = 0; i < starButtons_.size(); ++i) {
        if (engine::Button* button = starButtons_[i].get()) button->interactable(rateable);
        // The star's image has to stop taking taps along with its button, or it would still lie
        // between the finger and the card.
        if (engine::Image* area = hitAreas_[i].get()) area->raycastTarget(rateable);
    }
    // SetContent can run many times on one item; the flag keeps it to a single subscription, so a
    // submission is not answered twice.
    if (!listening_ && WWWManager::Exists()) {
        WWWManager::Instance()->OnRatingSubmitted.Add(this, &RatingItem::HandleRatingSubmitted_);
        listening_ = true;
    }
}

void RatingItem::Hide() { StopListening_(); }

// The message may go on fading while the card is being hidden, and its tween ends here.
void RatingItem::HandleHideAnimationCompleted() { engine::Tweens::Stop(this); }

void RatingItem::StopListening_() {
    if (listening_ && WWWManager::Exists()) WWWManager::Instance()->OnRatingSubmitted.Remove(this, &RatingItem::HandleRatingSubmitted_);
    // Cleared even when the manager no longer exists, so a later SetContent can subscribe again.
    listening_ = false;
}

void RatingItem::HandleStarButtonClicked(int rating) {
    // Asks for the current view at the moment of the tap, where SetContent went by the view
    // holding the card.
    if (ScreenNavigation::CurrentViewName() != View::RECIPE_DETAILS_VIEW) return;
    ScreenNavigation::LogButton("RatingStarButton");
    // Anything but 0 means this device has used its one rating of the recipe; the selection and
    // the submit button stay as they were.
    if (RatingsManager::Instance()->GetLocalRating(recipe_) != 0) {
        ShowMessage_(LanguageTextIDs::ALREADY_RATED);
        return;
    }
    selectedRating_ = rating;
    DisplaySelectedRating_();
    SetActive(submitButton_.get(), true);
}

void RatingItem::HandleSubmitButtonClicked() {
    if (!recipe_ || selectedRating_ == 0) return;
    // HandleRatingSubmitted_ turns interaction on again once the rating has gone through.
    ViewsManager::Instance()->DisableInteraction(false);
    ScreenNavigation::LogButton("SubmitRatingButton");
    AnalyticsManager::TrackClick(recipe_->name, "", "", "waardering_mbv_sterren");
    WWWManager::Instance()->SubmitRating(selectedRating_, recipe_);
}

void RatingItem::HandleRatingSubmitted_() {
    // Every card listens; only the one whose recipe was rated answers.
    const Ref<Recipe>& rated = WWWManager::Instance()->currentRecipe();
    // Matched by uid, as the manager's record may be another object than the one held here. The
    // check on selectedRating_ leaves out a card that shows the same recipe without a choice made
    // on it.
    if (!recipe_ || selectedRating_ == 0 || !rated || rated->uid != recipe_->uid) return;
    // Taken over before the stars are drawn, so they show the rating this record carries.
    recipe_ = rated;
    selectedRating_ = 0;
    DisplayOverallRating_();
    SetActive(submitButton_.get(), false);
    ShowMessage_(LanguageTextIDs::RATING_SUBMITTED);
    ViewsManager::Instance()->EnableInteraction();
}

void RatingItem::DisplayOverallRating_() {
    const int halves = HalfStars(recipe_ ? recipe_->rating : 0.0f);
    for (std::size_t i = 0; i < starImages_.size(); ++i) {
        engine::Image* star = starImages_[i].get();
        if (star == nullptr) continue;
        const int k = static_cast<int>(i) + 1;
        // Star k is full from 2k halves on and half full at exactly 2k - 1. A rating of 3.5 gives
        // 7 halves: stars 1 to 3 are full, star 4 is half full and star 5 is empty.
        const auto& face = 2 * k <= halves ? filledStarSprite_ : 2 * k - 1 == halves ? halfFilledStarSprite_ : unfilledStarSprite_;
        if (face) star->sprite(face);
    }
}

void RatingItem::DisplaySelectedRating_() {
    for (std::size_t i = 0; i < starImages_.size(); ++i) {
        engine::Image* star = starImages_[i].get();
        const auto& face = static_cast<int>(i) < selectedRating_ ? filledStarSprite_ : unfilledStarSprite_;
        if (star != nullptr && face) star->sprite(face);
    }
}

void RatingItem::ShowMessage_(const char* textID) {
    engine::Text* message = messageText_.get();
    if (message == nullptr) return;
    message->text(ScreenTexts::Get(textID));
    engine::Color color = message->color();
    // An earlier fade leaves the text at alpha 0, where a new message would not be seen.
    color.a = 1;
    message->color(color);
    SetActive(&message->element(), true);
    StartMessageFadeOutAnimation_();
}

void RatingItem::StartMessageFadeOutAnimation_() {
    // The fade of an earlier message would otherwise hide this one too soon.
    engine::Tweens::Stop(this);
    engine::Handle<engine::Text> text = messageText_;
    auto setAlpha = [text](float alpha) {
        if (engine::Text* message = text.get()) {
            engine::Color color = message->color();
            color.a = alpha;
            message->color(color);
        }
    };
    // The message stays for 3 seconds, fades for 0.4 and is then switched off.
    engine::Tweens::Value(this, 1.0f, 0.0f, MESSAGE_FADE_OUT_ANIMATION_DURATION_, setAlpha)
        .delay(MESSAGE_FADE_OUT_ANIMATION_DELAY_)
        .ease(engine::Ease::InQuad)
        .onComplete([text, setAlpha] {
            setAlpha(0);
            if (engine::Text* message = text.get()) SetActive(&message->element(), false);
        });
}

}  // namespace ovf
