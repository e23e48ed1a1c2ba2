#pragma once

#include "app/backend/records/Records.h"
#include "app/core/Singleton.h"

namespace ovf {

// The stars this device gave, one integer per recipe in the settings store under "Rating_" + uid
// (1..5; absent means not rated). A recipe counts as rated from its successful submission on.
class RatingsManager : public Singleton<RatingsManager> {
  public:
    static constexpr const char* RATING_SAVE_ID_ = "Rating_";

    void Init() override {}
    // 0 when this device has not rated the recipe (or there is no recipe).
    int GetLocalRating(const Ref<Recipe>& recipe) const;
    // Writes the stars and saves the store at once.
    void SaveLocalRating(int rating, const Ref<Recipe>& recipe);
};

}  // namespace ovf
