#pragma once

#include <string>

#include "app/ui/Bars.h"
#include "engine/render/Color.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace ovf {

// One button of the portrait top bar, fading in and out as the views change.
class TopBarButton : public engine::Component {
  public:
    static constexpr float ANIMATION_DURATION_ = 0.3f;

    void Init();
    void ToggleDisplay(bool display, bool instant);

    void HandleAnimationUpdated_(float alpha);
    void HandleRevealAnimationCompleted_();
    void HandleHideAnimationCompleted_();

  private:
    engine::Image* image() const { return image_.get(); }

    engine::Handle<engine::Image> image_;
    engine::Color visibleColor_;
    engine::Color hiddenColor_;
};

// The portrait top bar: back, search and settings, each shown or hidden by the view to be shown.
// Buttons that go away fade out while the old view is covered; those that appear fade in as the new
// view is uncovered.
class TopBarPortrait : public TopBar {
  public:
    void Init() override;
    void PrepareForViewTransition(const std::string& viewToBeShown) override;
    void HandleViewPrepareForShowCompleted() override;

    void HandleSearchButtonClicked();
    void HandleSettingsButtonClicked();

  private:
    void Apply_(bool showing);

    engine::Handle<engine::Element> settingsButton_;
    engine::Handle<engine::Element> searchButton_;
    engine::Handle<TopBarButton> backTopBarButton_;
    engine::Handle<TopBarButton> settingsTopBarButton_;
    engine::Handle<TopBarButton> searchTopBarButton_;
    bool setBackButtonActive_ = true;
    bool setSettingsButtonActive_ = false;
    bool setSearchButtonActive_ = true;
    bool instant_ = false;
};

}  // namespace ovf
