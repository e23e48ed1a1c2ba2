// The settings, about and developer views through the real scene, headless, against the content
// service: the switches with their stored choices and the notification permission, the push
// subscription on leaving, the shopping lists label, every button's view and way back, the addresses
// (each answered by the service), sharing the app, the hidden developer menu and its sample content.
#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <string>
#include <vector>

#include "app/backend/www/WWWManager.h"
#include "app/core/AudioIDs.h"
#include "app/core/AudioManager.h"
#include "app/core/Settings.h"
#include "app/device/AboutView.h"
#include "app/device/DeveloperView.h"
#include "app/device/DeviceBridge.h"
#include "app/device/IShare.h"
#include "app/device/NotificationManager.h"
#include "app/device/SettingsView.h"
#include "app/personal/ShoppingListManager.h"
#include "app/ui/ViewsManager.h"
#include "app/widgets/SliderToggle.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/render/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

// VIEWS and SETTINGS both end with a slash, so a name can be put straight behind them. The part of
// a path below the settings view comes from SettingsView::RowPath, which keeps the layout of the
// rows out of these tests.
constexpr const char* VIEWS = "UIRoot/ViewsCanvasPortrait/ViewsContainer/";
constexpr const char* SETTINGS = "UIRoot/ViewsCanvasPortrait/ViewsContainer/SettingsView/";
std::string RowPath(const std::string& row) { return SETTINGS + SettingsView::RowPath(row); }

// The system's notification permission, as a test sets it.
class FakeLocalNotifications : public engine::LocalNotifications {
  public:
    // Answers from the field at the moment of the call, so a test can change the permission
    // between two showings of a view.
    bool permitted() override { return permission; }
    int Schedule(const engine::LocalNotification&) override { return -1; }
    void Cancel(int) override {}
    void ClearShown() override {}
    void DeleteAllChannels() override {}
    bool permission = true;
};

// The push subscription, with every change asked for.
class FakePushNotifications : public engine::PushNotifications {
  public:
    // Adds an entry for each call, also when the value stays the same. The list is thus a history
    // of calls: a repeated request shows up as a second entry, and silence as an empty list.
    void SetSubscription(bool subscribed) override {
        subscribed_ = subscribed;
        updates.push_back(subscribed);
    }
    bool subscribed() const override { return subscribed_; }
    void SetInFront(bool) override {}
    void ClearShown() override {}
    std::vector<bool> updates;

  private:
    bool subscribed_ = false;
};

// The share object belongs to whoever asked the factory for it, so what it records goes into a
// list owned jointly with the fixture and can still be read after the object is gone.
class RecordingShare : public IShare {
  public:
    explicit RecordingShare(std::shared_ptr<std::vector<std::string>> shared) : shared_(std::move(shared)) {}
    void ShareText(const std::string& chooserTitle, const std::string& text) override {
        // Title and text are joined with a bar, so one comparison checks both.
        shared_->push_back(chooserTitle + "|" + text);
    }
    void ShareFile(const std::string&, const std::string&, const std::string&, const std::string&) override {}

  private:
    std::shared_ptr<std::vector<std::string>> shared_;
};

class SettingsViewsTest : public FeedTest {
  protected:
    void SetUp() override {
        FeedTest::SetUp();
        // The factories capture the fixture and hand out its own fakes. What a test sets on local
        // or reads from push is therefore the same object that the app's code was given.
        NotificationManager::SetLocalFactory([this] { return local; });
        NotificationManager::SetPushFactory([this] { return push; });
        // A new share object is made for each request, but all of them write to the one
        // sharedTexts list.
        DeviceBridge::SetShareFactory([this](const std::string&) { return std::make_unique<RecordingShare>(sharedTexts); });
        // Addresses are noted in the order they are opened and no browser is started. Returning
        // true reports success to the caller.
        engine::Platform::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The base closes down first, while the fakes are still in place. Only then are the hooks
        // cleared: they are static and capture this fixture, so they must not outlive it.
        FeedTest::TearDown();
        engine::Platform::SetUrlOpener(nullptr);
        DeviceBridge::SetShareFactory({});
        NotificationManager::SetLocalFactory({});
        NotificationManager::SetPushFactory({});
    }

    // The home feed, then the settings view from the top bar's button.
    void StartAtSettings() {
        StartAtFeed();
        Tap("UIRoot/ViewsCanvasPortrait/TopBar/SettingsButton");
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on with
        // its next line. The wait ends as soon as the view is shown, with 300 frames as the limit.
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SETTINGS_VIEW); }, 300));
    }
    void TapRow(const std::string& row) {
        // A tap lands on a place on the screen, and a lower row can lie outside the visible part
        // of the list, so it is scrolled into view first.
        ScrollIntoView(RowPath(row));
        Tap(RowPath(row));
    }
    void TapSwitch(const std::string& row) {
        // The switch is a child of its row with a path of its own, so both the scrolling and the
        // tap aim at the switch and not at the row around it.
        ScrollIntoView(RowPath(row) + "/SliderToggle");
        Tap(RowPath(row) + "/SliderToggle");
    }
    SliderToggle& Switch(const char* row) {
        // Looked up afresh at each call, so no reference is kept across frames. The settings view
        // has to be in the scene already, as the result of Find is used directly.
        return *app->scene().Find(RowPath(row) + "/SliderToggle")->GetComponent<SliderToggle>();
    }
    std::string RowText(const char* row) {
        // The label may hold rich text tags; they are stripped so that tests compare just the
        // words a user reads.
        return engine::StripRichText(app->scene().Find(RowPath(row) + "/Text")->GetComponent<engine::Text>()->text());
    }
    std::string ViewPath(const char* view) const { return std::string(VIEWS) + view; }

    std::shared_ptr<FakeLocalNotifications> local = std::make_shared<FakeLocalNotifications>();
    std::shared_ptr<FakePushNotifications> push = std::make_shared<FakePushNotifications>();
    std::shared_ptr<std::vector<std::string>> sharedTexts = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> opened;
};

TEST_F(SettingsViewsTest, TheNotificationsSwitchShowsOnOnlyWhenChosenAndPermitted) {
    struct Case {
        bool stored, permission, shownOn;
    };
    StartAtFeed();
    // The second case is the telling one: stored true with permission false must show off, while
    // the stored choice stays true. The switch then comes back on by itself once permission is
    // given.
    for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", permission " << c.permission);
        // Choice and permission are both set before the view opens, because the switch takes its
        // position on showing. Going back at the end of each round makes the next Open a new
        // showing.
        Settings::redactionalNotificationsEnabled(c.stored);
        local->permission = c.permission;
        Open(View::SETTINGS_VIEW);
        EXPECT_EQ(Switch("NotificationsButton").isOn(), c.shownOn);
        // Showing does not change the stored choice.
        EXPECT_EQ(Settings::redactionalNotificationsEnabled(), c.stored);
        Back(View::MAIN_MENU_VIEW);
    }
}

TEST_F(SettingsViewsTest, SwitchingNotificationsOnWithoutPermissionExplainsAndStoresOff) {
    Settings::redactionalNotificationsEnabled(false);
    local->permission = false;
    StartAtSettings();
    // Starting from off makes the tap below a request to switch on, which is the case that needs
    // the permission.
    ASSERT_FALSE(Switch("NotificationsButton").isOn());
    TapSwitch("NotificationsButton");
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 120));
    EXPECT_EQ(PopupHeader(), "GEEN PERMISSIE");  // "Geen permissie" in the popup header's capitals
    EXPECT_EQ(PopupMessage(),
              "De app heeft geen toegang gekregen om je notificaties te sturen. Ga naar de instellingen van je toestel "
              "om deze in te schakelen.");
    // The switch has to fall back to off after the refusal, and the stored choice with it, so that
    // the two agree while the popup is open.
    EXPECT_FALSE(Switch("NotificationsButton").isOn());
    EXPECT_FALSE(Settings::redactionalNotificationsEnabled());
}

TEST_F(SettingsViewsTest, ThePushSubscriptionFollowsTheSwitchOnlyWhenTheViewHides) {
    Settings::redactionalNotificationsEnabled(true);
    StartAtSettings();
    push->updates.clear();  // the start-up's own
    TapSwitch("NotificationsButton");
    // Gives the switch time to handle the tap before the stored choice is read.
    RunSeconds(0.3);
    EXPECT_FALSE(Settings::redactionalNotificationsEnabled());
    // The choice is stored at once, but nothing goes to the push service while the view is still
    // open.
    EXPECT_TRUE(push->updates.empty());
    Back(View::MAIN_MENU_VIEW);
    // Leaving sends exactly one update, carrying the choice as it stands at that moment.
    EXPECT_EQ(push->updates, std::vector<bool>{false});
    EXPECT_FALSE(push->subscribed());

    Open(View::SETTINGS_VIEW);
    // The fake permission is true by default, so switching on works here without the popup.
    TapSwitch("NotificationsButton");
    RunSeconds(0.3);
    EXPECT_TRUE(Settings::redactionalNotificationsEnabled());
    // Still the single entry from the first visit: the second tap has been stored but not yet
    // sent. The next Back makes it {false, true}.
    EXPECT_EQ(push->updates.size(), 1u);
    Back(View::MAIN_MENU_VIEW);
    EXPECT_EQ(push->updates, (std::vector<bool>{false, true}));
}

TEST_F(SettingsViewsTest, TheAudioSwitchIsStoredAndPlaysTheMusicAtTheNextStart) {
    Settings::startupAudioEnabled(false);
    StartAtSettings();
    ASSERT_FALSE(Switch("AudioButton").isOn());
    TapSwitch("AudioButton");
    RunSeconds(0.3);
    EXPECT_TRUE(Settings::startupAudioEnabled());
    engine::AudioSource* music = AudioManager::Instance()->musicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isPlaying());  // nothing plays now; the start-up step plays it
    // Stands in for a new start of the app: the test asks for the music itself and sees that the
    // source then plays.
    AudioManager::Instance()->PlayMusic(AudioIDs::START_MUSIC);
    EXPECT_TRUE(music->isPlaying());
    AudioManager::Instance()->StopMusic();

    // Leaving and reopening shows that the switch takes its position from the stored choice, and
    // not just from the tap.
    Back(View::MAIN_MENU_VIEW);
    Open(View::SETTINGS_VIEW);
    EXPECT_TRUE(Switch("AudioButton").isOn());
}

TEST_F(SettingsViewsTest, TheShoppingListsLabelCountsTheRecipesOnTheList) {
    StartAtFeed();
    Recipe first, second;
    // The recipes get different uids so that they count as two on the list.
    first.uid = 101;
    second.uid = 102;
    ShoppingListManager& list = *ShoppingListManager::Instance();
    list.AddRecipe(first);
    list.AddRecipe(second);
    // The order of the pairs matters. The first round uses the two recipes added above; the second
    // removes them before opening the view and expects the label without a number, not "(0)".
    for (auto [recipes, label] : {std::pair{2, "BOODSCHAPPENLIJST (2)"}, std::pair{0, "BOODSCHAPPENLIJST"}}) {
        if (recipes == 0) {
            list.RemoveRecipe(first);
            list.RemoveRecipe(second);
        }
        Open(View::SETTINGS_VIEW);
        EXPECT_EQ(RowText("ShoppingListsButton"), label);
        Back(View::MAIN_MENU_VIEW);
    }
    // The view is hidden by now but still in the scene, so its labels can be read. These rows have
    // no count.
    EXPECT_EQ(RowText("TimersButton"), "TIMER");
    EXPECT_EQ(RowText("NotificationsButton"), "NOTIFICATIES");
    EXPECT_EQ(RowText("RateAppButton"), "APP WAARDEREN (APPSTORE)");
}

TEST_F(SettingsViewsTest, EachButtonOpensItsViewAndBackReturnsToTheSettings) {
    StartAtSettings();
    for (auto [row, view] : {std::pair{"TimersButton", View::TIMERS_VIEW},
                             std::pair{"ShoppingListsButton", View::SHOPPING_LISTS_VIEW},
                             std::pair{"AboutButton", View::ABOUT_VIEW}}) {
        SCOPED_TRACE(row);
        // Emptied in each round so that front() is the button tapped next, and not one left from
        // an earlier round or from going back.
        buttons.clear();
        TapRow(row);
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(view); }, 300));
        // The way back is checked twice: here as the manager has it noted, and below by really
        // going back.
        EXPECT_EQ(ViewsManager::Instance()->GetBackViewForView(view), View::SETTINGS_VIEW);
        EXPECT_EQ(buttons.front(), std::string("View.SettingsView.") + row);
        Back(View::SETTINGS_VIEW);
    }
    // And from the settings view, back goes to where it was opened from.
    Back(View::MAIN_MENU_VIEW);
}

// Each group of rows is a card with corners rounded at 12: on screen, just inside each corner of the
// group the cream page shows, while the middle of each edge is the card's white; every row of the
// group lies inside it, the full width of it.
TEST_F(SettingsViewsTest, TheRowGroupsAreCardsWithRoundedCorners) {
    StartAtSettings();
    auto rectOf = [&](const std::string& path) { return app->scene().Find(path)->GetComponent<engine::RectTransform>()->worldRect(); };
    // The screen's pixel under a point of the scene (both with y growing upward), as its colour.
    auto colourAt = [&](float x, float y) {
        // Reads a single pixel; the cast drops the fraction of the position. The alpha value is
        // left out of the comparison.
        const engine::Bitmap pixel = app->renderer().ReadPixels(static_cast<int>(x), static_cast<int>(y), 1, 1);
        return engine::Color::Bytes(pixel.rgba[0], pixel.rgba[1], pixel.rgba[2]);
    };
    const engine::Color white = engine::Color::Bytes(0xFF, 0xFF, 0xFF), cream = engine::Color::Bytes(0xFB, 0xF4, 0xEA);
    const std::pair<const char*, std::vector<const char*>> groups[] = {
        {"KitchenGroup", {"TimersButton", "ShoppingListsButton"}},
        {"SwitchesGroup", {"NotificationsButton", "AudioButton"}},
        {"AppGroup", {"RateAppButton", "ShareAppButton", "PrivacyButton", "TermsButton", "AboutButton"}},
    };
    for (const auto& [group, rows] : groups) {
        SCOPED_TRACE(group);
        const std::string path = std::string(SETTINGS) + "ScrollRect/ScrollContent/ButtonsPanel/" + group;
        ScrollIntoView(path);
        RunSeconds(0.1);
        const engine::Rect card = rectOf(path);
        const float in = 2;  // pixels inside the corner: outside a 12-unit rounding at any scale of 1 or more
        // At scale 1 the rounding's centre lies 12 from both sides, so a point 2 in from both is
        // 10 and 10 away from it, about 14.1 in distance and beyond the radius of 12. The extra 1
        // at the far sides is there because xMax is just past the last pixel: with edges at 0 and
        // 100, pixel 97 mirrors pixel 2.
        const std::pair<float, float> corners[] = {{card.x + in, card.y + in},
                                                   {card.xMax() - in - 1, card.y + in},
                                                   {card.x + in, card.yMax() - in - 1},
                                                   {card.xMax() - in - 1, card.yMax() - in - 1}};
        for (auto [x, y] : corners) EXPECT_EQ(colourAt(x, y), cream) << x << "," << y;
        // The sides at the middle of the last row, which has no divider.
        const float lastRow = card.y + rectOf(RowPath(rows.back())).height / 2;
        const std::pair<float, float> edges[] = {{card.center().x, card.y + in},
                                                 {card.center().x, card.yMax() - in - 1},
                                                 {card.x + in, lastRow},
                                                 {card.xMax() - in - 1, lastRow}};
        for (auto [x, y] : edges) EXPECT_EQ(colourAt(x, y), white) << x << "," << y;
        // Each row lies within the card, and together their heights must make up the card's
        // height. A gap or padding between the rows would make the sum too small.
        float rowsHeight = 0;
        for (const char* row : rows) {
            const engine::Rect r = rectOf(RowPath(row));
            // Half a unit of tolerance absorbs rounding in the layout.
            EXPECT_NEAR(r.x, card.x, 0.5) << row;
            EXPECT_NEAR(r.width, card.width, 0.5) << row;
            EXPECT_GE(r.y, card.y - 0.5) << row;
            EXPECT_LE(r.yMax(), card.yMax() + 0.5) << row;
            rowsHeight += r.height;
        }
        EXPECT_NEAR(rowsHeight, card.height, 0.5);
    }
    Screenshot("settings-rounded-groups");
}

TEST_F(SettingsViewsTest, TheAddressButtonsOpenPagesTheServiceAnswers) {
    StartAtSettings();
    // These rows open an address and no other view, so they can be tapped one after another
    // without waiting. The list below is compared in the same order.
    for (const char* row : {"RateAppButton", "PrivacyButton", "TermsButton"}) TapRow(row);
    ASSERT_EQ(opened, (std::vector<std::string>{Settings::APP_URL_ANDROID(), Settings::PRIVACY_URL(), Settings::TERMS_URL()}));

    TapRow("AboutButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::ABOUT_VIEW); }, 300));
    Tap(ViewPath("AboutView/ScrollRect/ScrollContent/Links/WebsiteLink"));
    Tap(ViewPath("AboutView/ScrollRect/ScrollContent/Links/QuestionsLink"));
    // A fatal check, because the next lines index the list. Entries 0 to 2 are from the settings
    // rows, 3 and 4 from the two links.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[3], Settings::WEBSITE_URL());
    EXPECT_EQ(opened[4], Settings::WEBSITE_URL() + "/vragen");

    // No tap opens the share address, as it goes out inside a message. It is added by hand so that
    // the loop requests it as well.
    opened.push_back(Settings::SHARE_APP_URL());
    httplib::Client client(server.BaseAddress());
    for (const std::string& url : opened) {
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // the address starts with the service's base address. The client needs just the path
        // behind it, which substr cuts off below.
        ASSERT_EQ(url.rfind(server.BaseAddress(), 0), 0u) << url;
        auto answer = client.Get(url.substr(server.BaseAddress().size()));
        // Without a response the result is empty, so it must be checked before its status and body
        // are read.
        ASSERT_TRUE(answer) << url;
        EXPECT_EQ(answer->status, 200) << url;
        EXPECT_NE(answer->body.find("<h1>"), std::string::npos) << url;
    }
    // The counterpart: an unknown page gives 404, so the 200s above do show that those pages
    // exist.
    EXPECT_EQ(client.Get("/website/bestaat-niet")->status, 404);
}

TEST_F(SettingsViewsTest, SharingTheAppSharesTheMessageWithTheShareAddress) {
    StartAtSettings();
    TapRow("ShareAppButton");
    // Checked fatally before front() is used. It also shows that one tap shares once.
    ASSERT_EQ(sharedTexts->size(), 1u);
    EXPECT_EQ(sharedTexts->front(),
              "Delen via ...|Ik installeerde zojuist de heuse Ovenfeest-app. Waar wacht je nog op? Klaar… Downloaden "
              "maar 🍰! #ovf " +
                  Settings::SHARE_APP_URL());
}

TEST_F(SettingsViewsTest, TheAboutViewShowsTheVersionAtTheTopAndSevenTapsOpenTheDeveloperView) {
    StartAtSettings();
    TapRow("AboutButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::ABOUT_VIEW); }, 300));
    const std::string version = ViewPath("AboutView/ScrollRect/ScrollContent/VersionText");
    EXPECT_EQ(app->scene().Find(version)->GetComponent<engine::Text>()->text(), "v" + engine::Platform::version());
    // At the top: the content's top edge meets the view's (whether or not the content is taller).
    auto rectOf = [&](const char* below) { return app->scene().Find(ViewPath(below))->GetComponent<engine::RectTransform>()->worldRect(); };
    EXPECT_NEAR(rectOf("AboutView/ScrollRect/ScrollContent").yMax(), rectOf("AboutView/ScrollRect").yMax(), 0.5);

    // Stops one tap short: with seven taps needed, tap runs from 1 to 6. The about view must still
    // be current after these, and the single tap below completes the series.
    for (int tap = 1; tap < AboutView::DEVELOPER_MENU_TAPS; ++tap) Tap(version);
    RunSeconds(0.2);
    EXPECT_EQ(CurrentViewName(), View::ABOUT_VIEW);
    Tap(version);
    // Looked up directly after the last tap, since the toast goes away by itself and is expected
    // to be gone from the scene 2.5 seconds after the developer view is shown.
    engine::Element* toast = app->scene().Find("UIRoot/ViewsCanvasPortrait/Toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Find("Panel/Text")->GetComponent<engine::Text>()->text(), "Ontwikkelaarsmenu");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::DEVELOPER_VIEW); }, 300));
    RunSeconds(2.5);
    EXPECT_EQ(app->scene().Find("UIRoot/ViewsCanvasPortrait/Toast"), nullptr);
    // The way back skips the about view and leads straight to the settings.
    Back(View::SETTINGS_VIEW);
}

TEST_F(SettingsViewsTest, TheDeveloperViewOpensItsSampleContentWithoutARequest) {
    StartAtSettings();
    // Calls the handler directly, which saves the trip through the about view and its taps.
    dynamic_cast<SettingsView*>(ViewsManager::Instance()->FindView(View::SETTINGS_VIEW))->HandleDeveloperMenuButtonClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::DEVELOPER_VIEW); }, 300));
    auto* developer = dynamic_cast<DeveloperView*>(ViewsManager::Instance()->FindView(View::DEVELOPER_VIEW));
    ASSERT_NE(developer, nullptr);
    const Recipe& sample = *developer->devRecipeWithInteractiveVideo();
    EXPECT_TRUE(sample.skipLoadingData);
    EXPECT_FALSE(sample.name.empty());
    EXPECT_FALSE(sample.description.empty());
    EXPECT_EQ(sample.categories->size(), 1u);
    EXPECT_GT(sample.difficulty, 0);
    EXPECT_GT(sample.rating, 0.0f);
    EXPECT_EQ(sample.images->size(), 1u);
    // Fatal, because front() is used on the parts below.
    ASSERT_EQ(sample.parts->size(), 2u);
    EXPECT_FALSE(sample.parts->front()->ingredients->empty());
    EXPECT_FALSE(sample.parts->front()->preparation.empty());
    ASSERT_NE(sample.episode, nullptr);
    EXPECT_FALSE(sample.tags->empty());
    EXPECT_FALSE(sample.shoppingList.empty());
    EXPECT_EQ(sample.suggestions->recipes->size(), 2u);
    // Shallow copies: the same parts, different videos.
    EXPECT_EQ(developer->recipeWithInteractiveVideo()->parts, sample.parts);
    EXPECT_NE(developer->recipeWithInteractiveVideo()->interactive_video_id, sample.interactive_video_id);
    EXPECT_FALSE(sample.interactive_video_id.empty());
    // The regular video is told apart by an empty interactive id together with a filled video
    // address.
    EXPECT_TRUE(developer->recipeWithRegularVideo()->interactive_video_id.empty());
    EXPECT_FALSE(developer->recipeWithRegularVideo()->video_url.empty());
    const Page& page = *developer->interactiveVideoPage();
    EXPECT_EQ(page.type, "video");
    EXPECT_TRUE(page.skipLoadingData);
    // The image object must exist while its address stays empty.
    EXPECT_TRUE(page.image && page.image->url.empty());
    EXPECT_FALSE(page.interactive_video_id.empty());
    ASSERT_NE(page.content, nullptr);

    const std::string buttonsPath = ViewPath("DeveloperView/ScrollRect/ScrollContent/");
    // Forgets the requests made so far, so that the checks below see just those caused by opening
    // the sample.
    sent.clear();
    Tap(buttonsPath + "DevInteractiveVideoButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 300));
    // The details view is given the developer view's own recipe object, not a copy or a reloaded
    // one.
    EXPECT_EQ(WWWManager::Instance()->currentRecipe(), developer->devRecipeWithInteractiveVideo());
    // Leaves time for a late request to be sent; checking at once could miss it.
    RunSeconds(0.5);
    EXPECT_EQ(RequestsFor("recipe/?uid=990001"), 0);
    // Wider than the check by uid: no address sent since the clearing may contain the recipe path
    // at all.
    for (const auto& url : sent) EXPECT_EQ(url.find("/recipe/"), std::string::npos) << url;

    // The developer view leaves the details view's way back as it was.
    Back(View::MAIN_MENU_VIEW);
    Open(View::DEVELOPER_VIEW);
    // Despite its name this button leads to the video details view, with the sample page as
    // current page and not a recipe.
    Tap(buttonsPath + "RecipeWithInteractiveVideoButton");
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::VIDEO_DETAILS_VIEW); }, 300));
    EXPECT_EQ(WWWManager::Instance()->currentPage(), developer->interactiveVideoPage());
}

TEST_F(SettingsViewsTest, TheDeveloperViewOpensTheOtherDeveloperScreensAndBackClosesThemFirst) {
    StartAtFeed();
    Open(View::DEVELOPER_VIEW);
    for (auto [button, screen] : {std::pair{"AtTrackerButton", "AtTrackerView"},
                                  std::pair{"LocalNotificationsButton", "LocalNotificationsView"}}) {
        SCOPED_TRACE(screen);
        Tap(ViewPath("DeveloperView/ScrollRect/ScrollContent/") + button);
        RunSeconds(0.1);
        // The screen is placed inside the developer view, so it is looked up below that view's
        // path and the current view does not change while it is open.
        EXPECT_NE(app->scene().Find(ViewPath("DeveloperView/") + screen), nullptr);
        PressBack();
        RunSeconds(0.1);
        // Closing takes the screen out of the scene instead of hiding it, so Find gives null. The
        // back press is used up by this, and the developer view stays current.
        EXPECT_EQ(app->scene().Find(ViewPath("DeveloperView/") + screen), nullptr);
        EXPECT_EQ(CurrentViewName(), View::DEVELOPER_VIEW);
    }
    // With no inner screen open any more, back now leaves the developer view itself.
    Back(View::MAIN_MENU_VIEW);
}

}  // namespace
}  // namespace ovf::test
