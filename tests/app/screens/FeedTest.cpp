/*
 * Drives the real app against a local server and records what leaves it: partner calls, button
 * labels, tracker lines and digest requests. SetUp installs the recorders before a test starts the
 * app, and TearDown takes them out after the app is gone. Tests that need other content change a
 * private copy of the catalogue, then start the app and wait for the feed to settle. The remaining
 * helpers set the saved and listed recipes, move between views, drag, and count what was recorded.
 */
#include "tests/app/screens/FeedTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/backend/digest/DigestRequest.h"
#include "app/device/DeviceBridge.h"
#include "app/personal/SavedRecipesManager.h"
#include "app/personal/ShoppingListManager.h"
#include "app/ui/UiAnalytics.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"

namespace ovf::test {

void FeedTest::SetUp() {
    AppTest::SetUp();
    partners = std::make_shared<RecordingPartners>();
    ScreenPartners::Install(partners);
    UiAnalytics::Install([this](const std::string&, const std::string&, const std::string& label, int) { buttons.push_back(label); },
                         [](const std::string&) {});
    // Every tracker the app asks for writes to the same trackerCalls list, which TrackViewsOf and
    // TrackClicks read.
    DeviceBridge::SetAtTrackerFactory([this](const std::string&) { return std::make_unique<RecordingTracker>(trackerCalls); });
    DigestRequest::SetSender([this](std::shared_ptr<engine::HttpRequest> request) {
        // Noted before the request is moved on. It is still really sent, so recording does not
        // change what the app receives.
        sent.push_back(request->url());
        return engine::HttpClient::Instance().Send(std::move(request));
    });
}

void FeedTest::TearDown() {
    // The app goes first, as it may still call the hooks; these capture the fixture and must not
    // outlast it.
    AppTest::TearDown();
    DigestRequest::SetSender({});
    UiAnalytics::Install({}, {});
    DeviceBridge::SetAtTrackerFactory({});
    ScreenPartners::Install(nullptr);
}

void FeedTest::ChangeHome(const std::function<void(server::Json&)>& change, bool withPoll) {
    ChangeCatalogue("home.json", change);
    // Runs after ChangeCatalogue, which has made the copy by then, so the shared content keeps its
    // poll.
    if (!withPoll) std::filesystem::remove(content_->path() / "poll.json");
}

void FeedTest::ChangeCatalogue(const std::string& file, const std::function<void(server::Json&)>& change) {
    namespace fs = std::filesystem;
    // Copied once, on the first change; later changes add up in the same copy, and the server
    // options point to it from then on.
    if (!content_) {
        content_ = std::make_unique<server::testing::TempDir>();
        fs::copy(serverOptions.contentDir, content_->path(), fs::copy_options::recursive);
        serverOptions.contentDir = content_->path();
    }
    const fs::path path = content_->path() / file;
    // An empty function means the file is to be missing.
    if (!change) {
        fs::remove(path);
        return;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto json = server::Json::Parse(text.str());
    // Stops this helper only, leaving the file as it was.
    ASSERT_TRUE(json.has_value()) << file;
    change(*json);
    server::testing::WriteFile(path, json->Dump());
}

void FeedTest::ChangeRecipe(int uid, const std::function<void(server::Json&)>& change) {
    ChangeCatalogue("recipes/" + std::to_string(uid) + ".json", change);
}

void FeedTest::StartAtFeed() {
    StartApp();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::MAIN_MENU_VIEW); }));
    // Let every picture of the first showing arrive.
    RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
    // A few more frames once no request is active, so that the last answers can take effect.
    RunSeconds(0.1);
}

// Goes through the manager, so removed recipes lose their notes as well and the manager's events
// fire.
void FeedTest::SaveOnly(const std::vector<std::string>& uids) {
    SavedRecipesManager& saved = *SavedRecipesManager::Instance();
    while (!saved.savedRecipes().empty()) saved.RemoveIDFromSavedRecipes(saved.savedRecipes().front());
    for (const std::string& uid : uids) saved.AddIDToSavedRecipes(uid);
}

// Recipes left over lose their ticks too, since each is removed through the manager.
void FeedTest::ListOnly(const std::vector<int>& uids) {
    ShoppingListManager& list = *ShoppingListManager::Instance();
    while (!list.GetSavedRecipes().empty()) list.RemoveRecipe(std::stoi(list.GetSavedRecipes().front()));
    for (int uid : uids) {
        Recipe recipe;
        recipe.uid = uid;
        list.AddRecipe(recipe);
    }
}

void FeedTest::Open(const char* view) {
    ViewsManager::Instance()->SetBackViewForView(view, CurrentViewName());
    ViewsManager::Instance()->ShowView(view, true);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(view); }, 300)) << view;
}

void FeedTest::Back(const char* expected) {
    PressBack();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(expected); }, 300)) << expected;
}

// Needs a started app whose scene holds the feed; neither lookup is checked for null.
MainMenuView* FeedTest::Feed() const { return app->scene().Find(FEED)->GetComponent<MainMenuView>(); }

// Matches the end of the address, so host and port do not matter. The length is compared first, as
// the subtraction would wrap around on a shorter address.
int FeedTest::RequestsFor(const std::string& ending) const {
    int count = 0;
    for (const auto& url : sent)
        if (url.size() >= ending.size() && url.compare(url.size() - ending.size(), ending.size(), ending) == 0) ++count;
    return count;
}

namespace {
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
    // getline yields no field after a closing "|", so "a|" would give one field instead of two. An
    // empty line gives none.
    if (!line.empty() && line.back() == '|') fields.emplace_back();
    return fields;
}
}  // namespace

int FeedTest::TrackViewsOf(const std::string& page) const {
    int count = 0;
    for (const auto& call : *trackerCalls) {
        const auto f = Fields(call);
        // The page is the sixth field; a shorter line is passed over before it is read.
        count += f.size() > 5 && f[0] == "view" && f[5] == page ? 1 : 0;
    }
    return count;
}

std::vector<FeedTest::Click> FeedTest::TrackClicks() const {
    std::vector<Click> clicks;
    for (const auto& call : *trackerCalls) {
        const auto f = Fields(call);
        // Exactly six fields: a click whose last field is empty counts only because Fields keeps
        // that field.
        if (f.size() == 6 && f[0] == "click") clicks.push_back({f[2], f[3], f[4], f[5]});
    }
    return clicks;
}

void FeedTest::Drag(const std::string& path, float dx, float dy) {
    engine::Driver driver(app->loop(), app->input(), &app->renderer());
    driver.Drag(path, dx, dy);
}

}  // namespace ovf::test
