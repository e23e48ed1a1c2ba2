#include "app/ui/TopBarPortrait.h"

#include "app/ui/UiAnalytics.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "engine/tween/Tween.h"

namespace ovf {

namespace {
TopBarButton* ButtonOf(engine::Element* element) { return element ? element->GetComponent<TopBarButton>() : nullptr; }
}  // namespace

void TopBarButton::Init() {
    // The button's picture is its icon; its own image, when it has one, is only the touch area.
    engine::Element* icon = element().Find("Icon");
    engine::Image* own = icon ? icon->GetComponent<engine::Image>() : GetComponent<engine::Image>();
    image_ = own;
    if (own == nullptr) return;
    visibleColor_ = own->color();
    hiddenColor_ = visibleColor_;
    hiddenColor_.a = 0;
    if (!element().activeSelf()) own->color(hiddenColor_);
}

void TopBarButton::HandleAnimationUpdated_(float alpha) {
    if (engine::Image* own = image()) {
        engine::Color c = own->color();
        c.a = alpha * visibleColor_.a;
        own->color(c);
    }
}

void TopBarButton::HandleRevealAnimationCompleted_() {
    if (engine::Image* own = image()) own->color(visibleColor_);
}

void TopBarButton::HandleHideAnimationCompleted_() {
    if (engine::Image* own = image()) own->color(hiddenColor_);
    element().SetActive(false);
}

void TopBarButton::ToggleDisplay(bool display, bool instant) {
    if (element().activeSelf() == display) return;
    engine::Tweens::Stop(this);
    engine::Image* own = image();
    if (instant || own == nullptr) {
        if (own) own->color(display ? visibleColor_ : hiddenColor_);
        element().SetActive(display);
        return;
    }
    engine::Handle<TopBarButton> self(this);
    auto update = [self](float value) {
        if (auto* button = self.get()) button->HandleAnimationUpdated_(value);
    };
    if (display) {
        element().SetActive(true);
        engine::Tweens::Value(this, 0.0f, 1.0f, ANIMATION_DURATION_, update)
            .delay(ANIMATION_DURATION_)
            .ease(engine::Ease::OutQuad)
            .onComplete([self] {
                if (auto* button = self.get()) button->HandleRevealAnimationCompleted_();
            });
    } else {
        engine::Tweens::Value(this, 1.0f, 0.0f, ANIMATION_DURATION_, update)
            .ease(engine::Ease::InQuad)
            .onComplete([self] {
                if (auto* button = self.get()) button->HandleHideAnimationCompleted_();
            });
    }
}

void TopBarPortrait::Init() {
    TopBar::Init();
    settingsButton_ = element().Find("SettingsButton");
    searchButton_ = element().Find("SearchButton");
    backTopBarButton_ = ButtonOf(backButton_.get());
    settingsTopBarButton_ = ButtonOf(settingsButton_.get());
    searchTopBarButton_ = ButtonOf(searchButton_.get());
    for (auto* button : {backTopBarButton_.get(), settingsTopBarButton_.get(), searchTopBarButton_.get()})
        if (button) button->Init();
}

void TopBarPortrait::PrepareForViewTransition(const std::string& viewToBeShown) {
    if (viewToBeShown == View::MAIN_MENU_VIEW) {
        setBackButtonActive_ = false, setSettingsButtonActive_ = true, setSearchButtonActive_ = true;
    } else if (viewToBeShown == View::SEARCH_VIEW) {
        setBackButtonActive_ = true, setSettingsButtonActive_ = false, setSearchButtonActive_ = false;
    } else if (viewToBeShown == View::ERROR_VIEW || viewToBeShown == View::UPDATE_REQUIRED_VIEW) {
        setBackButtonActive_ = false, setSettingsButtonActive_ = false, setSearchButtonActive_ = false;
    } else {
        setBackButtonActive_ = true, setSettingsButtonActive_ = false, setSearchButtonActive_ = true;
    }
    // The very first view of the run shows its buttons at once.
    instant_ = ViewsManager::Instance()->lastView() == nullptr;
    Apply_(false);
}

void TopBarPortrait::HandleViewPrepareForShowCompleted() { Apply_(true); }

void TopBarPortrait::Apply_(bool showing) {
    const std::pair<TopBarButton*, bool> buttons[] = {{backTopBarButton_.get(), setBackButtonActive_},
                                                      {settingsTopBarButton_.get(), setSettingsButtonActive_},
                                                      {searchTopBarButton_.get(), setSearchButtonActive_}};
    for (const auto& [button, active] : buttons)
        if (button != nullptr && active == showing) button->ToggleDisplay(showing, instant_);
}

void TopBarPortrait::HandleSearchButtonClicked() {
    ViewsManager& views = *ViewsManager::Instance();
    const std::string current = views.currentView() ? views.currentView()->viewName() : std::string();
    UiAnalytics::LogButtonClicked("View." + current + ".SearchButton");
    views.SetBackViewForView(View::SEARCH_VIEW, current);
    views.ShowView(View::SEARCH_VIEW, true);
}

void TopBarPortrait::HandleSettingsButtonClicked() {
    ViewsManager& views = *ViewsManager::Instance();
    const std::string current = views.currentView() ? views.currentView()->viewName() : std::string();
    UiAnalytics::LogButtonClicked("View." + current + ".SettingsButton");
    views.SetBackViewForView(View::SETTINGS_VIEW, current);
    views.ShowView(View::SETTINGS_VIEW, true);
}

}  // namespace ovf
