/*
 * Drives the home feed through a showing that waits on the network. PrepareForShow subscribes to
 * the home answer and requests it; the answer's handler fills the items, switches off those
 * without content and only then reports the preparation as completed. Show and the hide steps
 * afterwards rely on what that filling left behind: which elements are active, and hasPoll_ for
 * the poll. The show animation may also wait for the splash screen to finish, and Hide withdraws
 * both subscriptions.
 */
#include "app/screens/MainMenuView.h"

#include "app/backend/www/WWWManager.h"
#include "app/device/AnalyticsManager.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/ElementPaths.h"
#include "app/screens/MoreFoodItem.h"
#include "app/screens/PageBasicsItem.h"
#include "app/screens/PollItem.h"
#include "app/screens/ScreenPartners.h"
#include "app/ui/BottomBarPortrait.h"
#include "app/ui/LoadingOverlay.h"
#include "app/ui/SplashScreen.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/loop/Time.h"
#include "engine/scene/Element.h"
#include "engine/widgets/ScrollRect.h"

namespace ovf {

// A null item counts as inactive, so callers can look an item up and test it in one condition.
bool MainMenuView::Active_(engine::Component* item) { return item != nullptr && item->element().activeSelf(); }

void MainMenuView::Init_() {
    AnimatedView::Init_();
    engine::Element& root = element();
    scrollRect_ = FindComponent<engine::ScrollRect>(root, "ScrollRect");
    scrollContent_ = root.Find("ScrollRect/ScrollContent");
    if (engine::Element* content = scrollContent_.get()) {
        moreFoodItem_ = FindComponent<MoreFoodItem>(*content, "MoreFoodItem");
        pageBasicsItem_ = FindComponent<PageBasicsItem>(*content, "PageBasicsItem");
        highlightedRecipe_ = FindComponent<BasicRecipeItem>(*content, "BasicRecipeItem");
        pollItem_ = FindComponent<PollItem>(*content, "PollItem");
        pageContentListItem_ = FindComponent<PageContentListItem>(*content, "PageContentListItem");
    }
    if (PollItem* poll = pollItem_.get()) poll->Init();
    if (PageContentListItem* list = pageContentListItem_.get()) list->Init();
    // Needs scrollRect_ from the lookup above, as the more-food rows are given the feed's own
    // scroll view.
    if (MoreFoodItem* more = moreFoodItem_.get()) more->Init(scrollRect_.get());
}

void MainMenuView::PrepareForShow() {
    AnalyticsManager::TrackView("", "", "", "home", AnalyticsManager::EVENT_TYPE_HOME);
    View::PrepareForShow();
    filled_ = false;
    if (PageBasicsItem* page = pageBasicsItem_.get()) page->PrepareForShow();
    if (BasicRecipeItem* card = highlightedRecipe_.get()) card->PrepareForShow();
    if (PageContentListItem* list = pageContentListItem_.get()) list->PrepareForShow();
    ViewsManager& views = *ViewsManager::Instance();
    if (views.resetMainMenuScrollPositions())
        if (engine::ScrollRect* scroll = scrollRect_.get()) {
            // Stopped before the position is set, so leftover motion does not carry the feed away
            // from it.
            scroll->StopMovement();
            scroll->verticalNormalizedPosition(1);
        }
    // Interaction is given back in HandleHomeDataReceived_, once the answer is there.
    views.DisableInteraction(true, false, false);
    // The splash covers the wait for the first answer; a spinner over it would only flicker.
    if (views.splashScreen() != nullptr)
        if (ViewsCanvas* canvas = views.currentViewsCanvas())
            if (LoadingOverlay* loading = canvas->loadingOverlay()) loading->DisableGraphics();
    WWWManager& www = *WWWManager::Instance();
    // A request that failed earlier left its subscription; one answer must prepare the view once.
    www.OnHomeDataReceived.Remove(this, &MainMenuView::HandleHomeDataReceived_);
    // Subscribed before the request goes out, so an answer delivered during the call itself is
    // still heard.
    www.OnHomeDataReceived.Add(this, &MainMenuView::HandleHomeDataReceived_);
    www.GetHomeData();
}

void MainMenuView::HandleHomeDataReceived_() {
    WWWManager& www = *WWWManager::Instance();
    // One answer per showing: a later home answer must not refill a view that is already filled.
    www.OnHomeDataReceived.Remove(this, &MainMenuView::HandleHomeDataReceived_);
    ViewsManager::Instance()->DisableInteraction(false, false, false);

    PageBasicsItem* page = pageBasicsItem_.get();
    BasicRecipeItem* card = highlightedRecipe_.get();
    // A highlighted page wins over a highlighted recipe.
    if (www.highlightedPage()) {
        SetActive(page ? &page->element() : nullptr, true);
        SetActive(card ? &card->element() : nullptr, false);
        if (page) page->SetContent(www.highlightedPage(), false, true, true);
    } else {
        SetActive(page ? &page->element() : nullptr, false);
        const bool hasRecipe = www.highlightedRecipe() != nullptr;
        SetActive(card ? &card->element() : nullptr, hasRecipe);
        if (card && hasRecipe) card->SetContent(www.highlightedRecipe(), false, false);
    }

    // Kept for Show, Hide and HandleHideAnimationCompleted_, which ask this flag rather than the
    // element whether the poll takes part.
    hasPoll_ = www.poll() != nullptr;
    if (PollItem* poll = pollItem_.get()) {
        SetActive(&poll->element(), hasPoll_);
        if (hasPoll_) poll->SetContent(www.poll());
    }

    if (PageContentListItem* list = pageContentListItem_.get()) {
        const auto& content = www.callToActionContent();
        // A missing list and an empty one are treated alike: the item is switched off and not
        // filled.
        const bool any = content && !content->empty();
        SetActive(&list->element(), any);
        if (any) list->SetContent(content);
    }

    if (MoreFoodItem* more = moreFoodItem_.get()) more->SetContent();
    // The bottom bar's "new" badges are judged against the home answer just received.
    if (ViewsCanvas* canvas = ViewsManager::Instance()->viewsCanvas(CanvasType::PORTRAIT))
        if (auto* bottom = dynamic_cast<BottomBarPortrait*>(canvas->bottomBar())) bottom->UpdateNewIndicators(MAIN_MENU_VIEW);
    // Set before completion is reported, so whatever that call sets off already finds the view
    // filled.
    filled_ = true;
    HandlePrepareForShowCompleted_();
}

// Only items the last answer left active are shown; the more-food rows have no such condition. The
// page and the card get their sizes after their own Show.
void MainMenuView::Show() {
    AnimatedView::Show();
    if (PageBasicsItem* page = pageBasicsItem_.get(); Active_(page)) {
        page->Show();
        page->SetSizes();
    }
    if (BasicRecipeItem* card = highlightedRecipe_.get(); Active_(card)) {
        card->Show();
        card->SetSizes();
    }
    if (PollItem* poll = pollItem_.get(); poll && hasPoll_) poll->Show();
    if (PageContentListItem* list = pageContentListItem_.get(); Active_(list)) list->Show();
    if (MoreFoodItem* more = moreFoodItem_.get()) more->Show();
}

// Without a splash screen the view animates in at once. With one, the splash plays first and the
// view's animation starts from its completion event.
void MainMenuView::StartShowAnimation_() {
    SplashScreen* splash = ViewsManager::Instance()->splashScreen();
    if (splash == nullptr) {
        AnimatedView::StartShowAnimation_();
        return;
    }
    // Subscribed before the animation starts, so even an immediate completion is not missed.
    splash->OnSplashScreenAnimationCompleted.Add(this, &MainMenuView::HandleSplashScreenAnimationCompleted_);
    splash->StartAnimation();
}

void MainMenuView::HandleSplashScreenAnimationCompleted_() {
    if (SplashScreen* splash = ViewsManager::Instance()->splashScreen())
        splash->OnSplashScreenAnimationCompleted.Remove(this, &MainMenuView::HandleSplashScreenAnimationCompleted_);
    // Calls the base version directly: this class's own override could find the splash still there
    // and wait for it a second time.
    AnimatedView::StartShowAnimation_();
}

// Both subscriptions are dropped here, so neither a late home answer nor a finishing splash can
// fill or animate a view that is on its way out. The manager's existence is checked before its
// instance is used.
void MainMenuView::Hide() {
    if (BasicRecipeItem* card = highlightedRecipe_.get()) card->Hide();
    if (PageBasicsItem* page = pageBasicsItem_.get()) page->Hide();
    if (PageContentListItem* list = pageContentListItem_.get(); Active_(list)) list->Hide();
    if (PollItem* poll = pollItem_.get(); poll && hasPoll_) poll->Hide();
    ScreenPartners::Current().CleanupWebPage();
    if (WWWManager::Exists())
        WWWManager::Instance()->OnHomeDataReceived.Remove(this, &MainMenuView::HandleHomeDataReceived_);
    if (SplashScreen* splash = ViewsManager::Instance()->splashScreen())
        splash->OnSplashScreenAnimationCompleted.Remove(this, &MainMenuView::HandleSplashScreenAnimationCompleted_);
    AnimatedView::Hide();
}

// Contents are let go only now, after the animation, so the items stay filled while the view is
// still moving out. The active states and hasPoll_ still describe the last filling.
void MainMenuView::HandleHideAnimationCompleted_() {
    if (PageBasicsItem* page = pageBasicsItem_.get(); Active_(page)) page->HandleHideAnimationCompleted();
    if (BasicRecipeItem* card = highlightedRecipe_.get(); Active_(card)) card->HandleHideAnimationCompleted();
    if (PollItem* poll = pollItem_.get(); poll && hasPoll_) poll->HandleHideAnimationCompleted();
    if (PageContentListItem* list = pageContentListItem_.get(); Active_(list)) list->HandleHideAnimationCompleted();
    if (MoreFoodItem* more = moreFoodItem_.get()) more->HandleHideAnimationCompleted();
    filled_ = false;
    AnimatedView::HandleHideAnimationCompleted_();
}

// Going back from home leads to the popup for closing the app, not to another view.
void MainMenuView::GoBack() {
    LogBackButton_();
    ViewsManager::Instance()->ShowCloseAppPopup();
}

void MainMenuView::HandleLoginButtonClicked() { LogViewButton_("LoginButton"); }

// The time away is the difference of two real-time readings. Paused at 100 and resumed at 220
// gives 120, which is not over the limit, so the feed stays; resumed at 221 it is reloaded.
void MainMenuView::OnApplicationPause(bool pause) {
    const double now = engine::Time::realtimeSinceStartup();
    if (pause) {
        lastActiveTime_ = now;
        wentToBackground_ = true;
        return;
    }
    // A resume with no pause before it is ignored; otherwise lastActiveTime_, still 0, would make
    // the whole running time count as time away.
    if (!wentToBackground_) return;
    wentToBackground_ = false;
    if (now - lastActiveTime_ > RELOAD_AFTER_SECONDS) ViewsManager::Instance()->ShowView(MAIN_MENU_VIEW, true);
}

}  // namespace ovf
