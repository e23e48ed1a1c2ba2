// The failure gate and its reports: every fault the content service injects, the reachability rule,
// the follow-up choice with its redirect, the update check and the time-out.

#include <gtest/gtest.h>

#include "engine/io/HttpClient.h"
#include "engine/platform/Platform.h"
#include "tests/app/backend/service_support/ContentClientTest.h"

namespace ovf::test {
namespace {

using server::FaultKind;

// Provokes failures through the content client, or by calling the error manager directly, and
// reads the result from a gateway that records alerts and shown views. A report picks its title
// and text by the kind of failure and the reachability, adds a follow-up sentence that depends on
// the current view, and stores the view to go to. That redirect is carried out and cleared when
// the alert's onClosed runs, which the tests call themselves. The recorded lists keep growing, so
// loops over cases clear them at the start of each round.
const std::string HELAAS = "Helaas";
const std::string DEFAULT_MESSAGE = "Er is iets fout gegaan.";
const std::string NO_CONNECTION_TITLE = "Verbindingsfout";
const std::string NO_CONNECTION_MESSAGE =
    "Er is iets fout gegaan. Het lijkt erop dat je geen internetverbinding hebt.";
const std::string TIMEOUT_MESSAGE =
    "De communicatie met de server duurt te lang. Wellicht is het momenteel te druk.";
// Starts with a space because it is appended straight to a message that ends in a full stop; the
// same goes for the next one.
const std::string TO_ERROR_VIEW = " Je gaat nu naar een scherm met meer informatie.";
const std::string TO_MAIN_MENU = " Je gaat nu terug naar het hoofdscherm.";

class ErrorReports : public ContentClientTest {};

struct FaultCase {
    const char* name;
    FaultKind fault;
    bool online;
    std::string title, message, redirect;
    // Matters to the minimum version case alone; the default lets the other rows leave it out.
    std::string version = {};
};

// The table separates two kinds of failure. An HTTP 500 and a dropped connection look at the
// reachability and change to the connection text when offline; malformed JSON and an error record
// keep the general text either way. The version case has its own title and view and gets no
// follow-up sentence.
TEST_F(ErrorReports, EveryInjectedFaultOfTheHomeFeedLeadsToItsReport) {
    const FaultCase cases[] = {
        {"html 500 online", FaultKind::Http500, true, HELAAS, DEFAULT_MESSAGE + TO_ERROR_VIEW, "ErrorView"},
        {"html 500 offline", FaultKind::Http500, false, NO_CONNECTION_TITLE,
         NO_CONNECTION_MESSAGE + TO_ERROR_VIEW, "ErrorView"},
        {"malformed json", FaultKind::MalformedJson, true, HELAAS, DEFAULT_MESSAGE + TO_ERROR_VIEW,
         "ErrorView"},
        {"error record", FaultKind::ErrorRecord, true, HELAAS, DEFAULT_MESSAGE + TO_ERROR_VIEW, "ErrorView"},
        {"dropped connection", FaultKind::DropConnection, true, HELAAS, DEFAULT_MESSAGE + TO_ERROR_VIEW,
         "ErrorView"},
        // A backend error is one whatever the network: offline it still says "Helaas".
        {"error record offline", FaultKind::ErrorRecord, false, HELAAS, DEFAULT_MESSAGE + TO_ERROR_VIEW,
         "ErrorView"},
        {"malformed json offline", FaultKind::MalformedJson, false, HELAAS, DEFAULT_MESSAGE + TO_ERROR_VIEW,
         "ErrorView"},
        {"dropped connection offline", FaultKind::DropConnection, false, NO_CONNECTION_TITLE,
         NO_CONNECTION_MESSAGE + TO_ERROR_VIEW, "ErrorView"},
        {"newer version required", FaultKind::MinVersion, true, "Update beschikbaar",
         "Er is een nieuwe versie van de app beschikbaar.", "UpdateRequiredView", "2.0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous round's fault, which would otherwise still apply to the same
        // path.
        server.Faults().Clear();
        AddFault(c.fault, kApi + "home", 0, c.version);
        engine::Platform::SetReachabilityOverride(
            c.online ? engine::NetworkReachability::ReachableViaCarrierDataNetwork
                     : engine::NetworkReachability::NotReachable);
        gateway->alerts.clear();
        gateway->shownViews.clear();

        www->GetHomeData();
        ASSERT_TRUE(AwaitAlert());
        // The wait ends at the first alert; these frames let a second one for the same failure
        // show up in the count.
        RunFrames(5);
        ASSERT_EQ(gateway->alerts.size(), 1u);
        const auto& alert = gateway->alerts[0];
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.message, c.message);
        EXPECT_EQ(alert.button, "OK");
        EXPECT_EQ(errors->redirectView(), c.redirect);
        EXPECT_EQ(Raised("OnHomeDataReceived"), 0);

        // Plays the part of the user closing the alert. Until then the redirect is merely stored,
        // afterwards the view has been shown and the stored name is empty.
        alert.onClosed();
        ASSERT_EQ(gateway->shownViews.size(), 1u);
        EXPECT_EQ(gateway->shownViews[0], c.redirect);
        EXPECT_EQ(errors->redirectView(), "");
    }
}

TEST_F(ErrorReports, ARefusedConnectionIsAWebRequestError) {
    const std::string base = server.BaseAddress();
    // With the server stopped there is no answer to parse. The text is still the general one: the
    // connection text depends on the reachability and not on a connect that failed.
    server.Stop();
    www->GetHomeData();
    ASSERT_TRUE(AwaitAlert());
    EXPECT_EQ(gateway->alerts[0].title, HELAAS);
    EXPECT_EQ(gateway->alerts[0].message, DEFAULT_MESSAGE + TO_ERROR_VIEW);
    EXPECT_EQ(Raised("OnHomeDataReceived"), 0);
}

// From the main menu, the error view or no view at all, the follow-up is the error view; from
// another view it is the main menu. A web video or page open above the main menu suppresses both
// the redirect and its sentence, while a web video above the recipe view changes nothing.
TEST_F(ErrorReports, TheFollowUpDependsOnWhereTheViewerWas) {
    struct FollowUpCase {
        const char* view;
        bool webVideo, webPage;
        const char* redirect;
        std::string appended;
    };
    const FollowUpCase cases[] = {
        {"", false, false, "ErrorView", TO_ERROR_VIEW},
        {"MainMenuView", false, false, "ErrorView", TO_ERROR_VIEW},
        {"ErrorView", false, false, "ErrorView", TO_ERROR_VIEW},
        {"RecipeDetailsView", false, false, "MainMenuView", TO_MAIN_MENU},
        {"RecipeDetailsView", true, false, "MainMenuView", TO_MAIN_MENU},
        {"MainMenuView", true, false, "", ""},
        {"MainMenuView", false, true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view) + (c.webVideo ? " with web video" : "") +
                     (c.webPage ? " with web page" : ""));
        gateway->currentView = c.view;
        gateway->webVideoOpen = c.webVideo;
        gateway->webPageOpen = c.webPage;
        gateway->alerts.clear();
        gateway->shownViews.clear();
        // These counters run on through the whole loop, so each round compares with its own
        // starting value.
        const int cleanups = gateway->webPageCleanups;
        const int enabled = gateway->interactionEnabled;

        errors->HandleBackendError_();
        ASSERT_EQ(gateway->alerts.size(), 1u);
        EXPECT_EQ(gateway->alerts[0].message, DEFAULT_MESSAGE + c.appended);
        EXPECT_EQ(errors->redirectView(), c.redirect);
        EXPECT_EQ(gateway->webPageCleanups, cleanups + 1);
        EXPECT_EQ(gateway->interactionEnabled, enabled + 1);

        gateway->alerts[0].onClosed();
        // An empty redirect has the terminating null as its first character, which selects the
        // empty list: closing the alert must then show no view.
        EXPECT_EQ(gateway->shownViews,
                  c.redirect[0] ? std::vector<std::string>{c.redirect} : std::vector<std::string>{});
    }
}

TEST_F(ErrorReports, TheLastReportDecidesTheRedirectOfWhicheverAlertClosesFirst) {
    gateway->currentView = "RecipeDetailsView";
    errors->HandleBackendError_();
    // The first report stored MainMenuView, and this one replaces it. Closing the first alert
    // therefore shows UpdateRequiredView and clears the redirect, so that closing the second shows
    // nothing.
    errors->HandleUpdateRequiredError_();
    ASSERT_EQ(gateway->alerts.size(), 2u);
    gateway->alerts[0].onClosed();
    gateway->alerts[1].onClosed();
    EXPECT_EQ(gateway->shownViews, std::vector<std::string>{"UpdateRequiredView"});
}

TEST_F(ErrorReports, TimeoutsAreReportedWithTheirOwnTextsWhileOnline) {
    errors->HandleTimeout();
    // The same call gives up the time-out text for the connection text as soon as the network is
    // gone.
    engine::Platform::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    errors->HandleTimeout();
    ASSERT_EQ(gateway->alerts.size(), 2u);
    EXPECT_EQ(gateway->alerts[0].title, HELAAS);
    EXPECT_EQ(gateway->alerts[0].message, TIMEOUT_MESSAGE + TO_ERROR_VIEW);
    EXPECT_EQ(gateway->alerts[1].title, NO_CONNECTION_TITLE);
    EXPECT_EQ(gateway->alerts[1].message, NO_CONNECTION_MESSAGE + TO_ERROR_VIEW);
}

TEST_F(ErrorReports, TheUpdateCheckComparesTextAfterDroppingOneFinalDotZero) {
    struct VersionCase {
        const char* app;
        const char* minimum;
        bool required;
    };
    const VersionCase cases[] = {
        {"1.9.0", "2.0.0", true}, {"1.9.0", "1.9", false},    {"1.9.0", "1.9.0", false},
        {"1.9.0", "1.8", false},  {"1.2", "1.3", true},       {"1.9", "1.10", false},
        {"1.10", "1.9", true},    {"1.0.0", "1.0.0.0", true}, {"1.0", "1", false},
        {"1.9.0", "", false},     {"2.0", "2.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " against " + c.minimum);
        errors->appVersion(c.app);
        EXPECT_EQ(errors->CheckUpdateRequired_(c.minimum), c.required);
    }
}

TEST_F(ErrorReports, AVersionEqualAfterDroppingDotZeroPassesTheGate) {
    // The fault puts a minimum version in the answer. With 2.0.0 the same call ended in an alert;
    // with 1.9 the data has to come through.
    AddFault(FaultKind::MinVersion, kApi + "home", 0, "1.9");
    www->GetHomeData();
    ASSERT_TRUE(AwaitEvent("OnHomeDataReceived"));
    EXPECT_TRUE(gateway->alerts.empty());
}

TEST_F(ErrorReports, AReportStopsEveryRoutineOfTheClientSoNothingOfTheBatchArrives) {
    server::Fault slow;
    slow.kind = FaultKind::Delay;
    slow.pathPrefix = kApi + "search-options";
    // Long enough that the failing home answer is reported well before any of these would arrive.
    slow.delayMs = 1500;
    server.Faults().Add(slow);
    slow.pathPrefix = kApi + "media/";
    server.Faults().Add(slow);
    slow.pathPrefix = "/video/";
    server.Faults().Add(slow);
    AddFault(FaultKind::Http500, kApi + "home");

    int images = 0;
    www->OnImageReceived.Add([&](const std::string&, const auto&) { ++images; });
    www->GetSearchOptionsData();
    www->GetImage(server.BaseAddress() + kApi + "media/bakers/bram-hoekstra.jpg", false, true);
    www->GetVideoURL("advert-1");
    // Goes last, so that the three slowed requests are already under way when its failure stops
    // the client's routines.
    www->GetHomeData();
    ASSERT_TRUE(AwaitAlert());
    EXPECT_EQ(gateway->webVideoCleanups, 1);
    // The transfers run to their end although their routines were stopped. Only after that, and
    // some frames more, do the zero counts below prove that their answers were dropped.
    EXPECT_TRUE(RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }));
    RunFrames(30);
    EXPECT_EQ(RaisedInAll(), 0);
    EXPECT_EQ(images, 0);
    EXPECT_TRUE(partners->playedVideos.empty());
    EXPECT_EQ(gateway->alerts.size(), 1u);
}

TEST_F(ErrorReports, AStalledAnswerEndsWithTheTimeoutReportAndIsDroppedUnheard) {
    server::Fault stall;
    stall.kind = FaultKind::Delay;
    stall.pathPrefix = kApi + "home";
    stall.delayMs = 1500;
    server.Faults().Add(stall);
    www->GetHomeData();
    // The loading overlay gives up on the manual clock; the request is still in flight.
    ASSERT_TRUE(RunFramesUntil([&] { return sent.size() == 2; }));
    // Makes sure the time-out is reported while the answer is really still to come; otherwise the
    // checks after it would show nothing.
    EXPECT_GT(engine::HttpClient::Instance().activeCount(), 0u);
    errors->HandleTimeout();
    ASSERT_EQ(gateway->alerts.size(), 1u);
    EXPECT_EQ(gateway->alerts[0].title, HELAAS);
    EXPECT_EQ(gateway->alerts[0].message, TIMEOUT_MESSAGE + TO_ERROR_VIEW);
    EXPECT_TRUE(RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }));
    RunFrames(10);
    // The late answer raises no event, although the request was started before the time-out and
    // did finish.
    EXPECT_EQ(RaisedInAll(), 0);
}

}  // namespace
}  // namespace ovf::test
