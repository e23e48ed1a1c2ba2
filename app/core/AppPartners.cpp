/*
 * Passes the content client's requests on to the singleton managers of the personal, screens and
 * video parts. Each call looks its manager up afresh and keeps no state here, so results and
 * effects are entirely the manager's. Analytics events and the interaction signal are not
 * overridden and stay the base class's no-ops.
 */
#include "app/core/AppPartners.h"

#include "app/personal/SavedRecipesManager.h"
#include "app/personal/ShoppingListManager.h"
#include "app/screens/NewIndicationManager.h"
#include "app/screens/PollManager.h"
#include "app/screens/RatingsManager.h"
#include "app/video/WebVideoManager.h"

namespace ovf {

std::vector<std::string> AppPartners::savedRecipes() const {
    return SavedRecipesManager::Instance()->savedRecipes();
}

std::vector<std::string> AppPartners::shoppingListRecipes() const {
    return ShoppingListManager::Instance()->GetSavedRecipes();
}

// Goes to the shopping list alone; the saved recipes are left as they are.
void AppPartners::CleanupSavedRecipes(const List<Ref<Recipe>>& recipes) {
    ShoppingListManager::Instance()->CleanupSavedRecipes(recipes);
}

void AppPartners::SavePollAnswer(int32_t pollUid, int selectedAnswerIndex) {
    PollManager::Instance()->SavePollAnswer(pollUid, selectedAnswerIndex);
}

void AppPartners::SaveLocalRating(int rating, const Ref<Recipe>& recipe) {
    RatingsManager::Instance()->SaveLocalRating(rating, recipe);
}

void AppPartners::SetLastUpdated(const Ref<Latest>& latest) { NewIndicationManager::Instance()->SetLastUpdated(latest); }

void AppPartners::PlayVideo(const std::string& embedUrl) { WebVideoManager::Instance()->PlayVideo(embedUrl); }

}  // namespace ovf
