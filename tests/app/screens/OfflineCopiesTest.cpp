// The offline copies through the real scene: after a first visit with the content service running,
// the saved recipes, their details and the shopping lists open from the copies once the service is
// gone (or the phone has no network at all), with the offline line; what was never kept fails as
// before. Also the saved recipes' cards when the viewer comes back from a recipe opened there.
#include <filesystem>
#include <string>
#include <vector>

#include "app/backend/www/WWWManager.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/personal/ShoppingListManager.h"
#include "app/screens/OfflineLine.h"
#include "app/screens/RecipeDetailsView.h"
#include "app/screens/SavedRecipesView.h"
#include "app/screens/ScreenNavigation.h"
#include "app/screens/ShoppingListsView.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

constexpr const char* VIEWS = "UIRoot/ViewsCanvasPortrait/ViewsContainer/";
constexpr int APPLE_PIE = 1001;
constexpr int LEMON_PIE = 1003;
constexpr int CHEESECAKE = 1005;

class OfflineCopiesTest : public FeedTest {
  protected:
    template <class T>
    T& ViewAt(const char* name) const {
        return *app->scene().Find(std::string(VIEWS) + name)->GetComponent<T>();
    }
    bool OfflineLineShown(const std::string& path) const {
        return app->scene().Find(std::string(VIEWS) + path)->GetComponent<OfflineLine>()->shown() &&
               app->scene().Find(std::string(VIEWS) + path + "/Text")->activeInHierarchy();
    }
    void Settle() {
        RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
        RunSeconds(0.1);
    }
    void OpenRecipeFrom(int uid) {
        ScreenNavigation::OpenRecipe(uid);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 600)) << uid;
        Settle();
    }
    static void SaveAndListOnly(const std::vector<int>& saved, const std::vector<int>& listed) {
        std::vector<std::string> uids;
        for (int uid : saved) uids.push_back(std::to_string(uid));
        SaveOnly(uids);
        ListOnly(listed);
    }
    std::size_t SavedCards() const { return ViewAt<SavedRecipesView>("SavedRecipesView").basicRecipeListItem()->basicRecipeItems().size(); }
    // The first visit, with the service running: the saved recipes, one recipe's details, the lists.
    void VisitOnline() {
        StartAtFeed();
        SaveAndListOnly({APPLE_PIE, CHEESECAKE}, {CHEESECAKE});
        Open(View::SAVED_RECIPES_VIEW);
        Settle();
        ASSERT_EQ(SavedCards(), 2u);
        EXPECT_FALSE(OfflineLineShown("SavedRecipesView/BasicRecipesListItem/ScrollContent/HeaderPanel/OfflineLine"));
        OpenRecipeFrom(APPLE_PIE);
        EXPECT_FALSE(OfflineLineShown("RecipeDetailsView/ScrollRect/ScrollContent/OfflineLine"));
        Back(View::SAVED_RECIPES_VIEW);
        Open(View::SHOPPING_LISTS_VIEW);
        Settle();
        ASSERT_EQ(ViewAt<ShoppingListsView>("ShoppingListsView").shoppingListItems().size(), 1u);
        Back(View::SAVED_RECIPES_VIEW);
        Back(View::MAIN_MENU_VIEW);
    }
    // Everything the viewer saw comes back from the copies, with the offline line.
    void ExpectTheCopies() {
        Open(View::SAVED_RECIPES_VIEW);
        Settle();
        ASSERT_EQ(SavedCards(), 2u);
        EXPECT_EQ(ViewAt<SavedRecipesView>("SavedRecipesView").basicRecipeListItem()->basicRecipeItems()[1]->recipe()->name,
                  "Kwarktaart zonder bodem");
        EXPECT_TRUE(OfflineLineShown("SavedRecipesView/BasicRecipesListItem/ScrollContent/HeaderPanel/OfflineLine"));
        EXPECT_EQ(PopupsManager::Instance()->openPopupCount(), 0u);
        Screenshot("offline-01-saved");

        OpenRecipeFrom(APPLE_PIE);
        EXPECT_TRUE(ViewAt<RecipeDetailsView>("RecipeDetailsView").filled());
        EXPECT_EQ(WWWManager::Instance()->currentRecipe()->name, "Appeltaart met kaneelkruim");
        ASSERT_TRUE(WWWManager::Instance()->currentRecipe()->parts);
        EXPECT_FALSE(WWWManager::Instance()->currentRecipe()->parts->empty());
        EXPECT_TRUE(OfflineLineShown("RecipeDetailsView/ScrollRect/ScrollContent/OfflineLine"));
        Screenshot("offline-02-details");
        Back(View::SAVED_RECIPES_VIEW);

        Open(View::SHOPPING_LISTS_VIEW);
        Settle();
        auto& lists = ViewAt<ShoppingListsView>("ShoppingListsView");
        ASSERT_EQ(lists.shoppingListItems().size(), 1u);
        EXPECT_EQ(lists.shoppingListItems()[0]->shoppingIngredientItems().size(), 6u);
        EXPECT_TRUE(OfflineLineShown("ShoppingListsView/ScrollRect/ScrollContent/HeaderPanel/OfflineLine"));
        // The service was not asked, so the list is not cleaned up.
        EXPECT_EQ(ShoppingListManager::Instance()->GetSavedRecipes(), std::vector<std::string>{std::to_string(CHEESECAKE)});
        Screenshot("offline-03-lists");
        Back(View::SAVED_RECIPES_VIEW);
    }
};

TEST_F(OfflineCopiesTest, WithTheServiceGoneTheSavedRecipesTheirDetailsAndTheListsOpenFromTheCopies) {
    VisitOnline();
    server.Stop();
    ExpectTheCopies();

    // A recipe whose details were never kept fails as before: the report, and no details view.
    ScreenNavigation::OpenRecipe(CHEESECAKE);
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 600));
    EXPECT_FALSE(ViewIsShown(View::RECIPE_DETAILS_VIEW));
}

TEST_F(OfflineCopiesTest, WithoutAnyNetworkTheCopiesAnswerWithoutAskingAndUnsavedRecipesLoseTheirCopies) {
    VisitOnline();
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    const std::size_t sentBefore = sent.size();
    ExpectTheCopies();
    EXPECT_EQ(sent.size(), sentBefore);

    // Back online, a recipe un-saved and taken off the list loses its copies with the next answers.
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    SavedRecipesManager::Instance()->RemoveIDFromSavedRecipes(std::to_string(CHEESECAKE));
    ShoppingListManager::Instance()->RemoveRecipe(CHEESECAKE);
    Back(View::MAIN_MENU_VIEW);
    Open(View::SAVED_RECIPES_VIEW);
    Settle();
    EXPECT_EQ(SavedCards(), 1u);
    EXPECT_FALSE(OfflineLineShown("SavedRecipesView/BasicRecipesListItem/ScrollContent/HeaderPanel/OfflineLine"));
    const std::filesystem::path cards = WWWManager::Instance()->offlineCopies().folder() / "cards";
    EXPECT_TRUE(std::filesystem::exists(cards / (std::to_string(APPLE_PIE) + ".json")));
    EXPECT_FALSE(std::filesystem::exists(cards / (std::to_string(CHEESECAKE) + ".json")));
}

TEST_F(OfflineCopiesTest, WithNothingKeptAFailureIsReportedAsBefore) {
    StartAtFeed();
    SaveAndListOnly({LEMON_PIE}, {});
    server.Stop();
    ViewsManager::Instance()->SetBackViewForView(View::SAVED_RECIPES_VIEW, CurrentViewName());
    ViewsManager::Instance()->ShowView(View::SAVED_RECIPES_VIEW, true);
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 600));
    EXPECT_FALSE(ViewIsShown(View::SAVED_RECIPES_VIEW));
    EXPECT_FALSE(WWWManager::Instance()->savedRecipesOffline());
}

TEST_F(OfflineCopiesTest, BackFromARecipeOpenedThereTheSavedRecipesKeepTheirCardsLessThoseUnsavedMeanwhile) {
    StartAtFeed();
    SaveAndListOnly({APPLE_PIE, LEMON_PIE, CHEESECAKE}, {});
    Open(View::SAVED_RECIPES_VIEW);
    Settle();
    ASSERT_EQ(SavedCards(), 3u);
    Tap(std::string(VIEWS) + "SavedRecipesView/BasicRecipesListItem/ScrollContent/BasicRecipeItem");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 600));
    Settle();
    EXPECT_EQ(WWWManager::Instance()->currentRecipe()->uid, APPLE_PIE);
    SavedRecipesManager::Instance()->RemoveIDFromSavedRecipes(std::to_string(APPLE_PIE));
    // The cards are back as soon as the view is, without the first page being asked again.
    Back(View::SAVED_RECIPES_VIEW);
    EXPECT_EQ(SavedCards(), 2u);
    EXPECT_EQ(ViewAt<SavedRecipesView>("SavedRecipesView").basicRecipeListItem()->basicRecipeItems()[0]->recipe()->uid, LEMON_PIE);
    Settle();
    EXPECT_EQ(SavedCards(), 2u);
}

TEST_F(OfflineCopiesTest, ASecondArrivalLaysItsCardsOutOneBelowTheOther) {
    // The cards are filled while the view is still inactive; once it shows they must be laid out
    // before the list starts holding its layout still for scrolling.
    VisitOnline();
    Open(View::SAVED_RECIPES_VIEW);
    Settle();
    const auto& cards = ViewAt<SavedRecipesView>("SavedRecipesView").basicRecipeListItem()->basicRecipeItems();
    ASSERT_EQ(cards.size(), 2u);
    const float first = cards[0]->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    const float second = cards[1]->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    EXPECT_LT(first, 0);
    EXPECT_LT(second, first - 400);
    Screenshot("saved-03-second-arrival");
}

}  // namespace
}  // namespace ovf::test
