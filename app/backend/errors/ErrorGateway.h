#pragma once

#include <functional>
#include <string>

namespace ovf {

// What the error manager needs of the screens: the current view, the alert popup, the web page and
// web video. The view framework implements it and installs it with ErrorManager::gateway(...); until
// then DefaultErrorGateway stands in, which shows nothing and logs each alert.
class ErrorGateway {
  public:
    virtual ~ErrorGateway() = default;

    // The name of the view being shown, or empty when there is none.
    virtual std::string currentViewName() const = 0;
    virtual bool webVideoActiveOrLoading() const = 0;
    virtual bool webPageActiveOrLoading() const = 0;
    virtual void CleanUpWebPage() = 0;
    virtual void StopAndCleanUpWebVideo() = 0;
    // Opens "UI/Popups/AlertPopup" with these texts; onClosed runs once its close has completed.
    virtual void OpenAlert(const std::string& title, const std::string& message,
                           const std::string& buttonText, std::function<void()> onClosed) = 0;
    // ViewsManager.EnableInteraction: input allowed again, the loading overlay hidden.
    virtual void EnableInteraction() = 0;
    virtual void ShowView(const std::string& viewName, bool resetVisitedBackViews) = 0;
};

// Until the views exist: no current view, nothing open, the alert only logged (and never closed).
class DefaultErrorGateway : public ErrorGateway {
  public:
    std::string currentViewName() const override { return {}; }
    bool webVideoActiveOrLoading() const override { return false; }
    bool webPageActiveOrLoading() const override { return false; }
    void CleanUpWebPage() override {}
    void StopAndCleanUpWebVideo() override {}
    void OpenAlert(const std::string& title, const std::string& message, const std::string& buttonText,
                   std::function<void()> onClosed) override;
    void EnableInteraction() override {}
    void ShowView(const std::string& viewName, bool resetVisitedBackViews) override;
};

}  // namespace ovf
