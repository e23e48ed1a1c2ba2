// Every answer the content service gives on the sample catalogue decodes into its record, and every
// member of it is one the records know: a key spelled differently on either side shows up here.

#include <gtest/gtest.h>
#include <simdjson.h>

#include <set>

#include "app/backend/records/Records.h"
#include "tests/server/TestSupport.h"

namespace ovf {
namespace {

using server::testing::kApi;

// Every member path of a JSON text that holds a value ("recipes[].images[].url"), arrays folded into "[]".
void CollectPaths(simdjson::dom::element value, const std::string& prefix, std::set<std::string>& paths) {
  simdjson::dom::object object;
  simdjson::dom::array array;
  // Asking for the wrong type returns an error code, so the value is tried as an object and then
  // as an array. Plain values match neither and end the recursion; their path was already added by
  // the object that holds them.
  if (value.get_object().get(object) == simdjson::SUCCESS) {
    for (auto member : object) {
      if (member.value.is_null()) continue;  // written back as nothing
      const std::string path = prefix.empty() ? std::string(member.key) : prefix + "." + std::string(member.key);
      // The path is added before going deeper, so a member with an empty list or object counts
      // too. A text {"recipes":[{"uid":1},{"uid":2}]} gives "recipes" and "recipes[].uid", the
      // latter once, because the paths form a set.
      paths.insert(path);
      CollectPaths(member.value, path, paths);
    }
  } else if (value.get_array().get(array) == simdjson::SUCCESS) {
    for (auto item : array) CollectPaths(item, prefix + "[]", paths);
  }
}

std::set<std::string> Paths(const std::string& text) {
  // The parser owns the memory behind the elements, so it has to live until the paths are
  // collected; these are copied into strings and can be returned.
  simdjson::dom::parser parser;
  std::set<std::string> paths;
  simdjson::dom::element root;
  EXPECT_EQ(parser.parse(text).get(root), simdjson::SUCCESS) << text.substr(0, 200);
  if (root.is_object()) CollectPaths(root, "", paths);
  return paths;
}

// Each test runs against a server started for it, and reaches it through the client of the base
// class. Expect is the shared step: it checks the status, decodes the answer and compares member
// paths.
class ServiceAnswers : public server::testing::ServerTest {
 protected:
  void SetUp() override {
    auto options = server::testing::FixtureOptions(dir, clock);
    // Replaces the content folder of the fixture with the server's default one, so the answers
    // come from the sample catalogue. This must happen before the server starts with these
    // options.
    options.contentDir = server::DefaultContentDir();
    StartServer(options);
  }

  // Decodes one answer as T and checks that re-encoding the record keeps every member path of it.
  template <class T>
  Ref<T> Expect(const httplib::Result& result, const std::string& what) {
    // EXPECT is used throughout because ASSERT cannot leave a function that returns a value.
    // Instead a failure returns null, and callers assert the result before they use it. Without an
    // answer there is no status to read, hence the early return.
    EXPECT_TRUE(result) << what;
    if (!result) return nullptr;
    EXPECT_EQ(result->status, 200) << what << ": " << result->body.substr(0, 300);
    auto decoded = json::Decode<T>(result->body);
    EXPECT_TRUE(decoded) << what << ": " << decoded.error;
    if (!decoded) return nullptr;
    const auto sent = Paths(result->body);
    const auto kept = Paths(json::Encode(*decoded));
    // Only one direction is checked: the record may write more than was sent, such as members at
    // their defaults, but a path that was sent and is missing after re-encoding means that no
    // member took it. Values are not compared.
    for (const auto& path : sent) EXPECT_TRUE(kept.count(path)) << what << ": the records do not know " << path;
    return decoded.value;
  }
};

TEST_F(ServiceAnswers, EveryContentAnswerDecodes) {
  auto home = Expect<HomeFeedResponse>(client->Get(kApi + "home"), "home");
  ASSERT_TRUE(home);
  ASSERT_TRUE(home->categorized_recipes);
  EXPECT_FALSE(home->categorized_recipes->empty());
  EXPECT_TRUE(home->highlighted_page && home->highlighted_recipe && home->poll && home->latest);

  // A set, because a recipe can stand in several rows and is then fetched once.
  std::set<int32_t> recipeUids;
  for (const auto& row : *home->categorized_recipes) {
    ASSERT_TRUE(row->recipes);
    for (const auto& recipe : *row->recipes) recipeUids.insert(recipe->uid);
  }
  // Adds the numbers 1001 to 1044 as well, so that recipes outside the home rows are also fetched
  // one by one.
  for (int32_t uid = 1001; uid <= 1044; ++uid) recipeUids.insert(uid);
  for (int32_t uid : recipeUids) {
    auto recipe = Expect<Recipe>(client->Get(kApi + "recipe/?uid=" + std::to_string(uid)), "recipe " + std::to_string(uid));
    ASSERT_TRUE(recipe);
    EXPECT_EQ(recipe->uid, uid);
  }

  auto articles = Expect<PagesResponse>(client->Get(kApi + "articles"), "articles");
  auto videos = Expect<PagesResponse>(client->Get(kApi + "videos"), "videos");
  ASSERT_TRUE(articles && videos && articles->pages && videos->pages);
  // The path serves three times: as the address of a single page, as the type that page must have,
  // and below as the stem of the tag filter.
  for (const auto& [list, path] : {std::pair{articles, std::string("article")}, std::pair{videos, std::string("video")}}) {
    for (const auto& listed : *list->pages) {
      auto page = Expect<Page>(client->Get(kApi + path + "?uid=" + std::to_string(listed->uid)),
                               path + " " + std::to_string(listed->uid));
      ASSERT_TRUE(page);
      // Runs the step that follows reading on real pages, with whatever blocks and buttons they
      // hold.
      page->ProcessContent();
      EXPECT_EQ(page->type, path);
    }
    if (list->tags && !list->tags->empty()) {
      // For articles with a first tag of 3 this gives "articles?article_tags[]=3".
      const std::string filter = path + "s?" + path + "_tags[]=" + std::to_string(list->tags->front()->uid);
      Expect<PagesResponse>(client->Get(kApi + filter), filter);
    }
  }

  auto options = Expect<SearchOptionsResponse>(client->Get(kApi + "search-options"), "search options");
  ASSERT_TRUE(options && options->categories);
  Expect<SearchResponse>(client->Get(kApi + "search/?orderings[rating]=desc&offset=0"), "top rated");
  Expect<PhotoFramesResponse>(client->Get(kApi + "photo-frames"), "photo frames");
  // A rating is answered with a recipe, so it is decoded as one.
  Expect<Recipe>(client->Get(kApi + "rating/?uid=1001&rating=4"), "rating");
}

// The reverse of the test above: the bodies are made by the records' own encoder, so a key that
// the server does not understand shows up as a missing or wrong result.
TEST_F(ServiceAnswers, AnswersToTheBodiesTheAppWrites) {
  RequestSearch search;
  search.keywords->push_back("taart");
  auto found = Expect<SearchResponse>(client->Post(kApi + "search", json::Encode(search)), "search");
  ASSERT_TRUE(found && found->recipes);
  EXPECT_FALSE(found->recipes->empty());

  RequestSearch saved;
  // Saved recipes are asked for by number, without keywords. The check is on the count of 2 and
  // not on the order.
  saved.recipes->assign({1002, 1001});
  auto savedAnswer = Expect<SearchResponse>(client->Post(kApi + "search", json::Encode(saved)), "saved recipes");
  ASSERT_TRUE(savedAnswer && savedAnswer->recipes);
  EXPECT_EQ(savedAnswer->recipes->size(), 2u);

  // Read before voting, because its counter is the starting point for the check on the vote.
  auto home = json::Decode<HomeFeedResponse>(client->Get(kApi + "home")->body);
  ASSERT_TRUE(home && home->poll && home->poll->answers && !home->poll->answers->empty());
  RequestPoll vote;
  vote.uid = home->poll->uid;
  vote.vote = home->poll->answers->front()->uid;
  auto poll = Expect<Poll>(client->Post(kApi + "poll", json::Encode(vote)), "vote");
  ASSERT_TRUE(poll && poll->answers);
  // The vote went to the first answer, and the returned poll must show exactly one more for the
  // answer in that place.
  EXPECT_EQ(poll->answers->front()->counter, home->poll->answers->front()->counter + 1);

  // The player's address lies outside the path that the other requests share, so it gets its own
  // client; the key travels in a header and the request options in the body.
  httplib::Client player(server.BaseAddress());
  auto address = player.Post("/video/ovf_s04e02_citroentaart/init", {{"ApiKey", server::kDefaultPlayerApiKey}},
                             json::Encode(RequestVideoURL{}), "application/json; charset=utf-8");
  auto video = Expect<VideoURLResponse>(address, "player address");
  ASSERT_TRUE(video);
  EXPECT_FALSE(video->embedUrl.empty());
}

TEST_F(ServiceAnswers, ErrorAnswersDecodeAsErrors) {
  // Fetched without Expect, which insists on status 200 and on a record of the requested type.
  auto missing = client->Get(kApi + "recipe/?uid=999999");
  ASSERT_TRUE(missing);
  auto error = json::Decode<Error>(missing->body);
  // Two different texts: error.error says why decoding failed, while error->error is the message
  // in the decoded record, which must not be empty here.
  ASSERT_TRUE(error) << error.error << " " << missing->body;
  EXPECT_FALSE(error->error.empty());
}

}  // namespace
}  // namespace ovf
