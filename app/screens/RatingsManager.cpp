/*
 * Keeps this device's stars under a key made from the recipe's uid alone, so a changed name or
 * average does not touch them.
 */
#include "app/screens/RatingsManager.h"

#include <string>

#include "engine/io/Prefs.h"

namespace ovf {

namespace {
// A recipe with uid 42 is kept under "Rating_42".
std::string Key(const Recipe& recipe) { return RatingsManager::RATING_SAVE_ID_ + std::to_string(recipe.uid); }
}  // namespace

int RatingsManager::GetLocalRating(const Ref<Recipe>& recipe) const {
    return recipe ? engine::Prefs::Instance().GetInt(Key(*recipe), 0) : 0;
}

void RatingsManager::SaveLocalRating(int rating, const Ref<Recipe>& recipe) {
    if (!recipe) return;
    engine::Prefs& prefs = engine::Prefs::Instance();
    prefs.SetInt(Key(*recipe), rating);
    prefs.Save();
}

}  // namespace ovf
