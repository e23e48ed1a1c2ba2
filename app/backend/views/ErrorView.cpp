/*
 * Runs the two views that take over when the app cannot go on: one for a failed load, with a timed
 * retry, and one that asks for an update. Both look up their children once in Init_(), fill in the
 * texts and hide the section buttons in PrepareForShow(), and bring the buttons back when the hide
 * animation ends. The error view's countdown starts when its show animation completes; from then
 * on each tick schedules the next until the retry button is enabled.
 */
#include "app/backend/views/ErrorView.h"

#include <algorithm>
#include <string>

#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/Settings.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/layout/ComponentRegistry.h"
#include "engine/loop/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextCase.h"

namespace ovf {

namespace {

std::string Text(std::string_view id) { return LanguageManager::Instance()->GetLanguageText(id); }

template <class T>
T* Child(engine::Element& root, const char* path) {
    engine::Element* found = root.Find(path);
    // A path missing from the layout gives null rather than an error. The handles made from it are
    // tested at each use, so the view still works without that child.
    return found ? found->GetComponent<T>() : nullptr;
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (auto* label = text.get()) label->text(value);
}

// The error and update views stand alone: the splash goes and the section buttons hide while they show.
void PrepareStandaloneView() {
    ViewsManager& views = *ViewsManager::Instance();
    if (SplashScreen* splash = views.splashScreen()) splash->HideSplashScreenImage();
    // The canvas and its bar may each be absent, and then there is nothing to hide.
    if (ViewsCanvas* canvas = views.viewsCanvas(CanvasType::PORTRAIT))
        if (BottomBar* bottom = canvas->bottomBar()) bottom->ToggleAllButtons(false);
}

void RestoreBottomBar() {
    if (ViewsCanvas* canvas = ViewsManager::Instance()->viewsCanvas(CanvasType::PORTRAIT))
        if (BottomBar* bottom = canvas->bottomBar()) bottom->ToggleAllButtons(true);
}

}  // namespace

void ErrorView::Init_() {
    AnimatedView::Init_();
    headerText_ = Child<engine::Text>(element(), "CenterPanel/HeaderText");
    explanationText_ = Child<engine::Text>(element(), "CenterPanel/ExplanationText");
    retryButton_ = Child<engine::Button>(element(), "CenterPanel/RetryButton");
    cooldownText_ = Child<engine::Text>(element(), "CenterPanel/CooldownText");
}

void ErrorView::PrepareForShow() {
    View::PrepareForShow();
    // The view can be shown more than once, so the count, the line hidden at the end of the last
    // countdown and the disabled button are all set afresh here.
    remainingCooldown_ = RETRY_COOLDOWN_DURATION_;
    SetText(headerText_, engine::ToUpper(Text(LanguageTextIDs::ERROR_VIEW_HEADER)));
    SetText(explanationText_, Text(LanguageTextIDs::ERROR_VIEW_MESSAGE));
    SetText(cooldownText_, std::to_string(remainingCooldown_) + "s");
    ShowCooldownLine_(true);
    PrepareStandaloneView();
    if (auto* retry = retryButton_.get()) retry->interactable(false);
    // Called last, once the texts and the button are in their starting state.
    HandlePrepareForShowCompleted_();
}

void ErrorView::Show() { AnimatedView::Show(); }

void ErrorView::HandleShowAnimationCompleted_() {
    AnimatedView::HandleShowAnimationCompleted_();
    // The line has read "10s" throughout the animation; the first second counts only from here.
    cooldownStartTime_ = engine::Time::time();
    ScheduleNextSecond_();
}

void ErrorView::ScheduleNextSecond_() {
    // Each second is counted from the end of the show animation rather than from the frame the last
    // one was noticed in, so that frame steps do not add up and the retry comes after exactly ten.
    const int secondsPassed = RETRY_COOLDOWN_DURATION_ - remainingCooldown_ + 1;
    // With 10 left, secondsPassed is 1 and the tick is due one second after the start; with 1 left
    // it is 10, due ten seconds after.
    const double due = cooldownStartTime_ + secondsPassed;
    // After a slow frame the due time may already have passed; the delay is then 0 instead of
    // negative, and the countdown catches up.
    Invoke(&ErrorView::HandleOnSecondPassed_, std::max(0.0, due - engine::Time::time()));
}

void ErrorView::HandleOnSecondPassed_() {
    // This is the tenth tick. The count stays at 1 and nothing more is scheduled, so the chain
    // ends here.
    if (remainingCooldown_ == 1) {
        SetText(cooldownText_, "");
        // The emptied line goes, so the retry button closes up under the explanation.
        ShowCooldownLine_(false);
        if (auto* retry = retryButton_.get()) retry->interactable(true);
        return;
    }
    --remainingCooldown_;
    SetText(cooldownText_, std::to_string(remainingCooldown_) + "s");
    ScheduleNextSecond_();
}

void ErrorView::ShowCooldownLine_(bool shown) {
    if (auto* text = cooldownText_.get()) text->element().SetActive(shown);
}

void ErrorView::Hide() {
    // Drops the tick still waiting, which would otherwise go on counting and scheduling while the
    // view is being hidden.
    CancelInvoke(&ErrorView::HandleOnSecondPassed_);
    AnimatedView::Hide();
}

void ErrorView::HandleHideAnimationCompleted_() {
    // Undoes the ToggleAllButtons(false) of PrepareStandaloneView(); without it the section
    // buttons would stay hidden in the next view.
    RestoreBottomBar();
    AnimatedView::HandleHideAnimationCompleted_();
}

void ErrorView::HandleRetryButtonClicked() {
    LogViewButton_("RetryButton");
    ViewsManager::Instance()->ShowView(MAIN_MENU_VIEW, true);
}

void ErrorView::GoBack() {
    LogBackButton_();
    ViewsManager::Instance()->ShowCloseAppPopup();
}

void UpdateRequiredView::Init_() {
    AnimatedView::Init_();
    headerText_ = Child<engine::Text>(element(), "CenterPanel/HeaderText");
    explanationText_ = Child<engine::Text>(element(), "CenterPanel/ExplanationText");
    updateButtonText_ = Child<engine::Text>(element(), "CenterPanel/UpdateButton/Text");
}

void UpdateRequiredView::PrepareForShow() {
    View::PrepareForShow();
    SetText(headerText_, Text(LanguageTextIDs::UPDATE_REQUIRED_TITLE));
    SetText(explanationText_, Text(LanguageTextIDs::UPDATE_REQUIRED_MESSAGE));
    SetText(updateButtonText_, Text(LanguageTextIDs::UPDATE));
    PrepareStandaloneView();
    HandlePrepareForShowCompleted_();
}

void UpdateRequiredView::HandleHideAnimationCompleted_() {
    // Needed here as well, since this view hides the same buttons while it shows.
    RestoreBottomBar();
    AnimatedView::HandleHideAnimationCompleted_();
}

void UpdateRequiredView::HandleUpdateButtonClicked() {
    LogViewButton_("UpdateButton");
    engine::Platform::OpenURL(Settings::APP_URL_ANDROID());
}

void UpdateRequiredView::GoBack() {
    LogBackButton_();
    ViewsManager::Instance()->ShowCloseAppPopup();
}

// The strings are the names layouts use, so they must stay the same when a class or method is
// renamed, and this has to run before a layout that uses them is loaded.
void RegisterBackendViews() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<ErrorView>("ErrorView");
    registry.Register<UpdateRequiredView>("UpdateRequiredView");
    engine::Handlers::Register<ErrorView>("ErrorView", "HandleRetryButtonClicked", &ErrorView::HandleRetryButtonClicked);
    engine::Handlers::Register<UpdateRequiredView>("UpdateRequiredView", "HandleUpdateButtonClicked",
                                                   &UpdateRequiredView::HandleUpdateButtonClicked);
}

}  // namespace ovf
