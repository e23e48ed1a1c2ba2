/*
 * Carries the error manager's requests over to the views manager and the popups manager, which do
 * the work on screen. Install hands an instance to the error manager, which reaches the user
 * interface through this class.
 */
#include "app/ui/UiErrorGateway.h"

#include <memory>

#include "app/backend/errors/ErrorManager.h"
#include "app/core/ResourcePaths.h"
#include "app/ui/Popup.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/Log.h"

namespace ovf {

std::string UiErrorGateway::currentViewName() const {
    View* view = ViewsManager::Instance()->currentView();
    // Before the first view is shown there is no current view, and the name is then empty.
    return view ? view->viewName() : std::string();
}

void UiErrorGateway::OpenAlert(const std::string& title, const std::string& message, const std::string& buttonText,
                               std::function<void()> onClosed) {
    auto* popup = PopupsManager::Instance()->GetPopupInstance<AlertPopup>(ResourcePaths::ALERT_POPUP);
    if (popup == nullptr) {
        engine::log::Error("Error alert could not be shown: {}: {}", title, message);
        return;
    }
    popup->SetAlertPopupContent(title, message, buttonText);
    // The popup is destroyed after its close, and its event with it, so the subscription ends there too.
    auto token = std::make_shared<engine::EventToken>();
    *token = popup->OnCloseCompleted.Add([onClosed = std::move(onClosed), token](Popup* closed) {
        // The token gets its value only after Add has returned, when the lambda already exists, so
        // both share it through a pointer.
        closed->OnCloseCompleted.Remove(*token);
        if (onClosed) onClosed();
    });
    // Opening comes after the subscription, so that the close cannot be missed.
    popup->Open(false);
}

void UiErrorGateway::EnableInteraction() { ViewsManager::Instance()->EnableInteraction(); }

void UiErrorGateway::ShowView(const std::string& viewName, bool resetVisitedBackViews) {
    ViewsManager::Instance()->ShowView(viewName, resetVisitedBackViews);
}

void UiErrorGateway::Install() { ErrorManager::Instance()->gateway(std::make_shared<UiErrorGateway>()); }

}  // namespace ovf
