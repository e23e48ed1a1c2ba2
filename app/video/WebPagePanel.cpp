/*
 * Finds the web page panel's parts and passes its button clicks to WebPageManager, which in turn
 * shows and hides the panel. Until Init has run the handles are empty.
 */
#include "app/video/WebPagePanel.h"

#include "app/ui/UiAnalytics.h"
#include "app/video/WebPageManager.h"
#include "engine/scene/Element.h"

namespace ovf {

void WebPagePanel::Init() {
    if (engine::Element* rect = element().Find(WEB_VIEW_RECT_TRANSFORM))
        webViewRectTransform_ = rect->GetComponent<engine::RectTransform>();
    if (engine::Element* back = element().Find(BACK_BUTTON)) backButton_ = back->GetComponent<engine::Button>();
}

void WebPagePanel::SetBackButtonInteractability(bool interactable) {
    engine::Button* button = backButton_.get();
    // WebPageManager's Update calls this repeatedly while the panel is shown, so an unchanged
    // state is not written again.
    if (button != nullptr && button->interactable() != interactable) button->interactable(interactable);
}

void WebPagePanel::HandleCloseButtonClicked() {
    UiAnalytics::LogButtonClicked("Panel.WebPagePanel.CloseButton");
    // The cleanup also hides this panel, so no Hide is needed here.
    WebPageManager::Instance()->CleanupWebPage();
}

void WebPagePanel::HandleBackButtonClicked() {
    UiAnalytics::LogButtonClicked("Panel.WebPagePanel.BackButton");
    WebPageManager::Instance()->GoBack();
}

void WebPagePanel::Show() { element().SetActive(true); }
void WebPagePanel::Hide() { element().SetActive(false); }
bool WebPagePanel::isShown() const { return element().activeSelf(); }

}  // namespace ovf
