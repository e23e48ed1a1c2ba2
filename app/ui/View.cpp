/*
 * Gives the default steps of a view without animations: showing and hiding complete at once, and
 * each completion raises the event that ViewsManager waits for. The base PrepareForShow raises
 * nothing, so a derived view must call HandlePrepareForShowCompleted_ itself or the transition
 * stops there.
 */
#include "app/ui/View.h"

#include "app/ui/UiAnalytics.h"
#include "app/ui/ViewsManager.h"

namespace ovf {

void View::Init_() { initialized_ = true; }

void View::PrepareForShow() {
    if (!initialized_) Init_();
}

void View::Show() {}

// An inactive view has nothing to animate but still reports its hide, because ViewsManager
// prepares the next view only after that event.
void View::Hide() {
    if (element().activeSelf())
        StartHideAnimation_();
    else
        HandleHideAnimationCompleted_();
}

void View::GoBack() {}

void View::StartShowAnimation_() { HandleShowAnimationCompleted_(); }

void View::StartHideAnimation_() { HandleHideAnimationCompleted_(); }

void View::HandlePrepareForShowCompleted_() { OnPrepareForShowCompleted.Raise(); }

void View::HandleShowAnimationCompleted_() { OnShowCompleted.Raise(); }

void View::HandleHideAnimationCompleted_() {
    element().SetActive(false);
    OnHideCompleted.Raise();
}

void View::LogViewButton_(const std::string& elementName) {
    View* current = ViewsManager::Instance()->currentView();
    UiAnalytics::LogButtonClicked("View." + (current ? current->viewName() : std::string()) + "." + elementName);
}

void View::LogBackButton_() { LogViewButton_("BackButton"); }

}  // namespace ovf
