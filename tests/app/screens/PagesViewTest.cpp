// The article and video lists through the real scene against the content service: the cards of one
// answer newest first, the tag filter and where it survives, the return from a page without a
// request, the bottom bar clearing the filter, and an answer without pages.
#include <gtest/gtest.h>

#include <functional>

#include "app/backend/www/WWWManager.h"
#include "app/screens/SearchOptionItem.h"
#include "app/screens/SearchOptionsGroupItem.h"
#include "app/ui/ViewsManager.h"
#include "engine/io/HttpClient.h"
#include "engine/ui/Image.h"
#include "engine/widgets/Button.h"
#include "tests/app/screens/PagesTestSupport.h"

namespace ovf::test {
namespace {

constexpr const char* kVideosList = "/qamapi/ovf/1.0.0/videos";
constexpr const char* kJurytips = "/qamapi/ovf/1.0.0/videos?video_tags[]=602";

using PagesViewTest = PagesTest;

// Every chip under the element, depth first.
void CollectChips(engine::Element& element, std::vector<SearchOptionItem*>& chips) {
    if (auto* chip = element.GetComponent<SearchOptionItem>()) chips.push_back(chip);
    for (const auto& child : element.children()) CollectChips(*child, chips);
}

TEST_F(PagesViewTest, TheVideoListFiltersByTagKeepsItsCardsOnTheWayBackAndTheBarStartsAfresh) {
    StartAtFeed();
    TapBar("VideosButton", View::VIDEOS_VIEW);
    PagesView& list = List(View::VIDEOS_VIEW);
    EXPECT_EQ(CardUids(View::VIDEOS_VIEW), (std::vector<int32_t>{403, 401, 404, 402, 405, 406, 407, 408}));
    EXPECT_EQ(RequestsFor(kVideosList), 1);
    EXPECT_EQ(list.headerText()->text(), "VIDEO'S");
    EXPECT_FALSE(list.noResultsPanel()->activeSelf());
    EXPECT_EQ(list.searchOptionGroupItem()->searchOptionItems().size(), 5u);
    EXPECT_EQ(TrackViewsOf("video_overzicht"), 1);

    // On the list a video card shows its play face, but a tap on it goes to the card.
    PageBasicsItem& first = *list.pagesListItem()->pageBasicsItems().front();
    ASSERT_TRUE(first.playButton()->activeSelf());
    EXPECT_TRUE(first.playButton()->Find("InteractiveVideoImage")->activeSelf());
    EXPECT_FALSE(first.playButton()->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(first.playButton()->GetComponent<engine::Image>()->raycastTarget());
    EXPECT_TRUE(first.GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(first.description()->text().ends_with(" <sprite name=\"MoreArrow\">"));
    Screenshot("pages-01-videos");

    TapTag(View::VIDEOS_VIEW, "Jurytips");
    EXPECT_EQ(CardUids(View::VIDEOS_VIEW), (std::vector<int32_t>{402, 405, 408}));
    EXPECT_EQ(RequestsFor(kJurytips), 1);
    // Shown anew by its own filter, the list lays out its new cards before it culls them.
    EXPECT_TRUE(List(View::VIDEOS_VIEW).pagesListItem()->pageBasicsItems().front()->element().activeSelf());
    EXPECT_EQ(buttons.back(), "View.VideosView.SearchOptionItem_Jurytips");
    Screenshot("pages-02-videos-filtered");

    // A page and back: the same cards and filter, no request.
    OpenCard(View::VIDEOS_VIEW, 405, View::VIDEO_DETAILS_VIEW);
    EXPECT_EQ(buttons.back(), "View.VideosView.PageItem");
    EXPECT_EQ(WWWManager::Instance()->currentPage()->uid, 405);
    const int requests = static_cast<int>(sent.size());
    Back(View::VIDEOS_VIEW);
    EXPECT_EQ(CardUids(View::VIDEOS_VIEW), (std::vector<int32_t>{402, 405, 408}));
    EXPECT_EQ(static_cast<int>(sent.size()), requests);
    ASSERT_TRUE(WWWManager::Instance()->lastSearchTag());
    EXPECT_EQ(WWWManager::Instance()->lastSearchTag()->uid, 602);

    // The chip again clears the filter.
    TapTag(View::VIDEOS_VIEW, "Jurytips");
    EXPECT_FALSE(WWWManager::Instance()->lastSearchTag());
    EXPECT_EQ(CardUids(View::VIDEOS_VIEW).size(), 8u);

    // From elsewhere through the bar: the filter goes and the list is fetched again.
    TapTag(View::VIDEOS_VIEW, "Jurytips");
    TapBar("HomeButton", View::MAIN_MENU_VIEW);
    const int lists = RequestsFor(kVideosList);
    TapBar("VideosButton", View::VIDEOS_VIEW);
    EXPECT_FALSE(WWWManager::Instance()->lastSearchTag());
    EXPECT_EQ(RequestsFor(kVideosList), lists + 1);
    EXPECT_EQ(CardUids(View::VIDEOS_VIEW).size(), 8u);
}

TEST_F(PagesViewTest, ATagChosenOnTheSearchViewFiltersTheListItOpens) {
    StartAtFeed();
    Open(View::SEARCH_VIEW);
    RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
    std::vector<SearchOptionItem*> chips;
    CollectChips(*app->scene().Find(std::string(VIEWS) + View::SEARCH_VIEW), chips);
    SearchOptionItem* tips = nullptr;
    for (SearchOptionItem* chip : chips)
        if (chip->searchOptionType() == SearchOptionType::ARTICLE && chip->text() == "Tips") tips = chip;
    ASSERT_NE(tips, nullptr);
    tips->HandleButtonClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::ARTICLES_VIEW); }, 300));
    RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 300);
    EXPECT_EQ(CardUids(View::ARTICLES_VIEW), (std::vector<int32_t>{301, 303, 305, 308}));
    EXPECT_EQ(List(View::ARTICLES_VIEW).headerText()->text(), "ARTIKELEN");
    EXPECT_EQ(TrackViewsOf("artikeloverzicht"), 1);
    bool selected = false;
    for (const auto& chip : List(View::ARTICLES_VIEW).searchOptionGroupItem()->searchOptionItems())
        if (chip->text() == "Tips") selected = chip->selected();
    EXPECT_TRUE(selected);
    // Back on the search view and into the list through the bar: unfiltered.
    Back(View::SEARCH_VIEW);
    TapBar("ArticlesButton", View::ARTICLES_VIEW);
    EXPECT_EQ(CardUids(View::ARTICLES_VIEW).size(), 8u);
}

TEST_F(PagesViewTest, AListAnswerWithoutPagesShowsTheNoResultsPanelAndThePageReturnsToIt) {
    for (const char* uid : {"301", "302", "303", "304", "305", "306", "307", "308"})
        ChangeCatalogue(std::string("pages/") + uid + ".json", {});
    StartAtFeed();
    TapBar("ArticlesButton", View::ARTICLES_VIEW);
    PagesView& list = List(View::ARTICLES_VIEW);
    EXPECT_TRUE(CardUids(View::ARTICLES_VIEW).empty());
    ASSERT_TRUE(list.noResultsPanel()->activeSelf());
    EXPECT_EQ(list.noResultsText()->text(), "Er zijn geen artikelen gevonden.");
    EXPECT_FALSE(list.hasMoreData());
    EXPECT_FALSE(list.isRetrievingData());
    // The tags still come with the answer.
    EXPECT_EQ(list.searchOptionGroupItem()->searchOptionItems().size(), 5u);
    Screenshot("pages-03-articles-no-results");

    // A page opened from here and back: the panel again, without a request.
    auto article = std::make_shared<Page>();
    article->uid = 399;
    article->type = "article";
    article->title = "Een los artikel";
    article->skipLoadingData = true;
    article->content = MakeList<Ref<PageContent>>();
    WWWManager::Instance()->currentPage(article);
    ViewsManager::Instance()->SetBackViewForView(View::ARTICLE_DETAILS_VIEW, View::ARTICLES_VIEW);
    ViewsManager::Instance()->ShowView(View::ARTICLE_DETAILS_VIEW, true);
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::ARTICLE_DETAILS_VIEW); }, 300));
    const std::size_t requests = sent.size();
    Back(View::ARTICLES_VIEW);
    EXPECT_TRUE(list.noResultsPanel()->activeSelf());
    EXPECT_EQ(sent.size(), requests);
}

}  // namespace
}  // namespace ovf::test
