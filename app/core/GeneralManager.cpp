#include "app/core/GeneralManager.h"

#include "app/backend/errors/ErrorManager.h"
#include "app/backend/records/LanguageText.h"
#include "app/backend/www/WWWManager.h"
#include "app/core/AudioIDs.h"
#include "app/core/AppPartners.h"
#include "app/core/AudioManager.h"
#include "app/core/CategoriesManager.h"
#include "app/core/InitLanguagesCommand.h"
#include "app/core/LanguageManager.h"
#include "app/core/PluginManager.h"
#include "app/core/ResourcesManager.h"
#include "app/device/AnalyticsManager.h"
#include "app/device/AtTrackerManager.h"
#include "app/device/GalleryManager.h"
#include "app/device/InitPhotoFrameIDsCommand.h"
#include "app/device/NotificationManager.h"
#include "app/device/PermissionManager.h"
#include "app/device/ShareManager.h"
#include "app/device/UploadView.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/personal/ShoppingListManager.h"
#include "app/personal/TimersManager.h"
#include "app/screens/NewIndicationManager.h"
#include "app/screens/PollManager.h"
#include "app/screens/RatingsManager.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/UiErrorGateway.h"
#include "app/ui/ViewsManager.h"
#include "app/video/VideoManager.h"
#include "app/video/WebContentHooks.h"
#include "app/video/WebPageManager.h"
#include "app/video/WebVideoManager.h"
#include "engine/io/Log.h"
#include "engine/loop/Application.h"

namespace ovf {

namespace {

// A manager that is not part of the app yet: its step keeps its place in the order and does nothing.
// Each one is replaced by the real call when its manager lands.
constexpr void (*NOT_BUILT_YET)() = nullptr;

}  // namespace

const std::vector<GeneralManager::Step>& GeneralManager::InitSteps() {
    static const std::vector<Step> steps = {
        {"Application.targetFrameRate = 60", [] { engine::Application::targetFrameRate(60); }},
        {"PluginManager.SetFullScreen(false)", [] { PluginManager::Instance()->SetFullScreen(false); }},
        {"ResourcesManager.Init", [] { ResourcesManager::Instance()->Init(); }},
        {"ViewsManager.Init",
         [] {
             ViewsManager::Instance()->Init();
             // From now on failures are reported with real alerts and views.
             UiErrorGateway::Install();
             // A finished content request the views waited on lets input through again. The views
             // are looked up at the call, so a request finishing after tear-down opens nothing.
             WWWManager::Instance()->interactionEnabler([] {
                 if (ViewsManager::Exists()) ViewsManager::Instance()->EnableInteraction();
             });
         }},
        {"PopupsManager.Init", [] { PopupsManager::Instance()->Init(); }},
        {"LanguageManager.Init",
         [] {
             LanguageManager::Instance()->Init();
             // The records name one screen text themselves (the suggestions row); from now on they
             // read it from the language table like every screen does.
             SetRecordsLanguageTextSource([](std::string_view textID) {
                 return LanguageManager::Instance()->GetLanguageText(textID);
             });
         }},
        {"PluginManager.Init", [] { PluginManager::Instance()->Init(); }},
        {"ErrorManager.Init", [] { ErrorManager::Instance()->Init(); }},
        {"WWWManager.Init",
         [] {
             WWWManager::Instance()->Init();
             WWWManager::Instance()->partners(std::make_shared<AppPartners>());
         }},
        {"AudioManager.Init", [] { AudioManager::Instance()->Init(); }},
        {"TimersManager.Init", [] { TimersManager::Instance()->Init(); }},
        {"NewIndicationManager.Init", [] { NewIndicationManager::Instance()->Init(); }},
        {"PollManager.Init", [] { PollManager::Instance()->Init(); }},
        {"SavedRecipesManager.Init", [] { SavedRecipesManager::Instance()->Init(); }},
        {"ShoppingListManager.Init", [] { ShoppingListManager::Instance()->Init(); }},
        {"VideoManager.Init", [] { VideoManager::Instance()->Init(); }},
        {"WebVideoManager.Init", [] { WebVideoManager::Instance()->Init(); }},
        {"WebPageManager.Init",
         [] {
             WebPageManager::Instance()->Init();
             InstallWebContentHooks();
             // The upload page opens in the app's web page and closes with the upload view.
             UploadView::WebPageOpener([](const std::string& address) { WebPageManager::Instance()->ShowWebPage(address); },
                                       [] { WebPageManager::Instance()->CleanupWebPage(); });
         }},
        {"AnalyticsManager.Init", [] { AnalyticsManager::Instance()->Init(); }},
        {"NotificationManager.Init", [] { NotificationManager::Instance()->Init(); }},
        {"CategoriesManager.Init", [] { CategoriesManager::Instance()->Init(); }},
        {"RatingsManager.Init", [] { RatingsManager::Instance()->Init(); }},
        {"GalleryManager.Init", [] { GalleryManager::Instance()->Init(); }},
        {"ShareManager.Init", [] { ShareManager::Instance()->Init(); }},
        {"PermissionManager.Init", [] { PermissionManager::Instance()->Init(); }},
        {"AtTrackerManager.Init", [] { AtTrackerManager::Instance()->Init(); }},
        {"InitLanguagesCommand.Execute", [] { InitLanguagesCommand::Execute(); }},
        {"InitPhotoFrameIDsCommand.Execute", [] { InitPhotoFrameIDsCommand::Execute(); }},
    };
    return steps;
}

const std::vector<GeneralManager::Step>& GeneralManager::StartSteps() {
    static const std::vector<Step> steps = {
        {"LanguageManager.SetCurrentLanguage(Dutch, forceReset)",
         [] { LanguageManager::Instance()->SetCurrentLanguage("Dutch", true); }},
        {"ViewsManager.ShowViewsCanvas(PORTRAIT)",
         [] { ViewsManager::Instance()->ShowViewsCanvas(CanvasType::PORTRAIT); }},
        {"ViewsManager.ShowView(MainMenuView, resetVisitedBackViews)",
         [] { ViewsManager::Instance()->ShowView(View::MAIN_MENU_VIEW, true); }},
        {"AudioManager.PlayMusic(StartMusic)", [] { AudioManager::Instance()->PlayMusic(AudioIDs::START_MUSIC); }},
        {"TimersManager.AttemptToRestartAllTimers", [] { TimersManager::Instance()->AttemptToRestartAllTimers(); }},
    };
    return steps;
}

void GeneralManager::Awake() {
    Singleton<GeneralManager>::Instance()->Init();
}

void GeneralManager::Init() {
    Run(InitSteps());
}

void GeneralManager::Start() {
    Run(StartSteps());
}

void GeneralManager::Run(const std::vector<Step>& steps) {
    // A step that throws ends the sequence there: the engine logs the error with this component's path
    // and the later managers stay uninitialised.
    for (const Step& step : steps) {
        if (step.run == nullptr) {
            engine::log::Debug("Start-up step {} skipped: that part of the app is not built yet", step.name);
            continue;
        }
        step.run();
    }
}

}  // namespace ovf
