/*
 * Sends HTTP requests to a running content server and checks the JSON records, status codes and
 * files that come back. Most tests go through GetJson or PostJson, which take the expected status
 * as an optional last argument; tests of credentials, keys or threads send their own requests, so
 * that headers and raw bodies can be inspected. The fixture supplies the server, its digest client
 * and a clock that the test moves by hand. Expected uids, names and counters are literals that
 * must agree with the fixture's content, so a change on one side needs the same change on the
 * other.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

// A recipe without a name yields "?", so it shows up as a mismatch in the compared list instead of
// a null dereference.
std::vector<std::string> Names(const Json& recipes) {
  std::vector<std::string> names;
  for (const Json& recipe : recipes.Items()) names.push_back(recipe.Find("name") ? recipe.Find("name")->AsString() : "?");
  return names;
}

// The order of the records is kept, so comparing the result with a literal list checks the sorting
// as well as the membership.
std::vector<int> Uids(const Json& records) {
  std::vector<int> uids;
  for (const Json& record : records.Items()) uids.push_back(static_cast<int>(record["uid"].AsInt()));
  return uids;
}

// Only the presence of a key counts, not its value. The checks are EXPECTs, so one run reports
// each missing key, and a record that also carries "error" fails even when it has all the keys.
void ExpectKeys(const Json& json, const std::vector<std::string>& keys, const std::string& where) {
  for (const auto& key : keys) EXPECT_TRUE(json.Find(key)) << where << " lacks " << key << ": " << json.Dump();
  EXPECT_FALSE(json.Find("error")) << where << ": " << json.Dump();
}

// One row of the endpoint table. A method other than "POST" is sent as a GET, and its body is then
// ignored.
struct Endpoint {
  const char* method;
  std::string target;
  const char* body;
  std::vector<std::string> keys;
};

using ServerApi = ServerTest;

TEST_F(ServerApi, EveryEndpointAnswersItsRecord) {
  // The rows run in order against one server, and the poll and rating rows change its state. That
  // is harmless here because just the keys are checked; a row that compared counters or averages
  // would depend on its place in the table.
  const std::vector<Endpoint> endpoints = {
      {"GET", kApi + "home", "",
       {"theme", "highlighted_page", "highlighted_recipe", "poll", "instructional_video_recipes", "categorized_recipes",
        "candidates", "lints", "content", "latest"}},
      {"GET", kApi + "recipe/?uid=1", "", {"uid", "name", "parts", "images", "rating", "candidate", "suggestions"}},
      {"GET", kApi + "article?uid=301", "", {"uid", "type", "title", "content", "tags", "created"}},
      {"GET", kApi + "video?uid=401", "", {"uid", "type", "title", "video", "created"}},
      {"GET", kApi + "articles", "", {"total", "pages", "tags"}},
      {"GET", kApi + "articles?article_tags[]=501", "", {"total", "pages", "tags"}},
      {"GET", kApi + "videos", "", {"total", "pages", "tags"}},
      {"GET", kApi + "videos?video_tags[]=601", "", {"total", "pages", "tags"}},
      {"GET", kApi + "search-options", "", {"categories", "difficulties", "article_tags", "video_tags"}},
      {"GET", kApi + "search/?orderings[rating]=desc&offset=0", "", {"total", "recipes", "articles", "videos"}},
      {"POST", kApi + "search", R"({"keywords":["koekje"],"offset":0})", {"total", "recipes"}},
      {"POST", kApi + "poll", R"({"uid":701,"vote":711})", {"uid", "question", "answers", "end"}},
      {"GET", kApi + "rating/?uid=2&rating=4", "", {"uid", "name", "rating"}},
      {"GET", kApi + "photo-frames", "", {"photo_frames"}},
  };
  for (const auto& endpoint : endpoints) {
    // The method is a C string, so it is wrapped in std::string to compare the text and not the
    // pointers.
    Json json = std::string(endpoint.method) == "POST" ? PostJson(endpoint.target, endpoint.body) : GetJson(endpoint.target);
    ExpectKeys(json, endpoint.keys, endpoint.target);
  }
}

TEST_F(ServerApi, FaultyRequestsGetErrorRecords) {
  // Two kinds of refusal are kept apart. A missing, unreadable or out-of-range value gives 400,
  // while a well-formed request for something that does not exist gives 404: uid=abc is 400 and
  // uid=999 is 404. An unknown path, or a known path with the wrong method such as POST on home,
  // is also 404. Ratings 0 and 6 lie directly outside the accepted range of 1 to 5.
  const std::vector<std::tuple<const char*, std::string, const char*, int>> cases = {
      {"GET", kApi + "recipe/?uid=999", "", 404},
      {"GET", kApi + "recipe/?uid=abc", "", 400},
      {"GET", kApi + "recipe/", "", 400},
      {"GET", kApi + "recipe?uid=1", "", 404},  // only the form with the slash exists
      {"GET", kApi + "article/?uid=301", "", 404},
      {"GET", kApi + "article?uid=401", "", 404},  // a video page is no article
      {"GET", kApi + "video?uid=999", "", 404},
      {"GET", kApi + "articles?article_tags[]=999", "", 404},
      {"GET", kApi + "videos?video_tags[]=x", "", 400},
      {"GET", kApi + "search/?orderings[rating]=asc&offset=0", "", 400},
      {"GET", kApi + "search/?orderings[rating]=desc&offset=-1", "", 400},
      {"GET", kApi + "search/?orderings[rating]=desc", "", 400},
      {"POST", kApi + "search", "{not json", 400},
      {"POST", kApi + "search", R"({"keywords":"appel"})", 400},
      {"POST", kApi + "search", "", 400},
      {"POST", kApi + "poll", R"({"uid":701})", 400},
      {"POST", kApi + "poll", R"({"uid":1,"vote":711})", 404},
      {"POST", kApi + "poll", R"({"uid":701,"vote":1})", 404},
      {"GET", kApi + "rating/?uid=1&rating=0", "", 400},
      {"GET", kApi + "rating/?uid=1&rating=6", "", 400},
      {"GET", kApi + "rating/?uid=999&rating=3", "", 404},
      {"GET", kApi + "rating/?uid=1", "", 400},
      {"GET", kApi + "nothing-here", "", 404},
      {"POST", kApi + "home", "{}", 404},
  };
  for (const auto& [method, target, body, status] : cases) {
    // The expected status goes along with the request, so one loop serves both the 400 and the 404
    // rows.
    Json json = std::string(method) == "POST" ? PostJson(target, body, status) : GetJson(target, status);
    // Clients get a machine-readable code in "error", which must not be empty, next to an
    // "error_message" that only has to be present.
    EXPECT_FALSE(json["error"].AsString().empty()) << target;
    EXPECT_TRUE(json.Find("error_message")) << target;
  }
}

// The home record refers to recipes, pages, candidates and a poll; the answer must hold the
// records themselves, in the short form that leaves out bulky members such as "parts" and
// "content".
TEST_F(ServerApi, HomeExpandsTheSkeleton) {
  Json home = GetJson(kApi + "home");
  EXPECT_EQ(home["highlighted_recipe"]["name"].AsString(), "Appeltaart");
  EXPECT_FALSE(home["highlighted_recipe"].Find("parts")) << "home recipes are short forms";
  EXPECT_EQ(home["highlighted_page"]["uid"].AsInt(), 302);
  EXPECT_FALSE(home["highlighted_page"].Find("content"));
  // An ASSERT, because the lines below index both categories and would read past the end of a
  // shorter list.
  ASSERT_EQ(home["categorized_recipes"].Items().size(), 2u);
  EXPECT_EQ(home["categorized_recipes"].Items()[0]["category"]["title"].AsString(), "Taart");
  EXPECT_EQ(Names(home["categorized_recipes"].Items()[1]["recipes"]),
            (std::vector<std::string>{"Koekje 5", "Koekje 6", "Koekje 7"}));
  EXPECT_EQ(Uids(home["instructional_video_recipes"]), (std::vector<int>{1, 3}));
  EXPECT_EQ(Uids(home["candidates"]), (std::vector<int>{201, 202}));
  EXPECT_EQ(home["candidates"].Items()[0]["abstract"].AsString(), "Bakt sinds haar tiende.");
  EXPECT_EQ(home["content"].Items()[0]["button_type"].AsString(), "recipe");
  // Addresses in the answer are absolute and start with the address of the server under test, so
  // the expected value is built from BaseAddress() and not from a fixed host.
  EXPECT_EQ(home["lints"].Items()[0]["items"].Items()[1]["external_url"].AsString(), server.BaseAddress() + "/site");
  // Times are seconds since the epoch, counted from this start value. The poll ends a day later,
  // at 1,800,000,000 + 86,400 = 1,800,086,400, and the latest recipe is an hour old, at
  // 1,799,996,400.
  const double start = 1'800'000'000;
  EXPECT_DOUBLE_EQ(home["poll"]["end"].AsDouble(), start + 24 * 3600);
  EXPECT_DOUBLE_EQ(home["latest"]["article"].AsDouble(), 2000);
  EXPECT_DOUBLE_EQ(home["latest"]["video"].AsDouble(), 2500);
  EXPECT_DOUBLE_EQ(home["latest"]["recipe"].AsDouble(), start - 3600);
  EXPECT_EQ(home["highlighted_recipe"]["images"].Items()[0]["url"].AsString(),
            server.BaseAddress() + "/qamapi/ovf/1.0.0/media/recipes/r1.jpg");
}

// A single recipe comes with its references filled in: suggested recipes in short form, its
// candidate and its categories.
TEST_F(ServerApi, RecipeDetailsExpandReferences) {
  Json recipe = GetJson(kApi + "recipe/?uid=1");
  EXPECT_EQ(Uids(recipe["suggestions"]["recipes"]), (std::vector<int>{2, 4})) << "unknown uid 99 left out";
  EXPECT_FALSE(recipe["suggestions"]["recipes"].Items()[0].Find("parts"));
  EXPECT_EQ(recipe["candidate"]["title"].AsString(), "Sanne");
  EXPECT_EQ(recipe["categories"].Items()[0]["title"].AsString(), "Taart");
  // A second recipe with another candidate shows that the candidate is looked up for each recipe
  // and is not the same for both.
  EXPECT_EQ(GetJson(kApi + "recipe/?uid=3")["candidate"]["title"].AsString(), "Priya");
}

// The search answers at most ten recipes at a time, while "total" counts all the matches. With 12
// recipes, offset 0 gives ten and offset 10 gives the last two, uids 11 and 12.
TEST_F(ServerApi, SearchPagesAndCounts) {
  Json first = PostJson(kApi + "search", R"({"keywords":[],"offset":0})");
  EXPECT_EQ(first["total"].AsInt(), 12);
  EXPECT_EQ(first["recipes"].Items().size(), 10u);
  EXPECT_TRUE(first["recipes"].Items()[0].Find("parts")) << "shopping lists need the ingredients";
  // This body leaves "keywords" out, which must select the same recipes as the empty list above.
  Json second = PostJson(kApi + "search", R"({"offset":10})");
  EXPECT_EQ(Uids(second["recipes"]), (std::vector<int>{11, 12}));
  // Eleven uids are named, one more than a page holds, so the test would fail if the page limit
  // were applied to named recipes. The first answer is 12, the first uid asked for, and not the
  // lowest one.
  Json named = PostJson(kApi + "search", R"({"recipes":[12,11,10,9,8,7,6,5,4,3,2],"offset":0})");
  EXPECT_EQ(named["recipes"].Items().size(), 11u) << "named recipes all come in one answer";
  EXPECT_EQ(named["recipes"].Items()[0]["uid"].AsInt(), 12);

  Json top = GetJson(kApi + "search/?orderings[rating]=desc&offset=0");
  EXPECT_EQ(top["total"].AsInt(), 12);
  auto topUids = Uids(top["recipes"]);
  // The size is asserted first because the next line takes an iterator four places into the
  // vector, which is only valid with at least four elements.
  ASSERT_EQ(topUids.size(), 10u);
  // Only the first four places are pinned; the order of the other recipes in the page is left
  // open.
  EXPECT_EQ((std::vector<int>{topUids.begin(), topUids.begin() + 4}), (std::vector<int>{2, 1, 3, 4}));
  // The GET form pages like the POST form: 12 recipes less the first 10 leaves 2.
  EXPECT_EQ(GetJson(kApi + "search/?orderings[rating]=desc&offset=10")["recipes"].Items().size(), 2u);
}

// Lists of pages come newest first, so 302 precedes 301, and they leave out the page content. Tag
// 501 belongs to both articles and 502 to one, which shows that the filter drops pages and still
// keeps the order.
TEST_F(ServerApi, PageListsFilterByTagNewestFirst) {
  Json articles = GetJson(kApi + "articles");
  EXPECT_EQ(Uids(articles["pages"]), (std::vector<int>{302, 301}));
  EXPECT_FALSE(articles["pages"].Items()[0].Find("content"));
  EXPECT_EQ(Uids(articles["tags"]), (std::vector<int>{501, 502}));
  EXPECT_EQ(Uids(GetJson(kApi + "articles?article_tags[]=502")["pages"]), (std::vector<int>{302}));
  EXPECT_EQ(Uids(GetJson(kApi + "articles?article_tags[]=501")["pages"]), (std::vector<int>{302, 301}));
  EXPECT_EQ(Uids(GetJson(kApi + "videos")["pages"]), (std::vector<int>{402, 401}));
  EXPECT_EQ(Uids(GetJson(kApi + "videos?video_tags[]=601")["pages"]), (std::vector<int>{401}));
  // Asked for singly, a page does have its content, with a recipe reference expanded to a record
  // and a link made absolute.
  Json page = GetJson(kApi + "article?uid=302");
  EXPECT_EQ(page["content"].Items()[0]["recipe"]["name"].AsString(), "Appeltaart");
  EXPECT_EQ(page["content"].Items()[1]["button_external"].AsString(), server.BaseAddress() + "/x");
}

// Votes and ratings must show up both in the direct answer and in records fetched afterwards. The
// steps build on each other, and the clock moves last because that closes the poll.
TEST_F(ServerApi, VotesAndRatingsChangeTheAnswers) {
  Json poll = PostJson(kApi + "poll", R"({"uid":701,"vote":712})");
  EXPECT_EQ(poll["answers"].Items()[1]["counter"].AsInt(), 4);
  EXPECT_EQ(GetJson(kApi + "home")["poll"]["answers"].Items()[1]["counter"].AsInt(), 4);
  Json rated = GetJson(kApi + "rating/?uid=4&rating=5");
  // The average counts the catalogue's own rating as one vote: (3 + 5) / 2 = 4. The visitor's own
  // 5 comes back separately in "user_rating".
  EXPECT_DOUBLE_EQ(rated["rating"].AsDouble(), 4.0) << "the catalogue's 3 and the new 5";
  EXPECT_DOUBLE_EQ(rated["user_rating"].AsDouble(), 5.0);
  EXPECT_DOUBLE_EQ(GetJson(kApi + "recipe/?uid=4")["rating"].AsDouble(), 4.0);
  // The poll runs for 24 hours from the start, so this step reaches its end exactly. A vote at
  // that moment is already too late and gets 409.
  clock.Advance(std::chrono::hours(24));
  Json closed = PostJson(kApi + "poll", R"({"uid":701,"vote":712})", 409);
  EXPECT_EQ(closed["error"].AsString(), "poll_closed");
}

// Eight threads each send ten votes alternating with home requests. A lost update would leave the
// counter short even if each request had answered 200, so both the failures and the final count
// are checked.
TEST_F(ServerApi, ConcurrentClientsAreAllServedAndCounted) {
  constexpr int kThreads = 8, kVotes = 10;
  std::vector<std::thread> threads;
  std::atomic<int> failures = 0;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // Each thread has a client of its own, because a DigestClient holds the challenge it answers
      // and that state is not to be shared between threads.
      DigestClient own(server.BaseAddress(), "", "");
      for (int i = 0; i < kVotes; ++i) {
        auto home = own.Get(kApi + "home");
        auto vote = own.Post(kApi + "poll", R"({"uid":701,"vote":711})");
        // The results are tested before their status is read, since a request that got no response
        // has none. A failure is only counted here and judged after the join.
        if (!home || home->status != 200 || !vote || vote->status != 200) ++failures;
      }
    });
  }
  // The threads use local variables by reference, so they must be joined before the counts are
  // read and before the test returns.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  // The first answer starts at 5, so 8 x 10 votes must bring it to 85.
  EXPECT_EQ(GetJson(kApi + "home")["poll"]["answers"].Items()[0]["counter"].AsInt(), 5 + kThreads * kVotes);
}

// The last argument of Send is the authorization header; left empty, it shows the bare 401. Get
// goes through the digest exchange and receives the picture.
TEST_F(ServerApi, PicturesNeedCredentialsAndStayInsideTheirFolder) {
  auto raw = client->Send("GET", kApi + "media/recipes/r1.jpg", "", "");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->status, 401);
  auto picture = client->Get(kApi + "media/recipes/r1.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/jpeg");
  // The paths climb out of the media folder with plain dots and with dots written as %2e, name a
  // file that does not exist, or name the folder itself. They are sent with credentials, so the
  // 404 comes from the path and not from a missing login.
  for (std::string bad : {"media/../../../etc/passwd", "media/%2e%2e/%2e%2e/etc/passwd", "media/recipes/none.jpg",
                                "media/"}) {
    auto result = client->Get(kApi + bad);
    ASSERT_TRUE(result) << bad;
    EXPECT_EQ(result->status, 404) << bad;
  }
}

// The files of an interactive video are fetched with an empty authorization header throughout,
// unlike the pictures under the API path.
TEST_F(ServerApi, InteractiveVideoStoreServesWithoutCredentials) {
  const std::string folder = "/content/public/interactivevideo/0a1b2c3d-0000-4000-8000-000000000001/";
  auto data = client->Send("GET", folder + "data.json", "", "");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->status, 200);
  // rfind with position 0 can only match at the very start, so this is a starts-with test. It
  // reads the raw text to pin "$type" as the first member of the first node.
  ASSERT_EQ(data->body.rfind("{\"NodeDatas\":[{\"$type\":\"VideoNodeData, Ovenfeest\"", 0), 0u) << data->body;
  auto json = JsonBody(data);
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["NodeDatas"].Items()[1]["LinkData"]["Url"].AsString(), server.BaseAddress() + "/x");
  auto clip = client->Send("GET", folder + "segment1.mp4", "", "");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->status, 200);
  EXPECT_EQ(clip->body, "clip bytes");
  EXPECT_EQ(clip->get_header_value("Content-Type"), "video/mp4");
  // The same kinds of path are tried here: a missing file, and climbs above the video's folder and
  // above the store, plain and encoded. Each must look like a file that does not exist.
  for (const std::string& bad : {folder + "missing.mp4", folder + "../../../../etc/passwd",
                                std::string("/content/public/interactivevideo/../../etc/passwd"),
                                std::string("/content/public/interactivevideo/%2e%2e/data.json")}) {
    auto result = client->Send("GET", bad, "", "");
    ASSERT_TRUE(result) << bad;
    EXPECT_EQ(result->status, 404) << bad;
  }
}

// The player is started in two steps: a POST with the key in the ApiKey header returns an embed
// address, and a GET of that address returns the page.
TEST_F(ServerApi, PlayerServiceNeedsItsKeyAndServesBothPageForms) {
  httplib::Client http(server.BaseAddress());
  const std::string body = R"({"autoplay":true,"hasAdConsent":false,"smarttag":{"siteId":43},"share":false,"endscreen":false})";
  auto wrongKey = http.Post("/video/ovf_finale/init", {{"ApiKey", "00000000000000000000000000000000"}}, body,
                            "application/json; charset=utf-8");
  ASSERT_TRUE(wrongKey);
  EXPECT_EQ(wrongKey->status, 401);
  // JsonBody may give nothing, in which case an empty Json stands in and the comparison fails in
  // the ordinary way instead of reading an empty optional.
  EXPECT_EQ(JsonBody(wrongKey).value_or(Json())["error"].AsString(), "invalid_api_key");
  // "[1]" is valid JSON but not an object. The key is right this time, so the 400 can only be
  // about the body.
  auto malformed = http.Post("/video/ovf_finale/init", {{"ApiKey", kDefaultPlayerApiKey}}, "[1]", "application/json");
  ASSERT_TRUE(malformed);
  EXPECT_EQ(malformed->status, 400);

  for (std::string id : {"ovf_finale", "advert-finale"}) {
    auto answer = http.Post("/video/" + id + "/init", {{"ApiKey", kDefaultPlayerApiKey}}, body,
                            "application/json; charset=utf-8");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    auto json = JsonBody(answer);
    ASSERT_TRUE(json);
    EXPECT_FALSE((*json)["token"].AsString().empty());
    std::string embedUrl = (*json)["embedUrl"].AsString();
    // Only the start of the address is fixed; more may follow the id.
    ASSERT_EQ(embedUrl.rfind(server.BaseAddress() + "/player/embed/" + id, 0), 0u) << embedUrl;
    EXPECT_NE((*json)["embedCode"].AsString().find(embedUrl), std::string::npos);
    // The client already knows the host, so the base address is cut off and the rest is requested
    // as a path.
    auto page = http.Get(embedUrl.substr(server.BaseAddress().size()));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("class=\"vjs-control-bar\""), std::string::npos);
    // An id that starts with "advert" gets the page with the advert controls. The two checks below
    // compare with this flag, so they fail both when an advert page lacks the markup and when an
    // ordinary page has it.
    bool advert = id.rfind("advert", 0) == 0;
    EXPECT_EQ(page->body.find("class=\"video_vaster-controls-div\"") != std::string::npos, advert) << id;
    EXPECT_EQ(page->body.find("class=\"kvq-player-ad-countdown-advertiser\"") != std::string::npos, advert) << id;
  }
  // Broadcast ids have no clips of their own; the page plays a sample clip.
  auto clip = http.Get("/player/clips/ovf_finale.mp4");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->status, 200);
  EXPECT_EQ(clip->body, "page clip a");
}

// Starts the server with a minimum version set. SetUp replaces the one of ServerTest and does not
// call it, so it has to start the server itself.
class ServerApiWithVersion : public ServerTest {
 protected:
  void SetUp() override {
    auto options = FixtureOptions(dir, clock);
    options.minVersion = "2.0.0";
    StartServer(options);
  }
};

// The version has to be added to an ordinary record, to an error record and to the data of an
// interactive video, which are three different kinds of answer.
TEST_F(ServerApiWithVersion, EveryAnswerCarriesTheMinimumVersion) {
  EXPECT_EQ(GetJson(kApi + "home")["version"].AsString(), "2.0.0");
  EXPECT_EQ(GetJson(kApi + "recipe/?uid=999", 404)["version"].AsString(), "2.0.0");
  auto data = client->Send("GET", "/content/public/interactivevideo/0a1b2c3d-0000-4000-8000-000000000001/data.json", "", "");
  EXPECT_EQ(JsonBody(data).value_or(Json())["version"].AsString(), "2.0.0");
}

}  // namespace
}  // namespace ovf::server::testing
