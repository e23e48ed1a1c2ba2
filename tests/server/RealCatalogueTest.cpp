/*
 * Runs the server on the project's real content and generated media instead of the small fixture,
 * and follows the references in them. Uids are taken from file names and from earlier answers, so
 * new recipes, pages or videos are covered without a change here. Tests are skipped when the
 * content or media they need is absent. A last check reads the content files directly and needs no
 * server.
 */
#include <gtest/gtest.h>

#include "server/Catalogue.h"
#include "tests/server/TestSupport.h"

namespace ovf::server::testing {
namespace {

// The committed catalogue must load without problems and every endpoint must answer it with JSON.
class ServerRealCatalogue : public ServerTest {
 protected:
  // A skip in SetUp also keeps the test body from running, so the body never meets a server that
  // was not started.
  void SetUp() override {
    if (!std::filesystem::exists(DefaultContentDir() / "home.json")) GTEST_SKIP() << "no catalogue in content/";
    auto options = FixtureOptions(dir, clock);
    options.contentDir = DefaultContentDir();
    StartServer(options);
  }
};

TEST_F(ServerRealCatalogue, LoadsWithoutProblemsAndAnswersEveryEndpoint) {
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(server.CatalogueProblems().empty()) << server.CatalogueProblems().front();
  Json home = GetJson(kApi + "home");
  for (const char* key : {"highlighted_page", "highlighted_recipe", "poll", "categorized_recipes",
                          "instructional_video_recipes", "lints", "content", "candidates", "latest"}) {
    EXPECT_TRUE(home.Find(key)) << key;
  }
  // Each recipe file is named after its uid. The uid in the answer is compared with that name, so
  // a file whose name and content disagree is noticed.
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
    // The page's own "type" is the endpoint's name: a file of type "article" is asked for as
    // article?uid=.
    Json page = GetJson(kApi + type + "?uid=" + uid);
    EXPECT_TRUE(page.Find("content")) << uid;
  }
  Json options = GetJson(kApi + "search-options");
  EXPECT_FALSE(options["categories"].Items().empty());
  for (const auto& [list, key, tags] : {std::tuple{"articles", "article_tags[]", "article_tags"},
                                        std::tuple{"videos", "video_tags[]", "video_tags"}}) {
    // Each list must show at least one page, and each tag offered in the search options must be
    // accepted as a filter on that list.
    EXPECT_FALSE(GetJson(kApi + list)["pages"].Items().empty()) << list;
    for (const Json& tag : options[tags].Items()) {
      // The answer is not kept; the request itself is the check that the tag is known.
      GetJson(kApi + list + "?" + key + "=" + std::to_string(tag["uid"].AsInt()));
    }
  }
  for (const Json& category : options["categories"].Items()) {
    // The category may match few or no recipes, so only the presence of a total is required.
    Json found = PostJson(kApi + "search", R"({"categories":[)" + std::to_string(category["uid"].AsInt()) + "]}");
    EXPECT_TRUE(found.Find("total"));
  }
  EXPECT_GE(GetJson(kApi + "search/?orderings[rating]=desc&offset=0")["total"].AsInt(), 40);
  EXPECT_FALSE(GetJson(kApi + "photo-frames")["photo_frames"].Items().empty());
  Json poll = home["poll"];
  Json voted = PostJson(kApi + "poll", R"({"uid":)" + std::to_string(poll["uid"].AsInt()) + R"(,"vote":)" +
                                           std::to_string(poll["answers"].Items()[0]["uid"].AsInt()) + "}");
  // The counter is compared with the one read from home before the vote, as the content's starting
  // number may change.
  EXPECT_EQ(voted["answers"].Items()[0]["counter"].AsInt(), poll["answers"].Items()[0]["counter"].AsInt() + 1);

  // Each folder in the store is one video, named by its folder name in the address. Its data must
  // parse and list at least one segment.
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

namespace ovf::server::testing {
namespace {

// With the generated pictures and clips at hand, every address the home feed and the interactive
// videos name must be served.
class ServerRealMedia : public ServerTest {
 protected:
  // This fixture needs the generated pictures as well as the content, so it is skipped on a
  // checkout that has only the latter.
  void SetUp() override {
    if (!std::filesystem::exists(DefaultContentDir() / "home.json") ||
        !std::filesystem::exists(DefaultMediaDir() / "pictures")) {
      GTEST_SKIP() << "no catalogue or no generated media";
    }
    auto options = FixtureOptions(dir, clock);
    options.contentDir = DefaultContentDir();
    options.mediaDir = DefaultMediaDir();
    StartServer(options);
  }
  // Walks the whole value and collects the strings that start with the server's address and end in
  // a picture or clip extension. Items() is empty for anything that is not a list, so one function
  // handles every kind of value. Repeated addresses are kept and fetched again.
  void CollectAddresses(const Json& json, std::vector<std::string>& out) {
    if (json.IsString() && json.AsString().rfind(server.BaseAddress(), 0) == 0) {
      const std::string& address = json.AsString();
      for (const char* extension : {".jpg", ".png", ".mp4"}) {
        // The length is tested first because size() - 4 would wrap round to a huge number for a
        // shorter string.
        if (address.size() > 4 && address.substr(address.size() - 4) == extension) out.push_back(address);
      }
    }
    for (const Json& item : json.Items()) CollectAddresses(item, out);
    for (const auto& member : json.Members()) CollectAddresses(member.second, out);
  }
};

TEST_F(ServerRealMedia, EveryPictureAndClipAddressIsServed) {
  std::vector<std::string> addresses;
  CollectAddresses(GetJson(kApi + "home"), addresses);
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(addresses.empty());
  ASSERT_TRUE(client->FetchChallenge());
  // One challenge serves all the pictures, so the count must rise with each request: ++nc gives 1
  // for the first address, 2 for the second.
  int nc = 0;
  for (const auto& address : addresses) {
    std::string target = address.substr(server.BaseAddress().size());
    // Pictures are asked for by their full address, which is then also the digest uri.
    auto result = client->Send("GET", target, "", client->Header("GET", address, ++nc));
    ASSERT_TRUE(result) << address;
    EXPECT_EQ(result->status, 200) << address;
  }
  for (const auto& entry : std::filesystem::directory_iterator(DefaultContentDir() / "interactivevideo")) {
    std::string folder = "/content/public/interactivevideo/" + entry.path().filename().string() + "/";
    auto data = JsonBody(client->Send("GET", folder + "data.json", "", ""));
    ASSERT_TRUE(data);
    for (const Json& node : (*data)["NodeDatas"].Items()) {
      for (const char* key : {"VideoPath", "ImagePath"}) {
        // A node need not have both a clip and a picture; a missing or empty path is passed over.
        if (node[key].AsString().empty()) continue;
        // Paths in the data are relative to the video's own folder, and these files are asked for
        // without a login.
        auto file = client->Send("GET", folder + node[key].AsString(), "", "");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->status, 200) << folder << node[key].AsString();
      }
    }
  }
}

}  // namespace
}  // namespace ovf::server::testing

namespace ovf::server::testing {
namespace {

// The app turns a list's opening tag into nothing and each item into a bullet, so a list written straight
// after a sentence shows its first bullet on that sentence's line ("Werk daarom:•met boter ..."). Every
// list in the catalogue's texts must therefore open a text or follow a line break.
TEST(ServerRealCatalogueTexts, EveryListStartsOnALineOfItsOwn) {
  if (!std::filesystem::exists(DefaultContentDir() / "home.json")) GTEST_SKIP() << "no catalogue in content/";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DefaultContentDir())) {
    // The walk covers the subfolders too, where clips or other files that are not text may lie.
    if (entry.path().extension() != ".json") continue;
    auto text = ReadFileText(entry.path(), 1 << 22);
    ASSERT_TRUE(text) << entry.path();
    // The files hold JSON, so a line break before the tag is written as the two characters \n.
    for (auto at = text->find("<ul>"); at != std::string::npos; at = text->find("<ul>", at + 1)) {
      // A quote directly before the tag means that the JSON string starts with the list. Both
      // tests check the position first, so a tag at the very start of a file does not read before
      // the text.
      bool opensText = at >= 1 && (*text)[at - 1] == '"';
      bool afterBreak = at >= 2 && text->compare(at - 2, 2, "\\n") == 0;
      // Shows up to 40 characters before the tag, the 4 of the tag and 4 after it. A tag nearer
      // the start is shown from the beginning of the file.
      EXPECT_TRUE(opensText || afterBreak) << entry.path() << ": " << text->substr(at >= 40 ? at - 40 : 0, 48);
    }
  }
}

}  // namespace
}  // namespace ovf::server::testing
