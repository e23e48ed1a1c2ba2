#include <gtest/gtest.h>

#include "server/Catalogue.h"
#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

// The committed catalogue must load without problems and every endpoint must answer it with JSON.
class ServerRealCatalogue : public ServerTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(DefaultContentDir() / "home.json")) GTEST_SKIP() << "no catalogue in content/";
    auto options = FixtureOptions(dir, clock);
    options.contentDir = DefaultContentDir();
    StartServer(options);
  }
};

TEST_F(ServerRealCatalogue, LoadsWithoutProblemsAndAnswersEveryEndpoint) {
  EXPECT_TRUE(server.CatalogueProblems().empty()) << server.CatalogueProblems().front();
  Json home = GetJson(kApi + "home");
  for (const char* key : {"highlighted_page", "highlighted_recipe", "poll", "categorized_recipes",
                          "instructional_video_recipes", "lints", "content", "candidates", "latest"}) {
    EXPECT_TRUE(home.Find(key)) << key;
  }
  for (const auto& entry : std::filesystem::directory_iterator(DefaultContentDir() / "recipes")) {
    std::string uid = entry.path().stem().string();
    Json recipe = GetJson(kApi + "recipe/?uid=" + uid);
    EXPECT_EQ(std::to_string(recipe["uid"].AsInt()), uid);
    EXPECT_TRUE(recipe.Find("parts")) << uid;
  }
  for (const auto& entry : std::filesystem::directory_iterator(DefaultContentDir() / "pages")) {
    std::string uid = entry.path().stem().string();
    auto text = ReadFileText(entry.path(), 1 << 22);
    ASSERT_TRUE(text);
    std::string type = Json::Parse(*text).value_or(Json())["type"].AsString();
    Json page = GetJson(kApi + type + "?uid=" + uid);
    EXPECT_TRUE(page.Find("content")) << uid;
  }
  Json options = GetJson(kApi + "search-options");
  EXPECT_FALSE(options["categories"].Items().empty());
  for (const auto& [list, key, tags] : {std::tuple{"articles", "article_tags[]", "article_tags"},
                                        std::tuple{"videos", "video_tags[]", "video_tags"}}) {
    EXPECT_FALSE(GetJson(kApi + list)["pages"].Items().empty()) << list;
    for (const Json& tag : options[tags].Items()) {
      GetJson(kApi + list + "?" + key + "=" + std::to_string(tag["uid"].AsInt()));
    }
  }
  for (const Json& category : options["categories"].Items()) {
    Json found = PostJson(kApi + "search", R"({"categories":[)" + std::to_string(category["uid"].AsInt()) + "]}");
    EXPECT_TRUE(found.Find("total"));
  }
  EXPECT_GE(GetJson(kApi + "search/?orderings[rating]=desc&offset=0")["total"].AsInt(), 40);
  EXPECT_FALSE(GetJson(kApi + "photo-frames")["photo_frames"].Items().empty());
  Json poll = home["poll"];
  Json voted = PostJson(kApi + "poll", R"({"uid":)" + std::to_string(poll["uid"].AsInt()) + R"(,"vote":)" +
                                           std::to_string(poll["answers"].Items()[0]["uid"].AsInt()) + "}");
  EXPECT_EQ(voted["answers"].Items()[0]["counter"].AsInt(), poll["answers"].Items()[0]["counter"].AsInt() + 1);

  for (const auto& entry : std::filesystem::directory_iterator(DefaultContentDir() / "interactivevideo")) {
    auto data = client->Send("GET", "/content/public/interactivevideo/" + entry.path().filename().string() + "/data.json",
                             "", "");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->status, 200);
    auto json = JsonBody(data);
    ASSERT_TRUE(json) << entry.path();
    EXPECT_FALSE((*json)["Segments"].Items().empty()) << entry.path();
    EXPECT_EQ(data->body.find("${"), std::string::npos) << "placeholders are replaced";
  }
}

}  // namespace
}  // namespace ovf::server::testing
