// The top and bottom bars in the running app: which top bar buttons show on each view and how they
// fade between views (forward, back chains, a new request during a fade), the search button closing
// up to the edge, the section buttons with their selection and click entries, the "new" badges, the
// compact bars of a landscape screen, the error view without an empty band, touch targets and text
// contrast, and the landscape canvas's bars.
#include <cmath>
#include <tuple>

#include "app/ui/BottomBarPortrait.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/NewContentSource.h"
#include "app/ui/TopBarPortrait.h"
#include "app/ui/UiAnalytics.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/input/Raycaster.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {
namespace {

constexpr const char* kPortrait = "UIRoot/ViewsCanvasPortrait/";
constexpr const char* kSections[] = {"HomeButton", "VideosButton", "ArticlesButton", "SavedRecipesButton", "UploadButton"};

struct LoggedEvent {
    std::string category, action, label;
    int value = 0;
    friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
};

// A new-content answer the test sets.
struct FakeNewContent : NewContentSource {
    bool videos = false, articles = false;
    bool VideosUpdatedSinceLastDisplay() const override { return videos; }
    bool ArticlesUpdatedSinceLastDisplay() const override { return articles; }
};

// WCAG relative luminance of one colour channel and of a colour.
float Channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(engine::Color c) { return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b); }
// The contrast of a (possibly translucent) text colour drawn over an opaque background.
float Contrast(engine::Color text, engine::Color background) {
    const engine::Color drawn{text.r * text.a + background.r * (1 - text.a), text.g * text.a + background.g * (1 - text.a),
                              text.b * text.a + background.b * (1 - text.a), 1};
    const float a = Luminance(drawn) + 0.05f, b = Luminance(background) + 0.05f;
    return std::max(a, b) / std::min(a, b);
}

class BarsTest : public AppTest {
  protected:
    // Catches the click entries from here on, in place of whatever the running app installed.
    void CaptureClicks() {
        UiAnalytics::Install(
            [this](const std::string& category, const std::string& action, const std::string& label, int value) {
                events.push_back({category, action, label, value});
            },
            {});
    }
    void TearDown() override {
        UiAnalytics::Install({}, {});
        NewContentSource::Install(nullptr);
        AppTest::TearDown();
    }

    void StartAtMainMenu() {
        StartApp();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
        Settle();
    }
    // Long enough for every fade of the bars to end.
    void Settle() { RunSeconds(0.7); }
    // A forward step as the app's own buttons take it: the current view becomes the target's back view.
    void Begin(const char* target) {
        ViewsManager& views = *ViewsManager::Instance();
        views.SetBackViewForView(target, CurrentViewName());
        views.ShowView(target, true);
    }
    void Go(const char* target) {
        Begin(target);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(target); }, 240)) << target;
        Settle();
    }
    // The transition under way ends on the view with these top bar buttons, all at rest.
    void ExpectArrivalWith(const char* view, const char* buttons) {
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(view); }, 240)) << view;
        Settle();
        EXPECT_EQ(TopBarButtons(), buttons) << view;
        ExpectTopBarAtRest();
    }
    void TapAndWait(const std::string& path, const char* expected) {
        Tap(kPortrait + path);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(expected); }, 240)) << expected;
        Settle();
    }
    void BackTo(const char* expected) {
        PressBack();
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(expected); }, 240)) << expected;
        Settle();
    }
    void Rotate() {
        engine::Driver driver(app->loop(), app->input(), &app->renderer());
        driver.Rotate();
    }

    engine::Element* Bar(const std::string& path) const { return app->scene().Find(kPortrait + path); }
    TopBarButton* TopButton(const char* name) const { return Bar(std::string("TopBar/") + name)->GetComponent<TopBarButton>(); }
    float Alpha(const char* name) const { return TopButton(name)->GetComponent<engine::Image>()->color().a; }
    engine::RectTransform* Rect(const std::string& path) const { return Bar(path)->GetComponent<engine::RectTransform>(); }
    // The top bar buttons that are shown or on their way in, in a fixed order.
    std::string TopBarButtons() const {
        std::string shown;
        for (auto [element, word] : {std::pair{"BackButton", "back"}, std::pair{"SettingsButton", "settings"},
                                     std::pair{"SearchButton", "search"}})
            if (TopButton(element)->displayed()) shown += std::string(shown.empty() ? "" : " ") + word;
        return shown;
    }
    // Every top bar button at rest: shown ones opaque, hidden ones inactive and transparent.
    void ExpectTopBarAtRest() const {
        for (const char* name : {"BackButton", "SettingsButton", "SearchButton"}) {
            const bool active = Bar(std::string("TopBar/") + name)->activeSelf();
            EXPECT_EQ(Alpha(name), active ? 1.0f : 0.0f) << name;
            EXPECT_FALSE(engine::Tweens::IsTweening(TopButton(name))) << name;
        }
    }
    // The section buttons shown as selected.
    std::string SelectedSections() const {
        std::string selected;
        for (const char* section : kSections)
            if (Bar(std::string("BottomBar/") + section + "/SelectedIcon")->activeSelf())
                selected += std::string(selected.empty() ? "" : " ") + section;
        return selected;
    }
    float BadgeScale(const char* section) const {
        return Rect(std::string("BottomBar/") + section + "/NewIndicator")->localScale().x;
    }
    static float CanvasScale(const engine::Element& element) {
        for (const engine::Element* e = &element; e; e = e->parent())
            if (auto* canvas = e->GetComponent<engine::Canvas>()) return canvas->scaleFactor();
        return 1;
    }

    // Every active button under the element takes a finger anywhere within 22 canvas units of its
    // centre, so the touch target is at least 44 by 44.
    void ExpectTouchTargets(engine::Element& root) const {
        const float reach = 21.5f * CanvasScale(root);
        for (engine::Button* button : root.GetComponentsInChildren<engine::Button>()) {
            engine::Element& element = button->element();
            const engine::Vector2 centre = element.GetComponent<engine::RectTransform>()->worldRect().center();
            for (auto [dx, dy] : {std::pair{-1, -1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{1, 1}, std::pair{0, 0}}) {
                engine::RaycastHit hit = engine::RaycastTop(app->scene(), {centre.x + dx * reach, centre.y + dy * reach});
                EXPECT_TRUE(hit.element && hit.element->IsChildOf(&element))
                    << element.path() << " misses a tap at " << dx << "," << dy << " (found "
                    << (hit.element ? hit.element->path() : std::string("nothing")) << ")";
            }
        }
    }
    // Every text of the bar, shown or not, against the bar's background.
    void ExpectTextContrast(const char* bar) const {
        const engine::Color background = Bar(bar)->GetComponent<engine::Image>()->color();
        int texts = 0;
        for (engine::Text* text : Bar(bar)->GetComponentsInChildren<engine::Text>(true)) {
            ++texts;
            EXPECT_GE(Contrast(text->color(), background), 4.5f) << text->element().path() << " \"" << text->text() << "\"";
        }
        EXPECT_GT(texts, 0) << bar;
    }

    std::vector<LoggedEvent> events;
};

TEST_F(BarsTest, TheFirstViewShowsItsButtonsAtOnceWithoutFades) {
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return Bar("TopBar/SettingsButton")->activeSelf(); }));
    // The frame the home view is prepared: settings and search stand fully drawn, back is away.
    EXPECT_EQ(TopBarButtons(), "settings search");
    EXPECT_EQ(Alpha("SettingsButton"), 1.0f);
    EXPECT_EQ(Alpha("SearchButton"), 1.0f);
    EXPECT_FALSE(engine::Tweens::IsTweening(TopButton("SettingsButton")));
    EXPECT_FALSE(engine::Tweens::IsTweening(TopButton("SearchButton")));
    EXPECT_EQ(SelectedSections(), "HomeButton");
}

// Home to search: settings and search fade out while the old view is covered, back fades in after a
// delay as the search view is uncovered; on to the results, search comes back and back stays.
TEST_F(BarsTest, HomeToSearchFadesTheButtonsAndTheResultsBringSearchBack) {
    StartAtMainMenu();
    Tap(std::string(kPortrait) + "TopBar/SearchButton");
    RunSeconds(0.15);
    EXPECT_EQ(TopBarButtons(), "");
    for (const char* name : {"SettingsButton", "SearchButton"}) {
        EXPECT_TRUE(Bar(std::string("TopBar/") + name)->activeSelf()) << name;
        EXPECT_GT(Alpha(name), 0.0f) << name;
        EXPECT_LT(Alpha(name), 1.0f) << name;
    }
    ASSERT_TRUE(RunFramesUntil([&] { return Bar("TopBar/BackButton")->activeSelf(); }, 120));
    EXPECT_FALSE(Bar("TopBar/SettingsButton")->activeSelf());
    EXPECT_FALSE(Bar("TopBar/SearchButton")->activeSelf());
    // The reveal waits one fade before it begins.
    EXPECT_EQ(Alpha("BackButton"), 0.0f);
    RunSeconds(0.25);
    EXPECT_EQ(Alpha("BackButton"), 0.0f);
    RunSeconds(0.1);
    EXPECT_GT(Alpha("BackButton"), 0.0f);
    Settle();
    EXPECT_EQ(CurrentViewName(), View::SEARCH_VIEW);
    EXPECT_EQ(TopBarButtons(), "back");
    ExpectTopBarAtRest();

    Begin(View::SEARCH_RESULTS_VIEW);
    for (int frame = 0; frame < 60; ++frame) {
        app->loop().Step(1.0 / 60);
        ASSERT_EQ(Alpha("BackButton"), 1.0f) << "back stays through the transition, frame " << frame;
    }
    ExpectArrivalWith(View::SEARCH_RESULTS_VIEW, "back search");
}

// Forward through several views and back along the chain: after every transition the top bar shows
// the buttons of its view, at rest, and the bottom bar selects the view's section.
TEST_F(BarsTest, EveryViewGetsItsButtonsForwardAndAlongTheBackChain) {
    StartAtMainMenu();
    // How each step is taken: a tap on a bar element, a forward step to the view, or the back key.
    enum class By { Tap, Go, Back };
    struct Step {
        By by;
        const char* tapped;
        const char* view;
        const char* buttons;
        const char* selected;
    };
    const Step steps[] = {
        {By::Tap, "TopBar/SearchButton", View::SEARCH_VIEW, "back", ""},
        {By::Go, nullptr, View::SEARCH_RESULTS_VIEW, "back search", ""},
        {By::Go, nullptr, View::RECIPE_DETAILS_VIEW, "back search", ""},
        {By::Tap, "BottomBar/VideosButton", View::VIDEOS_VIEW, "back search", "VideosButton"},
        {By::Go, nullptr, View::VIDEO_DETAILS_VIEW, "back search", ""},
        {By::Back, nullptr, View::VIDEOS_VIEW, "back search", "VideosButton"},
        {By::Back, nullptr, View::RECIPE_DETAILS_VIEW, "back search", ""},
        {By::Back, nullptr, View::SEARCH_RESULTS_VIEW, "back search", ""},
        {By::Back, nullptr, View::SEARCH_VIEW, "back", ""},
        {By::Back, nullptr, View::MAIN_MENU_VIEW, "settings search", "HomeButton"},
        {By::Tap, "TopBar/SettingsButton", View::SETTINGS_VIEW, "back search", ""},
        {By::Go, nullptr, View::ABOUT_VIEW, "back search", ""},
        {By::Tap, "TopBar/BackButton", View::SETTINGS_VIEW, "back search", ""},
        {By::Tap, "TopBar/BackButton", View::MAIN_MENU_VIEW, "settings search", "HomeButton"},
        {By::Go, nullptr, View::SAVED_RECIPES_VIEW, "back search", "SavedRecipesButton"},
        {By::Go, nullptr, View::UPLOAD_VIEW, "back search", "UploadButton"},
        {By::Go, nullptr, View::ARTICLES_VIEW, "back search", "ArticlesButton"},
    };
    EXPECT_EQ(TopBarButtons(), "settings search");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.view);
        if (step.by == By::Tap) TapAndWait(step.tapped, step.view);
        if (step.by == By::Go) Go(step.view);
        if (step.by == By::Back) BackTo(step.view);
        EXPECT_EQ(CurrentViewName(), step.view);
        EXPECT_EQ(TopBarButtons(), step.buttons);
        EXPECT_EQ(SelectedSections(), step.selected);
        ExpectTopBarAtRest();
    }
}

// A button asked to show while it still fades out comes back: the latest request wins.
TEST_F(BarsTest, AShowRequestDuringAFadeOutWinsAndTheButtonEndsVisible) {
    StartAtMainMenu();
    TopBarButton& search = *TopButton("SearchButton");
    search.ToggleDisplay(false, false);
    RunSeconds(0.15);
    ASSERT_TRUE(search.element().activeSelf());
    ASSERT_LT(Alpha("SearchButton"), 1.0f);
    search.ToggleDisplay(true, false);
    Settle();
    EXPECT_TRUE(search.displayed());
    EXPECT_TRUE(search.element().activeSelf());
    EXPECT_EQ(Alpha("SearchButton"), 1.0f);

    // The other way round: hidden while it waits to fade in, it ends hidden.
    search.ToggleDisplay(false, true);
    search.ToggleDisplay(true, false);
    RunSeconds(0.1);
    search.ToggleDisplay(false, false);
    Settle();
    EXPECT_FALSE(search.element().activeSelf());
    EXPECT_EQ(Alpha("SearchButton"), 0.0f);
    search.ToggleDisplay(true, true);

    // Through the views: search fades out on the way to the search view, and the results, asked for
    // a moment later, want it back while it is still fading.
    Tap(std::string(kPortrait) + "TopBar/SearchButton");
    RunSeconds(0.05);
    ASSERT_TRUE(Bar("TopBar/SearchButton")->activeSelf());
    ASSERT_LT(Alpha("SearchButton"), 1.0f);
    Begin(View::SEARCH_RESULTS_VIEW);
    ExpectArrivalWith(View::SEARCH_RESULTS_VIEW, "back search");
}

// Where settings is away, search moves to the edge instead of leaving a gap there, and back beside
// settings on the home view.
TEST_F(BarsTest, SearchClosesUpToTheEdgeWhereSettingsIsHidden) {
    StartAtMainMenu();
    const float besideSettings = Rect("TopBar/SearchButton")->anchoredPosition().x;
    const float edge = Rect("TopBar/SettingsButton")->anchoredPosition().x;
    ASSERT_GT(edge, besideSettings);
    Begin(View::RECIPE_DETAILS_VIEW);
    ASSERT_TRUE(RunFramesUntil([&] { return Bar("TopBar/BackButton")->activeSelf(); }, 120));
    // It slides while the new view is uncovered; settings has gone by then.
    RunSeconds(0.15);
    EXPECT_FALSE(Bar("TopBar/SettingsButton")->activeSelf());
    const float sliding = Rect("TopBar/SearchButton")->anchoredPosition().x;
    EXPECT_GT(sliding, besideSettings);
    EXPECT_LT(sliding, edge);
    Settle();
    EXPECT_EQ(Rect("TopBar/SearchButton")->anchoredPosition().x, edge);
    EXPECT_EQ(Alpha("SearchButton"), 1.0f);

    BackTo(View::MAIN_MENU_VIEW);
    EXPECT_EQ(Rect("TopBar/SearchButton")->anchoredPosition().x, besideSettings);
    EXPECT_EQ(TopBarButtons(), "settings search");
    // Hidden on the search view, it fades in on the results already at the edge.
    TapAndWait("TopBar/SearchButton", View::SEARCH_VIEW);
    Begin(View::SEARCH_RESULTS_VIEW);
    ASSERT_TRUE(RunFramesUntil([&] { return Bar("TopBar/SearchButton")->activeSelf(); }, 120));
    EXPECT_EQ(Rect("TopBar/SearchButton")->anchoredPosition().x, edge);
}

// Each section button logs its click, makes the current view the target's back view and opens it;
// the section shown is selected and cannot be tapped again. The top bar's buttons log the same way.
TEST_F(BarsTest, SectionAndTopBarButtonsLogTheirClickSetTheBackViewAndOpenTheirView) {
    StartAtMainMenu();
    CaptureClicks();
    ViewsManager& views = *ViewsManager::Instance();
    auto click = [](const std::string& label) { return LoggedEvent{"UI", "ButtonClicked", label, 1}; };
    const std::tuple<const char*, const char*> sections[] = {{"VideosButton", View::VIDEOS_VIEW},
                                                             {"ArticlesButton", View::ARTICLES_VIEW},
                                                             {"SavedRecipesButton", View::SAVED_RECIPES_VIEW},
                                                             {"UploadButton", View::UPLOAD_VIEW}};
    for (auto [button, view] : sections) {
        events.clear();
        TapAndWait(std::string("BottomBar/") + button, view);
        ASSERT_FALSE(events.empty()) << button;
        EXPECT_EQ(events.front(), click(std::string("View.MainMenuView.") + button));
        EXPECT_EQ(views.GetBackViewForView(view), View::MAIN_MENU_VIEW);
        EXPECT_EQ(SelectedSections(), button);
        for (const char* section : kSections)
            EXPECT_EQ(Bar(std::string("BottomBar/") + section)->GetComponent<engine::Button>()->interactable(),
                      std::string(section) != button)
                << section;
        // The selected section does not take the tap.
        events.clear();
        Tap(std::string(kPortrait) + "BottomBar/" + button);
        RunSeconds(0.5);
        EXPECT_TRUE(events.empty()) << button;
        EXPECT_TRUE(ViewIsShown(view));

        TapAndWait("BottomBar/HomeButton", View::MAIN_MENU_VIEW);
        EXPECT_EQ(events.front(), click(std::string("View.") + view + ".HomeButton"));
        EXPECT_EQ(views.GetBackViewForView(View::MAIN_MENU_VIEW), view);
    }

    events.clear();
    TapAndWait("TopBar/SettingsButton", View::SETTINGS_VIEW);
    EXPECT_EQ(events.front(), click("View.MainMenuView.SettingsButton"));
    EXPECT_EQ(views.GetBackViewForView(View::SETTINGS_VIEW), View::MAIN_MENU_VIEW);
    events.clear();
    TapAndWait("TopBar/SearchButton", View::SEARCH_VIEW);
    EXPECT_EQ(events.front(), click("View.SettingsView.SearchButton"));
    EXPECT_EQ(views.GetBackViewForView(View::SEARCH_VIEW), View::SETTINGS_VIEW);
}

// The badges follow what the new-content source says when the home data arrives; opening a list
// hides its badge; without a source nothing is new.
TEST_F(BarsTest, NewBadgesShowWhatIsNewOnHomeAndGoWhenTheListOpens) {
    auto source = std::make_shared<FakeNewContent>();
    source->videos = true;
    StartApp();
    // After the start-up order, which installs the new-content markers' own answer.
    NewContentSource::Install(source);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    Settle();
    EXPECT_EQ(BadgeScale("VideosButton"), 1.0f);
    EXPECT_EQ(BadgeScale("ArticlesButton"), 0.0f);
    Screenshot("bars-badge-videos");

    TapAndWait("BottomBar/VideosButton", View::VIDEOS_VIEW);
    EXPECT_EQ(BadgeScale("VideosButton"), 0.0f);

    // Home judges both badges again, but only once its data is in.
    source->videos = false;
    source->articles = true;
    Tap(std::string(kPortrait) + "BottomBar/HomeButton");
    RunSeconds(0.3);
    ASSERT_NE(CurrentViewName(), "");
    EXPECT_EQ(BadgeScale("ArticlesButton"), 0.0f);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    Settle();
    EXPECT_EQ(BadgeScale("VideosButton"), 0.0f);
    EXPECT_EQ(BadgeScale("ArticlesButton"), 1.0f);

    TapAndWait("BottomBar/ArticlesButton", View::ARTICLES_VIEW);
    EXPECT_EQ(BadgeScale("ArticlesButton"), 0.0f);

    NewContentSource::Install(nullptr);
    source->videos = source->articles = true;
    TapAndWait("BottomBar/HomeButton", View::MAIN_MENU_VIEW);
    EXPECT_EQ(BadgeScale("VideosButton"), 0.0f);
    EXPECT_EQ(BadgeScale("ArticlesButton"), 0.0f);
}

// A landscape screen gives the portrait canvas compact bars, so the views keep at least two thirds
// of the height; upright, the bars have their full heights again.
TEST_F(BarsTest, LandscapeCompactsTheBarsAndUprightRestoresThem) {
    StartAtMainMenu();
    const std::string home = std::string("ViewsContainer/") + View::MAIN_MENU_VIEW;
    auto expectHeights = [&](float top, float bottom) {
        EXPECT_EQ(Rect("TopBar")->sizeDelta().y, top);
        EXPECT_EQ(Rect("BottomBar")->sizeDelta().y, bottom);
        EXPECT_EQ(Rect(home)->offsetMax().y, -top);
        EXPECT_EQ(Rect(home)->offsetMin().y, bottom);
    };
    expectHeights(56, 83);
    Screenshot("bars-portrait-414x736");

    Rotate();
    expectHeights(56, 60);
    auto* fitter = app->scene().Find("UIRoot/ViewsCanvasPortrait")->GetComponent<CanvasFitter>();
    const engine::Vector2 canvas = fitter->canvasSize();
    ASSERT_GT(canvas.x, canvas.y);
    EXPECT_GE(canvas.y - 56 - 60, canvas.y * 2 / 3);
    ExpectTouchTargets(*Bar("TopBar"));
    ExpectTouchTargets(*Bar("BottomBar"));
    Screenshot("bars-landscape-home");

    // Between portrait-canvas views the fade leaves the compact bars uncovered.
    Begin(View::SETTINGS_VIEW);
    EXPECT_EQ(Rect("FadeOverlay")->offsetMin().y, 60);
    EXPECT_EQ(Rect("FadeOverlay")->offsetMax().y, -56);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SETTINGS_VIEW); }, 240));
    EXPECT_EQ(Rect(std::string("ViewsContainer/") + View::SETTINGS_VIEW)->offsetMax().y, -56);
    Settle();
    Screenshot("bars-landscape-settings");

    // Three more quarter turns: landscape again, then upright.
    Rotate();
    expectHeights(56, 83);
    Rotate();
    expectHeights(56, 60);
    Rotate();
    expectHeights(56, 83);
    ViewsManager::Instance()->ShowView(View::MAIN_MENU_VIEW, false);
    EXPECT_EQ(Rect("FadeOverlay")->offsetMin().y, 83);
    EXPECT_EQ(Rect("FadeOverlay")->offsetMax().y, -56);
}

// Upright on a short and a tall phone: every bar button takes a finger over 44 units and every bar
// text stands out at 4.5:1 or more.
class BarsOnPhoneTest : public BarsTest, public ::testing::WithParamInterface<int> {};

TEST_P(BarsOnPhoneTest, TouchTargetsAndTextContrast) {
    const int height = GetParam();
    appOptions.height = height;
    StartAtMainMenu();
    ExpectTouchTargets(*Bar("TopBar"));
    ExpectTouchTargets(*Bar("BottomBar"));
    ExpectTextContrast("TopBar");
    ExpectTextContrast("BottomBar");
    Screenshot("bars-home-414x" + std::to_string(height));
    Go(View::RECIPE_DETAILS_VIEW);
    ExpectTouchTargets(*Bar("TopBar"));
    Screenshot("bars-details-414x" + std::to_string(height));
}

INSTANTIATE_TEST_SUITE_P(ShortAndTall, BarsOnPhoneTest, ::testing::Values(736, 896));

// The error view stands alone: the bottom bar's buttons and its band go, and come back with home.
TEST_F(BarsTest, TheErrorViewLeavesNoEmptyBottomBand) {
    server::Fault fault;
    fault.kind = server::FaultKind::Http500;
    fault.pathPrefix = "/qamapi/ovf/1.0.0/home";
    fault.times = 1;
    serverOptions.faults.push_back(fault);
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }));
    Tap(std::string(kPortrait) + "PopupsUIRoot/AlertPopup/ButtonsPanel/CloseButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::ERROR_VIEW); }, 240));
    Settle();
    EXPECT_FALSE(Bar("BottomBar")->GetComponent<engine::Image>()->enabled());
    EXPECT_FALSE(Bar("BottomBar/Divider")->activeSelf());
    for (const char* section : kSections) EXPECT_FALSE(Bar(std::string("BottomBar/") + section)->activeSelf()) << section;
    EXPECT_EQ(TopBarButtons(), "");
    Screenshot("bars-error-view");

    RunSeconds(10.5);
    Tap(std::string(kPortrait) + "ViewsContainer/ErrorView/CenterPanel/RetryButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    EXPECT_TRUE(Bar("BottomBar")->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(Bar("BottomBar/Divider")->activeSelf());
    for (const char* section : kSections) EXPECT_TRUE(Bar(std::string("BottomBar/") + section)->activeSelf()) << section;
}

// The landscape canvas's top bar has a back button only, which the photo view can take away at once;
// its bottom bar holds nothing.
TEST_F(BarsTest, ThePhotoViewsBarsHoldTheBackButtonOnly) {
    StartAtMainMenu();
    Go(View::PHOTO_VIEW);
    engine::Element* top = app->scene().Find("UIRoot/ViewsCanvasLandscape/TopBar");
    auto* bar = top->GetComponent<TopBarLandscape>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(top->GetComponentsInChildren<engine::Button>().size(), 1u);
    EXPECT_TRUE(top->Find("BackButton")->activeSelf());
    ExpectTouchTargets(*top);
    EXPECT_NE(app->scene().Find("UIRoot/ViewsCanvasLandscape/BottomBar")->GetComponent<BottomBarLandscape>(), nullptr);
    EXPECT_EQ(app->scene().Find("UIRoot/ViewsCanvasLandscape/BottomBar")->childCount(), 0u);
    Screenshot("bars-photo-view");
    bar->ToggleBackButtonDisplay(false);
    EXPECT_FALSE(top->Find("BackButton")->activeSelf());
    bar->ToggleBackButtonDisplay(true);
    EXPECT_TRUE(top->Find("BackButton")->activeSelf());
    Tap("UIRoot/ViewsCanvasLandscape/TopBar/BackButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }, 240));
}

}  // namespace
}  // namespace ovf::test
