#pragma once

#include "app/backend/www/WWWPartners.h"

namespace ovf {

// The content client's partners as the whole app has them: each call goes to the manager that does
// the job, once that manager is part of the app; the others keep the stand-in's behaviour. Installed
// by the start-up order right after the content client is initialised.
class AppPartners : public WWWPartners {
  public:
    std::vector<std::string> savedRecipes() const override;
    std::vector<std::string> shoppingListRecipes() const override;
    void CleanupSavedRecipes(const List<Ref<Recipe>>& recipes) override;
    void SavePollAnswer(int32_t pollUid, int selectedAnswerIndex) override;
    void SaveLocalRating(int rating, const Ref<Recipe>& recipe) override;
    void SetLastUpdated(const Ref<Latest>& latest) override;
    void PlayVideo(const std::string& embedUrl) override;
};

}  // namespace ovf
