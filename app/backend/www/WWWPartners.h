#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/backend/records/Records.h"

namespace ovf {

// What the content API client hands on to other parts of the app: the saved recipes and shopping
// lists, the polls and ratings, the new-content markers, analytics, the views and the web video.
// Those parts install their implementation with WWWManager::partners(...) as they land; until then
// this base stands in: nothing is saved, nothing is logged, nothing is shown.
class WWWPartners {
  public:
    virtual ~WWWPartners() = default;

    // SavedRecipesManager.savedRecipes: the saved recipe ids as decimal texts, in stored order.
    virtual std::vector<std::string> savedRecipes() const { return {}; }
    // ShoppingListManager.GetSavedRecipes: the listed recipe ids as decimal texts.
    virtual std::vector<std::string> shoppingListRecipes() const { return {}; }
    // ShoppingListManager.CleanupSavedRecipes: drops list ids the API no longer knows.
    virtual void CleanupSavedRecipes(const List<Ref<Recipe>>& /*recipes*/) {}
    // PollManager.SavePollAnswer: the vote, remembered by the answer's index.
    virtual void SavePollAnswer(int32_t /*pollUid*/, int /*selectedAnswerIndex*/) {}
    // RatingsManager.SaveLocalRating.
    virtual void SaveLocalRating(int /*rating*/, const Ref<Recipe>& /*recipe*/) {}
    // NewIndicationManager.SetLastUpdated.
    virtual void SetLastUpdated(const Ref<Latest>& /*latest*/) {}
    // AnalyticsManager.LogEvent.
    virtual void LogEvent(const std::string& /*category*/, const std::string& /*action*/,
                          const std::string& /*label*/, int /*value*/) {}
    // Told that input is allowed again; the views themselves are reached through
    // WWWManager::interactionEnabler, which does not depend on the partners installed.
    virtual void EnableInteraction() {}
    // WebVideoManager.PlayVideo.
    virtual void PlayVideo(const std::string& /*embedUrl*/) {}
};

}  // namespace ovf
