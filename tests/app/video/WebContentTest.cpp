// The web video and the web page in the real scene, headless on the manual clock, against the content
// service: the player address comes from its player service; the web view is a recording one, so the
// test plays the page's part (finishing loads, answering scripts, sending messages).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/backend/errors/ErrorManager.h"
#include "app/backend/www/WWWManager.h"
#include "app/core/CorvelUtils.h"
#include "app/core/LanguageManager.h"
#include "app/core/LanguageTextIDs.h"
#include "app/core/ScreenOrientationControl.h"
#include "app/core/Settings.h"
#include "app/screens/BasicRecipeItem.h"
#include "app/screens/ScreenPartners.h"
#include "app/ui/PopupsManager.h"
#include "app/ui/ViewsCanvas.h"
#include "app/ui/View.h"
#include "app/ui/ViewsManager.h"
#include "app/video/WebPageManager.h"
#include "app/video/WebVideoManager.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextCase.h"
#include "engine/scene/Element.h"
#include "engine/ui/Screen.h"
#include "engine/widgets/Button.h"
#include "tests/app/video/support/RecordingWebView.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

// Drives the web video and web page managers inside a running app, with RecordingWebViews from the
// fixture's factory in place of real web views. The fixture keeps the record of each view: a test
// reads there what the app asked for, and plays the page's part through the view itself. A video
// goes from the service's address through load, finished page, script answers and the turn to
// landscape before it is shown; a page is shown once it has finished loading. Records are shared
// and outlive their views, so a null view in a record tells that the view is gone.
constexpr const char* kWebViewRect = "UIRoot/WebVideoCanvas/WebViewRect";
constexpr const char* kPanel = "UIRoot/ViewsCanvasPortrait/WebPagePanel";
constexpr const char* kPanelBack = "UIRoot/ViewsCanvasPortrait/WebPagePanel/NavigationBar/BackButton";
constexpr const char* kPanelClose = "UIRoot/ViewsCanvasPortrait/WebPagePanel/NavigationBar/CloseButton";
constexpr const char* kUploadButton =
    "UIRoot/ViewsCanvasPortrait/ViewsContainer/UploadView/CenterPanel/UploadRecipePanel/UploadRecipeButton";

// A screen that turns only when the test says so, as a phone's does some frames after it was asked.
class SlowTurningScreen : public InMemoryScreenOrientationControl {
  public:
    // The size reported is that of the last finished turn. After a request for landscape the
    // rotation flags change at once, while width and height stay 414 by 736 until FinishTurn.
    int width() const override { return shownWidth; }
    int height() const override { return shownHeight; }
    // The base class is named in these calls on purpose: a plain width() would reach the override
    // and copy shownWidth onto itself, and the turn would never finish.
    void FinishTurn() {
        shownWidth = InMemoryScreenOrientationControl::width();
        shownHeight = InMemoryScreenOrientationControl::height();
    }
    // Taller than wide, so the screen starts in portrait whatever has been asked of it.
    int shownWidth = 414;
    int shownHeight = 736;
};

// The members are public, and Tap and PressBack are made public too, because the tables of closing
// ways call them through a WebContentTest reference. C++ does not let a derived test class reach
// protected members through a reference to its base.
class WebContentTest : public AppTest {
  public:
    using AppTest::PressBack;
    using AppTest::Tap;

    // The factory and the URL opener are in place before StartApp, so nothing the app opens can
    // reach a real web view or the system browser. A test begins with the main menu shown.
    void SetUp() override {
        AppTest::SetUp();
        engine::WebViews::SetFactory([this](std::string& whyNot) -> std::unique_ptr<engine::WebView> {
            // Read at each call through the captured fixture, so a test can turn the factory off
            // after the app has started.
            if (!factoryWorks) {
                whyNot = "the test has no display";
                return nullptr;
            }
            auto view = std::make_unique<RecordingWebView>();
            // The app owns the view and the test keeps its record. It is stored before the view is
            // handed over, so last() already means the new view when the app starts using it.
            views.push_back(view->record);
            return view;
        });
        engine::Platform::SetUrlOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown("MainMenuView"); }));
    }

    // Both lambdas capture the fixture and are held in static places. They are taken out before
    // the app is torn down, so a late call cannot reach the fixture's vectors.
    void TearDown() override {
        engine::WebViews::SetFactory({});
        engine::Platform::SetUrlOpener({});
        AppTest::TearDown();
    }

    WebVideoManager& video() { return *WebVideoManager::Instance(); }
    WebPageManager& page() { return *WebPageManager::Instance(); }
    // Needs at least one view made. After a close use last() and not lastView(), which also
    // follows the record's view pointer, null once the view is gone.
    RecordingWebView::Record& last() { return *views.back(); }
    RecordingWebView& lastView() { return *views.back()->view; }
    bool InputThrough() { return ViewsManager::Instance()->currentViewsCanvas()->isInteractable(); }
    bool RectShown() { return app->scene().Find(kWebViewRect)->activeSelf(); }
    bool FullScreen() { return ScreenOrientationControl::Current().fullScreen(); }

    // Asks the player service for the video's address, as a play button does, until the view loads it.
    void PlayVideo(const std::string& videoID) {
        // Tells the new view from one left by an earlier video. With one record already there,
        // before is 1 and the wait goes on until there are two; without the count, the old
        // record's loaded address would end it at once.
        const std::size_t before = views.size();
        WWWManager::Instance()->GetVideoURL(videoID);
        ASSERT_TRUE(RunFramesUntil([&] { return views.size() > before && !last().loaded.empty(); }));
    }

    // A video shown in landscape with its scripts run.
    void PlayVideoToShown(const std::string& videoID) {
        PlayVideo(videoID);
        lastView().FinishPage(200, last().loaded.front());
        AnswerScripts(last());
        // The result is not looked at here, since the next line asserts the same flag.
        RunFramesUntil([&] { return last().shown; }, 10);
        ASSERT_TRUE(last().shown);
    }

    void Open(const char* view) {
        ViewsManager::Instance()->SetBackViewForView(view, View::MAIN_MENU_VIEW);
        ViewsManager::Instance()->ShowView(view, true);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(view); }));
    }

    // Needs no wait, unlike PlayVideo: the address is at hand, so the view exists when ShowWebPage
    // returns. The frame after the finished load is the one in which the tests expect the panel to
    // be up.
    void ShowPage(const std::string& address) {
        page().ShowWebPage(address);
        ASSERT_FALSE(views.empty());
        lastView().FinishPage(200, address);
        app->loop().Step(1.0 / 60);
    }

    bool factoryWorks = true;
    std::vector<std::shared_ptr<RecordingWebView::Record>> views;
    std::vector<std::string> opened;
};

TEST_F(WebContentTest, PlayerPageLoadsWithScriptsAndShowsInLandscapeOnceTheScreenHasTurned) {
    // Set before the video is asked for, so the manager's request for landscape goes to this
    // screen and stays unfinished until the test ends the turn.
    auto screen = std::make_shared<SlowTurningScreen>();
    ScreenOrientationControl::SetCurrent(screen);
    PlayVideo("kerststol");

    // Refers to the record itself, which the fixture's shared pointer keeps alive, so it stays
    // good however the vector grows.
    RecordingWebView::Record& view = last();
    EXPECT_NE(view.loaded.front().find("/player/embed/kerststol"), std::string::npos) << view.loaded.front();
    EXPECT_TRUE(video().hasActiveOrLoadingWebView());
    EXPECT_TRUE(video().loadingInitialPage());
    EXPECT_FALSE(InputThrough());
    EXPECT_TRUE(view.backButtonEnabled);
    EXPECT_EQ(view.interactionsEnabled, false);
    EXPECT_FALSE(view.toolbarShown);
    EXPECT_EQ(view.toolbarDoneButtonText, "Sluiten");
    EXPECT_FALSE(engine::WebViews::allowsAutoplay());
    EXPECT_TRUE(engine::WebViews::allowsInlineMediaPlayback());
    EXPECT_TRUE(view.scripts.empty());

    lastView().FinishPage(200, view.loaded.front());
    // The scripts go one after the other: the five functions, then the observer.
    AnswerScripts(view);
    // Five added functions and one script that is run make six. The checks below index up to 5, so
    // a shorter list has to end the test here.
    ASSERT_EQ(view.scripts.size(), 6u);
    const char* functions[] = {"function closeWebView", "function createCloseButton", "function createCloseButtonsAd",
                               "function disableAdClicks", "function setBodySize"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(view.scripts[i].added);
        EXPECT_NE(view.scripts[i].source.find(functions[i]), std::string::npos) << view.scripts[i].source;
    }
    // The injected button ends the video by way of a message, so its function must carry the
    // address that the view turns into "close".
    EXPECT_NE(view.scripts[0].source.find("ovfwebview:close"), std::string::npos);
    EXPECT_FALSE(view.scripts[5].added);
    EXPECT_NE(view.scripts[5].source.find("MutationObserver"), std::string::npos);
    EXPECT_TRUE(view.openLinksInExternalBrowser);
    EXPECT_TRUE(video().javascriptPreparedSuccessfully());
    EXPECT_FALSE(view.toolbarShown);

    // Landscape only, full screen, input held; the screen has not turned yet, so nothing is shown.
    EXPECT_TRUE(screen->autorotateLandscapeLeft);
    EXPECT_FALSE(screen->autorotatePortrait);
    EXPECT_TRUE(screen->fullScreen());
    EXPECT_TRUE(RectShown());
    EXPECT_FALSE(InputThrough());
    // The flags already say landscape but the size is still portrait. If the manager went by the
    // flags, the view would be shown within these frames.
    app->loop().RunFrames(5, 1.0 / 60);
    EXPECT_TRUE(video().changingToLandscape());
    EXPECT_EQ(view.shows, 0);

    bool landscapeAtShow = false;
    // Taken at the moment of the show. A check after the step would also pass if the view had come
    // up first and the screen had turned later in the same frame.
    view.onShow = [&] { landscapeAtShow = CorvelUtils::IsLandscapeOrientation(); };
    screen->FinishTurn();
    app->loop().Step(1.0 / 60);
    EXPECT_EQ(view.shows, 1);
    EXPECT_TRUE(landscapeAtShow);
    EXPECT_DOUBLE_EQ(view.showDuration, 0.4);
    EXPECT_FALSE(video().changingToLandscape());
    ASSERT_TRUE(view.frame);
    // Read after the turn, so the frame is compared with the landscape safe area and not with the
    // one at the time of loading.
    const engine::Rect safe = engine::Screen::safeArea();
    EXPECT_EQ(view.frame()->width, static_cast<int>(safe.width));

    // The close navigation brings another page event of the first page: nothing runs twice.
    lastView().FinishPage(200, view.loaded.front());
    EXPECT_EQ(view.scripts.size(), 6u);
    app->loop().RunFrames(3, 1.0 / 60);
    EXPECT_EQ(view.shows, 1);
}

TEST_F(WebContentTest, FailedScriptStepShowsTheToolbarAndTheVideoStillPlays) {
    // One failing step near the start and one near the end must give the same result. The second
    // round starts with the first video still open, so it also replaces that one.
    for (std::size_t failing : {std::size_t{1}, std::size_t{5}}) {
        SCOPED_TRACE(failing);
        PlayVideo("boterkoek");
        lastView().FinishPage(200, last().loaded.front());
        AnswerScripts(last(), failing);
        EXPECT_FALSE(video().javascriptPreparedSuccessfully());
        // The toolbar brings its own done button, a way out of the video when the injected close
        // button may be missing.
        EXPECT_TRUE(last().toolbarShown);
        ASSERT_TRUE(RunFramesUntil([&] { return last().shown; }, 10));
    }
}

// However the video ends, it ends in the same state: no view, both orientations, no full screen,
// the rectangle hidden and input let through.
TEST_F(WebContentTest, EveryWayOfClosingAVideoRestoresTheApp) {
    // The name labels a failure in the trace. The closing step gets the fixture as an argument, so
    // the table's lambdas need no captures.
    struct Way {
        const char* name;
        std::function<void(WebContentTest&)> close;
    };
    const Way ways[] = {
        {"injected close button", [](WebContentTest& t) { t.lastView().SendMessage("close"); }},
        {"view's own close", [](WebContentTest& t) { EXPECT_TRUE(t.lastView().AskToClose()); }},
        {"back key", [](WebContentTest& t) { t.PressBack(); }},
        {"card hidden", [](WebContentTest&) { ScreenPartners::Current().StopAndCleanupWebVideo(); }},
    };
    // The rounds share one app, so anything left behind by one way of closing, such as held input
    // or full screen, shows up in the next.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        PlayVideoToShown("appeltaart");
        EXPECT_TRUE(FullScreen());
        way.close(*this);
        app->loop().Step(1.0 / 60);
        EXPECT_FALSE(video().hasActiveOrLoadingWebView());
        EXPECT_EQ(last().view, nullptr);
        EXPECT_FALSE(FullScreen());
        EXPECT_FALSE(RectShown());
        EXPECT_TRUE(InputThrough());
        EXPECT_FALSE(video().loadingInitialPage());
        // The back key must be used up by closing the video. Were it passed on to the view
        // framework as well, another view could be current here.
        EXPECT_EQ(ViewsManager::Instance()->currentView()->viewName(), "MainMenuView");
    }
    // Both orientations are allowed again: turning the device turns the screen back to portrait.
    EXPECT_TRUE(CorvelUtils::IsPortraitOrientation());
}

// Takes the same route as the close button but with another text, so the manager has to look at
// what the message says and not just at its arrival.
TEST_F(WebContentTest, AnotherMessageLeavesTheVideoOpen) {
    PlayVideoToShown("appeltaart");
    lastView().SendMessage("other");
    EXPECT_TRUE(video().hasActiveOrLoadingWebView());
}

TEST_F(WebContentTest, ANewVideoReplacesTheLastAndLateEventsOfTheOldOneActOnNothing) {
    PlayVideo("eerste");
    RecordingWebView& first = lastView();
    // The handlers are copied because the view takes its own with it when the second video
    // replaces it. After that, the reference to the first view must not be used.
    auto firstMessage = first.OnMessageReceived;
    auto firstClose = first.OnShouldClose;
    first.FinishPage(200, last().loaded.front());
    // The first view's scripts are still out when the second video starts.
    auto pending = last().scripts.front().done;
    ASSERT_TRUE(pending);

    PlayVideoToShown("tweede");
    EXPECT_EQ(views.front()->view, nullptr);
    const std::size_t scriptsOfSecond = last().scripts.size();

    pending("0", "");
    firstMessage(engine::WebViewMessage{"ovfwebview:close", "close"});
    // False says the old handler closed nothing; a view still in use answers true when it asks to
    // close.
    EXPECT_FALSE(firstClose());
    EXPECT_TRUE(video().hasActiveOrLoadingWebView());
    EXPECT_TRUE(last().shown);
    EXPECT_EQ(last().scripts.size(), scriptsOfSecond);
    // Had the late answer carried the old chain on, a second script would stand in this record.
    EXPECT_TRUE(views.front()->scripts.size() == 1u);
}

TEST_F(WebContentTest, ScriptResultAfterTheVideoClosedActsOnNothing) {
    PlayVideo("boterkoek");
    lastView().FinishPage(200, last().loaded.front());
    // Held back so that the answer can arrive after the back key has closed the video, when the
    // manager has no view to send the next script to.
    auto pending = last().scripts.front().done;
    PressBack();
    app->loop().Step(1.0 / 60);
    ASSERT_FALSE(video().hasActiveOrLoadingWebView());
    pending("0", "");
    app->loop().RunFrames(3, 1.0 / 60);
    // Still the one script from before the close. The checks below make sure the late answer did
    // not start the turn to landscape or full screen either.
    EXPECT_EQ(last().scripts.size(), 1u);
    EXPECT_FALSE(FullScreen());
    EXPECT_FALSE(RectShown());
    EXPECT_TRUE(CorvelUtils::IsPortraitOrientation());
}

TEST_F(WebContentTest, PlayerPageWithAnErrorStatusIsReportedAsAFailure) {
    // A client error, a server error and a 0, which is no HTTP status, must all end the same way:
    // no scripts sent, no view kept, nothing shown.
    for (int status : {404, 500, 0}) {
        SCOPED_TRACE(status);
        PlayVideo("onbekend");
        lastView().FinishPage(status, last().loaded.front());
        EXPECT_TRUE(last().scripts.empty());
        EXPECT_EQ(last().view, nullptr);
        EXPECT_EQ(last().shows, 0);
        EXPECT_FALSE(FullScreen());
        ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 120));
        EXPECT_EQ(PopupHeader(),
                  engine::ToUpper(LanguageManager::Instance()->GetLanguageText(LanguageTextIDs::DEFAULT_ERROR_TITLE)));
        // The video was open: the report stays where the viewer is.
        EXPECT_TRUE(ErrorManager::Instance()->redirectView().empty());
        Tap(std::string("UIRoot/ViewsCanvasPortrait/PopupsUIRoot/AlertPopup/ButtonsPanel/CloseButton"));
        // The popup has to be gone before the next round. Otherwise the wait for an open popup
        // would be met by the old one, and a status that reports nothing would pass.
        RunFramesUntil([&] { return PopupsManager::Instance()->topmostPopup() == nullptr; }, 120);
    }
}

TEST_F(WebContentTest, WithoutAWebViewTheVideoAndThePageOpenInTheSystemBrowser) {
    factoryWorks = false;
    WWWManager::Instance()->GetVideoURL("kerststol");
    // The video's address comes from the service, so this takes frames. The page's address is
    // known from the start, and its opening is checked right after the call.
    ASSERT_TRUE(RunFramesUntil([&] { return !opened.empty(); }));
    EXPECT_NE(opened.back().find("/player/embed/kerststol"), std::string::npos);
    EXPECT_FALSE(video().hasActiveOrLoadingWebView());
    page().ShowWebPage("https://example.org/");
    EXPECT_EQ(opened.back(), "https://example.org/");
    EXPECT_FALSE(page().hasActiveOrLoadingWebView());
    EXPECT_TRUE(InputThrough());
}

TEST_F(WebContentTest, PageShowsInThePanelWhenLoadedAndItsBackButtonFollowsTheHistory) {
    ScreenPartners::Current().ShowWebPage("https://example.org/start");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(last().loaded.front(), "https://example.org/start");
    EXPECT_TRUE(page().hasActiveOrLoadingWebView());
    // Autoplay is one setting for all web views, not one per view. The video turns it off and the
    // page needs it on, so each has to set it for itself.
    EXPECT_TRUE(engine::WebViews::allowsAutoplay());
    EXPECT_FALSE(app->scene().Find(kPanel)->activeSelf());
    EXPECT_FALSE(InputThrough());

    lastView().FinishPage(200, "https://example.org/start");
    app->loop().Step(1.0 / 60);
    auto* back = app->scene().Find(kPanelBack)->GetComponent<engine::Button>();
    EXPECT_TRUE(app->scene().Find(kPanel)->activeSelf());
    EXPECT_EQ(last().shows, 1);
    EXPECT_DOUBLE_EQ(last().showDuration, 0.4);
    EXPECT_TRUE(InputThrough());
    EXPECT_FALSE(back->interactable());
    // The view covers the panel's rectangle below the navigation bar.
    ASSERT_TRUE(last().frame);
    // The bounds leave room for the navigation bar without fixing its height: on a screen 800
    // high, the frame must be more than 400 and less than 800.
    EXPECT_LT(last().frame()->height, engine::Screen::height());
    EXPECT_GT(last().frame()->height, engine::Screen::height() / 2);

    // A link followed within the page.
    last().canGoBack = true;
    app->loop().Step(1.0 / 60);
    EXPECT_TRUE(back->interactable());
    Tap(kPanelBack);
    EXPECT_EQ(last().goBacks, 1);
    EXPECT_FALSE(back->interactable());
    EXPECT_TRUE(page().hasActiveOrLoadingWebView());
}

TEST_F(WebContentTest, EveryWayOfClosingAPageEndsInTheSameCleanState) {
    struct Way {
        const char* name;
        bool whileLoading;
        std::function<void(WebContentTest&)> close;
    };
    // The panel is still hidden while the page loads, so its close button is tried on a loaded
    // page; the back key and the view's own close have to work in both states.
    const Way ways[] = {
        {"panel close button", false, [](WebContentTest& t) { t.Tap(kPanelClose); }},
        {"view's own close", false, [](WebContentTest& t) { EXPECT_TRUE(t.lastView().AskToClose()); }},
        {"close message", false, [](WebContentTest& t) { t.lastView().SendMessage("close"); }},
        {"back key", false, [](WebContentTest& t) { t.PressBack(); }},
        {"back key while loading", true, [](WebContentTest& t) { t.PressBack(); }},
        {"view's own close while loading", true, [](WebContentTest& t) { EXPECT_TRUE(t.lastView().AskToClose()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.whileLoading) {
            page().ShowWebPage("https://example.org/");
        } else {
            ShowPage("https://example.org/");
        }
        way.close(*this);
        // The checks look at the state after one more frame, so work the managers put off to the
        // next frame is done by then.
        app->loop().Step(1.0 / 60);
        EXPECT_FALSE(page().hasActiveOrLoadingWebView());
        EXPECT_EQ(last().view, nullptr);
        EXPECT_FALSE(app->scene().Find(kPanel)->activeSelf());
        EXPECT_FALSE(page().loadingInitialPage());
        EXPECT_TRUE(InputThrough());
        EXPECT_EQ(ViewsManager::Instance()->currentView()->viewName(), "MainMenuView");
    }
}

TEST_F(WebContentTest, ANewPageReplacesTheLastAndCleanupFromAHiddenViewKeepsItsInputBlock) {
    ShowPage("https://example.org/een");
    ShowPage("https://example.org/twee");
    EXPECT_EQ(views.front()->view, nullptr);
    EXPECT_TRUE(app->scene().Find(kPanel)->activeSelf());

    // A view being hidden during a transition cleans up a page that is not there: the
    // transition's input block stays.
    page().CleanupWebPage();
    // The page is already gone when the block is set, so the second cleanup finds nothing to
    // close. If it let input through regardless, the view change that set the block would lose it
    // halfway.
    ViewsManager::Instance()->DisableInteraction();
    page().CleanupWebPage();
    EXPECT_FALSE(InputThrough());
    ViewsManager::Instance()->EnableInteraction();
}

TEST_F(WebContentTest, FailureGateCleansUpBothAndStaysWhileWebContentIsOpen) {
    // Neither load is finished, so the video and the page are both pending when the failure comes,
    // and the gate has to count loading as well as shown content.
    PlayVideo("kerststol");
    page().ShowWebPage("https://example.org/");
    EXPECT_TRUE(ErrorManager::Instance()->gateway().webVideoActiveOrLoading());
    EXPECT_TRUE(ErrorManager::Instance()->gateway().webPageActiveOrLoading());
    ErrorManager::Instance()->HandleTimeout();
    EXPECT_FALSE(video().hasActiveOrLoadingWebView());
    EXPECT_FALSE(page().hasActiveOrLoadingWebView());
    // The app stays where it is because web content was open when the failure came. That has to be
    // settled before the cleanup, after which both flags are false.
    EXPECT_TRUE(ErrorManager::Instance()->redirectView().empty());
    EXPECT_FALSE(FullScreen());
    EXPECT_FALSE(ErrorManager::Instance()->gateway().webVideoActiveOrLoading());
}

TEST_F(WebContentTest, UploadPageOpensInTheAppAndClosesWithTheUploadView) {
    Open(View::UPLOAD_VIEW);
    Tap(kUploadButton);
    // Stops here if the tap made no view, since last() on an empty vector would be undefined.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(last().loaded.front(), Settings::UPLOAD_RECIPE_URL());
    EXPECT_TRUE(opened.empty());
    lastView().FinishPage(200, Settings::UPLOAD_RECIPE_URL());
    app->loop().Step(1.0 / 60);
    EXPECT_TRUE(app->scene().Find(kPanel)->activeSelf());

    // The upload view going away (here: a failure that sends the app back to the main menu) takes
    // its page along.
    ViewsManager::Instance()->ShowView(View::MAIN_MENU_VIEW, true);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    EXPECT_FALSE(page().hasActiveOrLoadingWebView());
    EXPECT_EQ(last().view, nullptr);
    EXPECT_FALSE(app->scene().Find(kPanel)->activeSelf());
}

// A recipe with a broadcast video: its card's play button asks the player service and the video
// plays in the web view; the card going away with its view ends the video.
TEST_F(WebContentTest, RecipeCardPlaysItsBroadcastVideoAndEndsItWhenHidden) {
    auto recipe = std::make_shared<Recipe>();
    // The test sets no video itself; it has to come from the service once the details view is
    // open.
    recipe->uid = 1003;
    WWWManager::Instance()->currentRecipe(recipe);
    Open(View::RECIPE_DETAILS_VIEW);
    // Asks the manager for the recipe in each frame, so the wait holds whether loading fills this
    // object or puts another in its place.
    ASSERT_TRUE(RunFramesUntil([] { return !WWWManager::Instance()->currentRecipe()->video.empty(); }));
    engine::Element* details = app->scene().Find("UIRoot/ViewsCanvasPortrait/ViewsContainer/RecipeDetailsView");
    ASSERT_NE(details, nullptr);
    auto* card = details->GetComponentInChildren<BasicRecipeItem>(false);
    ASSERT_NE(card, nullptr);

    card->HandlePlayButtonClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return !views.empty() && !last().loaded.empty(); }));
    EXPECT_NE(last().loaded.front().find("/player/embed/" + WWWManager::Instance()->currentRecipe()->video),
              std::string::npos);
    lastView().FinishPage(200, last().loaded.front());
    AnswerScripts(last());
    ASSERT_TRUE(RunFramesUntil([&] { return last().shown; }, 10));
    EXPECT_TRUE(FullScreen());

    // The test closes nothing itself: leaving the view must be enough to end the video and full
    // screen.
    ViewsManager::Instance()->ShowView(View::MAIN_MENU_VIEW, true);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    EXPECT_FALSE(video().hasActiveOrLoadingWebView());
    EXPECT_EQ(last().view, nullptr);
    EXPECT_FALSE(FullScreen());
    EXPECT_FALSE(RectShown());
}

}  // namespace
}  // namespace ovf::test
