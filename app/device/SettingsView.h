#pragma once

#include <string>
#include <string_view>

#include "app/ui/AnimatedView.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

namespace ovf {

class SliderToggle;

// The settings screen: the editorial notifications and start-up music switches, the timers and the
// shopping list, rating and sharing the app, the privacy statement and terms, and the about view.
// The notifications switch shows on only while the choice is on and the system allows notifications;
// switching it on without permission explains and flips it back, which stores off. The push
// subscription follows the stored choice when the view hides.
class SettingsView : public AnimatedView {
  public:
    void Init_() override;
    void PrepareForShow() override;
    void Show() override;
    void Hide() override;

    void HandleTimersButtonClicked();
    void HandleShoppingListsButtonClicked();
    void HandleAboutButtonClicked();
    void HandleRateAppButtonClicked();
    void HandleShareAppButtonClicked();
    void HandlePrivacyButtonClicked();
    void HandleTermsButtonClicked();
    // The developer view, opened from the about view's hidden gesture; logs nothing.
    void HandleDeveloperMenuButtonClicked();

    void HandleNotificationsSliderToggled_(bool isOn);
    void HandleAudioSliderToggled_(bool isOn);

    // "BOODSCHAPPENLIJST", with " (N)" behind it when the shopping list holds N > 0 recipes (as rich
    // text: the label bold, the count not).
    static std::string ShoppingListsLabel(int recipeCount);
    // Where a row ("TimersButton", "AudioButton", ...) sits below the view: in the rounded card of its
    // group, "ScrollRect/ScrollContent/ButtonsPanel/<group>/<row>". An unknown row is looked for
    // directly in the panel.
    static std::string RowPath(std::string_view row);

  private:
    // Logs the button and opens the view with this view as its way back.
    void OpenWithBackHere_(const char* element, const char* view, bool resetVisitedBackViews);
    static void OpenAddress_(const char* element, const std::string& address);

    engine::Handle<SliderToggle> notificationsSliderToggle_;
    engine::Handle<SliderToggle> audioSliderToggle_;
    engine::Handle<engine::Text> headerText_, timersButtonText_, shoppingListsButtonText_, notificationsButtonText_,
        rateAppButtonText_, shareAppButtonText_, privacyButtonText_, termsButtonText_;
    bool subscribed_ = false;
};

}  // namespace ovf
