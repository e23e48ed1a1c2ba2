#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/backend/records/Records.h"
#include "app/core/Singleton.h"
#include "app/ui/Bars.h"
#include "app/ui/SplashScreen.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/View.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Handle.h"

namespace ovf {

class AlertPopup;
class Popup;

// Owns the view canvases, registers the views, shows exactly one current view at a time with a fade,
// keeps the back rules and gates input while a transition or a long operation runs.
class ViewsManager : public Singleton<ViewsManager> {
  public:
    static constexpr const char* UI_ROOT = "UIRoot";
    static constexpr const char* PORTRAIT_CANVAS = "ViewsCanvasPortrait";
    static constexpr const char* LANDSCAPE_CANVAS = "ViewsCanvasLandscape";
    static constexpr const char* VIDEO_CANVAS = "VideoCanvas";
    static constexpr const char* SPLASH_SCREEN = "SplashScreen";

    void Init() override;
    void ShowViewsCanvas(CanvasType canvasType);
    void RegisterView(const std::string& viewName, View* view, CanvasType canvasType);
    // A name that is not registered is logged and changes nothing.
    void ShowView(const std::string& viewName, bool resetVisitedBackViews);
    void GoBack();
    void ShowCloseAppPopup();
    AlertPopup* ShowMessagePopup(const std::string& titleId, const std::string& messageId, const std::string& closeId = "OK");
    void SetBackViewForView(const std::string& viewName, const std::string& backViewName);
    std::string GetBackViewForView(const std::string& viewName);
    void EnableInteraction();
    void DisableInteraction(bool showLoadingOverlay = false, bool showPermanent = false, bool showInstant = false);

    View* currentView() const { return currentView_.get(); }
    View* lastView() const { return lastView_.get(); }
    ViewsCanvas* currentViewsCanvas() const { return currentViewsCanvas_.get(); }
    ViewsCanvas* viewsCanvas(CanvasType type) const;
    VideoCanvasBase* videoCanvas() const { return videoCanvas_.get(); }
    // Empty once the splash has been asked to go.
    SplashScreen* splashScreen() const;
    bool resetMainMenuScrollPositions() const { return resetMainMenuScrollPositions_; }
    View* FindView(const std::string& viewName) const;
    const std::vector<std::string>& visitedBackViewNames() const { return visitedBackViewNames_; }
    std::size_t backRecipeCount() const { return backRecipes_.size(); }

    // How the back key closes an open interactive video; the video engine installs it.
    static void VideoCloser(std::function<void()> closeCurrentVideo);
    // How the back key closes an open web video or web page, before anything else it would do; the
    // answer says whether one was open. The web content installs it.
    static void WebViewCloser(std::function<bool()> closeOpenWebView);
    // What confirming the close-app question does; by default the application quits.
    static void AppQuitter(std::function<void()> quit);

    // The device back key: checked once per frame.
    void Update() override;

    void UpdateResetMainMenuScrollPositions_();
    void HandleCloseAppCancelled_(Popup* popup);
    void HandleCloseAppConfirmed_(Popup* popup);
    void HandleViewPrepareForShowCompleted_();
    void HandleViewShowCompleted_() {}
    void HandleViewHideCompleted_();
    engine::Routine UnloadUnusedAssetsAfterViewHide_();
    void PrepareForNewCurrentView_();

  private:
    std::map<std::string, engine::Handle<View>> views_;
    engine::Handle<View> currentView_;
    engine::Handle<View> lastView_;
    std::map<std::string, std::string> backViews_;
    std::vector<Ref<Recipe>> backRecipes_;
    Ref<Recipe> lastDisplayedRecipe_;
    std::vector<std::string> visitedBackViewNames_;
    std::map<CanvasType, engine::Handle<ViewsCanvas>> viewsCanvases_;
    engine::Handle<ViewsCanvas> currentViewsCanvas_;
    engine::Handle<VideoCanvasBase> videoCanvas_;
    engine::Handle<SplashScreen> splashScreen_;
    bool resetMainMenuScrollPositions_ = false;
};

}  // namespace ovf
