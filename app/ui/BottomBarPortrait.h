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

// The portrait bottom bar: five section buttons, the current section shown as selected, all hidden
// while the error or update view stands alone. (The "new" badges join with the new-content markers.)
class BottomBarPortrait : public BottomBar {
  public:
    void Init() override;
    void ToggleAllButtons(bool active) override;
    void PrepareForViewTransition(const std::string& viewToBeShown) override;

    void HandleHomeButtonClicked();
    void HandleVideosButtonClicked();
    void HandleArticlesButtonClicked();
    void HandleSavedRecipesButtonClicked();
    void HandleUploadButtonClicked();
    void HandleSettingsButtonClicked();

  private:
    static void OpenSection_(const char* suffix, const char* target);

    std::array<engine::Handle<BottomBarButton>, 5> buttons_;
};

}  // namespace ovf
