#include "app/ui/Bars.h"

#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "engine/ui/Canvas.h"

namespace ovf {

void TopBar::Init() { backButton_ = element().Find("BackButton"); }

void TopBar::PrepareForViewTransition(const std::string& /*viewToBeShown*/) {}

void TopBar::HandleBackButtonClicked() { ViewsManager::Instance()->GoBack(); }

void VideoCanvasBase::Init() {
    if (GetComponent<engine::CanvasGroup>() == nullptr) element().AddComponent<engine::CanvasGroup>();
}

void VideoCanvasBase::EnableInteraction() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts(true);
}

void VideoCanvasBase::DisableInteraction() {
    if (auto* group = GetComponent<engine::CanvasGroup>()) group->blocksRaycasts(false);
}

bool VideoCanvasBase::isInteractable() const {
    auto* group = GetComponent<engine::CanvasGroup>();
    return group == nullptr || group->blocksRaycasts();
}

}  // namespace ovf
