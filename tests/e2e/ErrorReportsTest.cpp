// Failures of the home request as the viewer meets them: the alert's texts, the error view with its
// countdown and retry, the offline texts, the update view, and the loading overlay's time-out.
#include "app/backend/errors/ErrorManager.h"
#include "app/core/Settings.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

constexpr const char* kViews = "UIRoot/ViewsCanvasPortrait/ViewsContainer/";
constexpr const char* kPopups = "UIRoot/ViewsCanvasPortrait/PopupsUIRoot/";
constexpr const char* kRedirect = " Je gaat nu naar een scherm met meer informatie.";

class ErrorReportsTest : public AppTest {
  protected:
    void FailHome(server::FaultKind kind, const std::string& version = {}) {
        server::Fault fault;
        fault.kind = kind;
        fault.pathPrefix = "/qamapi/ovf/1.0.0/home";
        fault.times = 1;
        fault.version = version;
        serverOptions.faults.push_back(fault);
    }
    void CloseAlert() {
        Tap(std::string(kPopups) + "AlertPopup/ButtonsPanel/CloseButton");
    }
    engine::Button* RetryButton() {
        return app->scene().Find(std::string(kViews) + "ErrorView/CenterPanel/RetryButton")->GetComponent<engine::Button>();
    }
    std::string CooldownText() {
        return app->scene().Find(std::string(kViews) + "ErrorView/CenterPanel/CooldownText")->GetComponent<engine::Text>()->text();
    }
};

TEST_F(ErrorReportsTest, AFailedHomeRequestLeadsToTheErrorViewWhoseRetryWaitsTenSeconds) {
    FailHome(server::FaultKind::Http500);
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "HELAAS");
    EXPECT_EQ(PopupMessage(), std::string("Er is iets fout gegaan.") + kRedirect);
    EXPECT_EQ(PopupButtonText("CloseButton"), "OK");
    Screenshot("10-error-alert");

    CloseAlert();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::ERROR_VIEW); }, 120));
    // The error view stands alone: the splash is gone and its countdown starts at ten.
    EXPECT_EQ(ViewsManager::Instance()->splashScreen(), nullptr);
    EXPECT_EQ(CooldownText(), "10s");
    EXPECT_FALSE(RetryButton()->interactable());
    EXPECT_FALSE(app->scene().Find("UIRoot/ViewsCanvasPortrait/BottomBar/HomeButton")->activeSelf());
    for (const char* button : {"BackButton", "SettingsButton", "SearchButton"})
        EXPECT_FALSE(app->scene().Find(std::string("UIRoot/ViewsCanvasPortrait/TopBar/") + button)->activeSelf()) << button;
    Screenshot("11-error-view");

    RunSeconds(1.02);
    EXPECT_EQ(CooldownText(), "9s");
    RunSeconds(9.9 - 1.02);
    EXPECT_EQ(CooldownText(), "1s");
    EXPECT_FALSE(RetryButton()->interactable());
    // The error view's own header and button are in capitals too.
    auto* header = app->scene().Find(std::string(kViews) + "ErrorView/CenterPanel/HeaderText")->GetComponent<engine::Text>();
    EXPECT_TRUE(header->uppercase());
    EXPECT_TRUE(app->scene()
                    .Find(std::string(kViews) + "ErrorView/CenterPanel/RetryButton/Text")
                    ->GetComponent<engine::Text>()
                    ->uppercase());
    auto bottomOf = [&](const char* child) {
        return app->scene().Find(std::string(kViews) + "ErrorView/CenterPanel/" + child)->GetComponent<engine::RectTransform>()->worldRect().y;
    };
    auto topOf = [&](const char* child) {
        auto rect = app->scene().Find(std::string(kViews) + "ErrorView/CenterPanel/" + child)->GetComponent<engine::RectTransform>()->worldRect();
        return rect.y + rect.height;
    };
    const float gapWithCountdown = bottomOf("ExplanationText") - topOf("RetryButton");
    RunSeconds(0.12);
    EXPECT_EQ(CooldownText(), "");
    EXPECT_TRUE(RetryButton()->interactable());
    // The countdown's line goes and the retry button closes up under the explanation.
    app->loop().Step(1.0 / 60);
    EXPECT_FALSE(app->scene().Find(std::string(kViews) + "ErrorView/CenterPanel/CooldownText")->activeSelf());
    const float gap = bottomOf("ExplanationText") - topOf("RetryButton");
    EXPECT_LT(gap, gapWithCountdown - 20);
    EXPECT_GT(gap, 0);
    RunSeconds(0.2);  // the button's colour fades to its usable state
    Screenshot("11b-error-view-ready");

    // The fault was for one request only: the retry loads the home list.
    Tap(std::string(kViews) + "ErrorView/CenterPanel/RetryButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    EXPECT_TRUE(app->scene().Find("UIRoot/ViewsCanvasPortrait/BottomBar/HomeButton")->activeSelf());
}

// The retry fails too: its alert opens while the home view still prepares behind the transition's
// fade. The alert and the loading overlay lie above the fade, so the alert's button takes the tap and
// leads back to the error view.
TEST_F(ErrorReportsTest, TheAlertOfAFailedRetryTakesTheTapAboveTheFade) {
    FailHome(server::FaultKind::Http500);
    serverOptions.faults.back().times = 2;
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    CloseAlert();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::ERROR_VIEW); }, 120));
    RunSeconds(10.2);
    ASSERT_TRUE(RetryButton()->interactable());
    Tap(std::string(kViews) + "ErrorView/CenterPanel/RetryButton");

    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "HELAAS");
    EXPECT_TRUE(ViewsManager::Instance()->currentViewsCanvas()->fadeOverlay()->element().activeInHierarchy());
    Screenshot("14-alert-over-the-fade");
    CloseAlert();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::ERROR_VIEW); }, 120));

    // Both canvases stack their layers alike: the fade over the bars, then the loading overlay, then
    // the popups.
    for (const char* canvas : {"UIRoot/ViewsCanvasPortrait/", "UIRoot/ViewsCanvasLandscape/"}) {
        auto index = [&](const char* layer) { return app->scene().Find(std::string(canvas) + layer)->GetSiblingIndex(); };
        EXPECT_LT(index("BottomBar"), index("FadeOverlay")) << canvas;
        EXPECT_LT(index("FadeOverlay"), index("LoadingOverlay")) << canvas;
        EXPECT_LT(index("LoadingOverlay"), index("PopupsUIRoot")) << canvas;
    }
}

TEST_F(ErrorReportsTest, OfflineTheReportSaysThereIsNoConnection) {
    FailHome(server::FaultKind::DropConnection);
    StartApp();
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "VERBINDINGSFOUT");
    EXPECT_EQ(PopupMessage(),
              std::string("Er is iets fout gegaan. Het lijkt erop dat je geen internetverbinding hebt.") + kRedirect);
}

TEST_F(ErrorReportsTest, AMinimumVersionAboveTheAppsLeadsToTheUpdateView) {
    FailHome(server::FaultKind::MinVersion, "99.0.0");
    StartApp();
    std::vector<std::string> opened;
    engine::Platform::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    EXPECT_EQ(PopupHeader(), "UPDATE BESCHIKBAAR");
    EXPECT_EQ(PopupMessage(), "Er is een nieuwe versie van de app beschikbaar.");
    CloseAlert();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::UPDATE_REQUIRED_VIEW); }, 120));
    auto text = [&](const char* path) {
        return app->scene().Find(std::string(kViews) + "UpdateRequiredView/CenterPanel/" + path)->GetComponent<engine::Text>();
    };
    // Headers and buttons of views are in capitals, this one's as well.
    EXPECT_EQ(text("HeaderText")->text(), "Update beschikbaar");
    EXPECT_TRUE(text("HeaderText")->uppercase());
    EXPECT_EQ(text("ExplanationText")->text(), "Download de nieuwste versie van de app om verder te gaan.");
    EXPECT_EQ(text("UpdateButton/Text")->text(), "Updaten");
    EXPECT_TRUE(text("UpdateButton/Text")->uppercase());
    Screenshot("12-update-view");

    Tap(std::string(kViews) + "UpdateRequiredView/CenterPanel/UpdateButton");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Settings::APP_URL_ANDROID());
    engine::Platform::SetUrlOpener({});

    // There is no way back into the app from here, only the question whether to close it.
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 60));
    EXPECT_EQ(PopupHeader(), "AFSLUITEN");
}

// The loading overlay on the home list: short waits show nothing, longer ones a spinner from 0.7 s,
// and a temporary wait still up after 7 s more is reported as a time-out.
TEST_F(ErrorReportsTest, LoadingWaitsShowTheSpinnerLateAndTimeOutAfterSevenSecondsMore) {
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    ViewsManager& views = *ViewsManager::Instance();
    LoadingOverlay* loading = views.currentViewsCanvas()->loadingOverlay();

    struct Wait {
        double seconds;
        bool spinnerSeen;
    };
    for (const Wait& wait : {Wait{0.5, false}, Wait{3.0, true}}) {
        SCOPED_TRACE(wait.seconds);
        views.DisableInteraction(true);
        RunSeconds(0.68);
        EXPECT_FALSE(loading->displayed());
        RunSeconds(wait.seconds - 0.68);
        EXPECT_EQ(loading->displayed(), wait.spinnerSeen);
        EXPECT_EQ(loading->spinning(), wait.spinnerSeen);
        views.EnableInteraction();
        EXPECT_FALSE(loading->displayed());
        RunSeconds(8);
        EXPECT_EQ(PopupsManager::Instance()->topmostPopup(), nullptr);
    }

    views.DisableInteraction(true);
    RunSeconds(0.75);
    Screenshot("13-loading");
    // A circular progress indicator, not an icon: a radially filled arc on a ring, turning.
    engine::Element* spinner = app->scene().Find("UIRoot/ViewsCanvasPortrait/LoadingOverlay/Spinner");
    auto* arc = spinner->Find("Arc")->GetComponent<engine::Image>();
    EXPECT_EQ(arc->type(), engine::Image::Type::Filled);
    EXPECT_EQ(arc->sprite()->name, "ui:ring");
    EXPECT_GT(arc->fillAmount(), 0.0f);
    EXPECT_LT(arc->fillAmount(), 1.0f);
    for (auto* image : spinner->GetComponentsInChildren<engine::Image>(true))
        EXPECT_FALSE(image->sprite() && image->sprite()->name.starts_with("icon:")) << image->sprite()->name;
    const float turned = spinner->GetComponent<engine::RectTransform>()->rotation();
    RunSeconds(0.1);
    EXPECT_NE(spinner->GetComponent<engine::RectTransform>()->rotation(), turned);
    RunSeconds(7.67 - 0.85);
    EXPECT_EQ(PopupsManager::Instance()->topmostPopup(), nullptr);
    EXPECT_TRUE(loading->displayed());
    RunSeconds(0.07);
    ASSERT_NE(PopupsManager::Instance()->topmostPopup(), nullptr);
    EXPECT_FALSE(loading->displayed());
    EXPECT_EQ(PopupHeader(), "HELAAS");
    EXPECT_EQ(PopupMessage(),
              std::string("De communicatie met de server duurt te lang. Wellicht is het momenteel te druk.") + kRedirect);
}

}  // namespace
}  // namespace ovf::test
