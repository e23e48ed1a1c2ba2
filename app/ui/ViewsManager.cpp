/*
 * Runs the change from one view to the next as a chain of events and decides where the back key
 * leads. ShowView blocks input, makes the new view current and hides the old one; the end of that
 * hide starts a routine that unloads assets, waits a frame and prepares the new view, which is
 * shown once it reports that it is ready. currentView_ therefore already names the new view while
 * the old one is still fading. Init must come first, since the canvases register their views
 * during it.
 */
#include "app/ui/ViewsManager.h"

#include <algorithm>

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ResourcePaths.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/UiAnalytics.h"
#include "app/ui/ViewsCanvas.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Log.h"
#include "engine/layout/LayoutTemplate.h"
#include "engine/loop/Application.h"
#include "engine/render/TextCase.h"

namespace ovf {

namespace {

// This function and the next two hold callbacks set from outside. They are empty until then, so
// callers test them before the call.
std::function<void()>& videoCloser() {
    static std::function<void()> close;
    return close;
}

std::function<bool()>& webViewCloser() {
    static std::function<bool()> close;
    return close;
}

std::function<void()>& appQuitter() {
    static std::function<void()> quit;
    return quit;
}

std::string Text(std::string_view id) { return LanguageManager::Instance()->GetLanguageText(id); }

ViewsCanvas* CanvasOf(engine::Element* root, const char* name) {
    engine::Element* element = root ? root->Find(name) : nullptr;
    return element ? element->GetComponent<ViewsCanvas>() : nullptr;
}

}  // namespace

void ViewsManager::VideoCloser(std::function<void()> closeCurrentVideo) { videoCloser() = std::move(closeCurrentVideo); }
void ViewsManager::WebViewCloser(std::function<bool()> closeOpenWebView) {
    webViewCloser() = std::move(closeOpenWebView);
}
void ViewsManager::AppQuitter(std::function<void()> quit) { appQuitter() = std::move(quit); }

void ViewsManager::Init() {
    // Everything is cleared before the canvases start, because their Init calls RegisterView,
    // which fills views_ again. Clearing later would lose the new entries, and not clearing would
    // make RegisterView refuse names from an earlier run.
    views_.clear();
    backViews_.clear();
    backRecipes_.clear();
    visitedBackViewNames_.clear();
    viewsCanvases_.clear();
    lastDisplayedRecipe_.reset();
    currentViewsCanvas_.reset();
    currentView_.reset();
    lastView_.reset();

    engine::Element* root = scene().Find(UI_ROOT);
    if (root == nullptr) {
        engine::log::Error("The scene has no {}: no views can be shown", UI_ROOT);
        return;
    }
    ViewsCanvas* portrait = CanvasOf(root, PORTRAIT_CANVAS);
    ViewsCanvas* landscape = CanvasOf(root, LANDSCAPE_CANVAS);
    engine::Element* video = root->Find(VIDEO_CANVAS);
    videoCanvas_ = video ? video->GetComponent<VideoCanvasBase>() : nullptr;
    engine::Element* splash = portrait ? portrait->element().Find(SPLASH_SCREEN) : nullptr;
    splashScreen_ = splash ? splash->GetComponent<SplashScreen>() : nullptr;

    // The portrait canvas registers first, so if both canvases have a view of the same name, the
    // portrait one is kept.
    if (portrait) portrait->Init(CanvasType::PORTRAIT);
    if (landscape) landscape->Init(CanvasType::LANDSCAPE);
    if (auto* s = splashScreen_.get()) s->Init();
    if (auto* v = videoCanvas_.get()) v->Init();

    if (portrait) viewsCanvases_[CanvasType::PORTRAIT] = portrait;
    if (landscape) viewsCanvases_[CanvasType::LANDSCAPE] = landscape;
}

ViewsCanvas* ViewsManager::viewsCanvas(CanvasType type) const {
    auto it = viewsCanvases_.find(type);
    return it == viewsCanvases_.end() ? nullptr : it->second.get();
}

SplashScreen* ViewsManager::splashScreen() const {
    SplashScreen* splash = splashScreen_.get();
    // A splash screen already marked for destruction counts as gone, although its handle may still
    // return it.
    if (splash == nullptr || splash->pendingDestroy() || splash->element().pendingDestroy()) return nullptr;
    return splash;
}

View* ViewsManager::FindView(const std::string& viewName) const {
    auto it = views_.find(viewName);
    return it == views_.end() ? nullptr : it->second.get();
}

// Does not hide the canvas shown before; PrepareForNewCurrentView_ does that ahead of this call.
void ViewsManager::ShowViewsCanvas(CanvasType canvasType) {
    ViewsCanvas* canvas = viewsCanvas(canvasType);
    if (canvas == nullptr) return;
    currentViewsCanvas_ = canvas;
    canvas->Show();
}

void ViewsManager::RegisterView(const std::string& viewName, View* view, CanvasType canvasType) {
    // The first view under a name stays. Leaving here also keeps a repeated registration from
    // subscribing twice, which would run each transition step twice.
    if (view == nullptr || views_.contains(viewName)) return;
    views_[viewName] = view;
    view->canvasType(canvasType);
    view->OnHideCompleted.Add(this, &ViewsManager::HandleViewHideCompleted_);
    view->OnPrepareForShowCompleted.Add(this, &ViewsManager::HandleViewPrepareForShowCompleted_);
    view->OnShowCompleted.Add(this, &ViewsManager::HandleViewShowCompleted_);
}

void ViewsManager::ShowView(const std::string& viewName, bool resetVisitedBackViews) {
    View* next = FindView(viewName);
    if (next == nullptr) {
        engine::log::Error("ShowView({}): no view of that name is registered", viewName);
        return;
    }
    DisableInteraction();
    if (viewName == View::RECIPE_DETAILS_VIEW && WWWManager::Exists())
        lastDisplayedRecipe_ = WWWManager::Instance()->currentRecipe();
    // The old view must be saved before currentView_ changes, and both must be set before the bars
    // are prepared: the top bar reads lastView() and takes null as the first view of the run.
    lastView_ = currentView_;
    currentView_ = next;
    if (resetVisitedBackViews) visitedBackViewNames_.clear();

    // The bars told are those of the canvas the new view belongs to, which need not be the one now
    // on screen.
    if (ViewsCanvas* target = viewsCanvas(next->canvasType())) {
        if (BottomBar* bottom = target->bottomBar()) bottom->PrepareForViewTransition(viewName);
        if (TopBar* top = target->topBar()) top->PrepareForViewTransition(viewName);
    }

    View* last = lastView_.get();
    // From one portrait view to another this is false. It is true for the first view and when
    // either side is landscape.
    const bool fullscreen = last == nullptr || last->canvasType() == CanvasType::LANDSCAPE ||
                            next->canvasType() == CanvasType::LANDSCAPE;
    if (ViewsCanvas* current = currentViewsCanvas_.get())
        if (FadeOverlay* fade = current->fadeOverlay()) fade->ToggleFullscreen(fullscreen);

    // Reads both lastView_ and currentView_, so it has to follow their update.
    UpdateResetMainMenuScrollPositions_();

    // The first view has no predecessor whose hide event could move things on, so the routine is
    // started directly.
    if (last != nullptr)
        last->Hide();
    else
        StartRoutine(UnloadUnusedAssetsAfterViewHide_());

    UiAnalytics::LogScreen("View." + viewName);
}

void ViewsManager::HandleViewHideCompleted_() { StartRoutine(UnloadUnusedAssetsAfterViewHide_()); }

engine::Routine ViewsManager::UnloadUnusedAssetsAfterViewHide_() {
    engine::Resources::UnloadUnusedAssets();
    // The transition goes on one frame after the unload.
    co_await engine::NextFrame{};
    PrepareForNewCurrentView_();
}

void ViewsManager::PrepareForNewCurrentView_() {
    View* view = currentView_.get();
    if (view == nullptr) return;
    ViewsCanvas* current = currentViewsCanvas_.get();
    // The canvas changes only now, after the old view has finished hiding; doing it in ShowView
    // would switch off the canvas in the middle of the hide animation. For the first view there is
    // no current canvas, so its own is simply shown.
    if (current == nullptr || current->canvasType() != view->canvasType()) {
        if (current != nullptr) current->Hide();
        ShowViewsCanvas(view->canvasType());
    }
    view->PrepareForShow();
}

// The event does not say which view raised it, so the current view is taken to be the one that is
// ready. The top bar is told before Show, so that its buttons move while the view is uncovered.
void ViewsManager::HandleViewPrepareForShowCompleted_() {
    View* view = currentView_.get();
    if (view == nullptr) return;
    if (ViewsCanvas* canvas = viewsCanvas(view->canvasType()))
        if (TopBar* top = canvas->topBar()) top->HandleViewPrepareForShowCompleted();
    view->Show();
}

// The order of the two tests matters. Going from the main menu to a recipe clears the flag and
// leaves it clear, so the scroll positions survive the visit. Going from the main menu to the
// settings clears it and then sets it again, as settings is not among the names that keep them.
void ViewsManager::UpdateResetMainMenuScrollPositions_() {
    if (View* last = lastView_.get(); last != nullptr && last->viewName() == View::MAIN_MENU_VIEW)
        resetMainMenuScrollPositions_ = false;
    View* next = currentView_.get();
    const std::string name = next ? next->viewName() : std::string();
    if (name != View::MAIN_MENU_VIEW && name != View::SEARCH_RESULTS_VIEW && name != View::RECIPE_DETAILS_VIEW &&
        name != View::ARTICLE_DETAILS_VIEW && name != View::VIDEO_DETAILS_VIEW)
        resetMainMenuScrollPositions_ = true;
}

// The back key goes to the first taker: nobody while the canvas is blocked, then the topmost
// popup, then an active video that accepts input, and last the current view.
void ViewsManager::GoBack() {
    ViewsCanvas* canvas = currentViewsCanvas_.get();
    if (canvas == nullptr || !canvas->isInteractable()) return;
    if (Popup* topmost = PopupsManager::Instance()->topmostPopup()) {
        topmost->GoBack();
        return;
    }
    View* view = currentView_.get();
    if (view == nullptr) return;
    VideoCanvasBase* video = videoCanvas_.get();
    if (video != nullptr && video->element().activeSelf() && video->isInteractable()) {
        if (videoCloser())
            videoCloser()();
        else
            engine::log::Warn("The back key would close the video, but no video engine is installed");
        return;
    }
    // Remembers that this view was left by going back, so that GetBackViewForView does not lead to
    // it again. ShowView empties the list when asked to reset it.
    visitedBackViewNames_.push_back(view->viewName());
    view->GoBack();
}

void ViewsManager::ShowCloseAppPopup() {
    auto* popup = PopupsManager::Instance()->GetPopupInstance<ConfirmPopup>(ResourcePaths::CONFIRM_POPUP);
    if (popup == nullptr) return;
    popup->SetConfirmPopupContent(engine::ToUpper(Text(LanguageTextIDs::CLOSE_APP_POPUP_TITLE)),
                                  Text(LanguageTextIDs::CLOSE_APP_POPUP_MESSAGE),
                                  engine::ToUpper(Text(LanguageTextIDs::CANCEL)),
                                  engine::ToUpper(Text(LanguageTextIDs::CONFIRM)));
    popup->OnCancelled.Add(this, &ViewsManager::HandleCloseAppCancelled_);
    popup->OnConfirmed.Add(this, &ViewsManager::HandleCloseAppConfirmed_);
    popup->Open(false);
}

// Drops both subscriptions whichever answer was given; the confirm handler calls it too before
// quitting.
void ViewsManager::HandleCloseAppCancelled_(Popup* popup) {
    if (auto* confirm = dynamic_cast<ConfirmPopup*>(popup)) {
        confirm->OnCancelled.Remove(this, &ViewsManager::HandleCloseAppCancelled_);
        confirm->OnConfirmed.Remove(this, &ViewsManager::HandleCloseAppConfirmed_);
    }
}

void ViewsManager::HandleCloseAppConfirmed_(Popup* popup) {
    HandleCloseAppCancelled_(popup);
    if (appQuitter())
        appQuitter()();
    else
        engine::Application::Quit();
}

// Returns the popup already opened, so the caller can still subscribe to its events, or null when
// no popup could be had.
AlertPopup* ViewsManager::ShowMessagePopup(const std::string& titleId, const std::string& messageId, const std::string& closeId) {
    auto* popup = PopupsManager::Instance()->GetPopupInstance<AlertPopup>(ResourcePaths::ALERT_POPUP);
    if (popup == nullptr) return nullptr;
    popup->SetAlertPopupContent(Text(titleId), Text(messageId), Text(closeId));
    popup->Open(false);
    return popup;
}

// The map holds one back view for each name, which cannot tell two recipes apart, so a recipe
// opened from a recipe goes on a stack instead and the map entry stays. Coming from the videos
// view to recipe A, then B, then C, the map keeps the videos view and the stack holds A and B. Any
// other pair empties the stack.
void ViewsManager::SetBackViewForView(const std::string& viewName, const std::string& backViewName) {
    const bool recipeToRecipe = viewName == View::RECIPE_DETAILS_VIEW && backViewName == View::RECIPE_DETAILS_VIEW &&
                                WWWManager::Exists() && WWWManager::Instance()->currentRecipe();
    if (recipeToRecipe) {
        backRecipes_.push_back(lastDisplayedRecipe_);
        return;
    }
    backRecipes_.clear();
    backViews_[viewName] = backViewName;
}

// Changes state as well as answering: a stacked recipe is removed and made current, so call it
// once for each step back. In the example above, three calls from C give B, then A, then the
// videos view.
std::string ViewsManager::GetBackViewForView(const std::string& viewName) {
    if (viewName == View::RECIPE_DETAILS_VIEW && !backRecipes_.empty()) {
        Ref<Recipe> recipe = backRecipes_.back();
        backRecipes_.pop_back();
        WWWManager::Instance()->currentRecipe(recipe);
        return View::RECIPE_DETAILS_VIEW;
    }
    auto it = backViews_.find(viewName);
    const std::string candidate = it == backViews_.end() ? View::MAIN_MENU_VIEW : it->second;
    // Without this, two views that name each other would send the user back and forth. If A was
    // left by going back to B, and B's back view is A, the answer is the main menu.
    if (std::find(visitedBackViewNames_.begin(), visitedBackViewNames_.end(), candidate) != visitedBackViewNames_.end())
        return View::MAIN_MENU_VIEW;
    return candidate;
}

void ViewsManager::EnableInteraction() {
    if (ViewsCanvas* canvas = currentViewsCanvas_.get()) canvas->EnableInteraction();
    if (VideoCanvasBase* video = videoCanvas_.get()) video->EnableInteraction();
}

void ViewsManager::DisableInteraction(bool showLoadingOverlay, bool showPermanent, bool showInstant) {
    ViewsCanvas* current = currentViewsCanvas_.get();
    // Every canvas is blocked, but only the current one may show the loading overlay; the others
    // get the defaults, which hide theirs.
    for (auto& [type, handle] : viewsCanvases_) {
        ViewsCanvas* canvas = handle.get();
        if (canvas == nullptr) continue;
        if (canvas == current)
            canvas->DisableInteraction(showLoadingOverlay, showPermanent, showInstant);
        else
            canvas->DisableInteraction();
    }
    if (VideoCanvasBase* video = videoCanvas_.get()) video->DisableInteraction();
}

// A closer that returns true has used up the key press. If it returns false, or none is set, the
// press goes on to GoBack.
void ViewsManager::Update() {
    if (!engine::Input::backReleased()) return;
    // A web video or page takes the back key even while it keeps input from the views.
    if (webViewCloser() && webViewCloser()()) return;
    GoBack();
}

}  // namespace ovf
