// The feed's poll through the real scene against the content service, on a wall clock of the test's
// own: the countdown, the confirmed vote with its fills counting up and the chosen answer
// highlighted, the results at once on a later visit, sharing the vote, a poll without votes, a failed
// vote and a vote on a poll the service has closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/backend/www/WWWManager.h"
#include "app/core/Settings.h"
#include "app/screens/PollItem.h"
#include "app/screens/PollManager.h"
#include "app/screens/PollOptionItem.h"
#include "app/ui/LoadingOverlay.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Paths.h"
#include "engine/render/ImageFile.h"
#include "engine/io/Prefs.h"
#include "engine/loop/WallClock.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

// 25 December 2025, 00:00 UTC: the service's clock and, until a test moves it, the app's.
constexpr std::time_t VOTE_DAY = 1766620800;
constexpr const char* POLL_POPUPS = "UIRoot/ViewsCanvasPortrait/PopupsUIRoot/";

class PollTest : public FeedTest {
  protected:
    void SetUp() override {
        FeedTest::SetUp();
        engine::WallClock::SetSource([this] { return wallNow; });
        serverOptions.clock = [] { return std::chrono::system_clock::from_time_t(VOTE_DAY); };
        // The settings store outlives each test; every test starts without a vote.
        engine::Prefs::Instance().DeleteKey(PollManager::SAVED_POLL_ID_);
        engine::Prefs::Instance().DeleteKey(PollManager::SAVED_POLL_ANSWER_INDEX_);
    }
    void TearDown() override {
        FeedTest::TearDown();
        engine::WallClock::SetSource({});
    }

    // The sample poll (uid 701) with these answers' counts; an answer past the list is left out, and
    // an end given replaces the sample's three days from the start.
    void ServePoll(const std::vector<int>& counters, std::optional<double> end = std::nullopt, bool pictures = true) {
        ChangeCatalogue("poll.json", [&](server::Json& poll) {
            auto& answers = poll["answers"].Items();
            answers.resize(counters.size());
            for (std::size_t i = 0; i < counters.size(); ++i) {
                answers[i].Set("counter", counters[i]);
                if (!pictures) answers[i].Erase("image");
            }
            if (end) {
                poll.Erase("end_in_hours");
                poll.Set("end", *end);
            }
        });
    }

    PollItem& PollBlock() const { return *Feed()->pollItem(); }
    PollOptionItem& Option(int n) const { return *PollBlock().pollOptionsItems().at(static_cast<std::size_t>(n - 1)); }
    std::string OptionPath(int n, const std::string& below = "") const {
        return FeedPath("PollItem/OptionsPanel/PollOptionItem" + std::to_string(n)) + (below.empty() ? "" : "/" + below);
    }
    engine::Element& Part(int n, const char* below) const { return *Option(n).element().Find(below); }
    std::string Percentage(int n) const { return Part(n, "PercentagePanel/PercentageText").GetComponent<engine::Text>()->text(); }
    float FillWidth(int n) const { return Part(n, "PercentagePanel/PercentageFill").GetComponent<engine::RectTransform>()->rect().width; }
    float PanelWidth(int n) const { return Part(n, "PercentagePanel").GetComponent<engine::RectTransform>()->rect().width; }
    bool Dimmed(int n) const { return Part(n, "Overlay").activeSelf(); }
    std::string Countdown() const {
        std::string shown;
        for (const char* panel : {"DaysPanel", "HoursPanel", "MinutesPanel", "SecondsPanel"})
            shown += (shown.empty() ? "" : " ") +
                     PollBlock().element().Find(std::string("TimerPanel/") + panel + "/ValueText")->GetComponent<engine::Text>()->text();
        return shown;
    }
    bool SharePanelShown() const { return PollBlock().element().Find("ShareButtonPanel")->activeSelf(); }

    // Taps the answer's vote button and the confirm popup's button ("CancelButton" or "ConfirmButton").
    void Vote(int n, const char* button) {
        ScrollIntoView(OptionPath(n));
        Tap(OptionPath(n, "VoteButton"));
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 120));
        EXPECT_EQ(PopupHeader(), "STEM INSTUREN?");
        EXPECT_EQ(PopupMessage(), "Weet je het zeker?");
        EXPECT_EQ(PopupButtonText("CancelButton"), "NEE");
        EXPECT_EQ(PopupButtonText("ConfirmButton"), "JA");
        Tap(std::string(POLL_POPUPS) + "ConfirmPopup/ButtonsPanel/" + button);
    }
    void CloseAlert() {
        Tap(std::string(POLL_POPUPS) + "AlertPopup/ButtonsPanel/CloseButton");
        // Until the close animation has ended.
        ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->topmostPopup() == nullptr; }, 120));
    }
    int SavedID() const { return PollManager::Instance()->savedID(); }

    std::time_t wallNow = VOTE_DAY;
};

TEST_F(PollTest, TheCountdownShowsWholeUnitsOncePerSecondAndStopsAtZeros) {
    const double end = VOTE_DAY + 2 * 86400 + 3 * 3600 + 4 * 60 + 5;
    ServePoll({1, 2, 3, 4}, end);
    StartAtFeed();
    ASSERT_TRUE(Feed()->hasPoll());
    EXPECT_EQ(PollBlock().element().Find("HeaderPanel/HeaderText")->GetComponent<engine::Text>()->text(), "WAT VIND JIJ?");
    EXPECT_EQ(PollBlock().element().Find("QuestionText")->GetComponent<engine::Text>()->text(), "Wat bak jij dit jaar met de kerst?");
    EXPECT_EQ(PollBlock().element().Find("TimerPanel/TimeRemainingText")->GetComponent<engine::Text>()->text(), "Nog:");
    EXPECT_EQ(PollBlock().element().Find("TimerPanel/SecondsPanel/LabelText")->GetComponent<engine::Text>()->text(), "seconden");
    EXPECT_EQ(Countdown(), "2 3 4 5");
    wallNow += 1;
    RunSeconds(0.05);
    EXPECT_EQ(Countdown(), "2 3 4 4");
    wallNow = static_cast<std::time_t>(end) - 3599;
    RunSeconds(0.05);
    EXPECT_EQ(Countdown(), "0 0 59 59");
    wallNow = static_cast<std::time_t>(end) - 1;
    RunSeconds(0.05);
    EXPECT_EQ(Countdown(), "0 0 0 1");
    EXPECT_TRUE(PollBlock().timerIsActive());
    wallNow = static_cast<std::time_t>(end);
    RunSeconds(0.05);
    EXPECT_EQ(Countdown(), "0 0 0 0");
    EXPECT_FALSE(PollBlock().timerIsActive());

    // Four answers in two tidy columns: equal cells, side by side, the second row below the first.
    auto box = [&](int n) { return Option(n).GetComponent<engine::RectTransform>()->worldRect(); };
    EXPECT_EQ(box(1).width, box(2).width);
    EXPECT_EQ(box(1).y, box(2).y);
    EXPECT_LT(box(1).xMax(), box(2).x);
    EXPECT_EQ(box(3).x, box(1).x);
    EXPECT_LT(box(3).yMax(), box(1).y);
    EXPECT_EQ(Part(1, "VoteButton/Text").GetComponent<engine::Text>()->text(), "KIES");
    EXPECT_EQ(Part(2, "PollOptionText").GetComponent<engine::Text>()->text(), "Kerstkransjes");
    EXPECT_FALSE(SharePanelShown());
    Screenshot("30-poll-before-vote");
}

TEST_F(PollTest, AConfirmedVoteFillsTheSharesInAndALaterVisitShowsThemAtOnce) {
    ServePoll({1, 1, 1});
    StartAtFeed();
    // Cancelled: nothing is sent.
    Vote(3, "CancelButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupsManager::Instance()->openPopupCount() == 0 && ViewIsShown(View::MAIN_MENU_VIEW); }, 120));
    EXPECT_EQ(RequestsFor("/poll"), 0);
    ASSERT_GE(buttons.size(), 2u);
    EXPECT_EQ(buttons[buttons.size() - 2], "View.MainMenuView.VoteButton");

    // Confirmed: the vote goes out under the loading overlay.
    Vote(3, "ConfirmButton");
    ASSERT_TRUE(RunFramesUntil([&] { return RequestsFor("/poll") == 1; }, 120));
    LoadingOverlay* loading = ViewsManager::Instance()->currentViewsCanvas()->loadingOverlay();
    EXPECT_TRUE(loading->IsInvoking(&LoadingOverlay::DisplayTemporarily_));
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 300));
    EXPECT_EQ(PopupHeader(), "STEM INGESTUURD");
    EXPECT_EQ(PopupMessage(), "Bedankt voor je stem!");
    EXPECT_EQ(SavedID(), 701);
    EXPECT_EQ(PollManager::Instance()->savedAnswerIndex(), 2);
    // The results wait for the popup.
    EXPECT_EQ(Percentage(3), "");
    EXPECT_TRUE(Part(3, "VoteButton").activeSelf());
    CloseAlert();

    // The fills count up over two seconds without a jump at the end: 1, 1 and 2 votes of 4.
    EXPECT_FALSE(Part(1, "VoteButton").activeSelf());
    std::vector<float> widths;
    float largest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        RunSeconds(1.0 / 60);
        widths.push_back(FillWidth(3));
        largest = std::max(largest, Option(3).GetComponent<engine::RectTransform>()->localScale().x);
        if (frame == 55) {
            Screenshot("31-poll-filling");
            EXPECT_NE(Percentage(3), "0%");
            EXPECT_NE(Percentage(3), "50%");
        }
    }
    for (std::size_t i = 1; i < widths.size(); ++i) {
        EXPECT_GE(widths[i], widths[i - 1]) << i;
        EXPECT_LT(widths[i] - widths[i - 1], PanelWidth(3) * 0.02f) << i;
    }
    EXPECT_EQ(Percentage(1), "25%");
    EXPECT_EQ(Percentage(2), "25%");
    EXPECT_EQ(Percentage(3), "50%");
    EXPECT_FLOAT_EQ(FillWidth(3), PanelWidth(3) * 0.5f);
    EXPECT_FLOAT_EQ(FillWidth(1), PanelWidth(1) * 0.25f);
    // The chosen answer stands out and has pulsed back to its size; the others are dimmed.
    EXPECT_FALSE(Dimmed(3));
    EXPECT_TRUE(Dimmed(1) && Dimmed(2));
    EXPECT_EQ(Option(3).GetComponent<engine::Image>()->color(), Option(3).selectedPanelColor_);
    EXPECT_NE(Option(1).GetComponent<engine::Image>()->color(), Option(1).selectedPanelColor_);
    EXPECT_GT(largest, 1.01f);
    EXPECT_LE(largest, 1.02f);
    EXPECT_FLOAT_EQ(Option(3).GetComponent<engine::RectTransform>()->localScale().x, 1.0f);
    EXPECT_TRUE(SharePanelShown());
    EXPECT_EQ(PollBlock().element().Find("ShareButtonPanel/ShareButton/Text")->GetComponent<engine::Text>()->text(), "Deel je stem!");
    Screenshot("32-poll-voted");

    // Sharing the vote sends the chosen answer's picture with the message.
    Tap(FeedPath("PollItem/ShareButtonPanel/ShareButton"));
    ASSERT_EQ(partners->sharedFiles.size(), 1u);
    const std::string path = engine::Paths::temporaryCachePath() + "/share.jpg";
    EXPECT_EQ(partners->sharedFiles[0], "Delen via ...|Ik heb zojuist gestemd op Kerststronk. Breng ook je stem uit. Download de #OVF app\r\n" +
                                            Settings::SHARE_APP_URL() + "|" + path + "|image/jpeg");
    // The whole 400 x 400 picture, although the answer shows it decoded no larger than it is drawn.
    const engine::Bitmap sharedPicture = engine::LoadImageFile(path);
    EXPECT_EQ(sharedPicture.width, 400);
    EXPECT_EQ(sharedPicture.height, 400);
    EXPECT_EQ(buttons.back(), "View.MainMenuView.SharePollButton");
    ASSERT_FALSE(TrackClicks().empty());
    EXPECT_EQ(TrackClicks().back().chapter1, "kerststronk");
    EXPECT_EQ(TrackClicks().back().page, "deel_je_stem");

    // Back on the feed later, the results stand at once, the choice highlighted, the vote buttons gone.
    Open(View::SEARCH_VIEW);
    Back(View::MAIN_MENU_VIEW);
    EXPECT_EQ(Percentage(1), "25%");
    EXPECT_EQ(Percentage(3), "50%");
    EXPECT_FLOAT_EQ(FillWidth(3), PanelWidth(3) * 0.5f);
    EXPECT_FALSE(engine::Tweens::IsTweening(&Option(3)));
    EXPECT_FALSE(Dimmed(3));
    EXPECT_TRUE(Dimmed(2));
    EXPECT_FALSE(Part(3, "VoteButton").activeSelf());
    EXPECT_TRUE(SharePanelShown());
    EXPECT_EQ(RequestsFor("/poll"), 1);
}

TEST_F(PollTest, APollWithoutVotesShowsNoShareAndSharesTheMessageAloneWithoutAPicture) {
    // Voted on here before, while the service has lost every count.
    ServePoll({0, 0, 0}, std::nullopt, false);
    engine::Prefs::Instance().SetInt(PollManager::SAVED_POLL_ID_, 701);
    engine::Prefs::Instance().SetInt(PollManager::SAVED_POLL_ANSWER_INDEX_, 1);
    StartAtFeed();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Percentage(n), "0%") << n;
        EXPECT_FLOAT_EQ(FillWidth(n), 0.0f) << n;
        EXPECT_FALSE(Part(n, "VoteButton").activeSelf()) << n;
    }
    EXPECT_FALSE(Dimmed(2));
    EXPECT_TRUE(Dimmed(1));
    // The answers have no pictures to read, so the message goes alone.
    ScrollIntoView(FeedPath("PollItem/ShareButtonPanel"));
    Tap(FeedPath("PollItem/ShareButtonPanel/ShareButton"));
    EXPECT_TRUE(partners->sharedFiles.empty());
    ASSERT_EQ(partners->shared.size(), 1u);
    EXPECT_EQ(partners->shared[0],
              "Delen via ...|Ik heb zojuist gestemd op Kerstkransjes. Breng ook je stem uit. Download de #OVF app\r\n" + Settings::SHARE_APP_URL());
}

TEST_F(PollTest, OnANarrowerPhoneAndSidewaysTheCellsShareThePanelAndTheFillsKeepTheirShare) {
    appOptions.width = 360;
    ServePoll({1, 1, 2, 0});
    engine::Prefs::Instance().SetInt(PollManager::SAVED_POLL_ID_, 701);
    engine::Prefs::Instance().SetInt(PollManager::SAVED_POLL_ANSWER_INDEX_, 2);
    StartAtFeed();
    auto box = [&](int n) { return Option(n).GetComponent<engine::RectTransform>()->worldRect(); };
    auto panel = [&] { return PollBlock().element().Find("OptionsPanel")->GetComponent<engine::RectTransform>()->worldRect(); };
    auto fillsKeepTheirShare = [&] {
        EXPECT_FLOAT_EQ(FillWidth(3), PanelWidth(3) * 0.5f);
        EXPECT_FLOAT_EQ(FillWidth(1), PanelWidth(1) * 0.25f);
        EXPECT_FLOAT_EQ(FillWidth(4), 0.0f);
        // The pill under the fill's window spans the whole panel, so a small share is its start cut off.
        EXPECT_FLOAT_EQ(Part(1, "PercentagePanel/PercentageFill/PercentageFillImage").GetComponent<engine::RectTransform>()->rect().width,
                        PanelWidth(1));
    };
    // Upright: two columns, the second ending at the panel's edge.
    EXPECT_LE(box(2).xMax(), panel().xMax());
    EXPECT_GT(box(2).xMax(), panel().xMax() - 2);
    EXPECT_LT(box(3).yMax(), box(1).y);
    fillsKeepTheirShare();
    ScrollIntoView(FeedPath("PollItem/TimerPanel"));
    Screenshot("33-poll-narrow");

    // Sideways more answers to a row (as many as cells near the upright width fill), and the fills,
    // set before the turn, follow their wider panels.
    const float uprightCell = box(1).width;
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Rotate();
    RunSeconds(0.5);
    int inFirstRow = 1;
    while (inFirstRow < 4 && box(inFirstRow + 1).y == box(1).y) ++inFirstRow;
    EXPECT_GE(inFirstRow, 3);
    EXPECT_LE(box(inFirstRow).xMax(), panel().xMax());
    // Each cell's width is whole units, so the row may end short of the edge by a unit per cell.
    const auto* options = PollBlock().element().Find("OptionsPanel")->GetComponent<engine::RectTransform>();
    const float pixelsPerUnit = options->worldRect().width / options->rect().width;
    EXPECT_GT(box(inFirstRow).xMax(), panel().xMax() - inFirstRow * pixelsPerUnit);
    EXPECT_GT(box(1).width, uprightCell);
    EXPECT_LT(box(1).width, uprightCell * 1.5f);
    fillsKeepTheirShare();
    ScrollIntoView(FeedPath("PollItem/OptionsPanel"));
    Screenshot("34-poll-sideways");
}

TEST_F(PollTest, AFailedVoteIsReportedStoresNothingAndARetrySucceeds) {
    server::Fault fault;
    fault.kind = server::FaultKind::Http500;
    fault.pathPrefix = "/qamapi/ovf/1.0.0/poll";
    fault.times = 1;
    serverOptions.faults.push_back(fault);
    ServePoll({1, 1, 2});
    StartAtFeed();
    Vote(1, "ConfirmButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 300));
    EXPECT_EQ(PopupHeader(), "HELAAS");
    EXPECT_EQ(SavedID(), -1);
    EXPECT_TRUE(Part(1, "VoteButton").activeSelf());
    CloseAlert();
    // On the feed the failure gate leads to the error view, whose retry opens the feed again.
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown("ErrorView"); }, 300));
    EXPECT_EQ(SavedID(), -1);
    RunSeconds(10.5);
    Tap("UIRoot/ViewsCanvasPortrait/ViewsContainer/ErrorView/CenterPanel/RetryButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 600));
    RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
    Vote(1, "ConfirmButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 300));
    EXPECT_EQ(PopupHeader(), "STEM INGESTUURD");
    EXPECT_EQ(SavedID(), 701);
    CloseAlert();
    RunSeconds(2.5);
    // 2, 1 and 2 votes of 5: the shares the service answered with.
    EXPECT_EQ(Percentage(1), "40%");
    EXPECT_EQ(Percentage(2), "20%");
    EXPECT_EQ(Percentage(3), "40%");
    EXPECT_EQ(RequestsFor("/poll"), 2);
}

TEST_F(PollTest, APollEndedInThePastShowsZerosAndAVoteTheServiceRefusesStoresNothing) {
    ServePoll({1, 1, 2}, VOTE_DAY - 90);
    StartAtFeed();
    EXPECT_EQ(Countdown(), "0 0 0 0");
    EXPECT_FALSE(PollBlock().timerIsActive());
    // Voting stays possible after the end; the service has closed the poll and answers 409.
    Vote(2, "ConfirmButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 300));
    EXPECT_EQ(PopupHeader(), "HELAAS");
    EXPECT_EQ(PopupMessage().rfind("Er is iets fout gegaan.", 0), 0u) << PopupMessage();
    EXPECT_EQ(SavedID(), -1);
    EXPECT_EQ(PollManager::Instance()->savedAnswerIndex(), -1);
    EXPECT_EQ(Percentage(2), "");
    CloseAlert();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown("ErrorView"); }, 300));
    EXPECT_EQ(SavedID(), -1);
}

}  // namespace
}  // namespace ovf::test
