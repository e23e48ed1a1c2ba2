/*
 * Fades the back, settings and search buttons of the portrait top bar in and out around a view
 * change. PrepareForViewTransition picks the wanted buttons from the next view's name and hides
 * the others; HandleViewPrepareForShowCompleted later places the search button and shows the
 * wanted ones. The three flags and instant_ carry the choice from the first call to the second, so
 * the two must come in that order. Init has to run before both, as it reads the authored colours
 * and positions they rely on.
 */
#include "app/ui/TopBarPortrait.h"

#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace ovf {

namespace {

TopBarButton* ButtonOf(engine::Element* element) { return element ? element->GetComponent<TopBarButton>() : nullptr; }

engine::RectTransform* RectOf(engine::Element* element) {
    return element ? element->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// Takes the image's present colour as the visible one, so it must run before a fade has changed
// it. The hidden colour differs in alpha alone.
void TopBarButton::Init() {
    engine::Image* own = GetComponent<engine::Image>();
    image_ = own;
    if (own == nullptr) return;
    visibleColor_ = own->color();
    hiddenColor_ = visibleColor_;
    hiddenColor_.a = 0;
    // An inactive button starts at alpha 0, so that its first reveal fades in from nothing instead
    // of starting opaque.
    if (!element().activeSelf()) own->color(hiddenColor_);
}

bool TopBarButton::displayed() const { return element().activeSelf() && !hiding_; }

void TopBarButton::HandleAnimationUpdated_(float alpha) {
    if (engine::Image* own = image_.get()) {
        engine::Color c = own->color();
        c.a = alpha;
        own->color(c);
    }
}

void TopBarButton::HandleRevealAnimationCompleted_() {
    // The fade ends at alpha 1, so an authored alpha below that, say 0.8, comes back here.
    if (engine::Image* own = image_.get()) own->color(visibleColor_);
}

void TopBarButton::HandleHideAnimationCompleted_() {
    hiding_ = false;
    if (engine::Image* own = image_.get()) own->color(hiddenColor_);
    // The element stays active for the whole fade and goes inactive only now; switching it off
    // earlier would cut the fade short.
    element().SetActive(false);
}

void TopBarButton::ToggleDisplay(bool display, bool instant) {
    // A button fading out still stands in the scene but counts as hidden, so that a show request in
    // that time brings it back instead of being lost.
    if (displayed() == display) return;
    // Two fades would both write the image's alpha, and an old hide reaching its end would
    // deactivate a button that has just been asked to show.
    engine::Tweens::Stop(this);
    hiding_ = false;
    engine::Image* own = image_.get();
    // Without an image there is nothing to fade, so the button then switches at once even if
    // instant is false.
    if (instant || own == nullptr) {
        if (own) own->color(display ? visibleColor_ : hiddenColor_);
        element().SetActive(display);
        return;
    }
    // From a resting state this is 0 for a reveal and 1 for a hide; a fade taken over goes on from
    // where it was rather than jumping.
    const float from = own->color().a;
    engine::Handle<TopBarButton> self(this);
    auto update = [self](float value) {
        if (auto* button = self.get()) button->HandleAnimationUpdated_(value);
    };
    if (display) {
        // The button is active from here on, so displayed() is already true during the delay. The
        // delay and the fade take 0.3 each, so the reveal is complete after 0.6.
        element().SetActive(true);
        engine::Tweens::Value(this, from, 1.0f, ANIMATION_DURATION_, update)
            .delay(ANIMATION_DURATION_)
            .ease(engine::Ease::OutQuad)
            .onComplete([self] {
                if (auto* button = self.get()) button->HandleRevealAnimationCompleted_();
            });
    } else {
        hiding_ = true;
        engine::Tweens::Value(this, from, 0.0f, ANIMATION_DURATION_, update)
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
    // The places are read before PlaceSearchButton_ can move the button. If the settings button is
    // missing, both slots are the same and the search button stays where it is.
    engine::RectTransform* search = RectOf(searchButton_.get());
    engine::RectTransform* settings = RectOf(settingsButton_.get());
    searchSlotX_ = search ? search->anchoredPosition().x : 0;
    edgeSlotX_ = settings ? settings->anchoredPosition().x : searchSlotX_;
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
    // Only the buttons that leave are handled now; those that come wait until the new view is
    // ready. From the main menu to the search view, settings and search go here and back comes in
    // the second step.
    ToggleButtons_(false);
}

void TopBarPortrait::HandleViewPrepareForShowCompleted() {
    // Placing must come before showing: PlaceSearchButton_ asks whether the button is displayed,
    // and ToggleButtons_ would already have made that true, so a hidden button would slide in
    // rather than start in its place.
    PlaceSearchButton_();
    ToggleButtons_(true);
}

void TopBarPortrait::ToggleButtons_(bool showing) {
    const std::pair<TopBarButton*, bool> buttons[] = {{backTopBarButton_.get(), setBackButtonActive_},
                                                      {settingsTopBarButton_.get(), setSettingsButtonActive_},
                                                      {searchTopBarButton_.get(), setSearchButtonActive_}};
    for (const auto& [button, active] : buttons)
        if (button != nullptr && active == showing) button->ToggleDisplay(showing, instant_);
}

void TopBarPortrait::PlaceSearchButton_() {
    TopBarButton* button = searchTopBarButton_.get();
    engine::RectTransform* rect = RectOf(searchButton_.get());
    if (button == nullptr || rect == nullptr) return;
    // With search authored at -140 and settings at -40, the target is -140 while settings shows
    // and -40 while it is away.
    const float target = setSettingsButtonActive_ ? searchSlotX_ : edgeSlotX_;
    // A slide still running is stopped before the position is read; otherwise it would go on
    // moving the button after the new place was set.
    engine::Tweens::Stop(rect);
    engine::Vector2 position = rect->anchoredPosition();
    if (position.x == target) return;
    // A hidden search button takes its place before it fades in; a shown one slides there while the new
    // view is uncovered, and settings fades in behind it only after the slide.
    if (instant_ || !button->displayed()) {
        position.x = target;
        rect->anchoredPosition(position);
        return;
    }
    engine::Tweens::MoveX(rect, target, TopBarButton::ANIMATION_DURATION_).ease(engine::Ease::InOutQuad);
}

void TopBarPortrait::HandleSearchButtonClicked() { OpenViewFromBar(".SearchButton", View::SEARCH_VIEW); }

void TopBarPortrait::HandleSettingsButtonClicked() { OpenViewFromBar(".SettingsButton", View::SETTINGS_VIEW); }

}  // namespace ovf
