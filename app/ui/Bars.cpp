/*
 * Passes bar taps on to the views manager and gates input on the video canvas. OpenViewFromBar is
 * the shared path for buttons that open a view. The video canvas keeps its gate in the
 * CanvasGroup's blocksRaycasts flag, and Init adds the group when it is absent.
 */
#include "app/ui/Bars.h"

#include "app/ui/UiAnalytics.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "engine/ui/Canvas.h"

namespace ovf {

void TopBar::Init() { backButton_ = element().Find("BackButton"); }

void TopBar::PrepareForViewTransition(const std::string& /*viewToBeShown*/) {}

void TopBar::HandleViewPrepareForShowCompleted() {}

// The views manager itself ignores the tap while input is blocked.
void TopBar::HandleBackButtonClicked() { ViewsManager::Instance()->GoBack(); }

void OpenViewFromBar(const char* elementSuffix, const char* target) {
    ViewsManager& views = *ViewsManager::Instance();
    const std::string current = views.currentView() ? views.currentView()->viewName() : std::string();
    UiAnalytics::LogButtonClicked("View." + current + elementSuffix);
    // The back view is set before ShowView, from the name taken while the old view was still
    // current; with no view up that name is empty.
    views.SetBackViewForView(target, current);
    views.ShowView(target, true);
}

void TopBarLandscape::ToggleBackButtonDisplay(bool display) {
    if (engine::Element* back = backButton_.get()) back->SetActive(display);
}

void VideoCanvasBase::Init() {
    if (GetComponent<engine::CanvasGroup>() == nullptr) element().AddComponent<engine::CanvasGroup>();
}

void VideoCanvasBase::EnableInteraction() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts(true);
}

void VideoCanvasBase::DisableInteraction() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts(false);
}

bool VideoCanvasBase::isInteractable() const {
    auto* group = GetComponent<engine::CanvasGroup>();
    // Without a group there is no closed gate to read, so the canvas counts as interactable.
    return group == nullptr || group->blocksRaycasts();
}

}  // namespace ovf
