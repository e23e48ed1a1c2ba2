#pragma once

#include <array>
#include <string>

#include "app/ui/Bars.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Button.h"

namespace ovf {

// One section button of the portrait bottom bar: its normal and selected looks, and its button, which
// takes taps only while its section is not the one shown.
class BottomBarButton : public engine::Component {
  public:
    void Init();
    void DisplayAsSelected(bool selected);

  private:
    engine::Handle<engine::Element> normalIcon_;
    engine::Handle<engine::Element> selectedIcon_;
    engine::Handle<engine::Button> button_;
};

// The portrait bottom bar: five section buttons, the current section shown as selected, "new" badges
// on videos and articles, and all of it hidden while the error or update view stands alone.
class BottomBarPortrait : public BottomBar {
  public:
    static constexpr float NEW_INDICATOR_ANIMATION_DURATION_ = 0.2f;

    void Init() override;
    // Also hides the bar's own background with the buttons, so that no empty band is left.
    void ToggleAllButtons(bool active) override;
    void PrepareForViewTransition(const std::string& viewToBeShown) override;
    // On the home feed (once its data is in) each badge shows whether its list has something new;
    // opening a list hides its badge; other names change nothing.
    void UpdateNewIndicators(const std::string& viewToUpdateFor);

    void HandleHomeButtonClicked();
    void HandleVideosButtonClicked();
    void HandleArticlesButtonClicked();
    void HandleSavedRecipesButtonClicked();
    void HandleUploadButtonClicked();
    void HandleSettingsButtonClicked();

  private:
    std::array<BottomBarButton*, 5> buttons_() const;
    void ToggleNewIndicator_(engine::Element* indicator, bool display);

    engine::Handle<BottomBarButton> homeButton_;
    engine::Handle<BottomBarButton> videosButton_;
    engine::Handle<BottomBarButton> articlesButton_;
    engine::Handle<BottomBarButton> savedRecipesButton_;
    engine::Handle<BottomBarButton> uploadButton_;
    engine::Handle<engine::Element> newIndicatorVideos_;
    engine::Handle<engine::Element> newIndicatorArticles_;
};

}  // namespace ovf
