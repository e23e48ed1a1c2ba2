#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/Button.h"

namespace ovf {

// The panel an external page shows in: a navigation bar with a back and a close button above the
// rectangle the web view covers.
class WebPagePanel : public engine::Component {
  public:
    static constexpr const char* WEB_VIEW_RECT_TRANSFORM = "WebViewRectTransform";
    static constexpr const char* BACK_BUTTON = "NavigationBar/BackButton";

    // Finds the two elements (once).
    void Init();
    // Changes the button only when its state differs.
    void SetBackButtonInteractability(bool interactable);
    void HandleCloseButtonClicked();
    void HandleBackButtonClicked();

    void Show();
    void Hide();
    bool isShown() const;

    engine::RectTransform* webViewRectTransform() const { return webViewRectTransform_.get(); }
    engine::Button* backButton() const { return backButton_.get(); }

  private:
    engine::Handle<engine::RectTransform> webViewRectTransform_;
    engine::Handle<engine::Button> backButton_;
};

}  // namespace ovf
