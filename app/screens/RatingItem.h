#pragma once

#include "app/backend/records/Records.h"
#include "engine/scene/Component.h"

namespace ovf {

// The recipe card's rating: five stars after the recipe's average rating, read-only. Rating a recipe
// and the stars' animation belong to the ratings screens, which build on this component.
class RatingItem : public engine::Component {
  public:
    static constexpr int STARS = 5;

    void Init();
    void SetContent(const Ref<Recipe>& recipe);
    void Hide() {}
    void HandleHideAnimationCompleted() {}
};

// The home feed's poll block. Voting and the results belong to the polls screens, which build on this
// component; until then it shows the running poll's question.
class PollItem : public engine::Component {
  public:
    void Init() {}
    void SetContent(const Ref<Poll>& poll);
    void Show() {}
    void Hide() {}
    void HandleHideAnimationCompleted() {}
};

}  // namespace ovf
