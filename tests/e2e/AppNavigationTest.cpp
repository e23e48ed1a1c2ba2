// The running app end to end: start-up through the splash to the home list with content fetched
// through digest authentication, navigation to a view and back, and the close-app question.
#include "app/backend/www/WWWManager.h"
#include "app/ui/MainMenuRecipeListView.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

constexpr const char* kMainMenu = "UIRoot/ViewsCanvasPortrait/ViewsContainer/MainMenuView";

class AppNavigationTest : public AppTest {
  protected:
    void StartAtMainMenu() {
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    }
    MainMenuRecipeListView* MainMenu() {
        return app->scene().Find(kMainMenu)->GetComponent<MainMenuRecipeListView>();
    }
};

TEST_F(AppNavigationTest, StartsWithTheSplashThenFadesToTheHomeListWithContent) {
    StartApp();
    ViewsManager& views = *ViewsManager::Instance();
    // Before any answer the splash covers the portrait canvas and input is blocked.
    app->loop().Step(1.0 / 60);
    ASSERT_NE(views.splashScreen(), nullptr);
    EXPECT_TRUE(views.splashScreen()->element().activeInHierarchy());
    EXPECT_EQ(CurrentViewName(), View::MAIN_MENU_VIEW);
    EXPECT_FALSE(views.currentViewsCanvas()->isInteractable());
    Screenshot("01-splash");

    ASSERT_TRUE(RunFramesUntil([&] { return MainMenu()->rowCount() > 0; }));
    // The answer is in: the splash is faded over for a second, then destroyed, then the list uncovers.
    ASSERT_TRUE(RunFramesUntil([&] { return views.splashScreen() == nullptr; }, 120));
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 60));
    EXPECT_EQ(app->scene().Find("UIRoot/ViewsCanvasPortrait/SplashScreen"), nullptr);
    Screenshot("02-main-menu");

    // Every recipe of the home answer is listed, under its category.
    const auto& rows = WWWManager::Instance()->categorizedRecipes();
    ASSERT_TRUE(rows && !rows->empty());
    std::size_t expected = WWWManager::Instance()->highlightedRecipe() ? 2 : 0;
    for (const auto& row : *rows)
        if (row->recipes && !row->recipes->empty()) expected += 1 + row->recipes->size();
    EXPECT_EQ(MainMenu()->rowCount(), expected);
    engine::Element* content = app->scene().Find(std::string(kMainMenu) + "/ScrollRect/Viewport/ScrollContent");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->childCount(), expected);
}

TEST_F(AppNavigationTest, ATappedRecipeOpensItsViewAndTheBackKeyReturns) {
    StartAtMainMenu();
    Tap(std::string(kMainMenu) + "/ScrollRect/Viewport/ScrollContent/RecipeNameItem");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 120));
    ASSERT_NE(WWWManager::Instance()->currentRecipe(), nullptr);
    EXPECT_TRUE(app->scene().Find("UIRoot/ViewsCanvasPortrait/TopBar/BackButton")->activeSelf());
    Screenshot("03-recipe-placeholder");

    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    EXPECT_FALSE(app->scene().Find("UIRoot/ViewsCanvasPortrait/TopBar/BackButton")->activeSelf());
}

TEST_F(AppNavigationTest, BackOnTheHomeListAsksToCloseTheAppCancelKeepsItConfirmQuits) {
    StartAtMainMenu();
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 60));
    EXPECT_EQ(PopupHeader(), "AFSLUITEN");
    EXPECT_EQ(PopupMessage(), "Weet je zeker dat je de app wilt afsluiten?");
    EXPECT_EQ(PopupButtonText("CancelButton"), "ANNULEREN");
    EXPECT_EQ(PopupButtonText("ConfirmButton"), "BEVESTIGEN");
    Screenshot("04-close-app");

    // The back key goes to the popup and cancels it; the app stays.
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->topmostPopup() == nullptr; }, 60));
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(ViewIsShown(View::MAIN_MENU_VIEW));

    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 60));
    Tap("UIRoot/ViewsCanvasPortrait/PopupsUIRoot/ConfirmPopup/ButtonsPanel/ConfirmButton");
    ASSERT_TRUE(RunFramesUntil([&] { return quitRequests > 0; }, 60));
    EXPECT_EQ(quitRequests, 1);
}

}  // namespace
}  // namespace ovf::test
