// Every operation of the content API client against the content service: the request it sends
// (method, path, body), what it stores and how it normalises the answer, and its event.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/HttpClient.h"
#include "tests/app/backend/service_support/ContentClientTest.h"

namespace ovf::test {
namespace {

// The tests share one pattern: call an operation, run frames until its event is raised, then
// compare the last recorded request and the state the client stored. They look at the last request
// because the first call of a test may be sent twice, once to receive the digest challenge and
// once to answer it.
class WWWOperations : public ContentClientTest {
  protected:
    // The request that brought the answer: the last one the digest requests sent.
    const engine::HttpRequest& Last() const { return *sent.back(); }
    // Cuts off the server's address and keeps the query, so the result reads like
    // "/qamapi/ovf/1.0.0/article?uid=301". The URL must begin with that address; this is not
    // checked.
    std::string Path(const engine::HttpRequest& request) const {
        return request.url().substr(server.BaseAddress().size());
    }
    // Without a body argument the request must have none, as for a GET. The ASSERT comes first
    // because Last() may not be called while `sent` is empty. When the status is wrong, the start
    // of the answer is printed to show what the service said.
    void ExpectRequest(const std::string& method, const std::string& path, const std::string& body = "") {
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(Last().methodName(), method);
        EXPECT_EQ(Path(Last()), path);
        EXPECT_EQ(Last().requestBody(), body);
        EXPECT_EQ(Last().status(), 200) << Last().text().substr(0, 200);
    }
    // Waits for the first home event of the test. A second call would be satisfied by the event
    // already counted.
    void Home() {
        www->GetHomeData();
        ASSERT_TRUE(AwaitEvent("OnHomeDataReceived"));
    }
};

TEST_F(WWWOperations, HomeFeedIsStoredNormalisedAndAnnounced) {
    Home();
    ExpectRequest("GET", kApi + "home");
    EXPECT_EQ(Raised("OnHomeDataReceived"), 1);
    // The total shows that the home answer raised no other operation's event.
    EXPECT_EQ(RaisedInAll(), 1);

    ASSERT_TRUE(www->highlightedPage());
    EXPECT_EQ(www->highlightedPage()->uid, 403);
    // The image checks here and below are on the object, not on a picture in it: after
    // normalising, the field must not be null.
    EXPECT_TRUE(www->highlightedPage()->image);
    ASSERT_TRUE(www->highlightedRecipe());
    EXPECT_EQ(www->highlightedRecipe()->uid, 1024);
    EXPECT_TRUE(www->highlightedRecipe()->images);
    ASSERT_TRUE(www->poll());
    ASSERT_TRUE(www->poll()->answers);
    for (const auto& answer : *www->poll()->answers) EXPECT_TRUE(answer->image);

    ASSERT_TRUE(www->categorizedRecipes());
    ASSERT_EQ(www->categorizedRecipes()->size(), 17u);  // 16 categories and the bake videos
    // The client adds this row itself and puts it last, under uid 0; the next test shows that it
    // appears even when the answer has no bake videos.
    const auto& bakeVideos = *www->categorizedRecipes()->back();
    EXPECT_EQ(bakeVideos.category->uid, 0);
    EXPECT_EQ(bakeVideos.category->title, "Bakvideos");
    ASSERT_TRUE(bakeVideos.recipes);
    EXPECT_EQ(bakeVideos.recipes->size(), 7u);
    for (const auto& row : *www->categorizedRecipes()) {
        ASSERT_TRUE(row->recipes);
        for (const auto& recipe : *row->recipes) EXPECT_TRUE(recipe->images);
    }
    ASSERT_TRUE(www->callToActionContent());
    EXPECT_EQ(www->callToActionContent()->size(), 4u);
    for (const auto& block : *www->callToActionContent()) EXPECT_TRUE(block->call_to_action) << block->title;
    ASSERT_TRUE(www->mixedContentLints());
    EXPECT_EQ(www->mixedContentLints()->size(), 4u);
    for (const auto& lint : *www->mixedContentLints()) {
        ASSERT_TRUE(lint->items);
        for (const auto& item : *lint->items) EXPECT_TRUE(item->image);
    }
    ASSERT_TRUE(www->candidates());
    for (const auto& candidate : *www->candidates()) {
        EXPECT_TRUE(candidate->active_image);
        EXPECT_TRUE(candidate->inactive_image);
    }
    EXPECT_TRUE(partners->lastUpdated);
}

TEST_F(WWWOperations, AHomeAnswerWithoutContentOrBakeVideosStillGetsItsListsAndTheBakeVideoRow) {
    // The catalogue's home skeleton without the call-to-action blocks and the bake-video recipes.
    const auto contentDir = serverDir.path() / "content";
    // The edits below go to a copy in the test's own folder, so the catalogue the other tests use
    // stays as it is.
    std::filesystem::copy(server::DefaultContentDir(), contentDir, std::filesystem::copy_options::recursive);
    std::string home;
    {
        // The block closes this stream before the same file is truncated and written again.
        std::ifstream in(contentDir / "home.json");
        home.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Renaming a key hides its value from the client and keeps the JSON valid, whatever the value
    // looks like. The offset makes the two new names differ: a key found at 120 becomes
    // "unused120".
    for (const std::string key : {"\"content\"", "\"instructional_video_recipes\""}) {
        const auto at = home.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        home.replace(at, key.size(), "\"unused" + std::to_string(at) + "\"");
    }
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the server starts.
    std::ofstream(contentDir / "home.json", std::ios::trunc) << home;
    auto options = ServerOptions();
    options.contentDir = contentDir;
    StartServer(options);

    Home();
    ASSERT_TRUE(www->callToActionContent());
    // An absent list must arrive as an empty one, not as null.
    EXPECT_TRUE(www->callToActionContent()->empty());
    const auto& bakeVideos = *www->categorizedRecipes()->back();
    EXPECT_EQ(bakeVideos.category->uid, 0);
    EXPECT_EQ(bakeVideos.category->title, "Bakvideos");
    ASSERT_TRUE(bakeVideos.recipes);
    EXPECT_TRUE(bakeVideos.recipes->empty());
}

TEST_F(WWWOperations, PageDetailsOfBothKinds) {
    struct PageCase {
        const char* type;
        int32_t uid;
        const char* path;
    };
    const PageCase cases[] = {{"article", 301, "article?uid=301"}, {"video", 401, "video?uid=401"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto shown = std::make_shared<Page>();
        // The uid is all the client needs from the page on screen; the type passed to
        // GetPageDetails picks the endpoint.
        shown->uid = c.uid;
        www->currentPage(shown);
        // The count goes on across the cases, so the second one has to wait for an event beyond
        // the first one's.
        const int before = Raised("OnPageDetailsReceived");
        www->GetPageDetails(c.type);
        ASSERT_TRUE(AwaitEvent("OnPageDetailsReceived", before));
        ExpectRequest("GET", kApi + c.path);
        ASSERT_TRUE(www->currentPage());
        // The answer replaces the page object; it does not fill in the one that was shown.
        EXPECT_NE(www->currentPage(), shown);
        EXPECT_EQ(www->currentPage()->uid, c.uid);
        EXPECT_FALSE(www->currentPage()->title.empty());
    }
}

TEST_F(WWWOperations, PageListsWithAndWithoutATagAreAppendedUntilCleared) {
    www->GetPagesData("article");
    ASSERT_TRUE(AwaitEvent("OnPagesDataReceived"));
    ExpectRequest("GET", kApi + "articles");
    ASSERT_EQ(www->pages()->size(), 8u);
    EXPECT_FALSE(www->searchArticleTags()->empty());
    for (const auto& page : *www->pages()) EXPECT_TRUE(page->image);

    auto tag = std::make_shared<Tag>();
    // With a tag set, its uid goes into the query; the article list above was asked without one.
    tag->uid = 601;
    www->lastSearchTag(tag);
    www->GetPagesData("video");
    ASSERT_TRUE(AwaitEvent("OnPagesDataReceived", 1));
    ExpectRequest("GET", kApi + "videos?video_tags[]=601");
    EXPECT_FALSE(www->searchVideoTags()->empty());
    const std::size_t videos = www->pages()->size();
    EXPECT_GT(videos, 0u);
    EXPECT_LT(videos, 8u);
    // pages() holds the last answer alone, while allPages() adds them up: with 3 videos it would
    // hold 8 + 3 = 11. Clearing below empties the sum and leaves the last answer.
    EXPECT_EQ(www->allPages()->size(), 8u + videos);

    www->ClearAllPages();
    EXPECT_TRUE(www->allPages()->empty());
    EXPECT_EQ(www->pages()->size(), videos);
}

TEST_F(WWWOperations, SearchOptionsEndWithTheTwoPseudoCategories) {
    www->GetSearchOptionsData();
    ASSERT_TRUE(AwaitEvent("OnSearchOptionsDataReceived"));
    ExpectRequest("GET", kApi + "search-options");
    const auto& categories = *www->searchCategories();
    // The 16 categories of the service fill indices 0 to 15, so the two added ones sit at 16 and
    // 17. The uid -2 is the one that turns a search into the top-rated request.
    ASSERT_EQ(categories.size(), 18u);
    EXPECT_EQ(categories[16]->uid, 0);
    EXPECT_EQ(categories[16]->title, "Bakvideos");
    EXPECT_EQ(categories[17]->uid, -2);
    EXPECT_EQ(categories[17]->title, "Hoogst gewaardeerd");
    EXPECT_FALSE(www->searchDifficulties()->empty());
    EXPECT_EQ(www->searchArticleTags()->size(), 5u);
    EXPECT_EQ(www->searchVideoTags()->size(), 5u);
}

TEST_F(WWWOperations, TwoPagesOfSearchResultsPostTheOffsetHeldSoFar) {
    auto request = std::make_shared<RequestSearch>();
    www->lastSearchRequest(request);
    www->lastSearchString("Alles");
    www->GetSearchResultsData();
    ASSERT_TRUE(AwaitEvent("OnSearchResultsDataReceived"));
    // The request is encoded only after the answer came and still matches what was sent: the
    // client writes the offset when it sends, not when results arrive.
    ExpectRequest("POST", kApi + "search", json::Encode(*request));
    EXPECT_NE(Last().requestBody().find("\"offset\":0,"), std::string::npos);
    // Keeps the first page alive, since the next answer replaces searchResults().
    const auto first = www->searchResults();
    ASSERT_EQ(first->size(), 10u);

    www->GetSearchResultsData();
    ASSERT_TRUE(AwaitEvent("OnSearchResultsDataReceived", 1));
    EXPECT_NE(Last().requestBody().find("\"offset\":10,"), std::string::npos) << Last().requestBody();
    // The limit stays 0, and the service still answers with ten recipes.
    EXPECT_NE(Last().requestBody().find("\"limit\":0,"), std::string::npos) << Last().requestBody();
    const auto second = www->searchResults();
    ASSERT_EQ(second->size(), 10u);
    EXPECT_NE((*first)[0]->uid, (*second)[0]->uid);
    ASSERT_EQ(www->allSearchResults()->size(), 20u);
    for (std::size_t i = 0; i < 10; ++i) {
        // The lists share the recipe objects, so this compares pointers: indices 0 to 9 are the
        // first page and 10 to 19 the second, in order of arrival.
        EXPECT_EQ((*www->allSearchResults())[i], (*first)[i]);
        EXPECT_EQ((*www->allSearchResults())[10 + i], (*second)[i]);
    }
    for (const auto& recipe : *www->allSearchResults()) EXPECT_TRUE(recipe->images);

    www->ClearAllSearchResults();
    EXPECT_TRUE(www->allSearchResults()->empty());
}

TEST_F(WWWOperations, TopRatedIsAGetWithTheOffsetAndNoBody) {
    auto request = std::make_shared<RequestSearch>();
    // This category is what changes the search from a POST with a body into a GET with the
    // ordering in the query.
    request->categories->push_back(-2);
    www->lastSearchRequest(request);
    www->GetSearchResultsData();
    ASSERT_TRUE(AwaitEvent("OnSearchResultsDataReceived"));
    ExpectRequest("GET", kApi + "search/?orderings[rating]=desc&offset=0");
    www->GetSearchResultsData();
    ASSERT_TRUE(AwaitEvent("OnSearchResultsDataReceived", 1));
    // The offset sent was the number held before this answer, so the page just added is subtracted
    // again. After a first page of ten that is 10, which the last check finds in the request
    // object too.
    ExpectRequest("GET", kApi + "search/?orderings[rating]=desc&offset=" +
                             std::to_string(www->allSearchResults()->size() - www->searchResults()->size()));
    EXPECT_EQ(request->offset, 10);
}

TEST_F(WWWOperations, SavedRecipesAreAskedByIdAndValidatedAgainstTheSavedList) {
    partners->saved = {"1003", "1017", "1024", "x1"};  // an id that is no number is left out
    www->GetSavedRecipesData();
    ASSERT_TRUE(AwaitEvent("OnSavedRecipesDataReceived"));
    RequestSearch expected;
    // Apart from the ids, the request must go out with its default values. The ids keep the order
    // of the saved list.
    expected.recipes->assign({1003, 1017, 1024});
    ExpectRequest("POST", kApi + "search", json::Encode(expected));
    ASSERT_EQ(www->savedRecipes()->size(), 3u);
    ASSERT_EQ(www->allSavedRecipes()->size(), 3u);

    partners->saved = {"1003", "1024"};  // 1017 was unsaved
    // The expected rest is taken from the list as it stands, so the test does not depend on the
    // service's order, yet does check that validating keeps it.
    std::vector<int32_t> before;
    for (const auto& recipe : *www->allSavedRecipes())
        if (recipe->uid != 1017) before.push_back(recipe->uid);
    www->ValidateAllSavedRecipes();
    std::vector<int32_t> after;
    for (const auto& recipe : *www->allSavedRecipes()) after.push_back(recipe->uid);
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.size(), 2u);

    www->GetSavedRecipesData();
    ASSERT_TRUE(AwaitEvent("OnSavedRecipesDataReceived", 1));
    // The offset counts what is left after validating: 2, not the 3 received before.
    EXPECT_NE(Last().requestBody().find("\"offset\":2,"), std::string::npos) << Last().requestBody();
    www->ClearAllSavedRecipes();
    EXPECT_TRUE(www->allSavedRecipes()->empty());
}

TEST_F(WWWOperations, ShoppingListRecipesAreCleanedUpByTheLists) {
    auto request = std::make_shared<RequestSearch>();
    request->recipes->assign({1001, 1002});
    www->GetShoppingListRecipesData(request);
    ASSERT_TRUE(AwaitEvent("OnShoppingListRecipesDataReceived"));
    ExpectRequest("POST", kApi + "search", json::Encode(*request));
    EXPECT_EQ(www->shoppingListRecipes()->size(), 2u);
    // The partners are handed the answer once, so that they can clean up the saved recipes.
    EXPECT_EQ(partners->cleanups, 1);
}

// The service answers a search without ids with unrelated recipes; with no id to ask about, nothing is
// sent and the answer is the empty list, on a later frame as a real answer would come.
TEST_F(WWWOperations, WithoutAnIdNoRequestIsMadeAndTheAnswerIsTheEmptyList) {
    partners->saved = {"x1", ""};
    www->GetSavedRecipesData();
    // No frame has run yet, so the event must not be raised from inside the call.
    EXPECT_EQ(Raised("OnSavedRecipesDataReceived"), 0);
    ASSERT_TRUE(AwaitEvent("OnSavedRecipesDataReceived"));
    ASSERT_TRUE(www->savedRecipes());
    EXPECT_TRUE(www->savedRecipes()->empty());
    EXPECT_TRUE(www->allSavedRecipes()->empty());

    auto noIds = std::make_shared<RequestSearch>();
    int answers = 0;
    // A null request and one with an empty id list are treated alike. `answers++` passes 0 and
    // then 1, so each round waits for its own event.
    for (const Ref<RequestSearch>& request : {Ref<RequestSearch>{}, noIds}) {
        www->GetShoppingListRecipesData(request);
        ASSERT_TRUE(AwaitEvent("OnShoppingListRecipesDataReceived", answers++));
        ASSERT_TRUE(www->shoppingListRecipes());
        EXPECT_TRUE(www->shoppingListRecipes()->empty());
    }
    EXPECT_EQ(partners->cleanups, 0);  // the service was not asked which recipes it knows
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(gateway->alerts.empty());
}

TEST_F(WWWOperations, RecipeDetailsAreLoggedFetchedAndBecomeTheCurrentRecipe) {
    auto tile = std::make_shared<Recipe>();
    tile->uid = 1017;
    tile->name = "Appeltaart";
    www->GetRecipeDetails(tile);
    ASSERT_TRUE(AwaitEvent("OnRecipeDetailsReceived"));
    ExpectRequest("GET", kApi + "recipe/?uid=1017");
    // The recorder joins category, action, label and value with slashes; the label is the tile's
    // name.
    EXPECT_EQ(partners->loggedEvents, std::vector<std::string>{"UI/RecipeViewed/Appeltaart/1"});
    ASSERT_TRUE(www->currentRecipe());
    EXPECT_EQ(www->currentRecipe()->uid, 1017);
    EXPECT_TRUE(www->currentRecipe()->parts);
    // A recipe may come without suggestions, but when it has them their recipe list must be there.
    if (www->currentRecipe()->suggestions) {
        EXPECT_TRUE(www->currentRecipe()->suggestions->recipes);
    }

    tile->name.clear();  // nameless tiles are not logged
    // The details are still fetched, as the second event shows; only the log entry is left out.
    www->GetRecipeDetails(tile);
    ASSERT_TRUE(AwaitEvent("OnRecipeDetailsReceived", 1));
    EXPECT_EQ(partners->loggedEvents.size(), 1u);
}

TEST_F(WWWOperations, AVoteReplacesThePollAndIsRememberedByIndex) {
    Home();
    const auto before = www->poll();
    // Index 2 is used below, so the poll needs at least three answers.
    ASSERT_TRUE(before && before->answers && before->answers->size() >= 3);
    const auto chosen = (*before->answers)[2];
    // Copied before the vote, so the comparison below has the old number whatever happens to the
    // answer object.
    const int32_t counter = chosen->counter;
    www->SubmitPoll(chosen, 2);
    ASSERT_TRUE(AwaitEvent("OnPollSubmitted"));
    // The service gets the uids of the poll and of the answer. The index 2 is not sent; it goes to
    // the partners only.
    ExpectRequest(
        "POST", kApi + "poll",
        "{\"uid\":" + std::to_string(before->uid) + ",\"vote\":" + std::to_string(chosen->uid) + "}");
    ASSERT_TRUE(www->poll());
    EXPECT_NE(www->poll(), before);
    // The new poll counts this vote: a counter of 41 would come back as 42.
    EXPECT_EQ((*www->poll()->answers)[2]->counter, counter + 1);
    for (const auto& answer : *www->poll()->answers) EXPECT_TRUE(answer->image);
    EXPECT_EQ(partners->pollAnswers, (std::vector<std::pair<int32_t, int>>{{before->uid, 2}}));
}

TEST_F(WWWOperations, ARatingReplacesTheCurrentRecipeAndIsRemembered) {
    auto recipe = std::make_shared<Recipe>();
    // A recipe with nothing but its uid is enough to rate; the full one comes with the answer.
    recipe->uid = 1005;
    www->SubmitRating(4, recipe);
    ASSERT_TRUE(AwaitEvent("OnRatingSubmitted"));
    ExpectRequest("GET", kApi + "rating/?uid=1005&rating=4");
    ASSERT_TRUE(www->currentRecipe());
    EXPECT_EQ(www->currentRecipe()->uid, 1005);
    EXPECT_EQ(partners->ratings, (std::vector<std::pair<int, int32_t>>{{4, 1005}}));
}

TEST_F(WWWOperations, OnlyPhotoFramesTheAppCarriesAreOffered) {
    // Registered in the order 01, 02, 03, which differs from the service's, so the result shows
    // whose order is kept.
    for (const char* id : {"01", "02", "03"}) www->RegisterPhotoFrameID(id);
    www->GetPhotoFrameIDs();
    ASSERT_TRUE(AwaitEvent("OnPhotoFrameIDsReceived"));
    ExpectRequest("GET", kApi + "photo-frames");
    EXPECT_EQ(*www->currentPhotoFrameIDs(),
              (std::vector<std::string>{"03", "01", "02"}));  // the answer's order
}

TEST_F(WWWOperations, ThePlayerAddressIsAskedWithTheKeyAndPlayed) {
    www->GetVideoURL("VPWON_1234");
    // This operation is followed through the recorder, not through a counted event. An alert ends
    // the wait as well, so a failure shows at once and does not use up all the frames.
    ASSERT_TRUE(RunFramesUntil([&] { return !partners->playedVideos.empty() || !gateway->alerts.empty(); }));
    EXPECT_TRUE(gateway->alerts.empty());
    ASSERT_EQ(sent.size(), 1u);  // no challenge
    const auto& request = *sent[0];
    EXPECT_EQ(request.methodName(), "POST");
    EXPECT_EQ(request.url(), server.BaseAddress() + "/video/VPWON_1234/init");
    EXPECT_EQ(request.requestHeaders().Get("ApiKey").value_or(""), server::kDefaultPlayerApiKey);
    EXPECT_EQ(request.requestHeaders().Get("Content-Type").value_or(""), "application/json; charset=utf-8");
    // The player service is asked with the key header in place of digest credentials.
    EXPECT_FALSE(request.requestHeaders().Has("Authorization"));
    // Compared as text, so the order of the fields counts too.
    EXPECT_EQ(
        request.requestBody(),
        R"({"autoplay":true,"hasAdConsent":false,"smarttag":{"siteId":43},"share":false,"endscreen":false})");
    ASSERT_EQ(partners->playedVideos.size(), 1u);
    EXPECT_NE(partners->playedVideos[0].find("VPWON_1234"), std::string::npos) << partners->playedVideos[0];
    EXPECT_EQ(partners->interactionEnabled, 1);
}

TEST_F(WWWOperations, AVideoIdIsOnePathSegment) {
    www->GetVideoURL("../admin/faults?x=1");
    ASSERT_TRUE(RunFramesUntil([&] { return !sent.empty() && sent[0]->done(); }));
    // Dots, slashes, the question mark and the equals sign are all percent-encoded. Left plain,
    // the id would climb out of /video/ and its end would become a query.
    EXPECT_EQ(sent[0]->url(), server.BaseAddress() + "/video/%2E%2E%2Fadmin%2Ffaults%3Fx%3D1/init");
}

TEST_F(WWWOperations, AWrongPlayerKeyIsReported) {
    auto options = ServerOptions();
    // The key is changed on the server only; the client goes on sending its own, so the two no
    // longer match.
    options.apiKey = "00000000000000000000000000000000";
    StartServer(options);
    www->GetVideoURL("VPWON_1234");
    // The refusal must reach the user as an alert, and no video may be played.
    ASSERT_TRUE(AwaitAlert());
    EXPECT_TRUE(partners->playedVideos.empty());
}

}  // namespace
}  // namespace ovf::test
