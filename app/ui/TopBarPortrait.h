#pragma once

#include <string>

#include "app/ui/Bars.h"
#include "engine/render/Color.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace ovf {

// One button of the portrait top bar, fading in and out as the views change. Its own image is the
// icon that fades; its touch area may reach beyond it.
class TopBarButton : public engine::Component {
  public:
    static constexpr float ANIMATION_DURATION_ = 0.3f;

    void Init();
    // Fades in after a delay of one fade, or fades out at once; `instant` skips the fades. A request
    // for the state the button is in or on its way to changes nothing; any other request takes over
    // from a running fade, from the alpha the image has reached.
    void ToggleDisplay(bool display, bool instant);
    // Shown, or on its way in: active and not fading out.
    bool displayed() const;

    void HandleAnimationUpdated_(float alpha);
    void HandleRevealAnimationCompleted_();
    void HandleHideAnimationCompleted_();

  private:
    engine::Handle<engine::Image> image_;
    engine::Color visibleColor_;
    engine::Color hiddenColor_;
    bool hiding_ = false;
};

// The portrait top bar: back, search and settings, each shown or hidden by the view to be shown.
// Buttons that go away fade out while the old view is covered; those that appear fade in as the new
// view is uncovered. The search button sits beside the settings button and moves to the edge while
// settings is away.
class TopBarPortrait : public TopBar {
  public:
    void Init() override;
    void PrepareForViewTransition(const std::string& viewToBeShown) override;
    void HandleViewPrepareForShowCompleted() override;

    void HandleSearchButtonClicked();
    void HandleSettingsButtonClicked();

  private:
    // Step one hides the buttons that go (showing false); step two shows those that come (true).
    void ToggleButtons_(bool showing);
    // The search button's place: beside settings when settings shows, else settings' own place.
    void PlaceSearchButton_();

    engine::Handle<engine::Element> settingsButton_;
    engine::Handle<engine::Element> searchButton_;
    engine::Handle<TopBarButton> backTopBarButton_;
    engine::Handle<TopBarButton> settingsTopBarButton_;
    engine::Handle<TopBarButton> searchTopBarButton_;
    bool setBackButtonActive_ = true;
    bool setSettingsButtonActive_ = false;
    bool setSearchButtonActive_ = true;
    // Whether the transition in progress is the run's first, which shows its buttons without fades.
    bool instant_ = false;
    // The authored horizontal places of the search button (beside settings) and of settings (the edge).
    float searchSlotX_ = 0;
    float edgeSlotX_ = 0;
};

}  // namespace ovf
