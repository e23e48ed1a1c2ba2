// Search through the real scene against the content service: the text field and its last terms, the
// option chips, the results list paging while it scrolls, the no-results card, coming back from a
// recipe, replaced and failed searches.
#include <algorithm>
#include <string>

#include "app/backend/records/Category.h"
#include "app/backend/www/WWWManager.h"
#include "app/screens/RecentSearches.h"
#include "app/screens/SearchResultsView.h"
#include "app/screens/SearchView.h"
#include "app/ui/ViewsManager.h"
#include "engine/automation/Driver.h"
#include "engine/io/HttpClient.h"
#include "engine/io/Prefs.h"
#include "engine/scene/Element.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/ScrollRect.h"
#include "tests/app/screens/FeedTest.h"

namespace ovf::test {
namespace {

// Drives the search screens of the running app with taps, typed text and direct calls to their
// handlers, then judges the outcome from three sides: the cards on the results view, the request
// and result state kept by WWWManager, and the addresses collected in sent. A typical run goes
// from OpenSearch through TypeAndConfirm or TapChip to WaitForResults, with ScrollToFoot asking
// for each further page. Requests are answered while frames run, so a test has to call Settle, or
// WaitForResults which ends in it, before it compares cards or counts.
constexpr const char* kSearch = "UIRoot/ViewsCanvasPortrait/ViewsContainer/SearchView";
constexpr const char* kResults = "UIRoot/ViewsCanvasPortrait/ViewsContainer/SearchResultsView";
constexpr const char* kSearchPath = "/qamapi/ovf/1.0.0/search";

class SearchTest : public FeedTest {
  protected:
    void SetUp() override {
        FeedTest::SetUp();
        StartAtFeed();
        // Each test begins without remembered terms, whatever was stored under this key before.
        engine::Prefs::Instance().DeleteKey(RecentSearches::PREFS_KEY);
    }
    SearchView* Search() const { return app->scene().Find(kSearch)->GetComponent<SearchView>(); }
    SearchResultsView* Results() const { return app->scene().Find(kResults)->GetComponent<SearchResultsView>(); }
    WWWManager& Www() const { return *WWWManager::Instance(); }
    std::size_t Cards() const { return Results()->basicRecipeListItem()->basicRecipeItems().size(); }
    // Counts first searches and further pages alike since the collecting began, so tests compare
    // it with an earlier count or with a known total. The address of the options request contains
    // kSearchPath as well and has to be left out by name.
    int Searches() const {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [](const std::string& url) {
            return url.find(kSearchPath) != std::string::npos && url.find("search-options") == std::string::npos;
        }));
    }
    // The address of the last search sent (pictures of the cards go out after it).
    std::string LastSearch() const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->find(kSearchPath) != std::string::npos && it->find("search-options") == std::string::npos) return *it;
        // An empty string means that no search has gone out yet.
        return {};
    }
    bool NoResultsShown() const { return Results()->noResultsText()->activeInHierarchy(); }
    void Settle() {
        // The outcome of the wait is not checked: after 600 frames the test simply goes on, and a
        // request still open then shows up in the expectations that follow. The extra tenth of a
        // second gives the app frames to act on the last answer.
        RunFramesUntil([] { return engine::HttpClient::Instance().activeCount() == 0; }, 600);
        RunSeconds(0.1);
    }
    void OpenSearch() {
        Tap("UIRoot/ViewsCanvasPortrait/TopBar/SearchButton");
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line,
        // as it does for the other helpers that assert.
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SEARCH_VIEW); }, 600));
    }
    // Types into the field as a finger and keyboard would, then confirms.
    void TypeAndConfirm(const std::string& text) {
        Tap(std::string(kSearch) + "/ScrollRect/ScrollContent/InputFieldPanel/InputField");
        engine::Driver driver(app->loop(), app->input(), &app->renderer());
        // With empty text only Enter is pressed, which confirms the field as it stands.
        if (!text.empty()) driver.Type(text);
        driver.Key("Enter");
    }
    void WaitForResults() {
        // The view can be on screen before its answer has arrived, so being shown is not enough;
        // Settle waits for the request itself.
        ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::SEARCH_RESULTS_VIEW); }, 600));
        Settle();
    }
    // The chip of the group whose text is the given one (several chips share their template's name).
    SearchOptionItem* Chip(const char* group, const std::string& text) const {
        const std::string panel = std::string(kSearch) + "/ScrollRect/ScrollContent/SearchOptionsGroupsPanel/" + group;
        auto* items = app->scene().Find(panel)->GetComponent<SearchOptionsGroupItem>();
        // Handles that no longer point to an item are skipped. When no chip carries the text the
        // result is null, so callers assert on it before use.
        for (const auto& handle : items->searchOptionItems())
            if (handle.get() && handle->text() == text) return handle.get();
        return nullptr;
    }
    void TapChip(const char* group, const std::string& text) {
        SearchOptionItem* chip = Chip(group, text);
        ASSERT_NE(chip, nullptr) << text;
        // Calls the click handler instead of tapping the screen, so the chip need not be scrolled
        // into view first.
        chip->HandleButtonClicked();
    }
    // Scrolls the results to their foot, as a finger would, and lets the frame run.
    void ScrollToFoot() {
        auto* scroll = Results()->basicRecipeListItem()->GetComponent<engine::ScrollRect>();
        // Movement left over from earlier scrolling is stopped first, so that it cannot carry the
        // list away from the position set next. Position 0 is the foot; the single frame
        // afterwards is where the list gets to react, and is too short to count on an answer.
        scroll->StopMovement();
        scroll->verticalNormalizedPosition(0);
        app->loop().Step(1.0 / 60);
    }
};

TEST_F(SearchTest, ATermPagesThroughItsResultsOneRequestAtATimeAndEndsSilently) {
    OpenSearch();
    EXPECT_EQ(TrackViewsOf("overzicht"), 1);
    TypeAndConfirm("boter");
    WaitForResults();
    EXPECT_EQ(Searches(), 1);
    EXPECT_EQ(Cards(), 10u);
    EXPECT_EQ(Results()->searchTermText()->text(), "\"boter\"");
    EXPECT_EQ(TrackViewsOf("boter"), 1);
    EXPECT_FALSE(NoResultsShown());
    Screenshot("search-results");

    // Counts requests, the first search included. From 1, the turns fetch the second full page (20
    // cards), the partly filled third and the empty fourth, which leaves pages at 4 when
    // hasMoreData turns false. The limit of 10 stops the loop if that never happens.
    int pages = 1;
    while (Results()->hasMoreData() && pages < 10) {
        const std::size_t before = Cards();
        ScrollToFoot();
        // Checked before Settle, while the request is still open; afterwards the flag has to be
        // false again.
        ASSERT_TRUE(Results()->isRetrievingData());
        EXPECT_EQ(Searches(), pages + 1);
        // More scrolling while the page is on its way asks for nothing more.
        Results()->OnScrollRectValueChanged({0, 0});
        ScrollToFoot();
        EXPECT_EQ(Searches(), pages + 1);
        if (pages == 1) Screenshot("search-next-page-loading");
        ++pages;
        Settle();
        EXPECT_FALSE(Results()->isRetrievingData());
        // The page that ends the paging may add nothing, so growth is demanded only while more
        // data is expected.
        if (Results()->hasMoreData()) {
            EXPECT_GT(Cards(), before);
        }
    }
    // "boter" fills two full pages and part of a third; the empty page after it ends the paging.
    EXPECT_GE(pages, 4);
    EXPECT_GT(Cards(), 20u);
    // WWWManager gathers the results of all pages in one list, and each entry must have exactly
    // one card.
    EXPECT_EQ(Cards(), Www().allSearchResults()->size());
    EXPECT_FALSE(NoResultsShown());
    const int requests = Searches();
    ScrollToFoot();
    Settle();
    EXPECT_EQ(Searches(), requests);
}

TEST_F(SearchTest, NothingFoundShowsTheNoResultsCardAndAnEmptyFieldSearchesNothing) {
    OpenSearch();
    TypeAndConfirm("");
    TypeAndConfirm("   ");
    // Gives a search started by mistake the time to go out and change the view before both are
    // checked.
    RunSeconds(0.5);
    EXPECT_EQ(CurrentViewName(), View::SEARCH_VIEW);
    EXPECT_EQ(Searches(), 0);

    TypeAndConfirm("zzzqqq");
    WaitForResults();
    EXPECT_TRUE(NoResultsShown());
    EXPECT_EQ(Cards(), 0u);
    // An empty first page ends the paging just as an empty later one does.
    EXPECT_FALSE(Results()->hasMoreData());
    auto* message = app->scene().Find(std::string(kResults) + "/BasicRecipesListItem/ScrollContent/HeaderPanel/NoResultsText/Card/Text");
    EXPECT_EQ(message->GetComponent<engine::Text>()->text(), "Er zijn geen recepten gevonden met deze zoekterm.");
    Screenshot("search-no-results");
}

TEST_F(SearchTest, TheChipsSearchTopRatedBakeVideosAndADifficultyWithTheirTrackingPages) {
    OpenSearch();
    ASSERT_NE(Chip("SearchOptionsGroupItemCategories", "Hoogst gewaardeerd"), nullptr);
    Screenshot("search-view");
    TapChip("SearchOptionsGroupItemCategories", "Hoogst gewaardeerd");
    WaitForResults();
    EXPECT_EQ(Www().lastSearchString(), "Hoogst gewaardeerd");
    // The tracker gets its texts cleaned: "zoekresultaat - hoogst_gewaardeerd".
    EXPECT_EQ(TrackViewsOf("zoekresultaat___hoogst_gewaardeerd"), 1);
    // The chip is sent as an ordering by rating, not as a keyword, and starts at offset 0 like any
    // new search.
    EXPECT_NE(LastSearch().find("search/?orderings[rating]=desc&offset=0"), std::string::npos) << LastSearch();
    EXPECT_EQ(Cards(), 10u);
    EXPECT_EQ(buttons.back(), "View.SearchView.SearchOptionItem_Hoogst gewaardeerd");

    Back(View::SEARCH_VIEW);
    TapChip("SearchOptionsGroupItemCategories", "Bakvideos");
    WaitForResults();
    ASSERT_TRUE(Www().lastSearchRequest());
    // This chip stands among the categories but searches by the video flag, so the category list
    // of its request must stay empty.
    EXPECT_TRUE(Www().lastSearchRequest()->instructional_video);
    EXPECT_TRUE(Www().lastSearchRequest()->categories->empty());
    EXPECT_GT(Cards(), 0u);

    Back(View::SEARCH_VIEW);
    TapChip("SearchOptionsGroupItemDifficulties", "Goed te doen");
    WaitForResults();
    EXPECT_EQ(Www().lastSearchRequest()->difficulty, 2);
    EXPECT_EQ(TrackViewsOf("zoekresultaat___goed_te_doen"), 1);
    // A difficulty chip is reported by its number, while the rating chip above is reported by its
    // text.
    EXPECT_EQ(buttons.back(), "View.SearchView.SearchOptionItem_2");
    for (const auto& recipe : *Www().allSearchResults()) EXPECT_EQ(recipe->difficulty, 2);
}

TEST_F(SearchTest, ATagOpensItsListAsTheFilterAndTappedAgainClearsIt) {
    OpenSearch();
    auto* videos = app->scene()
                       .Find(std::string(kSearch) + "/ScrollRect/ScrollContent/SearchOptionsGroupsPanel/SearchOptionsGroupItemVideos")
                       ->GetComponent<SearchOptionsGroupItem>();
    ASSERT_FALSE(videos->searchOptionItems().empty());
    // Takes whichever tag the service lists first, so the test depends on no particular title. The
    // title can be absent, hence the check before it is dereferenced below.
    const Ref<Tag> tag = videos->searchOptionItems().front()->tag();
    ASSERT_TRUE(tag && tag->title);
    TapChip("SearchOptionsGroupItemVideos", *tag->title);
    // A tag leads to the videos list, not to the results view, so WaitForResults would not do
    // here.
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::VIDEOS_VIEW); }, 600));
    ASSERT_TRUE(Www().lastSearchTag());
    EXPECT_EQ(Www().lastSearchTag()->uid, tag->uid);
    EXPECT_EQ(Www().lastSearchString(), *tag->title);
    ASSERT_FALSE(TrackClicks().empty());
    EXPECT_EQ(TrackClicks().back().chapter1, "videos");
    // Opening the list from here must register the search view as its way back, which the Back
    // call below relies on.
    EXPECT_EQ(ViewsManager::Instance()->GetBackViewForView(View::VIDEOS_VIEW), View::SEARCH_VIEW);

    Back(View::SEARCH_VIEW);
    SearchOptionItem* chip = Chip("SearchOptionsGroupItemVideos", *tag->title);
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->selected());
    EXPECT_EQ(chip->GetComponent<SearchOptionItem>()->element().Find("SearchOptionText")->GetComponent<engine::Text>()->color(),
              chip->selectedTextColor1);
    // The handler toggles: on a selected chip it takes the tag filter away again.
    chip->HandleButtonClicked();
    EXPECT_FALSE(Www().lastSearchTag());
}

TEST_F(SearchTest, BackFromARecipeShowsTheSameCardsAtTheSamePlaceWithoutARequest) {
    OpenSearch();
    TypeAndConfirm("boter");
    WaitForResults();
    ScrollToFoot();
    Settle();
    const std::size_t cards = Cards();
    ASSERT_EQ(cards, 20u);
    auto* scroll = Results()->basicRecipeListItem()->GetComponent<engine::ScrollRect>();
    // Halfway is neither end, so a list that jumped to its top or foot on return would be noticed.
    // The position is read back after settling and that value is compared, not 0.5 itself.
    scroll->verticalNormalizedPosition(0.5f);
    Settle();
    const float position = scroll->verticalNormalizedPosition();
    const int requests = Searches();

    // Index 12 lies on the second page, which holds cards 10 to 19, so the recipe is opened from a
    // part of the list that the first request did not bring.
    BasicRecipeItem* card = Results()->basicRecipeListItem()->basicRecipeItems()[12].get();
    ASSERT_NE(card, nullptr);
    card->HandleBasicRecipeItemClicked();
    ASSERT_TRUE(RunFramesUntil([&] { return ViewIsShown(View::RECIPE_DETAILS_VIEW); }, 600));
    Back(View::SEARCH_RESULTS_VIEW);
    Settle();
    EXPECT_EQ(Searches(), requests);
    EXPECT_EQ(Cards(), cards);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), position, 0.01f);
    EXPECT_FALSE(Results()->isRetrievingData());
}

TEST_F(SearchTest, AnAnswerToAReplacedSearchNeverJoinsTheNewerResults) {
    Www().lastSearchRequest(std::make_shared<RequestSearch>());
    Www().lastSearchRequest()->keywords->push_back("boter");
    Www().ClearAllSearchResults();
    // No frame runs between the two calls, so the second search replaces the first before any
    // answer to it can be handled.
    Www().GetSearchResultsData();
    auto newer = std::make_shared<RequestSearch>();
    newer->keywords->push_back("zzzqqq");
    Www().lastSearchRequest(newer);
    Www().ClearAllSearchResults();
    Www().GetSearchResultsData();
    Settle();
    EXPECT_EQ(Searches(), 2);
    // "zzzqqq" finds nothing, so a single entry here could only have come from the answer for
    // "boter".
    EXPECT_TRUE(Www().allSearchResults()->empty());
}

TEST_F(SearchTest, AFailedPageShowsTheGatesReportAndAsksForNoFurtherPage) {
    OpenSearch();
    TypeAndConfirm("boter");
    WaitForResults();
    server::Fault fault;
    fault.kind = server::FaultKind::Http500;
    fault.pathPrefix = kSearchPath;
    // Only one request fails. A further page asked for by mistake would succeed and raise both the
    // request count and the ten cards checked at the end.
    fault.times = 1;
    server.Faults().Add(fault);
    ScrollToFoot();
    ASSERT_TRUE(RunFramesUntil([&] { return PopupFullyOpen(); }, 600));
    EXPECT_EQ(PopupHeader(), "HELAAS");
    EXPECT_NE(PopupMessage().find("Er is iets fout gegaan."), std::string::npos) << PopupMessage();
    // The flag stays set after the failure. As with a page still on its way, further scrolling
    // then asks for nothing, which the unchanged count below confirms.
    EXPECT_TRUE(Results()->isRetrievingData());
    const int requests = Searches();
    ScrollToFoot();
    Results()->OnScrollRectValueChanged({0, 0});
    Settle();
    EXPECT_EQ(Searches(), requests);
    EXPECT_EQ(Cards(), 10u);
}

TEST_F(SearchTest, TermsGoAsTypedLongOrEmojiAndTheServiceFoldsDiacritics) {
    OpenSearch();
    for (const std::string& term : {std::string(1000, 'a'), std::string("\xF0\x9F\x8D\xB0\xF0\x9F\x8E\x82"), std::string("citroencreme")}) {
        // Goes past the text field, so the term reaches the request exactly as given, without the
        // keyboard or the field in between.
        Search()->SearchFor(term);
        WaitForResults();
        ASSERT_TRUE(Www().lastSearchRequest());
        EXPECT_EQ(Www().lastSearchRequest()->keywords->front(), term);
        EXPECT_EQ(Results()->searchTermText()->text(), "\"" + term + "\"");
        if (term == "citroencreme") {
            ASSERT_FALSE(Www().allSearchResults()->empty());
            EXPECT_EQ(Www().allSearchResults()->front()->uid, 1003);
        } else {
            EXPECT_TRUE(NoResultsShown());
        }
        Back(View::SEARCH_VIEW);
    }
}

TEST_F(SearchTest, TheFieldOffersTheLastTenTermsNewestFirstAndATapSearchesOne) {
    // Twelve terms are cut to the ten newest, 11 down to 2. Remembering "term 5" again moves it to
    // the front instead of adding a copy, giving 5, 11, 10, 9, 8, 7, 6, 4, 3, 2.
    for (int i = 0; i < 12; ++i) RecentSearches::Remember("term " + std::to_string(i));
    RecentSearches::Remember("term 5");
    const auto terms = RecentSearches::Load();
    ASSERT_EQ(terms.size(), 10u);
    EXPECT_EQ(terms.front(), "term 5");
    EXPECT_EQ(terms[1], "term 11");
    EXPECT_EQ(std::count(terms.begin(), terms.end(), "term 5"), 1);
    EXPECT_EQ(std::find(terms.begin(), terms.end(), "term 0"), terms.end());

    // The new term takes the front and "term 2" drops off the end, so the field still offers ten.
    RecentSearches::Remember("brood");
    OpenSearch();
    EXPECT_FALSE(Search()->recentSearches()->element().activeSelf());
    Tap(std::string(kSearch) + "/ScrollRect/ScrollContent/InputFieldPanel/InputField");
    // The list opens in response to the tap only once a frame has run.
    app->loop().Step(1.0 / 60);
    ASSERT_TRUE(Search()->recentSearches()->isOpen());
    ASSERT_EQ(Search()->recentSearches()->items().size(), 10u);
    Screenshot("search-recent-terms");
    RecentSearchItem* first = Search()->recentSearches()->items().front().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->term(), "brood");
    Tap(std::string(kSearch) + "/ScrollRect/ScrollContent/RecentSearchesItem/Items/" + first->element().name());
    WaitForResults();
    EXPECT_EQ(Www().lastSearchString(), "brood");
    EXPECT_GT(Cards(), 0u);
}

}  // namespace
}  // namespace ovf::test
