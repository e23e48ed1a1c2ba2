#pragma once

#include <string>

#include "engine/loop/Event.h"
#include "engine/scene/Component.h"

namespace ovf {

enum class CanvasType { PORTRAIT = 0, LANDSCAPE = 1 };

// The base of every full-screen view. The element's name is the view's name, the only key by which
// the rest of the app refers to it. Life cycle: Init_ once (at the first PrepareForShow), PrepareForShow
// (fill, maybe after a content request, then HandlePrepareForShowCompleted_), Show, the show animation,
// Hide, the hide animation, HandleHideAnimationCompleted_ (the element made inactive).
class View : public engine::Component {
  public:
    using ViewEvent = engine::Event<>;

    static constexpr const char* MAIN_MENU_VIEW = "MainMenuView";
    static constexpr const char* VIDEOS_VIEW = "VideosView";
    static constexpr const char* VIDEO_DETAILS_VIEW = "VideoDetailsView";
    static constexpr const char* ARTICLES_VIEW = "ArticlesView";
    static constexpr const char* ARTICLE_DETAILS_VIEW = "ArticleDetailsView";
    static constexpr const char* SEARCH_VIEW = "SearchView";
    static constexpr const char* SEARCH_RESULTS_VIEW = "SearchResultsView";
    static constexpr const char* SAVED_RECIPES_VIEW = "SavedRecipesView";
    static constexpr const char* UPLOAD_VIEW = "UploadView";
    static constexpr const char* RECIPE_DETAILS_VIEW = "RecipeDetailsView";
    static constexpr const char* SHOPPING_LISTS_VIEW = "ShoppingListsView";
    static constexpr const char* TIMERS_VIEW = "TimersView";
    static constexpr const char* SETTINGS_VIEW = "SettingsView";
    static constexpr const char* ABOUT_VIEW = "AboutView";
    static constexpr const char* ERROR_VIEW = "ErrorView";
    static constexpr const char* UPDATE_REQUIRED_VIEW = "UpdateRequiredView";
    static constexpr const char* DEVELOPER_VIEW = "DeveloperView";
    static constexpr const char* PHOTO_VIEW = "PhotoView";

    const std::string& viewName() const { return element().name(); }
    CanvasType canvasType() const { return canvasType_; }
    void canvasType(CanvasType type) { canvasType_ = type; }
    bool initialized() const { return initialized_; }

    ViewEvent OnPrepareForShowCompleted;
    ViewEvent OnShowCompleted;
    ViewEvent OnHideCompleted;

    virtual void Init_();
    virtual void PrepareForShow();
    virtual void Show();
    virtual void Hide();
    virtual void GoBack();
    virtual void StartShowAnimation_();
    virtual void StartHideAnimation_();
    virtual void HandlePrepareForShowCompleted_();
    virtual void HandleShowAnimationCompleted_();
    virtual void HandleHideAnimationCompleted_();

  protected:
    // Logs the back button of the view on screen: "View." + current view's name + ".BackButton".
    static void LogBackButton_();
    // Logs a button of the view on screen: "View." + current view's name + "." + element.
    static void LogViewButton_(const std::string& element);

    bool initialized_ = false;
    CanvasType canvasType_ = CanvasType::PORTRAIT;
};

}  // namespace ovf
