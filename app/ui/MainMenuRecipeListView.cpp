/*
 * Fills a scroll list from the home answer before the view is shown. PrepareForShow subscribes and
 * sends the request; HandleHomeDataReceived_ drops the subscription, rebuilds the rows and only
 * then reports the preparation as completed. StartShowAnimation_ plays the view's own animation at
 * once, or after the splash screen's when there is one. Clicking a recipe row makes that recipe
 * the current one and opens the details view.
 */
#include "app/ui/MainMenuRecipeListView.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/ResourcesManager.h"
#include "app/ui/BottomBarPortrait.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

void MainMenuRecipeListView::Init_() {
    AnimatedView::Init_();
    content_ = element().Find("ScrollRect/Viewport/ScrollContent");
}

void MainMenuRecipeListView::PrepareForShow() {
    View::PrepareForShow();
    WWWManager& www = *WWWManager::Instance();
    // A request that failed earlier left its subscription; one answer must prepare the view once.
    www.OnHomeDataReceived.Remove(this, &MainMenuRecipeListView::HandleHomeDataReceived_);
    // Subscribing comes before GetHomeData, so an answer raised during that call is caught as
    // well.
    www.OnHomeDataReceived.Add(this, &MainMenuRecipeListView::HandleHomeDataReceived_);
    ViewsManager& views = *ViewsManager::Instance();
    views.DisableInteraction(true);
    // The splash covers the wait for the first answer; a spinner over it would only flicker.
    if (views.splashScreen() != nullptr)
        if (ViewsCanvas* canvas = views.currentViewsCanvas())
            if (LoadingOverlay* loading = canvas->loadingOverlay()) loading->DisableGraphics();
    www.GetHomeData();
}

void MainMenuRecipeListView::HandleHomeDataReceived_() {
    WWWManager& www = *WWWManager::Instance();
    www.OnHomeDataReceived.Remove(this, &MainMenuRecipeListView::HandleHomeDataReceived_);
    // The view can be prepared many times; without this, each answer would add its rows below the
    // old ones.
    ClearRows_();
    if (const auto& highlighted = www.highlightedRecipe()) {
        AddRow_(CATEGORY_NAME_ITEM, "Recept van de week");
        OpensRecipe_(AddRow_(RECIPE_NAME_ITEM, highlighted->name), highlighted);
    }
    if (const auto& rows = www.categorizedRecipes()) {
        for (const auto& row : *rows) {
            // Skipped before the heading is added, so that a category without recipes leaves no
            // heading on its own.
            if (!row || !row->recipes || row->recipes->empty()) continue;
            // A row that has recipes but no category keeps them under an empty heading.
            AddRow_(CATEGORY_NAME_ITEM, row->category ? row->category->title : std::string());
            for (const auto& recipe : *row->recipes)
                if (recipe) OpensRecipe_(AddRow_(RECIPE_NAME_ITEM, recipe->name), recipe);
        }
    }
    // The position is a fraction of the content, so it is set after the rows are in.
    if (auto* scroll = element().GetComponentInChildren<engine::ScrollRect>(true)) scroll->verticalNormalizedPosition(1);
    // The bottom bar's "new" badges are judged against the home answer just received.
    if (ViewsCanvas* canvas = ViewsManager::Instance()->viewsCanvas(CanvasType::PORTRAIT))
        if (auto* bottom = dynamic_cast<BottomBarPortrait*>(canvas->bottomBar())) bottom->UpdateNewIndicators(View::MAIN_MENU_VIEW);
    // Reached even when the answer held no recipes, so an empty list does not hold up the show.
    HandlePrepareForShowCompleted_();
}

void MainMenuRecipeListView::ClearRows_() {
    // The row instances came from ResourcesManager in AddRow_, so they are handed back to it
    // before their handles are dropped.
    for (auto& row : rows_) ResourcesManager::Instance()->RemoveResourceInstance(row.get(), false);
    rows_.clear();
}

// Returns null when the content element or the template instance is lacking. OpensRecipe_ accepts
// that null, which is why the calls can be nested without a check. A row made here is recorded in
// rows_ so that ClearRows_ can remove it.
engine::Element* MainMenuRecipeListView::AddRow_(const char* templatePath, const std::string& text) {
    engine::Element* content = content_.get();
    if (content == nullptr) return nullptr;
    engine::Element* row = ResourcesManager::Instance()->GetResourceInstance(templatePath);
    if (row == nullptr) return nullptr;
    row->SetParent(content);
    if (auto* label = row->GetComponentInChildren<engine::Text>(true)) label->text(text);
    rows_.emplace_back(row);
    return row;
}

// The call-back keeps its own reference to the recipe rather than a position in the list, so a
// click opens the recipe the row was made for.
void MainMenuRecipeListView::OpensRecipe_(engine::Element* row, const Ref<Recipe>& recipe) {
    auto* button = row ? row->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) return;
    // The row dies with its button, so the call-back never outlives the row; the view may still go.
    engine::Handle<MainMenuRecipeListView> self(this);
    button->onClick.Add([self, recipe] {
        if (MainMenuRecipeListView* view = self.get()) view->HandleRecipeClicked_(recipe);
    });
}

void MainMenuRecipeListView::HandleRecipeClicked_(const Ref<Recipe>& recipe) {
    LogViewButton_("RecipeNameItem");
    // The current recipe and the back target are set before ShowView, so both are in place when
    // the details view starts to show.
    WWWManager::Instance()->currentRecipe(recipe);
    ViewsManager& views = *ViewsManager::Instance();
    views.SetBackViewForView(RECIPE_DETAILS_VIEW, viewName());
    views.ShowView(RECIPE_DETAILS_VIEW, true);
}

void MainMenuRecipeListView::StartShowAnimation_() {
    SplashScreen* splash = ViewsManager::Instance()->splashScreen();
    if (splash == nullptr) {
        AnimatedView::StartShowAnimation_();
        return;
    }
    // The view's own animation waits for this event; HandleSplashScreenAnimationCompleted_ starts
    // it. Subscribing comes before StartAnimation so that the completion cannot be missed.
    splash->OnSplashScreenAnimationCompleted.Add(this, &MainMenuRecipeListView::HandleSplashScreenAnimationCompleted_);
    splash->StartAnimation();
}

void MainMenuRecipeListView::HandleSplashScreenAnimationCompleted_() {
    // Removed so that one splash completion starts the animation once. The splash may already be
    // gone by now, hence the check.
    if (SplashScreen* splash = ViewsManager::Instance()->splashScreen())
        splash->OnSplashScreenAnimationCompleted.Remove(this, &MainMenuRecipeListView::HandleSplashScreenAnimationCompleted_);
    AnimatedView::StartShowAnimation_();
}

void MainMenuRecipeListView::Hide() {
    // A late answer would otherwise rebuild the rows and report a completed preparation for a
    // hidden view. The Exists check keeps Hide from asking for the manager when there is none.
    if (WWWManager::Exists())
        WWWManager::Instance()->OnHomeDataReceived.Remove(this, &MainMenuRecipeListView::HandleHomeDataReceived_);
    AnimatedView::Hide();
}

void MainMenuRecipeListView::GoBack() {
    LogBackButton_();
    ViewsManager::Instance()->ShowCloseAppPopup();
}

}  // namespace ovf
