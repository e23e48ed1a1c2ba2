#pragma once

#include <memory>
#include <vector>

#include "app/backend/records/Records.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace ovf {

// The recipe card's rating: five stars after the recipe's average rating in half stars. On the
// recipe's own page ("RecipeDetailsView") the stars take this device's one rating of the recipe,
// sent with the submit button; elsewhere they only display.
class RatingItem : public engine::Component {
  public:
    static constexpr int STARS = 5;
    static constexpr float MESSAGE_FADE_OUT_ANIMATION_DURATION_ = 0.4f;
    static constexpr float MESSAGE_FADE_OUT_ANIMATION_DELAY_ = 3.0f;

    // Half stars of an average rating: the rating times two, halves to the even whole number.
    static int HalfStars(float rating);

    void Init();
    void SetContent(const Ref<Recipe>& recipeIn);
    void Hide();
    void HandleHideAnimationCompleted();
    // The k-th star passes k.
    void HandleStarButtonClicked(int rating);
    void HandleSubmitButtonClicked();

    int selectedRating() const { return selectedRating_; }

    // Set in the template.
    std::shared_ptr<engine::Sprite> unfilledStarSprite_;
    std::shared_ptr<engine::Sprite> halfFilledStarSprite_;
    std::shared_ptr<engine::Sprite> filledStarSprite_;

  private:
    void HandleRatingSubmitted_();
    void DisplayOverallRating_();
    void DisplaySelectedRating_();
    void StartMessageFadeOutAnimation_();
    void ShowMessage_(const char* textID);
    void StopListening_();

    bool initialized_ = false;
    bool listening_ = false;
    Ref<Recipe> recipe_;
    std::vector<engine::Handle<engine::Image>> starImages_;
    std::vector<engine::Handle<engine::Button>> starButtons_;
    std::vector<engine::Handle<engine::Image>> hitAreas_;  // each star's own image, the size of a finger
    engine::Handle<engine::Text> messageText_;
    engine::Handle<engine::Element> submitButton_;
    engine::Handle<engine::Text> submitButtonText_;
    int selectedRating_ = 0;
};

}  // namespace ovf
