#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/backend/errors/ErrorGateway.h"
#include "app/backend/json/Json.h"
#include "app/backend/records/Response.h"
#include "app/core/Singleton.h"
#include "engine/io/HttpRequest.h"

namespace ovf {

// The one gate every answer passes: it returns the decoded record, or reports the failure to the
// viewer (an alert, then the error view, the main menu, the update view or nothing) and returns
// nothing. Before a report is shown every routine of the content API client is stopped, so no answer
// of that batch arrives afterwards.
class ErrorManager : public Singleton<ErrorManager> {
  public:
    // Follow-up codes of HandleError_.
    static constexpr int ON_ERROR_CHOOSE = -1;
    static constexpr int ON_ERROR_ERROR_VIEW = 0;
    static constexpr int ON_ERROR_STAY = 1;
    static constexpr int ON_ERROR_MAIN_MENU = 2;
    static constexpr int ON_ERROR_WEB_CONTENT_OPEN = 3;
    static constexpr int ON_ERROR_UPDATE_REQUIRED = 4;

    static constexpr const char* COULDNT_CONNECT_TO_HOST_ERROR_ = "couldn't connect to host";

    // The rules of the interactive video data file: "$type" members and keys in any letter case.
    static constexpr json::ReadOptions INTERACTIVE_VIDEO_JSON_SETTINGS{.caseInsensitiveKeys = true,
                                                                       .typeMembers = true};

    void Init() override;

    // The decoded record, or empty after a report. Without settings the default reading rules apply;
    // the same settings read the error record and T. T's decoding must be instantiated (the content
    // records are, in the records library).
    template <class T>
    std::shared_ptr<T> GetDataOrHandleError(const engine::HttpRequest& www,
                                            const std::optional<json::ReadOptions>& settings = std::nullopt);

    // The loading overlay waited too long.
    void HandleTimeout();

    void HandleWebRequestError_();
    void HandleBackendError_();
    void HandleTimeoutError_();
    void HandleUpdateRequiredError_();
    void HandleError_(const std::string& title, std::string errorMessage, int onError);
    bool CheckUpdateRequired_(std::string minRequiredVersion) const;
    void HandleErrorPopupClosed_();

    const std::string& redirectView() const { return redirectView_; }

    // The app's own version text, as the build sets it (a test may set another).
    const std::string& appVersion() const;
    void appVersion(std::string version) { appVersion_ = std::move(version); }

    ErrorGateway& gateway() const { return *gateway_; }
    void gateway(std::shared_ptr<ErrorGateway> gateway);

  private:
    static std::string Text(std::string_view textID);
    static bool Reachable();

    std::string redirectView_;
    std::optional<std::string> appVersion_;
    std::shared_ptr<ErrorGateway> gateway_ = std::make_shared<DefaultErrorGateway>();
};

template <class T>
std::shared_ptr<T> ErrorManager::GetDataOrHandleError(const engine::HttpRequest& www,
                                                      const std::optional<json::ReadOptions>& settings) {
    const json::ReadOptions options = settings.value_or(json::ReadOptions{});
    const std::string& text = www.text();
    // An HTML error page, an empty body and a refused connection all land here.
    if (www.networkError() || !text.starts_with("{")) {
        HandleWebRequestError_();
        return nullptr;
    }
    // One parse serves both readings: as the error record and as the record asked for.
    auto [error, decoded] = json::DecodeBoth<Error, T>(text, options);
    if (text.empty() || (error && !error->error.empty())) {
        HandleBackendError_();
        return nullptr;
    }
    // An answer that starts like JSON but cannot be read is a failure of the backend as well;
    // passing it on empty would leave the waiting screen without an answer or a report.
    if (!decoded) {
        HandleBackendError_();
        return nullptr;
    }
    if (decoded->version && CheckUpdateRequired_(*decoded->version)) {
        HandleUpdateRequiredError_();
        return nullptr;
    }
    return decoded.value;
}

}  // namespace ovf
