/*
 * Turns a failed answer into an alert and, once that alert closes, a move to another view. The
 * specific handlers pick the texts and pass them to HandleError_, which settles the follow-up,
 * stops the running routines, closes web content and opens the alert through the gateway.
 * redirectView_ carries the chosen view from there to HandleErrorPopupClosed_, so a newer report
 * replaces the target of an alert that is still open.
 */
#include "app/backend/errors/ErrorManager.h"

#include "app/backend/www/WWWManager.h"
#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "engine/io/Log.h"
#include "engine/platform/Platform.h"

namespace ovf {

namespace {

constexpr const char* ERROR_VIEW = "ErrorView";
constexpr const char* MAIN_MENU_VIEW = "MainMenuView";
constexpr const char* UPDATE_REQUIRED_VIEW = "UpdateRequiredView";

// Drops a final ".0" once: "2.0.0" -> "2.0", "1.9" stays.
std::string DropFinalDotZero(std::string version) {
    if (version.ends_with(".0")) version.resize(version.size() - 2);
    return version;
}

}  // namespace

// The close callback is dropped, so under this gateway a chosen redirect stays in redirectView_
// until the next report or Init.
void DefaultErrorGateway::OpenAlert(const std::string& title, const std::string& message, const std::string&,
                                    std::function<void()>) {
    engine::log::Warn("Error alert (no popups yet): {}: {}", title, message);
}

void DefaultErrorGateway::ShowView(const std::string& viewName, bool) {
    engine::log::Info("View {} asked for (no views yet)", viewName);
}

void ErrorManager::Init() {
    redirectView_.clear();
}

// A null gateway brings back the default one, which keeps gateway() free to dereference without a
// check.
void ErrorManager::gateway(std::shared_ptr<ErrorGateway> gateway) {
    gateway_ = gateway ? std::move(gateway) : std::make_shared<DefaultErrorGateway>();
}

// A version that was set wins even when it is an empty text; the platform is asked only once, on
// the first call.
const std::string& ErrorManager::appVersion() const {
    static const std::string buildVersion = engine::Platform::version();
    return appVersion_ ? *appVersion_ : buildVersion;
}

std::string ErrorManager::Text(std::string_view textID) {
    return LanguageManager::Instance()->GetLanguageText(textID);
}

bool ErrorManager::Reachable() {
    return engine::Platform::internetReachability() != engine::NetworkReachability::NotReachable;
}

void ErrorManager::HandleTimeout() {
    HandleTimeoutError_();
}

// Reachability is read once, so title and message come from the same pair even if the connection
// changes in between.
void ErrorManager::HandleWebRequestError_() {
    const bool reachable = Reachable();
    HandleError_(
        Text(reachable ? LanguageTextIDs::DEFAULT_ERROR_TITLE : LanguageTextIDs::NO_CONNECTION_TITLE),
        Text(reachable ? LanguageTextIDs::DEFAULT_ERROR_MESSAGE : LanguageTextIDs::NO_CONNECTION_MESSAGE),
        ON_ERROR_CHOOSE);
}

// Reached after a body that began with "{" came in, so the connection is not questioned here.
void ErrorManager::HandleBackendError_() {
    HandleError_(Text(LanguageTextIDs::DEFAULT_ERROR_TITLE), Text(LanguageTextIDs::DEFAULT_ERROR_MESSAGE),
                 ON_ERROR_CHOOSE);
}

void ErrorManager::HandleTimeoutError_() {
    const bool reachable = Reachable();
    HandleError_(
        Text(reachable ? LanguageTextIDs::TIMEOUT_ERROR_TITLE : LanguageTextIDs::NO_CONNECTION_TITLE),
        Text(reachable ? LanguageTextIDs::TIMEOUT_ERROR_MESSAGE : LanguageTextIDs::NO_CONNECTION_MESSAGE),
        ON_ERROR_CHOOSE);
}

void ErrorManager::HandleUpdateRequiredError_() {
    HandleError_(Text(LanguageTextIDs::UPDATE_REQUIRED_ERROR_TITLE),
                 Text(LanguageTextIDs::UPDATE_REQUIRED_ERROR_MESSAGE), ON_ERROR_UPDATE_REQUIRED);
}

void ErrorManager::HandleError_(const std::string& title, std::string errorMessage, int onError) {
    ErrorGateway& views = gateway();
    // Must run before the clean-up below, which closes the web content asked about here. From
    // "MainMenuView" with no web content open the result is the error view; from any other named
    // view except "ErrorView" it is the main menu.
    if (onError == ON_ERROR_CHOOSE) {
        const std::string current = views.currentViewName();
        if (!current.empty() && current != ERROR_VIEW && current != MAIN_MENU_VIEW) {
            onError = ON_ERROR_MAIN_MENU;
        } else if (views.webVideoActiveOrLoading() || views.webPageActiveOrLoading()) {
            onError = ON_ERROR_WEB_CONTENT_OPEN;
        } else {
            onError = ON_ERROR_ERROR_VIEW;
        }
    }

    // Drop every answer still on its way, so that nothing of this batch arrives after the report.
    if (WWWManager::Exists()) WWWManager::Instance()->StopAllRoutines();
    views.CleanUpWebPage();
    views.StopAndCleanUpWebVideo();

    switch (onError) {
        case ON_ERROR_ERROR_VIEW:
            redirectView_ = ERROR_VIEW;
            errorMessage += Text(LanguageTextIDs::REDIRECT_TO_ERROR_VIEW_MESSAGE);
            break;
        case ON_ERROR_MAIN_MENU:
            redirectView_ = MAIN_MENU_VIEW;
            errorMessage += Text(LanguageTextIDs::REDIRECT_TO_MAIN_MENU_VIEW_MESSAGE);
            break;
        case ON_ERROR_UPDATE_REQUIRED:
            redirectView_ = UPDATE_REQUIRED_VIEW;
            break;
        // ON_ERROR_STAY and ON_ERROR_WEB_CONTENT_OPEN end here; clearing also discards a redirect
        // left by an earlier report.
        default:
            redirectView_.clear();
            break;
    }

    // The alert may outlive the manager when the scene is torn down; the handle then reads empty.
    engine::Handle<ErrorManager> self(this);
    views.OpenAlert(title, errorMessage, Text(LanguageTextIDs::OK), [self] {
        if (ErrorManager* manager = self.get()) manager->HandleErrorPopupClosed_();
    });
    views.EnableInteraction();
}

void ErrorManager::HandleErrorPopupClosed_() {
    // ShowView receives a reference to the member itself, so the clearing has to wait until it
    // returns.
    if (!redirectView_.empty()) gateway().ShowView(redirectView_, true);
    redirectView_.clear();
}

// Equal versions need no update: "1.9" against a required "1.9.0" compares "1.9" with "1.9" and
// gives false.
bool ErrorManager::CheckUpdateRequired_(std::string minRequiredVersion) const {
    // A plain text comparison, as the API's versions have always been compared: "1.10" sorts before "1.9".
    return DropFinalDotZero(appVersion()) < DropFinalDotZero(std::move(minRequiredVersion));
}

}  // namespace ovf
