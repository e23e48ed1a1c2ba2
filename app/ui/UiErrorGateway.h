#pragma once

#include "app/backend/errors/ErrorGateway.h"

namespace ovf {

// The error manager's reports as the viewer sees them: real alerts on the current canvas, the views
// manager's current view and navigation. The web page and web video are not part of the app yet, so
// they never count as open.
class UiErrorGateway : public ErrorGateway {
  public:
    std::string currentViewName() const override;
    bool webVideoActiveOrLoading() const override { return false; }
    bool webPageActiveOrLoading() const override { return false; }
    void CleanUpWebPage() override {}
    void StopAndCleanUpWebVideo() override {}
    void OpenAlert(const std::string& title, const std::string& message, const std::string& buttonText,
                   std::function<void()> onClosed) override;
    void EnableInteraction() override;
    void ShowView(const std::string& viewName, bool resetVisitedBackViews) override;

    // Makes this the error manager's gateway.
    static void Install();
};

}  // namespace ovf
