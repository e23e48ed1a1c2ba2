// The running app end to end: start-up through the splash to the home feed with content fetched
// through digest authentication, navigation to a view and back, and the close-app question.
#include "app/backend/www/WWWManager.h"
#include "app/screens/MainMenuView.h"
#include "app/screens/MoreFoodItem.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/media/MpvLibrary.h"
#include "engine/platform/bus/BusLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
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
    // The top bar's buttons that are shown, in a fixed order.
    std::string TopBarButtons() {
        std::string shown;
        for (auto [element, word] : {std::pair{"BackButton", "back"}, std::pair{"SettingsButton", "settings"},
                                     std::pair{"SearchButton", "search"}})
            if (app->scene().Find(std::string("UIRoot/ViewsCanvasPortrait/TopBar/") + element)->activeSelf())
                shown += std::string(shown.empty() ? "" : " ") + word;
        return shown;
    }
    MainMenuView* MainMenu() { return app->scene().Find(kMainMenu)->GetComponent<MainMenuView>(); }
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

    ASSERT_TRUE(RunFramesUntil([&] { return MainMenu()->filled(); }));
    // The answer is in: the splash is faded over for a second, then destroyed, then the feed uncovers.
    ASSERT_TRUE(RunFramesUntil([&] { return views.splashScreen() == nullptr; }, 120));
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 60));
    EXPECT_EQ(app->scene().Find("UIRoot/ViewsCanvasPortrait/SplashScreen"), nullptr);
    EXPECT_EQ(TopBarButtons(), "settings search");
    Screenshot("02-main-menu");

    // Every category of the home answer that has recipes has its row.
    const auto& rows = WWWManager::Instance()->categorizedRecipes();
    ASSERT_TRUE(rows && !rows->empty());
    std::size_t expected = 0;
    for (const auto& row : *rows)
        if (row->recipes && !row->recipes->empty()) ++expected;
    EXPECT_EQ(MainMenu()->moreFoodItem()->moreFoodCategoryItems().size(), expected);
    // A start that shows no video never opens the video library, nor one without a notice the bus's.
    EXPECT_FALSE(engine::MpvLibrary::loaded());
    EXPECT_FALSE(engine::BusLibrary::loaded());
}

// A finger drags the home feed up: its content follows the finger and the feed shows what lay below.
TEST_F(AppNavigationTest, DraggingTheHomeListScrollsIt) {
    StartAtMainMenu();
    auto* scroll = app->scene().Find(std::string(kMainMenu) + "/ScrollRect")->GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->content(), nullptr);
    ASSERT_NE(scroll->viewport(), nullptr);
    const float top = scroll->content()->anchoredPosition().y;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Drag(std::string(kMainMenu) + "/ScrollRect", 0, 240);
    RunSeconds(1);
    EXPECT_GT(scroll->content()->anchoredPosition().y, top + 200);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
    Screenshot("03-main-menu-scrolled");
}

TEST_F(AppNavigationTest, ATappedRecipeOpensItsViewAndTheBackKeyReturns) {
    StartAtMainMenu();
    const std::string row = std::string(kMainMenu) + "/ScrollRect/ScrollContent/MoreFoodItem/MoreFoodCategoryItem";
    ScrollIntoView(row);
    Tap(row + "/BottomPanel/ScrollContent/MoreFoodRecipeItem");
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

// The back rules through the real views: each forward step names where back leads, a backward run
// never revisits a view it has left, and a view without a rule goes back to the home feed.
TEST_F(AppNavigationTest, BackFollowsTheRulesAndEndsOnTheHomeListInsteadOfLooping) {
    StartAtMainMenu();
    ViewsManager& views = *ViewsManager::Instance();
    auto go = [&](const char* target) {
        views.SetBackViewForView(target, CurrentViewName());
        views.ShowView(target, true);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(target); }, 120)) << target;
    };
    auto back = [&](const char* expected) {
        PressBack();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(expected); }, 120)) << expected;
    };
    // Home, settings (from the top bar), about; back twice returns the same way.
    Tap("UIRoot/ViewsCanvasPortrait/TopBar/SettingsButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SETTINGS_VIEW); }, 120));
    RunSeconds(0.4);
    EXPECT_EQ(TopBarButtons(), "back search");
    go(View::ABOUT_VIEW);
    back(View::SETTINGS_VIEW);
    back(View::MAIN_MENU_VIEW);
    RunSeconds(0.4);
    EXPECT_EQ(TopBarButtons(), "settings search");

    // Settings -> About -> Settings again: back from Settings would lead to About, which this backward
    // run has already left, so it ends on the home feed.
    go(View::SETTINGS_VIEW);
    go(View::ABOUT_VIEW);
    go(View::SETTINGS_VIEW);
    back(View::ABOUT_VIEW);
    back(View::MAIN_MENU_VIEW);

    // The bottom bar's sections: selected looks follow the view, and a section without a recorded
    // rule of its own goes back to the home feed.
    Tap("UIRoot/ViewsCanvasPortrait/BottomBar/VideosButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::VIDEOS_VIEW); }, 120));
    EXPECT_TRUE(app->scene().Find("UIRoot/ViewsCanvasPortrait/BottomBar/VideosButton/SelectedIcon")->activeSelf());
    EXPECT_FALSE(app->scene().Find("UIRoot/ViewsCanvasPortrait/BottomBar/HomeButton/SelectedIcon")->activeSelf());
    Screenshot("05-videos-placeholder");
    back(View::MAIN_MENU_VIEW);
    EXPECT_TRUE(app->scene().Find("UIRoot/ViewsCanvasPortrait/BottomBar/HomeButton/SelectedIcon")->activeSelf());

    // A name that is not a view changes nothing.
    views.ShowView("NoSuchView", true);
    RunSeconds(0.5);
    EXPECT_TRUE(ViewIsShown(View::MAIN_MENU_VIEW));
}

// The back key's order: the topmost popup first, then an open video, then the view.
TEST_F(AppNavigationTest, TheBackKeyGoesToThePopupThenTheVideoThenTheView) {
    StartAtMainMenu();
    ViewsManager& views = *ViewsManager::Instance();
    int videoClosed = 0;
    ViewsManager::VideoCloser([&] { ++videoClosed; });
    engine::Element* video = app->scene().Find("UIRoot/VideoCanvas");
    video->SetActive(true);

    views.ShowMessagePopup("DefaultErrorTitle", "DefaultErrorMessage");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 60));
    PressBack();
    EXPECT_EQ(videoClosed, 0);
    ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->topmostPopup() == nullptr; }, 60));

    PressBack();
    EXPECT_EQ(videoClosed, 1);
    EXPECT_EQ(PopupsManager::Instance()->topmostPopup(), nullptr);

    video->SetActive(false);
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 60));
    EXPECT_EQ(PopupHeader(), "AFSLUITEN");
    EXPECT_EQ(videoClosed, 1);
    // While input is blocked the back key is ignored, never queued.
    views.DisableInteraction();
    PressBack();
    views.EnableInteraction();
    RunSeconds(0.5);
    EXPECT_TRUE(PopupFullyOpen());
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->topmostPopup() == nullptr; }, 60));
    EXPECT_EQ(quitRequests, 0);
    ViewsManager::VideoCloser({});
}

// The one landscape view: the fade covers the whole canvas, the canvases swap between the hide and
// the preparation, and only the shown canvas takes input.
TEST_F(AppNavigationTest, ThePhotoViewSwitchesToTheLandscapeCanvasAndBack) {
    StartAtMainMenu();
    ViewsManager& views = *ViewsManager::Instance();
    ViewsCanvas* portrait = views.viewsCanvas(CanvasType::PORTRAIT);
    ViewsCanvas* landscape = views.viewsCanvas(CanvasType::LANDSCAPE);
    auto* fade = app->scene().Find("UIRoot/ViewsCanvasPortrait/FadeOverlay")->GetComponent<engine::RectTransform>();

    views.SetBackViewForView(View::SETTINGS_VIEW, View::MAIN_MENU_VIEW);
    views.ShowView(View::SETTINGS_VIEW, true);
    // Between two portrait views the fade leaves the bars uncovered.
    EXPECT_EQ(fade->offsetMin().y, 83);
    EXPECT_EQ(fade->offsetMax().y, -56);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SETTINGS_VIEW); }, 120));

    views.SetBackViewForView(View::PHOTO_VIEW, View::SETTINGS_VIEW);
    views.ShowView(View::PHOTO_VIEW, true);
    EXPECT_EQ(fade->offsetMin().y, 0);
    EXPECT_EQ(fade->offsetMax().y, 0);
    // While the portrait view fades out the portrait canvas is still the one shown.
    RunSeconds(0.1);
    EXPECT_EQ(views.currentViewsCanvas(), portrait);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::PHOTO_VIEW); }, 120));
    EXPECT_EQ(views.currentViewsCanvas(), landscape);
    EXPECT_FALSE(portrait->element().activeSelf());
    EXPECT_FALSE(portrait->isInteractable());
    EXPECT_TRUE(landscape->isInteractable());
    Screenshot("07-photo-placeholder");

    Tap("UIRoot/ViewsCanvasLandscape/TopBar/BackButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SETTINGS_VIEW); }, 120));
    EXPECT_EQ(views.currentViewsCanvas(), portrait);
    EXPECT_FALSE(landscape->element().activeSelf());
}

// Recipe A's details lead to B's and B's to C's: back shows B, then A, then where A was opened from.
TEST_F(AppNavigationTest, RecipeDetailsReturnThroughTheRecipesThatLedThere) {
    StartAtMainMenu();
    ViewsManager& views = *ViewsManager::Instance();
    WWWManager& www = *WWWManager::Instance();
    auto recipe = [](int uid) {
        auto r = std::make_shared<Recipe>();
        r->uid = uid;
        return r;
    };
    auto open = [&](int uid) {
        www.currentRecipe(recipe(uid));
        views.SetBackViewForView(View::RECIPE_DETAILS_VIEW, CurrentViewName());
        views.ShowView(View::RECIPE_DETAILS_VIEW, true);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW) && www.currentRecipe()->uid == uid; }, 120));
    };
    views.SetBackViewForView(View::SAVED_RECIPES_VIEW, View::MAIN_MENU_VIEW);
    views.ShowView(View::SAVED_RECIPES_VIEW, true);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SAVED_RECIPES_VIEW); }, 120));
    open(1001);
    open(1002);
    open(1003);
    EXPECT_EQ(views.backRecipeCount(), 2u);
    for (int expected : {1002, 1001}) {
        PressBack();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW) && www.currentRecipe()->uid == expected; }, 120));
    }
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SAVED_RECIPES_VIEW); }, 120));
}

// Popups stack: the dimming overlay sits directly under the topmost, the back key goes to the topmost
// only, and closing it gives the one below the top again.
TEST_F(AppNavigationTest, PopupsStackWithTheOverlayUnderTheTopmost) {
    StartAtMainMenu();
    ViewsManager& views = *ViewsManager::Instance();
    PopupsManager& popups = *PopupsManager::Instance();
    views.ShowCloseAppPopup();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 60));
    Popup* confirm = popups.topmostPopup();
    AlertPopup* alert = views.ShowMessagePopup("DefaultErrorTitle", "DefaultErrorMessage");
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 60));
    EXPECT_EQ(popups.topmostPopup(), alert);
    EXPECT_EQ(PopupHeader(), "HELAAS");
    Screenshot("06-two-popups");

    engine::Element& layer = alert->element().parent()[0];
    const int overlayIndex = layer.Find("Overlay")->GetSiblingIndex();
    EXPECT_EQ(alert->element().GetSiblingIndex(), overlayIndex + 1);
    EXPECT_LT(confirm->element().GetSiblingIndex(), overlayIndex);

    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return popups.topmostPopup() == confirm && PopupFullyOpen(); }, 60));
    EXPECT_EQ(confirm->element().GetSiblingIndex(), static_cast<int>(layer.childCount()) - 1);
    EXPECT_TRUE(layer.Find("Overlay")->activeSelf());
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return popups.topmostPopup() == nullptr; }, 60));
    RunSeconds(0.3);
    EXPECT_FALSE(layer.Find("Overlay")->activeSelf());
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(ViewIsShown(View::MAIN_MENU_VIEW));
}

}  // namespace
}  // namespace ovf::test
