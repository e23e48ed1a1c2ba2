#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/MainMenuView.h"
#include "app/screens/ScreenPartners.h"
#include "server/Json.h"
#include "tests/app/device/DeviceTestSupport.h"
#include "tests/e2e/AppTest.h"

namespace ovf::test {

// The partners of the content screens, recording what they were asked.
class RecordingPartners : public ScreenPartners {
  public:
    void ShowWebPage(const std::string& pageURL) override { webPages.push_back(pageURL); }
    void ShareText(const std::string& chooserTitle, const std::string& text) override { shared.push_back(chooserTitle + "|" + text); }
    void ShareFile(const std::string& chooserTitle, const std::string& text, const std::string& filePath,
                   const std::string& type) override {
        sharedFiles.push_back(chooserTitle + "|" + text + "|" + filePath + "|" + type);
    }
    std::vector<std::string> webPages;
    std::vector<std::string> shared;
    std::vector<std::string> sharedFiles;
};

// The app started at the home feed, with the tracker, the button log, the partners and every request
// sent recorded; the catalogue's home skeleton can be changed before the start.
class FeedTest : public AppTest {
  protected:
    static constexpr const char* FEED = "UIRoot/ViewsCanvasPortrait/ViewsContainer/MainMenuView";

    void SetUp() override;
    void TearDown() override;

    // Serves a copy of the catalogue whose home skeleton the function changes; withPoll false also
    // takes the running poll away.
    void ChangeHome(const std::function<void(server::Json&)>& change, bool withPoll = true);
    // The same for any JSON file of the catalogue ("poll.json", "pages/301.json"); changes add up, and
    // an empty function takes the file away.
    void ChangeCatalogue(const std::string& file, const std::function<void(server::Json&)>& change);
    // Serves a copy of the catalogue in which one recipe file is changed.
    void ChangeRecipe(int uid, const std::function<void(server::Json&)>& change);
    void StartAtFeed();
    // Exactly these recipes are saved, or on the shopping list (the managers and the store may be the
    // process's own from an earlier test).
    static void SaveOnly(const std::vector<std::string>& uids);
    static void ListOnly(const std::vector<int>& uids);
    // Shows a view and waits until it is shown.
    void Open(const char* view);
    void Back(const char* expected);

    MainMenuView* Feed() const;
    std::string FeedPath(const std::string& below) const { return std::string(FEED) + "/ScrollRect/ScrollContent/" + below; }
    // Requests sent to addresses ending in the text.
    int RequestsFor(const std::string& ending) const;
    int TrackViewsOf(const std::string& page) const;
    void Drag(const std::string& path, float dx, float dy);

    // The audience tracker's clicks, with their texts as the tracker got them (cleaned).
    struct Click {
        std::string chapter1, chapter2, chapter3, page;
    };
    std::vector<Click> TrackClicks() const;
    std::shared_ptr<std::vector<std::string>> trackerCalls = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> buttons;
    std::vector<std::string> sent;
    std::shared_ptr<RecordingPartners> partners;

  private:
    std::unique_ptr<server::testing::TempDir> content_;
};

}  // namespace ovf::test
