// The client's normalisation of sparse answers: whatever list or record an answer leaves out, the
// client holds an empty one in its place, so no screen meets a missing list. A small server of the
// test's own answers with the sparse texts of the table.

#include <gtest/gtest.h>

#include <httplib.h>

#include <functional>
#include <mutex>
#include <thread>

#include "tests/app/backend/service_support/ContentClientTest.h"

namespace ovf::test {
namespace {

// A server that answers every request, whatever its path, with the text of the case at hand.
class WWWSparseAnswers : public ContentClientTest {
  protected:
    // The server is bound before its thread starts, so the port the system picked is known when
    // DigestRequest gets the address. The base SetUp runs first because DigestRequest builds on
    // the fixture it prepares.
    void SetUp() override {
        ContentClientTest::SetUp();
        // httplib runs this on its own threads while the test thread changes text, hence the lock.
        // The text is read anew for each request, so one handler serves every row of the table.
        auto answer = [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex);
            response.set_content(text, "application/json");
        };
        sparse.Get(".*", answer);
        sparse.Post(".*", answer);
        const int port = sparse.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until stop() is called, so it needs a thread of its own.
        thread = std::thread([this] { sparse.listen_after_bind(); });
        DigestRequest("http://127.0.0.1:" + std::to_string(port), "", "");
    }
    // stop() has to come before join(): it makes listen_after_bind return, and without it the join
    // would wait forever. A std::thread destroyed while still joinable ends the process.
    void TearDown() override {
        sparse.stop();
        thread.join();
        ContentClientTest::TearDown();
    }
    // Holds for every later request until the next call, so it must run before the request it is
    // meant for.
    void AnswerWith(const std::string& answer) {
        std::lock_guard lock(mutex);
        text = answer;
    }

    httplib::Server sparse;
    std::thread thread;
    // Guards text, the one value that the test thread writes and the server's threads read.
    std::mutex mutex;
    std::string text;
};

// A null list gives false instead of being dereferenced, so an absent list and a filled one both
// fail the expectation without a crash.
template <class T>
bool EmptyList(const List<T>& list) {
    return list && list->empty();
}

// Every row runs against the same client and server: set the answer, ask, wait for the event, then
// look at what the client holds.
TEST_F(WWWSparseAnswers, EveryMissingListOrPictureIsAnEmptyOne) {
    struct Case {
        const char* name;
        const char* answer;
        std::function<void(WWWManager&)> ask;
        // The event that tells the answer has been taken in; check runs only after it was raised.
        const char* event;
        std::function<void(WWWManager&)> check;
    };
    const Case cases[] = {
        {"home without lints, candidates, content or rows", "{}", [](WWWManager& w) { w.GetHomeData(); },
         "OnHomeDataReceived",
         [](WWWManager& w) {
             EXPECT_TRUE(EmptyList(w.mixedContentLints()));
             EXPECT_TRUE(EmptyList(w.candidates()));
             EXPECT_TRUE(EmptyList(w.callToActionContent()));
             // An ASSERT, because back() on an empty list is undefined. Inside a lambda it leaves
             // only that lambda, so the rows after this one still run.
             ASSERT_EQ(w.categorizedRecipes()->size(), 1u);  // the bake-video row alone
             EXPECT_TRUE(EmptyList(w.categorizedRecipes()->back()->recipes));
         }},
        {"home with sparse items",
         R"({"poll":{"uid":1},"candidates":[{"uid":2}],"lints":[{"title":"x"},{"items":[{"title":"y"}]}],)"
         R"("categorized_recipes":[{"category":{"uid":3},"recipes":[{"uid":4}]},{"category":{"uid":5}}],)"
         R"("highlighted_page":{"uid":6},"highlighted_recipe":{"uid":7}})",
         [](WWWManager& w) { w.GetHomeData(); }, "OnHomeDataReceived",
         [](WWWManager& w) {
             EXPECT_TRUE(EmptyList(w.poll()->answers));
             EXPECT_TRUE(EmptyList(w.candidates()->at(0)->active_image));
             EXPECT_TRUE(EmptyList(w.candidates()->at(0)->inactive_image));
             EXPECT_TRUE(EmptyList(w.mixedContentLints()->at(0)->items));
             // Filling goes down to nested records: the first lint lacks its items, while the
             // second has an item that lacks its picture. A single picture is tested for being
             // present, a list for being present and empty.
             EXPECT_TRUE(w.mixedContentLints()->at(1)->items->at(0)->image);
             EXPECT_TRUE(EmptyList(w.categorizedRecipes()->at(0)->recipes->at(0)->images));
             EXPECT_TRUE(EmptyList(w.categorizedRecipes()->at(1)->recipes));
             EXPECT_TRUE(w.highlightedPage()->image);
             EXPECT_TRUE(EmptyList(w.highlightedRecipe()->images));
         }},
        {"poll answers without pictures", R"({"poll":{"uid":1,"answers":[{"uid":2},{"uid":3}]}})",
         [](WWWManager& w) { w.GetHomeData(); }, "OnHomeDataReceived",
         [](WWWManager& w) {
             for (const auto& answer : *w.poll()->answers) EXPECT_TRUE(answer->image);
         }},
        {"pages without tags or pictures", R"({"pages":[{"uid":1}]})",
         [](WWWManager& w) { w.GetPagesData("article"); }, "OnPagesDataReceived",
         [](WWWManager& w) {
             // Asking for "article" is checked on the article tags, asking for "video" on the
             // video tags.
             EXPECT_TRUE(EmptyList(w.searchArticleTags()));
             ASSERT_EQ(w.pages()->size(), 1u);
             EXPECT_TRUE(w.pages()->at(0)->image);
         }},
        {"pages without the list", "{}", [](WWWManager& w) { w.GetPagesData("video"); }, "OnPagesDataReceived",
         [](WWWManager& w) {
             EXPECT_TRUE(EmptyList(w.pages()));
             EXPECT_TRUE(EmptyList(w.searchVideoTags()));
         }},
        {"search without recipes", "{}", [](WWWManager& w) { w.GetSearchResultsData(); },
         "OnSearchResultsDataReceived", [](WWWManager& w) { EXPECT_TRUE(EmptyList(w.searchResults())); }},
        {"search recipes without pictures", R"({"recipes":[{"uid":9}]})",
         [](WWWManager& w) { w.GetSearchResultsData(); }, "OnSearchResultsDataReceived",
         [](WWWManager& w) { EXPECT_TRUE(EmptyList(w.searchResults()->at(0)->images)); }},
        {"photo frames without the list", "{}", [](WWWManager& w) { w.GetPhotoFrameIDs(); },
         "OnPhotoFrameIDsReceived", [](WWWManager& w) { EXPECT_TRUE(EmptyList(w.currentPhotoFrameIDs())); }},
        {"search options without categories", "{}", [](WWWManager& w) { w.GetSearchOptionsData(); },
         "OnSearchOptionsDataReceived",
         [](WWWManager& w) {
             // With "{}" the list still has size 2, so "empty" here means nothing beyond the
             // entries the client adds itself. The ASSERT protects the at() calls below.
             ASSERT_EQ(w.searchCategories()->size(), 2u);  // the two pseudo-categories alone
             EXPECT_EQ(w.searchCategories()->at(0)->uid, Category::BAKE_VIDEOS_UID);
             EXPECT_EQ(w.searchCategories()->at(1)->uid, Category::TOP_RATED_UID);
             EXPECT_TRUE(EmptyList(w.searchDifficulties()));
             EXPECT_TRUE(EmptyList(w.searchArticleTags()));
             EXPECT_TRUE(EmptyList(w.searchVideoTags()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        www->Init();
        AnswerWith(c.answer);
        // Read before asking: an event raised between the request and a later reading would be
        // taken for an old one, and the wait would miss it.
        const int before = Raised(c.event);
        c.ask(*www);
        // Ends the whole test on failure, since check would otherwise dereference lists that never
        // arrived.
        ASSERT_TRUE(AwaitEvent(c.event, before));
        c.check(*www);
    }
    // Looked at once after all rows, so no sparse answer in the table may have led to an alert.
    EXPECT_TRUE(gateway->alerts.empty());
}

}  // namespace
}  // namespace ovf::test
